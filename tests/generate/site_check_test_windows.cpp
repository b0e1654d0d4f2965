// What the check says of folders as Windows makes them: a drive's root exists, the dots and
// spaces a name ends in are dropped before folders are compared, a folder that depends on the
// current drive is said as where its pages land, and a name Windows cannot give a folder is an
// error.

#include "generate/site_check.h"

#include "platform/cp932.h"
#include "platform/wide_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// Every occurrence of the key replaced.
std::string Replaced(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

struct TFolderCase {
    const char* Name;
    // The folders of the list's sites, in UTF-8; "{drive}" stands for the drive of the running
    // folder ("C:"), "{fresh}" for a name nothing has there.
    std::vector<std::string> Folders;
    // "line:E" or "line:W" per finding, in order.
    const char* Findings;
    // The last finding's text, in UTF-8, the same keys standing for the same, and "{root}" for
    // the running folder (also the current one), "{last}" for the last site's folder as typed,
    // with the running folder in place of its placeholder.
    std::string Message;
};

class SiteCheckWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeptCurrent = fs::current_path();
        fs::current_path(Temp.Path());
    }
    void TearDown() override { fs::current_path(KeptCurrent); }

    std::string Expand(const std::string& text) const {
        std::string expanded = Replaced(text, "{root}", Root);
        expanded = Replaced(expanded, "{drive}", Root.substr(0, 2));
        return Replaced(expanded, "{fresh}", Fresh);
    }

    std::vector<TCheckFinding> Check(const std::string& list) const {
        TCheckInput input;
        input.SiteList = list;
        input.LinkTemplate = "{$URL}";
        input.PageTemplate = "{$Links}";
        // No page asks for links, so a list of one site is told of its folder alone.
        input.LinksPerPage = 0;
        input.RunningFolder = Root;
        return CheckSiteList(input);
    }

    TTempFolder Temp;
    // The running folder as a site list names it, ending in "\".
    const std::string Root = NarrowText(Temp.Path().wstring()) + "\\";
    const std::string Fresh = "quastor-fresh-" + std::to_string(std::random_device{}());
    fs::path KeptCurrent;
};

