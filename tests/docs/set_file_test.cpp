/*
 * Checks that a set file keeps its site list and settings through a save and a read, and that a
 * wrong key, a missing key or a missing file is refused. A test either saves a TSetFile with
 * WriteSetFile or lays down hand-made bytes with WriteRaw, then reads through ReadSetFile and
 * compares fields. The hand-made bytes and the expected ones are both put together from the tags
 * and the key below. The tests share no state but these constants, since each works on work.vqk in
 * a folder of its own.
 */
#include "docs/set_file.h"

#include "platform/cp932.h"
#include "text/light_strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tags are spelled out here, so a tag changed in the writer and the reader alike still fails
// the byte comparison.
const std::string KeyOpen = "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string KeyClose = "<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string ContentsOpen = "<!--\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
const std::string ContentsClose = "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
const std::string SiteOpen = "<!--\t_SiteData_\t-->";
const std::string SiteClose = "<!--/\t_SiteData_\t-->";
const std::string SoftOpen = "<!--\t_SoftData_\t-->";
const std::string SoftClose = "<!--/\t_SoftData_\t-->";

// The key is compared as Shift_JIS bytes. Leaving out its one double-byte character is enough for
// a file to be refused.
std::string Key() {
    return Sjis("Vellumo - Quastor 4号VQK_FileType");
}

// A set file holding the given contents, with the line breaks the caller wrote.
std::string Keyed(const std::string& contents, const std::string& key = Key()) {
    // The closing CR LF stands outside the contents block, so it is there even when the contents
    // use line feeds only.
    return KeyOpen + key + KeyClose + ContentsOpen + contents + ContentsClose + "\r\n";
}

