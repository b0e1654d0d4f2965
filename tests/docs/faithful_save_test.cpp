// Every document reads back as it was saved, or its save is refused before anything is written
// with a message that names the field: never a save that succeeds and reopens different.

#include "docs/data_check.h"
#include "docs/set_file.h"
#include "docs/template_file.h"
#include "platform/cp932.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "text/mbstring.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// The tags are spelled out byte for byte because the tests plant them inside documents. In the
// expected messages a tab shows up as the word TAB in angle brackets, so the two neighbouring tabs
// of the contents tag appear as two such words.
const std::string SiteClose = "<!--/\t_SiteData_\t-->";
const std::string SoftOpen = "<!--\t_SoftData_\t-->";
const std::string SoftClose = "<!--/\t_SoftData_\t-->";
const std::string ContentsClose = "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";

// Binary mode keeps CR LF, zero bytes and half characters as they are on disk, which the
// comparisons of old and new files rest on. A file that cannot be opened gives an empty string.
std::string Raw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both refusal tests append this closing sentence to a case's own message, so the full text is
// compared and not just the part that names the field.
const std::string Refused =
    Sjis("このまま保存すると読み戻したときに内容が変わるため、保存しませんでした。");

// Gives each test a new folder of its own, so that a check that a file does not exist, or still
// has its old bytes, cannot be upset by another test.
class FaithfulSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number in the name keeps test processes that run at the same time out of each
        // other's folder.
        FFolder = fs::temp_directory_path() /
                  ("quastor-faithful-" + std::to_string(std::random_device()()));
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }
    std::string Path(const char* name) const { return (FFolder / name).string(); }

    fs::path FFolder;
};

// The valid starting point that tests spoil one field at a time; it must itself be savable, as
// several tests assert. The list has no line break at its end because reading drops outer breaks,
// and the comparison after a read would then fail.
TSetFile Plain() {
    TSetFile setFile;
    setFile.SiteList = "a,http://a/,x,f\r\nb,http://b/,y,g";
    setFile.LinkFileName = "link";
    setFile.LinkTempName = "L";
    setFile.PageTempName = "P";
    return setFile;
}

