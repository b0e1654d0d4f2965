/*
 * Pins the texts a batch run reports with: JSON strings built from CP932 bytes, failures and
 * skipped sites read back out of the engine's own log lines, the closing summary line and the
 * time-left display. Expected texts are UTF-8 literals, so inputs go through Sjis on the way in
 * and CP932 results through Cp932ToUtf8 before they are compared. The tests share no state; each
 * builds its own table or report.
 */
#include "batch/progress.h"
#include "batch/run_report.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

// Built step by step: GCC 12 warns falsely on a literal plus a temporary string.
std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

TEST(JsonStringTest, EscapesWhatJsonAsksAndKeepsEveryByteAsACharacter) {
    const struct {
        std::string Cp932;
        std::string Json;
    } cases[] = {
        {"", "\"\""},
        {"/a/b.html", "\"/a/b.html\""},
        {"q\"b\\s", "\"q\\\"b\\\\s\""},
        {"\t\r\n\x01\x1f\x7f", "\"\\u0009\\u000d\\u000a\\u0001\\u001f\x7f\""},
        {Sjis("表ソ"), "\"表ソ\""},
        // A lead byte without its trail: the lossless stand-in, which is valid UTF-8.
        {"a\x81", Quoted(Cp932ToUtf8("a\x81"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonString(c.Cp932), c.Json) << c.Json;
}

TEST(RunReportTest, ProblemsAreTakenFromTheEnginesLines) {
    const struct {
        std::string Line;
        bool Page;
        std::string Path;
        int Row;
        std::string Reason;
    } cases[] = {
        {"リンクファイルの書き出しに失敗しました[/o/[a]/link1.html] "
         "指定されたパスはフォルダーです。",
         true, "/o/[a]/link1.html", 0, "指定されたパスはフォルダーです。"},
        {"リンクファイルの書き出しに失敗しました[/o/a/link1.html]", true, "/o/a/link1.html", 0,
         "リンクファイルの書き出しに失敗しました"},
        {"フォルダを作成できませんでした[/p/x/] アクセスが拒否されました。", false, "/p/x/", 0,
         "アクセスが拒否されました。"},
        {"書き出しフォルダが空のため書き出しませんでした[12行目]", false, "", 12,
         "書き出しフォルダが空のため書き出しませんでした"},
    };
    for (const auto& c : cases) {
        const std::string line = Sjis(c.Line);
        EXPECT_TRUE(IsProblemLine(line));
        TRunReport report;
        // The bracket holds either a path or a row: [/p/x/] gives that path and row 0, [12行目]
        // gives row 12 and an empty path. The path may contain brackets itself. The text after the
        // bracket is the reason; if there is none, the text before the bracket serves instead.
        AddEngineProblem(report, line);
        const auto& list = c.Page ? report.FailedPages : report.SkippedSites;
        ASSERT_EQ(list.size(), 1u) << c.Line;
        EXPECT_EQ(Cp932ToUtf8(list[0].Path), c.Path);
        EXPECT_EQ(list[0].Line, c.Row);
        EXPECT_EQ(Cp932ToUtf8(list[0].Reason), c.Reason);
    }
    EXPECT_FALSE(IsProblemLine(Sjis("リンクファイルを書き出しました[/o/a/link1.html]")));
}

TEST(RunReportTest, AStoppedRunTellsHowFarItGot) {
    TRunReport report;
    report.Seed = 9;
    report.Counts.Sites = 3;
    report.Counts.PagesWritten = 3;
    report.Counts.Stopped = true;
    report.SiteCount = 10;
    report.Signal = 15;
    EXPECT_EQ(Cp932ToUtf8(SummaryLine(report)),
              "中断: サイト 3 / 10、書き出し 3 ページ、失敗 0 ページ、飛ばしたサイト 0、0.00 秒、"
              "シード 9\n");
    // Stopped is still true here, yet clearing the signal alone changes 中断 to 完了 and drops the "/
    // 10" total.
    report.Signal = 0;
    EXPECT_TRUE(Cp932ToUtf8(SummaryLine(report)).starts_with("完了: サイト 3、"));
}

TEST(TimeLeftTest, MinutesAndSecondsThenHours) {
    const struct {
        int Done;
        int Total;
        double Rate;
        const char* Text;
    } cases[] = {
        {0, 100, 0, "--:--"},       {10, 100, 0, "--:--"}, {100, 100, 50, "0:00"},
        {50, 100, 100, "0:01"},     {1, 100, 1, "1:39"},   {1, 3601, 1, "1:00:00"},
        {1, 100000, 2, "13:53:20"},
    };
    // The time is the remaining count divided by the rate, with part seconds rounded up: 50 left
    // at 100 a second is 0.5 s and shows 0:01, and 99999 left at 2 a second is 49999.5 s and shows
    // 13:53:20. A zero rate with work left gives dashes instead of a division by zero.
    for (const auto& c : cases)
        EXPECT_EQ(TimeLeftText(c.Done, c.Total, c.Rate), c.Text) << c.Done << "/" << c.Total;
}

} // namespace