// gtest builds a new fixture for each test, and the random number in the folder's name keeps runs
// at the same time apart.
class SetFile : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = fs::temp_directory_path() /
                  ("quastor-setfile-" + std::to_string(std::random_device()()));
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }

    fs::path Path() const { return FFolder / "work.vqk"; }
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the next read. Binary mode keeps CR LF and LF as given.
    void WriteRaw(const std::string& bytes) const {
        std::ofstream(FFolder / "work.vqk", std::ios::binary) << bytes;
    }
    std::string ReadRaw() const {
        std::ifstream in(FFolder / "work.vqk", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Starts from a new TSetFile, so nothing carries over from an earlier case. It returns a
    // value, which rules out ASSERT_TRUE; after a failed read the test goes on and its comparisons
    // run too.
    TSetFile ReadBack() const {
        TSetFile setFile;
        EXPECT_TRUE(ReadSetFile(Path(), setFile));
        return setFile;
    }

    fs::path FFolder;
};

TEST_F(SetFile, TheDocumentedExampleGivesItsEightLines) {
    TSetFile setFile;
    setFile.SiteList = "s\r\n";
    setFile.LinkCounts = 4;
    setFile.PageCounts = 1;
    setFile.LinkFileName = "link";
    setFile.MemoryMode = false;
    setFile.LinkTempName = "L";
    setFile.PageTempName = "P";
    TLightStrings soft("=");
    // The list handed to the writer is replaced, not added to: this entry must be gone afterwards
    // and the six settings stand in its place.
    soft.Add("stale=1");
    ASSERT_TRUE(WriteSetFile(Path(), setFile, &soft));
    // No line break stands between the blocks. The eight lines come from the one in the site list,
    // the six that end the settings, and the last after the contents block.
    EXPECT_EQ(ReadRaw(), KeyOpen + Key() + KeyClose + ContentsOpen + SiteOpen + "s\r\n" +
                             SiteClose + SoftOpen + "LinkCounts=4\r\n" + "PageCounts=1\r\n" +
                             "LinkFileName=link\r\n" + "MemoryMode=0\r\n" + "LinkTempName=L\r\n" +
                             "PageTempName=P\r\n" + SoftClose + ContentsClose + "\r\n");
    EXPECT_EQ(soft.GetText(), "LinkCounts=4\r\nPageCounts=1\r\nLinkFileName=link\r\n"
                              "MemoryMode=0\r\nLinkTempName=L\r\nPageTempName=P\r\n");
}

TEST_F(SetFile, EverythingComesBackButTheOuterLineBreaksOfTheSiteList) {
    TSetFile setFile;
    // Two breaks lead and one trails, and these are cut on reading; the blank line in the middle
    // belongs to the list and stays. The second byte of the first character is 0x5C, the same as a
    // backslash, so the text also shows that double-byte characters are not taken apart.
    setFile.SiteList = Sjis("\r\n\r\nソフト,http://a/,説明\\,{$RunningFolder}a\r\n\r\nb,u,e,f\r\n");
    setFile.LinkCounts = 999;
    setFile.PageCounts = 12;
    setFile.LinkFileName = Sjis("表ページ");
    setFile.MemoryMode = true;
    // The wide space in front and the plain one behind must come back, so values are not trimmed.
    setFile.LinkTempName = Sjis("　リンク ");
    // Only the first equals sign parts name from value, so the value may hold more of them.
    setFile.PageTempName = "a=b";
    ASSERT_TRUE(WriteSetFile(Path(), setFile));
    TSetFile back;
    TLightStrings soft("=");
    ASSERT_TRUE(ReadSetFile(Path(), back, &soft));
    EXPECT_EQ(back.SiteList, Sjis("ソフト,http://a/,説明\\,{$RunningFolder}a\r\n\r\nb,u,e,f"));
    EXPECT_EQ(back.LinkCounts, 999);
    EXPECT_EQ(back.PageCounts, 12);
    EXPECT_EQ(back.LinkFileName, Sjis("表ページ"));
    EXPECT_TRUE(back.MemoryMode);
    EXPECT_EQ(back.LinkTempName, Sjis("　リンク "));
    EXPECT_EQ(back.PageTempName, "a=b");
    EXPECT_EQ(soft.GetValue("pagetempname"), "a=b");
}

// Settings stand one to a line, so a break kept inside a value would cut the entry in two. The
// pair goes without a space in its place: "a", CR LF, "b" comes back as "ab".
TEST_F(SetFile, ValuesLoseTheirCrLfPairsOnTheWayIn) {
    TSetFile setFile;
    setFile.LinkFileName = "a\r\nb";
    setFile.LinkTempName = "x\r\n";
    ASSERT_TRUE(WriteSetFile(Path(), setFile));
    const TSetFile back = ReadBack();
    EXPECT_EQ(back.LinkFileName, "ab");
    EXPECT_EQ(back.LinkTempName, "x");
}

struct EntryCase {
    const char* name;
    std::string soft; // settings block data, or "-" for a file without the block
    int linkCounts;
    int pageCounts;
    bool memoryMode;
};

TEST_F(SetFile, CountsAndMemoryModeReadAsTheirRulesSay) {
    // Counts are held to 1 to 999: 0 and -3 give 1, 5000 gives 999, and numbers too long for an
    // int go to the nearer limit. Text that is not a plain decimal number, even " 5" or "5x",
    // gives the default, 4 for links and 1 for pages. Memory mode is on for exactly "1" and
    // nothing else.
    const std::vector<EntryCase> cases = {
        {"no block", "-", 4, 1, false},
        {"empty block", "", 4, 1, false},
        {"zero and too many", "LinkCounts=0\r\nPageCounts=5000\r\n", 1, 999, false},
        {"limits", "LinkCounts=1\r\nPageCounts=999\r\nMemoryMode=1\r\n", 1, 999, true},
        {"signs", "LinkCounts=+7\r\nPageCounts=-3\r\n", 7, 1, false},
        {"not numbers", "LinkCounts=abc\r\nPageCounts=\r\n", 4, 1, false},
        {"spaces and junk", "LinkCounts= 5\r\nPageCounts=5x\r\n", 4, 1, false},
        {"hexadecimal", "LinkCounts=$10\r\nPageCounts=0x10\r\n", 4, 1, false},
        {"huge", "LinkCounts=99999999999999999999\r\nPageCounts=-99999999999999999999\r\n", 999, 1,
         false},
        {"names ignore case", "linkcounts=8\r\nPAGECOUNTS=9\r\nmemorymode=1\r\n", 8, 9, true},
        {"first entry of a name wins", "LinkCounts=2\r\nLinkCounts=3\r\n", 2, 1, false},
        {"other names ignored", "Links=8\r\nMemory=1\r\n", 4, 1, false},
        {"mode zero", "MemoryMode=0\r\n", 4, 1, false},
        {"mode empty", "MemoryMode=\r\n", 4, 1, false},
        {"mode 01", "MemoryMode=01\r\n", 4, 1, false},
        {"mode true", "MemoryMode=true\r\n", 4, 1, false},
        {"mode 1 and space", "MemoryMode=1 \r\n", 4, 1, false},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // "-" leaves the block out, tags and all, while an empty string still writes the two tags
        // with nothing between them.
        const std::string soft = c.soft == "-" ? "" : SoftOpen + c.soft + SoftClose;
        WriteRaw(Keyed(SiteOpen + "s" + SiteClose + soft));
        const TSetFile back = ReadBack();
        EXPECT_EQ(back.LinkCounts, c.linkCounts);
        EXPECT_EQ(back.PageCounts, c.pageCounts);
        EXPECT_EQ(back.MemoryMode, c.memoryMode);
        EXPECT_EQ(back.LinkFileName, "");
        EXPECT_EQ(back.SiteList, "s");
    }
}

TEST_F(SetFile, BlocksAreFoundInEitherOrderAndWithLineFeedsOnly) {
    const std::string soft = SoftOpen + "LinkCounts=6\nLinkFileName=f\n" + SoftClose;
    const std::string site = SiteOpen + "a\nb\n" + SiteClose;
    for (const std::string& contents : {site + soft, soft + "\n" + site}) {
        SCOPED_TRACE(contents);
        // Built by hand because Keyed ends with CR LF, and this file must hold line feeds only.
        WriteRaw(KeyOpen + Key() + KeyClose + "\n" + ContentsOpen + contents + ContentsClose +
                 "\n");
        const TSetFile back = ReadBack();
        EXPECT_EQ(back.SiteList, "a\r\nb");
        EXPECT_EQ(back.LinkCounts, 6);
        EXPECT_EQ(back.LinkFileName, "f");
    }
    WriteRaw(Keyed(soft));
    EXPECT_EQ(ReadBack().SiteList, "") << "a file without the site block has an empty list";
}

// The site list is taken from whichever text the reader ends up with: the file's bytes as they
// are, the bytes with their line breaks made CR LF, or what is left once a key block that does
// not stand first is cut out. Bytes already read (standard input) give the same.
TEST_F(SetFile, TheSiteListComesBackWhereverItsTextLies) {
    const std::string soft = SoftOpen + "LinkCounts=5\r\n" + SoftClose;
    const std::string longLine(5000, 's');
    // In the trail byte case 0x81 opens a double-byte character and takes the "<" after it as its
    // second half. The first tag therefore does not count, and the list starts after the second
    // one, as "a".
    const struct {
        const char* name;
        std::string bytes;
        std::string siteList;
    } cases[] = {
        {"as written", Keyed(SiteOpen + "\r\na\r\nb\r\n" + SiteClose + soft), "a\r\nb"},
        {"line feeds", Keyed(SiteOpen + "\na\nb\n" + SiteClose + soft), "a\r\nb"},
        {"text before the key block", "head\r\n" + Keyed(SiteOpen + "a\r\nb" + SiteClose + soft),
         "a\r\nb"},
        {"line feeds and text before the key block",
         "head\n" + Keyed(SiteOpen + "a\nb" + SiteClose + soft), "a\r\nb"},
        {"empty site list", Keyed(SiteOpen + "\r\n" + SiteClose + soft), ""},
        {"site open tag on a trail byte",
         Keyed("\x81" + SiteOpen + "x" + SiteOpen + "a" + SiteClose + soft), "a"},
        // A list that is most of the file is taken over from the buffer it was read into.
        {"long list as written", Keyed(SiteOpen + "\r\n" + longLine + "\r\n" + SiteClose + soft),
         longLine},
        {"long list with line feeds", Keyed(SiteOpen + "\n" + longLine + "\n" + SiteClose + soft),
         longLine},
        {"long list with text before the key block",
         "head" + Keyed(SiteOpen + longLine + SiteClose + soft), longLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(c.bytes);
        const TSetFile back = ReadBack();
        EXPECT_EQ(back.SiteList, c.siteList);
        // 5 differs from the default of 4, so it proves that the settings were found as well,
        // wherever the site list was taken from.
        EXPECT_EQ(back.LinkCounts, 5);
        TSetFile parsed;
        // The same bytes go straight to the parser, which must agree with the read from disk.
        ASSERT_TRUE(ParseSetFile(c.bytes, parsed));
        EXPECT_EQ(parsed.SiteList, c.siteList);
        EXPECT_EQ(parsed.LinkCounts, 5);
    }
}

TEST_F(SetFile, AnotherKeyOrNoFileIsRefusedAndChangesNothing) {
    TSetFile setFile;
    setFile.SiteList = "kept";
    setFile.LinkCounts = 7;
    TLightStrings soft("=");
    soft.Add("kept=1");
    const std::string file = SiteOpen + "new" + SiteClose + SoftOpen + "LinkCounts=3" + SoftClose;
    // In turn: a key short of one character, the key of a template file, contents without a key
    // block, and an empty file. The same objects go through all four rounds, so a change made by
    // one refusal would show in the next.
    for (const std::string& bytes :
         {Keyed(file, "Vellumo - Quastor 4VQK_FileType"),
          Keyed(file, Sjis("Vellumo - Quastor 4号vqkTemplate.tmpl")), file, std::string()}) {
        SCOPED_TRACE(bytes);
        WriteRaw(bytes);
        EXPECT_FALSE(ReadSetFile(Path(), setFile, &soft));
        EXPECT_EQ(setFile.SiteList, "kept");
        EXPECT_EQ(setFile.LinkCounts, 7);
        EXPECT_EQ(soft.GetText(), "kept=1\r\n");
    }
    fs::remove(FFolder / "work.vqk");
    EXPECT_FALSE(ReadSetFile(Path(), setFile));
    EXPECT_EQ(setFile.SiteList, "kept");
}

TEST_F(SetFile, AFailedWriteKeepsTheOldFile) {
    WriteRaw("old bytes");
    TSetFile setFile;
    // The writer does not create a missing folder, and a path that is itself a folder is refused
    // without harm to the files in it.
    EXPECT_FALSE(WriteSetFile(FFolder / "no" / "work.vqk", setFile));
    EXPECT_FALSE(WriteSetFile(FFolder, setFile));
    EXPECT_EQ(ReadRaw(), "old bytes");
}

TEST_F(SetFile, ATenMegabyteSiteListRoundTrips) {
    std::string line = Sjis("サイト名ソ,http://example.com/page,説明表示,{$RunningFolder}out\\");
    TSetFile setFile;
    // Room for a little more than the loop's limit, so that the list does not move in memory while
    // it grows.
    setFile.SiteList.reserve(10'500'000);
    for (int i = 0; setFile.SiteList.size() < 10'000'000; ++i) {
        // The running number makes each line different, so a lost or repeated stretch cannot pass
        // unseen.
        setFile.SiteList += line + std::to_string(i) + "\r\n";
    }
    // Drops the last CR LF, which the reader would cut off anyway; with it the sizes would differ
    // by two.
    setFile.SiteList.resize(setFile.SiteList.size() - 2);
    ASSERT_TRUE(WriteSetFile(Path(), setFile));
    const TSetFile back = ReadBack();
    EXPECT_EQ(back.SiteList.size(), setFile.SiteList.size());
    // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both ten-megabyte texts.
    EXPECT_TRUE(back.SiteList == setFile.SiteList);
}

} // namespace
