// The check and the run read a list alike: what the run would skip or fail, the check calls an
// error, and both end with the same code.

#include "program_fixture.h"

namespace {

struct TAgreementCase {
    const char* Name;
    std::string SiteList; // the file's bytes
    std::vector<std::string> Args;
    int Exit;            // of the check and of the run alike
    const char* Finding; // part of standard error of both, UTF-8; empty: none but warnings
};

void PrintTo(const TAgreementCase& c, std::ostream* os) {
    *os << c.Name;
}

class BatchAgreementTest : public BatchProgramTest,
                           public ::testing::WithParamInterface<TAgreementCase> {};

TEST_P(BatchAgreementTest, CheckAndRunEndAlike) {
    const TAgreementCase& c = GetParam();
    const std::string list = WriteList("list.txt", c.SiteList);
    std::vector<std::string> check = c.Args;
    check.insert(check.end(), {"--check", "--running-folder", Folder("check"), list});
    std::vector<std::string> run = c.Args;
    run.insert(run.end(), {"--force", "-s", "2", "--running-folder", Folder("run"), list});
    const TProgramRun checked = Run(check);
    const TProgramRun ran = Run(run);
    EXPECT_EQ(checked.Exit, c.Exit) << checked.Err;
    EXPECT_EQ(ran.Exit, c.Exit) << ran.Err;
    if (*c.Finding != '\0') {
        EXPECT_NE(checked.Err.find(c.Finding), std::string::npos) << checked.Err;
        EXPECT_NE(ran.Err.find(c.Finding), std::string::npos) << ran.Err;
    } else {
        EXPECT_EQ(checked.Err.find(": エラー: "), std::string::npos) << checked.Err;
    }
    EXPECT_FALSE(fs::exists(Folder("check")));
}

const std::string Z = "Z,http://z.jp/,,{$RunningFolder}z\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lists, BatchAgreementTest,
    ::testing::Values(
        TAgreementCase{"OneFinalLineBreak", Sites(3), {"--links", "2"}, 0, ""},
        TAgreementCase{
            "NoFinalLineBreak", Sites(3).substr(0, Sites(3).size() - 2), {"--links", "2"}, 0, ""},
        TAgreementCase{
            "BlankLineFirst", "\r\n" + Sites(3), {"--links", "2"}, 1, "1 行目: エラー: 空行です"},
        TAgreementCase{"BlankLineInTheMiddle",
                       Sites(2) + "\r\n" + Z,
                       {"--links", "2"},
                       1,
                       "3 行目: エラー: 空行です"},
        TAgreementCase{
            "BlankLineLast", Sites(3) + "\r\n", {"--links", "2"}, 1, "4 行目: エラー: 空行です"},
        TAgreementCase{"BlankLineLastWithLfAlone",
                       "a,http://a.jp/,,{$RunningFolder}a\nb,http://b.jp/,,{$RunningFolder}b\n\n",
                       {"--links", "1"},
                       1,
                       "3 行目: エラー: 空行です"},
        // In memory mode a blank line is built like any site, and nothing is skipped.
        TAgreementCase{"BlankLineInMemoryMode",
                       Sites(3) + "\r\n",
                       {"--links", "2", "--memory"},
                       0,
                       "4 行目: 警告: 空行です"},
        TAgreementCase{
            "EmptyList", "", {}, 1, "サイトリスト: 警告: 空です: 作るページがありません"},
        TAgreementCase{"UnreadableCharacterOfAUtf8List",
                       Utf8Sites(2) + "X,http://x.jp/,\xF0\x9F\x98\x80,{$RunningFolder}x\r\n",
                       {"--links", "2"},
                       0,
                       "3 行目: 警告: CP932 にない文字を「?」に置き換えました"}),
    [](const ::testing::TestParamInfo<TAgreementCase>& param) {
        return std::string(param.param.Name);
    });

// Quiet, a run that goes well says nothing at all, however many warnings its list earns; an
// error is still told, and its warnings are not.
TEST_F(BatchProgramTest, QuietTellsErrorsOnly) {
    const std::string warned = WriteList("warned.txt", Sites(2));
    for (const char* mode : {"--force", "--check"}) {
        const TProgramRun run =
            Run({"-q", mode, "--links", "3", "--running-folder", Folder("out"), warned});
        EXPECT_EQ(run.Exit, 0) << mode;
        EXPECT_EQ(run.Out, "") << mode;
        EXPECT_EQ(run.Err, "") << mode;
    }
    EXPECT_EQ(Files(Folder("out")).size(), 2u);
    const TProgramRun failed = Run({"-q", "--links", "3", "--running-folder", Folder("bad"),
                                    WriteList("bad.txt", Sites(2) + "X,http://x.jp/\r\n")});
    EXPECT_EQ(failed.Exit, 1);
    EXPECT_EQ(failed.Out, "");
    EXPECT_NE(failed.Err.find("3 行目 15 バイト目: エラー: 書き出しフォルダが空"),
              std::string::npos)
        << failed.Err;
    EXPECT_EQ(failed.Err.find("警告"), std::string::npos) << failed.Err;
}

} // namespace
