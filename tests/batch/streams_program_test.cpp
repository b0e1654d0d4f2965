// What the program says where: the summary alone on standard output unless asked for more or
// less, problems on standard error always, output that cannot be written, a reader that goes
// away, signals, and the JSON summary.

#include "piped_program.h"
#include "program_fixture.h"

#include <regex>

namespace {

const std::string SummaryPattern =
    "完了: サイト 5、書き出し 4 ページ、失敗 1 ページ、飛ばしたサイト 0、[0-9.]+ 秒、シード 7\n";
const std::string LogLinePattern = "\\[[^\\]]+\\] : リンクファイル[^\n]+\n";
const std::string FailureLine = "quastor-batch: リンクファイルの書き出しに失敗しました[";

struct TStreamCase {
    const char* Name;
    std::vector<std::string> Args;
    // The whole of standard output, as a pattern.
    std::string Out;
};

void PrintTo(const TStreamCase& c, std::ostream* os) {
    *os << c.Name;
}

class BatchStreamTest : public BatchProgramTest,
                        public ::testing::WithParamInterface<TStreamCase> {};

// One page of the five cannot be written, as its path is a folder: the check calls it an error
// first (the run is forced past it), then the failure and its reason reach standard error however
// quiet the run, and standard error holds nothing else.
TEST_P(BatchStreamTest, SummaryOnOutputProblemsOnErrorWhateverTheVerbosity) {
    const TStreamCase& c = GetParam();
    fs::create_directories(FRoot / "out" / "s5" / "link1.html");
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--force", "--seed", "7", "--running-folder", Folder("out"),
                             WriteList("l.txt", Sites(5))});
    const TProgramRun run = Run(args);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(std::regex_match(run.Out, std::regex(c.Out))) << run.Out;
    const std::string finding = "5 行目 37 バイト目: エラー: ページのパスがフォルダのため、"
                                "このページは書き出せません: " +
                                Folder("out") + "s5/link1.html\n";
    // Quiet, the errors alone: the finding, not the count of findings.
    const bool quiet = std::string_view(c.Name).starts_with("Quiet");
    EXPECT_EQ(run.Err, finding + (quiet ? "" : "チェック結果: エラー 1 件、警告 0 件\n") +
                           FailureLine + Folder("out") +
                           "s5/link1.html] 指定されたパスはフォルダーです。\n");
    EXPECT_EQ(Files(Folder("out")).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Verbosities, BatchStreamTest,
    ::testing::Values(
        TStreamCase{"Default", {}, SummaryPattern},
        TStreamCase{"Verbose", {"-v"}, "(" + LogLinePattern + "){5}" + SummaryPattern},
        TStreamCase{"VerboseLong", {"--verbose"}, "(" + LogLinePattern + "){5}" + SummaryPattern},
        TStreamCase{"Quiet", {"-q"}, ""}, TStreamCase{"QuietLong", {"--quiet"}, ""}),
    [](const ::testing::TestParamInfo<TStreamCase>& param) {
        return std::string(param.param.Name);
    });

TEST_F(BatchProgramTest, OutputThatCannotBeWrittenFailsTheRunAndIsToldOnce) {
    const std::string list = WriteList("l.txt", Sites(3));
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"-v"}}) {
        std::vector<std::string> args = extra;
        args.insert(args.end(), {"--links", "2", "--running-folder", Folder("out"), list});
        const TProgramRun run = Run(args, {.In = {}, .Out = "/dev/full"});
        EXPECT_EQ(run.Exit, 1);
        EXPECT_EQ(run.Err,
                  "quastor-batch: 標準出力に書き出せませんでした: ディスクに十分な空き領域が"
                  "ありません。\n");
        EXPECT_EQ(Files(Folder("out")).size(), 3u) << "the pages are written all the same";
    }
}

// "| head -1": the reader takes one line and goes; the run writes every page and ends with the
// code the run earned, on a list whose log is far longer than a pipe holds.
TEST_F(BatchProgramTest, AClosedPipeEndsTheOutputNotTheRun) {
    constexpr int Count = 3000;
    const std::string list = WriteList("l.txt", Sites(Count));
    TPipedProgram program(
        {"--templates", Templates(), "-v", "--links", "2", "--running-folder", Folder("out"), list},
        (FRoot / "err.txt").string());
    ASSERT_TRUE(program.Started());
    EXPECT_NE(program.ReadLine().find("リンクファイルを書き出しました["), std::string::npos);
    program.CloseOutput();
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(Files(Folder("out")).size(), static_cast<std::size_t>(Count));
    EXPECT_EQ(ReadAll(FRoot / "err.txt"), "");
}

struct TSignalCase {
    int Signal;
    int Exit;
    const char* Note;
};

class BatchSignalTest : public BatchProgramTest,
                        public ::testing::WithParamInterface<TSignalCase> {};

