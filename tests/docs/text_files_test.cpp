/*
 * Checks text saving and loading, keyed files and backups against real files in a temporary
 * folder. Inputs are planted and results read back as raw bytes through standard streams, so the
 * functions under test are compared with something other than themselves. Names are held in CP932
 * and turned into paths on the way to the file system. The table of texts and their file form is
 * shared by the save test and the FileTextOf test, and the failure tests share one list of paths
 * that cannot be used.
 */
#include "docs/text_files.h"

#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The keyed-file tags, with real tab characters inside. A closing tag differs from its opening one
// just by the slash after "<!--". These constants build inputs for the reader; the worked example
// spells the bytes out again, so a slip here cannot hide there.
const std::string KeyOpen = "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string KeyClose = "<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string ContentsOpen = "<!--\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
const std::string ContentsClose = "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";

// A std::string in a path is taken in the process code page on Windows, so UTF-8 goes in and
// out as char8_t, the same on both systems.
fs::path Utf8Path(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
std::string Utf8Of(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// A fresh folder per test, so tests may run side by side and leave nothing behind.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder =
            fs::temp_directory_path() / ("quastor-docs-" + std::to_string(std::random_device()()));
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }

    std::string Folder() const { return Utf8ToCp932(Utf8Of(FFolder)); }
    // The CP932 path the system passes around for a name (given in CP932) in the folder.
    fs::path Path(const std::string& name) const { return Cp932Path(Folder() + "/" + name); }
    // Reaches the same file as Path, but joins the folder as a path and does not go through
    // Cp932Path. The raw helpers use this route.
    fs::path Native(const std::string& name) const { return FFolder / Utf8Path(Cp932ToUtf8(name)); }

    void WriteRaw(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps CR and LF as given on Windows too, and opening the stream cuts off
        // what the file held before.
        std::ofstream(Native(name), std::ios::binary) << bytes;
    }
    std::string ReadRaw(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        // A file that cannot be opened reads as an empty string, so an empty result alone does not
        // prove that the file exists.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FFolder))
            names.push_back(Utf8ToCp932(Utf8Of(entry.path().filename())));
        // Directory iteration has no fixed order; sorting lets the tests compare with a plain
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path FFolder;
};

struct FileTextCase {
    std::string text;
    std::string bytes;
};

const std::vector<FileTextCase>& FileTextCases() {
    // A last line without a break gains one, but a text that ends in a break gains no second. A
    // lone CR and a lone LF each count as a break, so LF CR makes two: "a\n\rb" becomes a, an
    // empty line, b. The text ends at its first zero byte, and the s suffix is what carries the
    // bytes after that zero into the string. In the last row 0x5C is the second byte of a CP932
    // character and must pass unchanged.
    static const std::vector<FileTextCase> cases = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\r\n\r\n", "a\r\n\r\n"},
        {"\r\n", "\r\n"},
        {"a\rb\nc", "a\r\nb\r\nc\r\n"},
        {"a\n\rb", "a\r\n\r\nb\r\n"},
        {"a\0b"s, "a\r\n"},
        {"\0a"s, ""},
        {"\x83\x5c\n\x81\x40", "\x83\x5c\r\n\x81\x40\r\n"},
    };
    return cases;
}

TEST_F(TextFiles, SaveWritesEveryLineWithCrLfAndLoadReadsItBack) {
    for (const FileTextCase& c : FileTextCases()) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToFileText(c.text), c.bytes);
        // The old content is longer than any of the table's results, so a save that failed to
        // shorten the file would leave a tail for ReadRaw to find.
        WriteRaw("page.html", "old content that is longer");
        ASSERT_TRUE(SaveTextFile(Path("page.html"), c.text));
        EXPECT_EQ(ReadRaw("page.html"), c.bytes);
        // Loading gives the file form, not the text that was saved: "a" comes back as "a\r\n".
        EXPECT_EQ(LoadTextFile(Path("page.html")), c.bytes);
    }
    // After the whole table just the one name is left, so no save leaves a helper file beside its
    // target.
    EXPECT_EQ(Entries(), std::vector<std::string>{"page.html"});
}