// Each case spoils one field of a good set file and then checks the refusal from three sides: the
// exact message, the untouched bytes of an existing file, and the absence of a new one.
TEST_F(FaithfulSave, ASetFileThatWouldReadBackDifferentIsRefusedAndTheOldFileKept) {
    struct Case {
        const char* Title;
        // A plain function pointer takes lambdas without captures; the tag constants can still be
        // used in them because they live at namespace scope.
        void (*Change)(TSetFile&);
        std::string Message; // without the closing sentence
    };
    const Case cases[] = {
        {"the site block's close tag ends the list early",
         [](TSetFile& s) { s.SiteList = "a\r\n" + SiteClose + "\r\nb"; },
         Sjis(
             "サイトリストの 2 行目に、ファイルの区切りに使う文字列「<!--/<TAB>_SiteData_<TAB>-->」"
             "があります。")},
        {"the contents block's close tag loses everything after it",
         [](TSetFile& s) { s.SiteList = "a\r\nb\r\nc" + ContentsClose; },
         Sjis(
             "サイトリストの 3 行目に、ファイルの区切りに使う文字列「<!--/<TAB><TAB>@__ZT_CONTENTS_"
             "BLOCK_TAG__@<TAB><TAB>-->」があります。")},
        {"a whole set file pasted into the list brings its own settings",
         [](TSetFile& s) { s.SiteList = "a\r\n" + SoftOpen + "LinkCounts=9\r\n" + SoftClose; },
         Sjis("サイトリストの 2 行目に、ファイルの区切りに使う文字列「<!--<TAB>_SoftData_<TAB>-->」"
              "があります。")},
        {"a zero byte ends the file when it is read",
         [](TSetFile& s) { s.SiteList = "a\r\nb\r\nc\0d"s; },
         Sjis("サイトリストの 3 行目に、ファイルに書けない文字 (NUL、0x00) があります。")},
        {"half a character at the end swallows the close tag",
         [](TSetFile& s) { s.SiteList = "a\r\nb\x82"; },
         Sjis("サイトリストの 2 行目の最後が、2 バイト文字の 1 バイト目だけで終わっています。")},
        {"the settings block's close tag in the stem",
         [](TSetFile& s) { s.LinkFileName = "x" + SoftClose; },
         Sjis("書き出しファイル名に、ファイルの区切りに使う文字列「<!--/<TAB>_SoftData_<TAB>-->」"
              "があります。")},
        {"a zero byte in the stem", [](TSetFile& s) { s.LinkFileName = "li\0nk"s; },
         Sjis("書き出しファイル名に、ファイルに書けない文字 (NUL、0x00) があります。")},
        {"a lone line break in a template name", [](TSetFile& s) { s.PageTempName = "P\rQ"; },
         Sjis("ページテンプレート名に改行があります。")},
        {"the contents block's close tag in a template name",
         [](TSetFile& s) { s.LinkTempName = ContentsClose; },
         Sjis("リンクテンプレート名に、ファイルの区切りに使う文字列「<!--/<TAB><TAB>@__ZT_CONTENTS_"
              "BLOCK_TAG__@<TAB><TAB>-->」があります。")},
    };
    const std::string path = Path("work.vqk");
    // A good file must be in place first; its bytes are what each refused save has to leave
    // behind.
    ASSERT_TRUE(WriteSetFile(path, Plain()));
    const std::string old = Raw(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // Starts from a fresh copy, so that one case's damage cannot cause the next case's
        // refusal.
        TSetFile setFile = Plain();
        c.Change(setFile);
        // The check can be asked without saving, and must give the same verdict as the save below.
        EXPECT_EQ(SetFileRefusal(setFile), c.Message + Refused);
        // Cleared so that EINVAL left over from the previous case cannot pass for this one's.
        errno = 0;
        EXPECT_FALSE(WriteSetFile(path, setFile));
        // EINVAL tells a refused document from a failure of the disk or the path.
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(Raw(path), old);
        // The same document under an unused name shows that the refusal comes before the file is
        // created; an empty file left behind would fail the next check.
        EXPECT_FALSE(WriteSetFile(Path("new.vqk"), setFile));
        EXPECT_FALSE(fs::exists(Path("new.vqk")));
    }
}

// The counterpart of the refusals: a check that turned down every tag text would be simpler but
// would refuse documents that read back correctly.
TEST_F(FaithfulSave, TagTextsTheReaderNeverLooksForInTheirPlaceAreKept) {
    // The key block and both open tags are found before any data; a tag behind a lead byte is
    // no tag to the reader, which walks characters.
    TSetFile setFile = Plain();
    // The byte 0x82 pairs with the first character of the close tag, so a reader that goes by
    // characters never sees the tag start. At the very end of a list the same byte is refused,
    // because there it would pair with the real close tag.
    setFile.SiteList =
        "<!--\t_SiteData_\t-->\r\n<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->\r\n\x82" + SiteClose +
        "\r\nend";
    // The stem is stored in the settings block, so the reader is already past the settings open
    // tag and the site close tag when it gets here. The settings close tag in this place is
    // refused.
    setFile.LinkFileName = SoftOpen + SiteClose;
    EXPECT_EQ(SetFileRefusal(setFile), "");
    ASSERT_TRUE(WriteSetFile(Path("kept.vqk"), setFile));
    TSetFile back;
    ASSERT_TRUE(ReadSetFile(Path("kept.vqk"), back));
    EXPECT_EQ(back.SiteList, setFile.SiteList);
    EXPECT_EQ(back.LinkFileName, setFile.LinkFileName);
}

