// What the program makes of site lists before it runs them: the check's findings and --force,
// stems that would leave the folders, previews of the page a run writes, UTF-8 lists.

#include "program_fixture.h"

#include <algorithm>

namespace {

TEST_F(BatchProgramTest, ForceRunsAListWithErrors) {
    const std::string list =
        WriteList("list.txt", Sites(2) + "X\x81,http://x.jp/,,{$RunningFolder}x\r\n");
    const TProgramRun stopped = Run({"--running-folder", Folder("out"), list});
    EXPECT_EQ(stopped.Exit, 1);
    EXPECT_EQ(stopped.Out, "");
    EXPECT_FALSE(fs::exists(Folder("out")));
    EXPECT_NE(stopped.Err.find("3 行目 2 バイト目: エラー: CP932 の文字にならないバイト (0x81)"),
              std::string::npos)
        << stopped.Err;

    const TProgramRun forced = Run({"--force", "--running-folder", Folder("out"), list});
    EXPECT_EQ(forced.Exit, 1) << "the line without a folder is still skipped";
    EXPECT_NE(forced.Err.find("チェック結果: エラー 2 件"), std::string::npos) << forced.Err;
    EXPECT_EQ(Files(Folder("out")).size(), 2u);
    EXPECT_NE(forced.Out.find("完了: サイト 3、書き出し 2 ページ"), std::string::npos)
        << forced.Out;
}

TEST_F(BatchProgramTest, StemFromASetFileThatLeavesTheFolderIsRefused) {
    TSetFile set = Set(Sites(2));
    set.LinkFileName = "../evil";
    const TProgramRun run = Run({"--running-folder", Folder("out"), WriteSet("s.vqk", set)});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("書き出しファイル名にフォルダの区切り"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(FRoot / "evil1.html"));
    EXPECT_FALSE(fs::exists(Folder("out")));
}

// The preview prints the page 1 the same run writes, whatever the pages per site, and finds the
// site by a URL with "=" in it; a site without a folder, which the run skips, draws nothing.
TEST_F(BatchProgramTest, PreviewOfAnySiteEqualsThePageTheRunWrites) {
    const std::string list = WriteList("list.txt", "A,http://a.jp/?id=1,,{$RunningFolder}a\r\n"
                                                   "NoFolder,http://n.jp/\r\n"
                                                   "B,http://a.jp/?id=2,,{$RunningFolder}b\r\n"
                                                   "C,http://c.jp/?a=b&c=d,,{$RunningFolder}c\r\n"
                                                   "D,http://d.jp/,,{$RunningFolder}d\r\n");
    for (const char* pages : {"1", "3"}) {
        const std::string out = Folder(std::string("out") + pages);
        ASSERT_EQ(Run({"--force", "--seed", "11", "--links", "2", "--pages", pages,
                       "--running-folder", out, list})
                      .Exit,
                  1);
        for (const auto& [site, folder] :
             std::vector<std::pair<std::string, std::string>>{{"http://a.jp/?id=1", "a"},
                                                              {"http://A.JP/?id=2", "b"},
                                                              {"http://c.jp/?a=b&c=d", "c"},
                                                              {"D", "d"}}) {
            std::string written = Files(out).at(folder + "/link1.html");
            written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
            const TProgramRun preview = Run({"--seed", "11", "--links", "2", "--pages", pages,
                                             "--running-folder", out, "--preview", site, list});
            EXPECT_EQ(preview.Exit, 0) << preview.Err;
            EXPECT_EQ(Utf8ToCp932(preview.Out), written) << site << " pages " << pages;
        }
        EXPECT_EQ(Files(out).size(), 4u * static_cast<std::size_t>(std::stoi(pages)));
    }
    const TProgramRun none = Run({"--preview", "NoFolder", "--running-folder", Folder("x"), list});
    EXPECT_EQ(none.Exit, 1);
    EXPECT_NE(none.Err.find("このサイトのページは作られません"), std::string::npos) << none.Err;
}

TEST_F(BatchProgramTest, Utf8ListsAreConvertedWithOrWithoutAByteOrderMark) {
    ASSERT_EQ(
        Run({"--seed", "3", "--running-folder", Folder("cp932"), WriteList("cp932.txt", Sites(5))})
            .Exit,
        0);
    for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
        const std::string out = Folder(bom.empty() ? "plain" : "bom");
        const TProgramRun run = Run(
            {"--seed", "3", "--running-folder", out, WriteList("utf8.txt", bom + Utf8Sites(5))});
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_EQ(run.Err,
                  "quastor-batch: サイトリストを UTF-8 として読み、CP932 に変換しました\n");
        // The pages are those of the same list in CP932.
        EXPECT_EQ(Files(out), Files(Folder("cp932")));
    }
    // Characters CP932 has no form for become "?", and their lines are named.
    const TProgramRun lossy =
        Run({"--check", "--running-folder", Folder("x"),
             WriteList("lossy.txt", Utf8Sites(2) + "😀,http://e.jp/,,{$RunningFolder}e\r\n"
                                                   "X,http://x.jp/,é,{$RunningFolder}x\r\n"
                                                   "Y,http://y.jp/,Ω😀,{$RunningFolder}y\r\n")});
    EXPECT_EQ(lossy.Exit, 0) << lossy.Out;
    const std::string lost = ": 警告: CP932 にない文字を「?」に置き換えました: ページにも「?」が"
                             "入ります\n";
    EXPECT_EQ(lossy.Err, "quastor-batch: サイトリストを UTF-8 として読み、CP932 に変換しました\n"
                         "3 行目" +
                             lost + "4 行目" + lost + "5 行目" + lost);
    EXPECT_EQ(lossy.Out, "チェック結果: エラー 0 件、警告 3 件\n");
    // Told to read CP932, the same bytes stay as they are and the check says what they are.
    const TProgramRun asIs = Run({"--encoding", "cp932", "--running-folder", Folder("raw"),
                                  WriteList("utf8.txt", Utf8Sites(3))});
    EXPECT_EQ(asIs.Exit, 1);
    EXPECT_NE(asIs.Err.find("1 行目 1 バイト目: エラー: サイトリストが UTF-8 で書かれています"),
              std::string::npos)
        << asIs.Err;
    EXPECT_FALSE(fs::exists(Folder("raw")));
}