// A text already in file form is written as it is, without a copy; any other is converted.
TEST_F(TextFiles, FileTextOfIsTheTextItselfWhenItIsAlreadyInFileForm) {
    // The buffer starts with content and is reused from case to case, so leftovers that leaked
    // into a result would show.
    std::string scratch = "left over";
    for (const FileTextCase& c : FileTextCases()) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const std::string_view bytes = FileTextOf(c.text, scratch);
        EXPECT_EQ(bytes, c.bytes);
        // Equal pointers mean that the view is the caller's own text. This must hold exactly when
        // no conversion was needed: for "a\r\n" it does, for "a" it does not.
        EXPECT_EQ(bytes.data() == c.text.data(), c.text == c.bytes);
    }
    // The first text is in file form; the others miss it by a lone CR, a lone LF or a zero byte.
    // The expected bytes come from ToFileText, which the table above has pinned down.
    for (const std::string& text : {"a\r\nb\r\n"s, "a\r\n\r"s, "a\n"s, "a\r\r\n"s, "a\r\n\0"s,
                                    "\na\r\n"s, "a\r\n\nb\r\n"s, "a\rb\r\n"s, "a\0b\r\n"s}) {
        const std::string_view bytes = FileTextOf(text, scratch);
        EXPECT_EQ(bytes, ToFileText(text)) << testing::PrintToString(text);
        EXPECT_EQ(bytes.data() == text.data(), text == ToFileText(text));
    }
}

// The break check takes a long text in pieces; a break that spans two pieces or stands at either
// end is judged as any other.
TEST(HasOnlyCrLfBreaks, JudgesEveryBreakWhereverItStands) {
    // With 4095 bytes in front, the CR of a following pair is at offset 4095 and its LF at 4096,
    // on either side of a 4096-byte boundary. Adding an "x" moves the next byte to offset 4096,
    // the start of a new piece.
    const std::string filler(4095, 'x');
    const struct {
        const char* name;
        std::string text;
        // True when CR and LF occur just as pairs and no zero byte is present. The last row shows
        // that a CP932 lead byte does not swallow the CR after it.
        bool paired;
    } cases[] = {
        {"empty", "", true},
        {"one pair", "\r\n", true},
        {"LF first", "\na\r\n", false},
        {"CR last", "a\r\n\r", false},
        {"zero byte last", "a\r\n\0"s, false},
        {"zero byte first", "\0a\r\n"s, false},
        {"CR LF LF", "a\r\n\n", false},
        {"CR CR LF", "a\r\r\n", false},
        {"pair across the pieces", filler + "\r\nb\r\n", true},
        {"lone CR ending a piece", filler + "\rb\r\n", false},
        {"lone LF starting a piece", filler + "x\nb\r\n", false},
        {"zero byte starting a piece", filler + "x\0b\r\n"s, false},
        {"lone CR far on", filler + filler + "\r\n" + filler + "\rb", false},
        {"lead bytes before a pair", "\x81\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasOnlyCrLfBreaks(c.text), c.paired);
    }
}

TEST_F(TextFiles, LoadTurnsEveryBreakIntoCrLf) {
    // Planted raw, without SaveTextFile, so the conversion seen here is the work of the load.
    WriteRaw("raw.txt", "a\rb\nc");
    EXPECT_EQ(LoadTextFile(Path("raw.txt")), "a\r\nb\r\nc\r\n");
}

TEST_F(TextFiles, JapaneseFileNamesReachTheFileSystem) {
    const std::string name = Sjis("ページ.html");
    ASSERT_TRUE(SaveTextFile(Path(name), Sjis("本文")));
    // The u8 literal names the file without passing through CP932, so a wrong conversion in Path
    // would be noticed here.
    EXPECT_TRUE(fs::exists(FFolder / fs::path(u8"ページ.html")));
    EXPECT_EQ(LoadTextFile(Path(name)), Sjis("本文\r\n"));
}

// Paths that fail for every user, root included: permission bits would not.
std::vector<std::string> UnusablePaths(const std::string& folder) {
    // The caller must first have made the folder "sub" and the file "plain.txt". The list then
    // covers an absent file, an absent parent folder, a folder in place of a file, a file used as
    // a folder, a name of 300 characters, which is over the usual limit of 255, and an empty path.
    return {
        folder + "/missing.txt",        folder + "/no-folder/file.txt",       folder + "/sub",
        folder + "/plain.txt/file.txt", folder + "/" + std::string(300, 'n'), "",
    };
}

TEST_F(TextFiles, UnreadableFilesGiveTheMarker) {
    fs::create_directory(FFolder / "sub");
    WriteRaw("plain.txt", "x");
    for (const std::string& path : UnusablePaths(Folder())) {
        SCOPED_TRACE(path);
        std::string text;
        EXPECT_NO_THROW(text = LoadTextFile(path));
        // The failure comes back as ordinary text, with no exception and no separate flag, so
        // callers have to compare with the marker.
        EXPECT_EQ(text, FileLoadErrorMarker);
    }
}

TEST_F(TextFiles, UnwritableTargetsGiveFalseAndLeaveNothingBehind) {
    fs::create_directory(FFolder / "sub");
    WriteRaw("plain.txt", "x");
    for (const std::string& path : UnusablePaths(Folder())) {
        // This path lies in a folder that exists, so a save would simply create the file. It is
        // unusable for reading alone.
        if (path.ends_with("/missing.txt"))
            continue;
        SCOPED_TRACE(path);
        // Starts as true so that a call which threw, and so assigned nothing, would fail the next
        // check too.
        bool saved = true;
        EXPECT_NO_THROW(saved = SaveTextFile(path, "text"));
        EXPECT_FALSE(saved);
    }
    EXPECT_TRUE(fs::is_directory(FFolder / "sub"));
    EXPECT_TRUE(fs::is_empty(FFolder / "sub"));
    EXPECT_EQ(ReadRaw("plain.txt"), "x");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"plain.txt", "sub"}));
}