// Texts made of the pieces that break files and of ordinary ones, as an editor holds them
// (lines joined by CR LF).
class TPieces {
public:
    // A fixed seed repeats the same run, so a failing round can be reproduced. The standard leaves
    // the distributions' algorithm open, so another standard library may draw other texts from the
    // same seed.
    explicit TPieces(unsigned seed) : FRandom(seed) {}
    // Joins between 0 and most pieces, a line break counting as one of them. No piece holds CR or
    // LF, so with lineBreaks false the text is a single line, as the name fields need.
    std::string Text(int most, bool lineBreaks) {
        // Tags occur whole and in parts, so they can also arise across pieces: the opening mark, a
        // slash, a tab, the site name, a tab and the closing mark in a row make the site close
        // tag. The lone 0x82 is half a character that takes in whatever follows, while 0x81 0x81
        // is one whole character made of two lead bytes. Both characters of the Japanese piece end
        // in 0x5C, the backslash.
        static const std::vector<std::string> pieces = {"a",
                                                        ",http://x/,",
                                                        Sjis("ソ表"),
                                                        "\x82",
                                                        "\x81\x81",
                                                        "<!--",
                                                        "-->",
                                                        "/",
                                                        "\t",
                                                        "_SiteData_",
                                                        "_SoftData_",
                                                        "LinkCounts=9",
                                                        "\0"s,
                                                        SiteClose,
                                                        SoftOpen,
                                                        SoftClose,
                                                        ContentsClose,
                                                        "<!--/_LinkTemplates_-->",
                                                        "<!--/_PageTemplates_-->",
                                                        "=",
                                                        " "};
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, most)(FRandom);
        for (int i = 0; i < count; ++i) {
            // About one piece in five is a line break where breaks are allowed.
            if (lineBreaks && std::uniform_int_distribution<int>(0, 4)(FRandom) == 0)
                text += "\r\n";
            else
                text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() -
                                                                                 1)(FRandom)];
        }
        return text;
    }

private:
    // The state moves on with each draw, so adding or reordering calls of Text changes all the
    // texts that come after them.
    std::mt19937 FRandom;
};

// Random documents check both outcomes: a refused save must have a reason and leave the file
// alone, and a successful one must read back equal.
TEST_F(FaithfulSave, EverySetFileReadsBackAsSavedOrIsRefused) {
    TPieces pieces(1216);
    const std::string path = Path("round.vqk");
    int saved = 0;
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        TSetFile setFile = Plain();
        setFile.SiteList = pieces.Text(14, true);
        setFile.LinkFileName = pieces.Text(3, false);
        setFile.LinkTempName = pieces.Text(2, false);
        // Puts a good file back in each round, so that a refused save is measured against known
        // bytes and not against the last random document.
        ASSERT_TRUE(WriteSetFile(path, Plain()));
        const std::string before = Raw(path);
        if (!WriteSetFile(path, setFile)) {
            ++refused;
            // A save that fails without a refusal message would be an input or output error, which
            // must not count as a refusal here.
            EXPECT_NE(SetFileRefusal(setFile), "");
            EXPECT_EQ(Raw(path), before);
            continue;
        }
        ++saved;
        TSetFile back;
        ASSERT_TRUE(ReadSetFile(path, back));
        SCOPED_TRACE(testing::PrintToString(setFile.SiteList));
        // The outer line breaks of the list are dropped by design.
        EXPECT_EQ(back.SiteList, StripLineBreaks(setFile.SiteList));
        EXPECT_EQ(back.LinkFileName, setFile.LinkFileName);
        EXPECT_EQ(back.LinkTempName, setFile.LinkTempName);
        EXPECT_EQ(back.PageTempName, setFile.PageTempName);
        // These three were never changed in the round. Text such as LinkCounts=9 inside the list
        // or a name must stay text and not come back as a setting.
        EXPECT_EQ(back.LinkCounts, setFile.LinkCounts);
        EXPECT_EQ(back.PageCounts, setFile.PageCounts);
        EXPECT_EQ(back.MemoryMode, setFile.MemoryMode);
    }
    // Both ways were taken often enough to mean something.
    EXPECT_GT(saved, 50);
    // Without a lower bound on each side, a writer that refused everything, or a generator that
    // made only harmless texts, would pass the loop unnoticed.
    EXPECT_GT(refused, 50);
}

// A long list full of near misses: full-width characters that look like a tag's start, a broken
// comment mark, a real comment and a placeholder. Blank lines between the sites must survive too,
// since only the outer breaks are dropped.
TEST_F(FaithfulSave, ASiteListWithoutTagTextsComesBackByteForByte) {
    TSetFile setFile = Plain();
    for (int i = 0; i < 2000; ++i)
        setFile.SiteList += Sjis("サイト") + std::to_string(i) + ",http://s" + std::to_string(i) +
                            Sjis(".jp/,説明＜！－－,{$RunningFolder}s\r\n\r\n");
    // Ends the list with text instead of the loop's two line breaks, which reading would strip, so
    // the lists can be compared directly.
    setFile.SiteList += "<!- -><!--x-->last";
    ASSERT_TRUE(WriteSetFile(Path("big.vqk"), setFile));
    TSetFile back;
    ASSERT_TRUE(ReadSetFile(Path("big.vqk"), back));
    // Compared inside EXPECT_TRUE, so a failure does not print both lists of 2000 sites.
    EXPECT_TRUE(back.SiteList == setFile.SiteList);
}