// "-" reads the list or the set file from standard input: the same pages as from the file.
TEST_F(BatchProgramTest, ADashReadsTheListOrTheSetFileFromStandardInput) {
    const std::string list = WriteList("list.txt", Sites(4));
    const std::string set = WriteSet("sites.vqk", Set(Sites(4)));
    for (const std::string& file : {list, set}) {
        const std::string name = fs::path(file).extension().string();
        ASSERT_EQ(Run({"-s", "8", "--running-folder", Folder("file" + name), file}).Exit, 0);
        const TProgramRun run =
            Run({"-s", "8", "--running-folder", Folder("in" + name), "-"}, {.In = file, .Out = {}});
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_EQ(Files(Folder("in" + name)), Files(Folder("file" + name))) << file;
    }
    // The set file's own settings came with it: two pages a site.
    EXPECT_EQ(Files(Folder("in.vqk")).size(), 8u);
}

TEST_F(BatchProgramTest, AFolderGivenAsTheFileIsCalledAFolder) {
    const TProgramRun run = Run({FRoot.string()});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "quastor-batch: フォルダです。セットファイルかサイトリストのファイルを"
                       "指定してください: " +
                           FRoot.string() + "\n");
}

// The check looks where the run will write: the pages named by the set file's stem, as many as
// its pages per site; the run then fails the page the check called an error, and only it.
TEST_F(BatchProgramTest, TheCheckFindsWhatStandsWhereThePagesGo) {
    fs::create_directories(FRoot / "out" / "s2" / "page2.html");
    const std::string set = WriteSet("s.vqk", Set(Sites(4)));
    const TProgramRun check = Run({"--check", "--running-folder", Folder("out"), set});
    EXPECT_NE(check.Err.find("2 行目"), std::string::npos) << check.Err;
    EXPECT_NE(check.Err.find("エラー: ページのパスがフォルダのため、このページは書き出せません: " +
                             Folder("out") + "s2/page2.html"),
              std::string::npos)
        << check.Err;
    EXPECT_EQ(check.Err.find("警告"), std::string::npos) << check.Err;
    EXPECT_NE(check.Out.find("チェック結果: エラー 1 件"), std::string::npos) << check.Out;

    const TProgramRun run = Run({"--force", "--running-folder", Folder("out"), set});
    EXPECT_NE(run.Out.find("書き出し 7 ページ"), std::string::npos) << run.Out;
    EXPECT_TRUE(fs::is_directory(FRoot / "out" / "s2" / "page2.html"));
    EXPECT_EQ(Files(Folder("out")).size(), 7u);
}

} // namespace