#ifndef _WIN32
// Caps the size of files this process may write; the soft limit binds root as well.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        // Without this, a write past the limit would end the process by signal. With the signal
        // ignored the write fails with an error that the code under test can handle.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FSaved;
        // Just the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the handler returns, so no write can meet the small limit
        // with the old handler in place.
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FSaved{};
    void (*FOldHandler)(int) = nullptr;
};
#endif

TEST_F(TextFiles, AFailedWriteKeepsTheOldContent) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no cap on the size of the files a process writes";
#else
    WriteRaw("page.html", "old\r\n");
    bool saved = true;
    {
        // The limit binds the whole process, so it is held in a block of its own and is gone
        // before the checks read files or the framework writes its report. The 64 characters
        // become 66 bytes with their line break, well over 16, while the old five bytes must
        // survive.
        FileSizeLimit limit(16);
        saved = SaveTextFile(Path("page.html"), std::string(64, 'x'));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadRaw("page.html"), "old\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"page.html"});
#endif
}

// Every whole-file save of the system goes through the one writer, so each keeps a link a
// link and a hard-linked file linked.
TEST_F(TextFiles, EverySaveWritesThroughLinksAndKeepsThem) {
#ifdef _WIN32
    GTEST_SKIP() << "links are kept by the POSIX writer; on Windows ReplaceFileW takes the "
                    "file's place and keeps its attributes instead";
#endif
    struct Saver {
        const char* Title;
        std::function<bool(const fs::path&)> Save;
    };
    const Saver savers[] = {
        {"text file", [](const fs::path& path) { return SaveTextFile(path, "a\nb"); }},
        {"keyed file", [](const fs::path& path) { return WriteKeyedFile(path, "c", "k"); }},
        {"list file",
         [](const fs::path& path) {
             TLightStrings list("=");
             list.SetText("x=1\ny=2");
             list.SaveToFile(path);
             // SaveToFile's outcome is judged by the content checks below, so this saver just
             // reports true.
             return true;
         }},
    };
    for (const Saver& saver : savers) {
        SCOPED_TRACE(saver.Title);
        WriteRaw("target", "old");
        WriteRaw("linked", "old");
        // The target is a bare name and is resolved from the link's own folder.
        fs::create_symlink("target", FFolder / "link");
        fs::create_hard_link(FFolder / "linked", FFolder / "other");
        ASSERT_TRUE(saver.Save(Path("link")));
        ASSERT_TRUE(saver.Save(Path("linked")));
        EXPECT_TRUE(fs::is_symlink(FFolder / "link"));
        EXPECT_NE(ReadRaw("target"), "old");
        // Both saves wrote the same text, one through "link" and one to "linked". Equality here
        // shows that the second reached "other", its hard-linked twin; the check before it rules
        // out two files that both still say "old".
        EXPECT_EQ(ReadRaw("other"), ReadRaw("target"));
        // Replacing the file by a rename would leave "other" alone with a count of 1.
        EXPECT_EQ(fs::hard_link_count(FFolder / "other"), 2u);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"link", "linked", "other", "target"}));
        // The next saver creates the same links again, and creating one over an existing name
        // would throw.
        for (const char* name : {"link", "linked", "other", "target"})
            fs::remove(FFolder / name);
    }
}