TEST_F(FaithfulSave, ATemplateFileThatWouldReadBackDifferentIsRefusedAndTheOldFileKept) {
    struct Case {
        // Chooses the library that gets the bad template, which also decides whether the message
        // speaks of a link or a page template.
        const char* Title;
        bool Page;
        std::string Text;
        std::string Message;
    };
    const Case cases[] = {
        {"its own library's close tag", false, "<a>x<!--/_LinkTemplates_-->y</a>",
         Sjis("リンクテンプレート「T」に、ファイルの区切りに使う文字列「<!--/_LinkTemplates_-->」が"
              "あります。")},
        {"the page library's close tag", true, "<p><!--/_PageTemplates_--></p>",
         Sjis("ページテンプレート「T」に、ファイルの区切りに使う文字列「<!--/_PageTemplates_-->」が"
              "あります。")},
        {"a zero byte", true, "<p>\0</p>"s,
         Sjis("ページテンプレート「T」に、ファイルに書けない文字 (NUL、0x00) があります。")},
    };
    TTemplateLibrary library;
    // Values pass through EscapeLineBreaks because a template may span several lines, while the
    // library keeps each one as a single name=value entry.
    library.LinkTemplates.SetValue("L", EscapeLineBreaks("<a href=\"{$URL}\">{$Name}</a>"));
    library.PageTemplates.SetValue("P", EscapeLineBreaks("<p>\r\n{$Links}</p>"));
    const std::string path = Path("t.tmpl");
    ASSERT_TRUE(library.Write(path));
    const std::string old = Raw(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        TTemplateLibrary changed;
        // The libraries are copied through their text, so the original stays good and template T
        // is the one difference that can cause the refusal.
        changed.LinkTemplates.SetText(library.LinkTemplates.GetText());
        changed.PageTemplates.SetText(library.PageTemplates.GetText());
        (c.Page ? changed.PageTemplates : changed.LinkTemplates)
            .SetValue("T", EscapeLineBreaks(c.Text));
        EXPECT_EQ(TemplateFileRefusal(changed.LinkTemplates, changed.PageTemplates),
                  c.Message + Refused);
        errno = 0;
        EXPECT_FALSE(changed.Write(path));
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(Raw(path), old);
    }
}

// Six random templates go into each round, and one bad text among them is enough to refuse the
// whole file.
TEST_F(FaithfulSave, EveryTemplateFileReadsBackAsSavedOrIsRefused) {
    TPieces pieces(42);
    const std::string path = Path("round.tmpl");
    int saved = 0;
    for (int round = 0; round < 300; ++round) {
        TTemplateLibrary library;
        // Names built step by step: GCC 12 warns falsely on a literal plus a temporary string.
        for (const std::string_view name : {"1", "2", "3"}) {
            library.LinkTemplates.SetValue(std::string("L").append(name),
                                           EscapeLineBreaks(pieces.Text(6, true)));
            library.PageTemplates.SetValue(std::string("P").append(name),
                                           EscapeLineBreaks(pieces.Text(6, true)));
        }
        if (!library.Write(path)) {
            // Only the reason is checked here; the file on disk may be an earlier round's, or not
            // exist yet.
            EXPECT_NE(TemplateFileRefusal(library.LinkTemplates, library.PageTemplates), "");
            continue;
        }
        ++saved;
        TTemplateLibrary back;
        ASSERT_EQ(back.Read(path), TTemplateFileRead::Loaded);
        // The texts are compared in their escaped form, which covers names, values and their order
        // at once.
        EXPECT_EQ(back.LinkTemplates.GetText(), library.LinkTemplates.GetText());
        EXPECT_EQ(back.PageTemplates.GetText(), library.PageTemplates.GetText());
    }
    EXPECT_GT(saved, 30);
}

} // namespace