// The signal comes while the run waits for the reader of its log, so it lands mid-run on any
// machine; the run ends after the page being written, with whole pages only, and sums up how far
// it got.
TEST_P(BatchSignalTest, StopsAfterThePageBeingWrittenAndSumsUp) {
    constexpr int Count = 3000;
    const std::string list = WriteList("l.txt", Sites(Count));
    TPipedProgram program({"--templates", Templates(), "-v", "--seed", "3", "--links", "2",
                           "--running-folder", Folder("out"), list},
                          (FRoot / "err.txt").string());
    ASSERT_TRUE(program.Started());
    ASSERT_NE(program.ReadLine().find("リンクファイルを書き出しました["), std::string::npos);
    program.Signal(GetParam().Signal);
    const std::string rest = program.ReadRest();
    EXPECT_EQ(program.Wait(), GetParam().Exit);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        rest, m,
        std::regex("\n中断: サイト (\\d+) / 3000、書き出し (\\d+) ページ、失敗 0 ページ、"
                   "飛ばしたサイト 0、[0-9.]+ 秒、シード 3\n$")))
        << rest.substr(rest.size() > 300 ? rest.size() - 300 : 0);
    const int written = std::stoi(m[2]);
    EXPECT_EQ(std::stoi(m[1]), written);
    EXPECT_LT(written, Count);
    EXPECT_EQ(ReadAll(FRoot / "err.txt"), GetParam().Note);
    // Only whole pages, and nothing half-made beside them.
    const auto files = Files(Folder("out"));
    EXPECT_EQ(files.size(), static_cast<std::size_t>(written));
    for (const auto& [name, bytes] : files) {
        EXPECT_TRUE(name.ends_with("/link1.html")) << name;
        EXPECT_TRUE(bytes.starts_with("<p>\r\n") && bytes.ends_with("</p>\r\n")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BatchSignalTest,
    ::testing::Values(TSignalCase{SIGINT, 130,
                                  "quastor-batch: 中断 (SIGINT) を受け、書き出し中のページを終えて"
                                  "止めました\n"},
                      TSignalCase{SIGTERM, 143,
                                  "quastor-batch: 終了 (SIGTERM) を受け、書き出し中のページを終えて"
                                  "止めました\n"}),
    [](const ::testing::TestParamInfo<TSignalCase>& param) {
        return std::string(param.param.Signal == SIGINT ? "Interrupt" : "Terminate");
    });

// The JSON summary is what python3's own parser takes, and says what the disk and standard
// error say, also for a path that needs escaping and holds a byte that is no CP932 character.
TEST_F(BatchProgramTest, JsonSummaryParsesAndCountsMatch) {
    // A lead byte with no trail byte after it: the file system sees its lossless stand-in.
    const std::string odd = "q\"\\\t\x81";
    fs::create_directories(FRoot / "out" / Cp932ToUtf8(odd) / "link1.html");
    const std::string list =
        WriteList("l.txt", Sites(3) + "Odd,http://odd.jp/,," + "{$RunningFolder}" + odd +
                               "/\r\nNone,http://none.jp/\r\n");
    const TProgramRun run = Run(
        {"--summary", "json", "--force", "--seed", "12", "--running-folder", Folder("out"), list});
    EXPECT_EQ(run.Exit, 1);
    ASSERT_EQ(run.Out.find('\n'), run.Out.size() - 1) << "one line";
    const std::string json = (FRoot / "summary.json").string();
    std::ofstream(json, std::ios::binary) << run.Out;
    const TProgramRun tool =
        RunCommand({"python3", "-m", "json.tool"}, FRoot, {.In = json, .Out = {}});
    EXPECT_EQ(tool.Exit, 0) << tool.Err;
    // The path as bytes, so that nothing of Python's own quoting stands between.
    const TProgramRun fields = RunCommand(
        {"python3", "-c",
         "import json, sys\n"
         "d = json.load(sys.stdin)\n"
         "print(d['seed'], d['sites'], d['site_count'], d['pages_written'], d['pages_failed'],"
         " d['sites_skipped'], d['stopped'], d['signal'], type(d['seconds']).__name__)\n"
         "for f in d['failures']: print('F', f['path'].encode().hex(), f['reason'])\n"
         "for s in d['skipped']: print('S', s['line'], s['reason'])\n"},
        FRoot, {.In = json, .Out = {}});
    std::string hex;
    for (const unsigned char c : Folder("out") + Cp932ToUtf8(odd) + "/link1.html") {
        const char digits[] = "0123456789abcdef";
        hex.append(1, digits[c >> 4]).append(1, digits[c & 15]);
    }
    EXPECT_EQ(fields.Out, "12 5 5 3 1 1 False None float\n"
                          "F " +
                              hex +
                              " 指定されたパスはフォルダーです。\n"
                              "S 5 書き出しフォルダが空のため書き出しませんでした\n")
        << fields.Err;
    EXPECT_EQ(Files(Folder("out")).size(), 3u);
}

} // namespace