TEST_F(SiteCheckWindowsTest, FoldersAreJudgedAsWindowsMakesThem) {
    const std::string long255 = Repeated("あ", 255);
    const std::string long256 = Repeated("あ", 256);
    const TFolderCase cases[] = {
        {"DriveRootItself", {"{drive}\\"}, "", ""},
        {"NewFolderRightBelowTheDriveRoot", {"{drive}\\{fresh}\\s1", "{drive}/{fresh}/s2"}, "", ""},
        {"TrailingDot",
         {"{$RunningFolder}dot."},
         "1:W",
         "書き出しフォルダの名前の末尾の点と空白は Windows では取り除かれるため、ページは次の"
         "フォルダに書き出されます: {root}dot"},
        {"TrailingDotIsTheFolderWithout",
         {"{$RunningFolder}dot.", "{$RunningFolder}dot"},
         "1:W 2:E",
         "1 行目 と同じ書き出しフォルダのため、そのページを上書きします: {last}"},
        // Trailing spaces are dropped, so they are told only as that.
        {"TrailingSpacesAndDots",
         {"{$RunningFolder}DOT", "{$RunningFolder}dot . "},
         "2:W 2:E",
         "1 行目 と同じ書き出しフォルダのため、そのページを上書きします: {last}"},
        {"TrailingDotOfAFolderOnTheWay",
         {"{$RunningFolder}mid/x", "{$RunningFolder}mid. /x"},
         "2:W 2:E",
         "1 行目 と同じ書き出しフォルダのため、そのページを上書きします: {last}"},
        // A full-width space stays part of the name.
        {"TrailingFullWidthSpaceBeforeADot",
         {"{$RunningFolder}d　."},
         "1:W 1:W",
         "書き出しフォルダの名前の末尾の点と空白は Windows では取り除かれるため、ページは次の"
         "フォルダに書き出されます: {root}d　"},
        {"DotsWithinAName", {"{$RunningFolder}a..b", "{$RunningFolder}a.b"}, "", ""},
        {"OnlyDots",
         {"{$RunningFolder}..."},
         "1:E",
         "書き出しフォルダの名前「...」は点と空白だけのため、Windows ではフォルダにできません: "
         "{last}"},
        {"Device",
         {"{$RunningFolder}CON"},
         "1:E",
         "書き出しフォルダの名前「CON」は Windows のデバイス名のため、フォルダにできません: "
         "{last}"},
        {"DeviceDeeper",
         {"{$RunningFolder}sub/aux/x"},
         "1:E",
         "書き出しフォルダの名前「aux」は Windows のデバイス名のため、フォルダにできません: "
         "{last}"},
        {"DeviceWithAnExtension",
         {"{$RunningFolder}out\\lpt1.txt"},
         "1:E",
         "書き出しフォルダの名前「lpt1.txt」は Windows のデバイス名のため、フォルダにできません: "
         "{last}"},
        {"DeviceWithADot",
         {"{$RunningFolder}nul."},
         "1:E",
         "書き出しフォルダの名前「nul.」は Windows のデバイス名のため、フォルダにできません: "
         "{last}"},
        {"NoDevices",
         {"{$RunningFolder}com", "{$RunningFolder}lpt", "{$RunningFolder}COM10",
          "{$RunningFolder}console"},
         "",
         ""},
        {"ForbiddenCharacter",
         {"{$RunningFolder}a*b"},
         "1:E",
         "書き出しフォルダの名前「a*b」には Windows で名前に使えない文字 (: * ? \" < > | "
         "や制御文字) があるため、フォルダにできません: {last}"},
        {"StreamColon", {"{$RunningFolder}a:b"}, "1:E", ""},
        {"NameOf255", {"{$RunningFolder}" + long255}, "", ""},
        {"NameOf256",
         {"{$RunningFolder}" + long256 + "\\x"},
         "1:E",
         "書き出しフォルダの名前が 255 文字を超えるため、Windows ではフォルダにできません: "
         "{last}"},
        // "ポ" ends in the byte of "|".
        {"TrailByteOfABar", {"{$RunningFolder}ポ"}, "", ""},
        {"FromTheDriveRoot",
         {"\\quastor-rootrel\\s1"},
         "1:W",
         "書き出しフォルダがドライブ名なしで \\ から始まるため、ページは実行時のフォルダと同じ"
         "ドライブに書き出されます: {drive}\\quastor-rootrel\\s1"},
        {"BelowTheDrivesCurrentFolder",
         {"{drive}driverel\\s2"},
         "1:W",
         "書き出しフォルダがドライブ名のあとに \\ のない相対パスのため、ページはそのドライブの"
         "現在のフォルダの下に書き出されます: {root}driverel\\s2"},
        {"Relative",
         {"rel/./s3."},
         "1:W 1:W",
         "書き出しフォルダが相対パスのため、ページは実行時のフォルダの下に書き出されます: "
         "{root}rel\\s3"},
    };
    for (const TFolderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string list;
        std::string last;
        for (std::size_t i = 0; i < c.Folders.size(); ++i) {
            const std::string n = std::to_string(i);
            last = Expand(Sjis(c.Folders[i]));
            list += "S" + n + ",http://s" + n + ".example.jp/,," + last + "\r\n";
            last = Replaced(last, "{$RunningFolder}", Root);
        }
        const std::vector<TCheckFinding> findings = Check(list);
        std::string summary;
        for (const TCheckFinding& f : findings) {
            if (!summary.empty())
                summary += ' ';
            summary += std::to_string(f.Line) + (f.Severity == TCheckSeverity::Error ? ":E" : ":W");
        }
        EXPECT_EQ(summary, c.Findings);
        if (!c.Message.empty() && !findings.empty()) {
            EXPECT_EQ(Cp932ToUtf8(findings.back().Message),
                      Cp932ToUtf8(Replaced(Expand(Sjis(c.Message)), "{last}", last)));
        }
    }
    // Nothing is made by checking.
    EXPECT_TRUE(fs::is_empty(Temp.Path()));
    EXPECT_FALSE(fs::exists(WidePath(Root.substr(0, 2) + "\\" + Fresh)));
}

} // namespace