TEST_F(TextFiles, KeyedFileWorkedExample) {
    ASSERT_TRUE(WriteKeyedFile(Path("set.vqk"), "one\r\ntwo", "abc"));
    // The key block comes first and the contents block follows with no break between them. The
    // file ends in CR LF, but the contents gain no break of their own.
    const std::string expected = "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->abc"
                                 "<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->"
                                 "<!--\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->one\r\ntwo"
                                 "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->\r\n";
    EXPECT_EQ(ReadRaw("set.vqk"), expected);
    const TKeyedFile same = ReadKeyedFile(Path("set.vqk"), "abc");
    EXPECT_TRUE(same.KeyMatched);
    EXPECT_EQ(same.Contents, "one\r\ntwo");
    // Keys are compared with regard to case. The contents are returned on a mismatch as well, so a
    // caller has to look at KeyMatched before using them.
    const TKeyedFile other = ReadKeyedFile(Path("set.vqk"), "ABC");
    EXPECT_FALSE(other.KeyMatched);
    EXPECT_EQ(other.Contents, "one\r\ntwo");
}

TEST_F(TextFiles, KeyedReadAcceptsOtherLayouts) {
    struct Case {
        const char* name;
        std::string bytes;
        bool matched;
        std::string contents;
    };
    // Breaks around the key are dropped before it is compared, and contents lose their final
    // break: "one\ntwo\n" reads as "one\r\ntwo". The byte 0x81 is a CP932 lead byte, so the "<"
    // after it is taken as its second half and no tag starts there. In the row with a later real
    // tag the search goes on and finds "c".
    const std::vector<Case> cases = {
        {"line feeds only",
         KeyOpen + "abc" + KeyClose + "\n" + ContentsOpen + "one\ntwo\n" + ContentsClose + "\n",
         true, "one\r\ntwo"},
        {"blocks swapped, text around",
         "head\r\n" + ContentsOpen + "c" + ContentsClose + "mid" + KeyOpen + "abc" + KeyClose +
             "tail",
         true, "c"},
        {"breaks around the key",
         KeyOpen + "\r\nabc\r\n\r\n" + KeyClose + ContentsOpen + "\r\n" + ContentsClose, true, ""},
        {"no key block", ContentsOpen + "c" + ContentsClose, false, "c"},
        {"contents tag inside the key", KeyOpen + "abc" + ContentsOpen + KeyClose, false, ""},
        // The contents are looked for once the key block is cut out, across the gap it leaves.
        {"key block inside the contents open tag",
         "<!--\t\t@__ZT_CONTENTS" + KeyOpen + "abc" + KeyClose + "_BLOCK_TAG__@\t\t-->c" +
             ContentsClose,
         true, "c"},
        {"key open tag on a trail byte",
         "\x81" + KeyOpen + "abc" + KeyClose + ContentsOpen + "c" + ContentsClose, false, "c"},
        {"contents open tag on a trail byte, a real one later",
         KeyOpen + "abc" + KeyClose + "\x81" + ContentsOpen + "x" + ContentsOpen + "c" +
             ContentsClose,
         true, "c"},
        {"empty file", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw("in.vqk", c.bytes);
        const TKeyedFile read = ReadKeyedFile(Path("in.vqk"), "abc");
        EXPECT_EQ(read.KeyMatched, c.matched);
        EXPECT_EQ(read.Contents, c.contents);
    }
}

TEST_F(TextFiles, KeyedReadOfAMissingFileMatchesNothing) {
    for (const std::string key : {"abc", ""}) {
        SCOPED_TRACE(key);
        TKeyedFile read;
        EXPECT_NO_THROW(read = ReadKeyedFile(Path("missing.vqk"), key));
        EXPECT_FALSE(read.KeyMatched);
        EXPECT_EQ(read.Contents, "");
    }
    // Writing does not create a missing folder; it reports false.
    EXPECT_FALSE(WriteKeyedFile(Path("no-folder/set.vqk"), "c", "abc"));
}

TEST_F(TextFiles, BackupMovesTheFileToAStampedBakName) {
    struct Case {
        std::string folder;
        std::string name;
        std::string backup;
    };
    // Just the last extension is replaced, so "a.b.c" gives "a.b.bak". A leading dot belongs to
    // the name, a trailing dot is dropped, and the dot in "my.dir" is not taken for the start of
    // an extension.
    const std::vector<Case> cases = {
        {"", "vqkTemplate.tmpl", "vqkTemplate.bak"},
        {"", "README", "README.bak"},
        {"", "a.b.c", "a.b.bak"},
        {"", ".profile", ".profile.bak"},
        {"", "trailing.", "trailing.bak"},
        {"my.dir", "README", "README.bak"},
        {"", Sjis("設定.ini"), Sjis("設定.bak")},
    };
    const std::regex stamp("[0-9]{14}_[0-9]{3}_");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, since an earlier backup left there would break the
        // count of one below.
        fs::remove_all(FFolder);
        fs::create_directories(FFolder / c.folder);
        const std::string inFolder = c.folder.empty() ? c.name : c.folder + "/" + c.name;
        WriteRaw(inFolder, "content");
        // Stamps taken before and after the call must enclose the one in the new name. The digits
        // have a fixed width, so comparing the strings compares the times; the same width also
        // tells where the stamp ends and the name begins.
        const std::string before = FormatBackupStamp(LocalNow());
        ASSERT_TRUE(BackupFile(Path(inFolder)));
        const std::string after = FormatBackupStamp(LocalNow());

        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FFolder / c.folder))
            names.push_back(Utf8ToCp932(Utf8Of(entry.path().filename())));
        // One entry means that the file was moved: a copy would leave the old name beside the new
        // one.
        ASSERT_EQ(names.size(), 1u);
        const std::string& moved = names.front();
        ASSERT_EQ(moved.size(), before.size() + c.backup.size());
        const std::string movedStamp = moved.substr(0, before.size());
        EXPECT_TRUE(std::regex_match(movedStamp, stamp)) << movedStamp;
        EXPECT_LE(before, movedStamp);
        EXPECT_LE(movedStamp, after);
        EXPECT_EQ(moved.substr(before.size()), c.backup);
        const std::string movedPath = c.folder.empty() ? moved : c.folder + "/" + moved;
        EXPECT_EQ(ReadRaw(movedPath), "content");
    }
}

TEST_F(TextFiles, BackupOfAMissingFileFails) {
    EXPECT_FALSE(BackupFile(Path("missing.tmpl")));
    EXPECT_TRUE(Entries().empty());
}

} // namespace
