/*
 * Turns a run's outcome into one line of CP932 text or one JSON object, and sorts the engine's log
 * lines into the problem lists that the JSON prints. A line is recognised by the fixed text it
 * begins with. IsProblemLine tells written pages apart, and AddEngineProblem, which has no such
 * test itself, expects a line that is a problem. It picks the list while ProblemOfLine cuts the
 * line into subject and reason; the summaries then only read the report.
 */
#include "batch/run_report.h"

#include "platform/cp932.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// The engine's own texts, which its log lines begin with.
struct TEngineTexts {
    // These must match the engine's log byte for byte: otherwise a written page counts as a
    // problem, or a failed page lands among the skipped sites. Each ends in "[", because
    // ProblemOfLine takes the last byte of a matched text as the opening bracket.
    std::string Written = Sjis("リンクファイルを書き出しました[");
    std::string WriteFailed = Sjis("リンクファイルの書き出しに失敗しました[");
    std::string FolderFailed = Sjis("フォルダを作成できませんでした[");
    std::string NoFolder = Sjis("書き出しフォルダが空のため書き出しませんでした[");
};

// Built on the first call and kept, so the conversions do not run again for each log line.
const TEngineTexts& Texts() {
    static const TEngineTexts texts;
    return texts;
}

// Null for a signal not listed; the JSON then has null for the name.
const char* SignalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return nullptr;
    }
}

// Begins with a comma, so another member must come before it in the object. The name goes in
// unescaped and has to be plain text. An empty list still gives "[]".
void AppendProblems(std::string& json, const char* name, const std::vector<TRunProblem>& list) {
    json.append(",\"").append(name).append("\":[");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TRunProblem& problem = list[i];
        json.append(i == 0 ? "{" : ",{");
        // A line number wins over a path, so each entry has exactly one of the two.
        if (problem.Line > 0)
            json.append("\"line\":").append(std::to_string(problem.Line));
        else
            json.append("\"path\":").append(JsonString(problem.Path));
        json.append(",\"reason\":").append(JsonString(problem.Reason)).append("}");
    }
    json.append("]");
}

} // namespace

std::string OneLine(std::string_view text) {
    std::string line;
    // Single bytes are enough here: no second byte of a CP932 character is as low as CR or LF.
    for (const char c : text)
        if (c != '\r' && c != '\n')
            line += c;
    return line;
}

bool IsProblemLine(std::string_view message) {
    return !message.starts_with(Texts().Written);
}

TRunProblem ProblemOfLine(std::string_view message, std::string_view text) {
    TRunProblem problem;
    // The subject begins after the text's own "[" (a path may hold more of them) and ends at
    // the last "]", which no reason holds.
    const std::size_t bracket = message.starts_with(text) ? text.size() - 1 : message.find('[');
    const std::size_t close = message.rfind(']');
    // Without a usable pair of brackets the whole message becomes the reason and the path stays
    // empty. The test also keeps the length below from wrapping around.
    if (bracket == std::string_view::npos || close == std::string_view::npos || close < bracket) {
        problem.Reason = OneLine(message);
        return problem;
    }
    problem.Path = message.substr(bracket + 1, close - bracket - 1);
    const std::string_view rest = message.substr(close + 1);
    // "T[a[1].htm] denied" with text "T[" gives path "a[1].htm" and reason "denied". With no space
    // after the last "]", the reason is "T".
    problem.Reason = OneLine(rest.starts_with(" ") ? rest.substr(1) : message.substr(0, bracket));
    return problem;
}

void AddEngineProblem(TRunReport& report, std::string_view message) {
    const TEngineTexts& texts = Texts();
    if (message.starts_with(texts.WriteFailed)) {
        report.FailedPages.push_back(ProblemOfLine(message, texts.WriteFailed));
    } else if (message.starts_with(texts.NoFolder)) {
        TRunProblem problem = ProblemOfLine(message, texts.NoFolder);
        // "12行目": the line is the number in front.
        problem.Line = std::atoi(problem.Path.c_str());
        // Cleared only after the number is read from it; the site is then told by its line alone.
        problem.Path.clear();
        report.SkippedSites.push_back(std::move(problem));
    } else {
        // Also takes lines of unknown wording, so none is dropped.
        report.SkippedSites.push_back(ProblemOfLine(message, texts.FolderFailed));
    }
}

std::string SummaryLine(const TRunReport& report) {
    const TGenerateCounts& counts = report.Counts;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", report.Seconds);
    // A stopped run shows "3 / 10", a finished one just its count.
    std::string line = report.Signal != 0 ? Sjis("中断: サイト ") + std::to_string(counts.Sites) +
                                                " / " + std::to_string(report.SiteCount)
                                          : Sjis("完了: サイト ") + std::to_string(counts.Sites);
    return line + Sjis("、書き出し ") + std::to_string(counts.PagesWritten) +
           Sjis(" ページ、失敗 ") + std::to_string(counts.PagesFailed) +
           Sjis(" ページ、飛ばしたサイト ") + std::to_string(counts.SitesSkipped) + Sjis("、") +
           seconds + Sjis(" 秒、シード ") + std::to_string(report.Seed) + "\n";
}

std::string SummaryJson(const TRunReport& report) {
    const TGenerateCounts& counts = report.Counts;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", report.Seconds);
    const char* signal = SignalName(report.Signal);
    std::string json = "{\"seed\":" + std::to_string(report.Seed);
    json.append(",\"sites\":").append(std::to_string(counts.Sites));
    json.append(",\"site_count\":").append(std::to_string(report.SiteCount));
    json.append(",\"pages_written\":").append(std::to_string(counts.PagesWritten));
    json.append(",\"pages_failed\":").append(std::to_string(counts.PagesFailed));
    json.append(",\"sites_skipped\":").append(std::to_string(counts.SitesSkipped));
    json.append(",\"seconds\":").append(seconds);
    // Judged by the number, not the name, so a signal without a name still counts as stopped.
    json.append(",\"stopped\":").append(report.Signal != 0 ? "true" : "false");
    json.append(",\"signal\":").append(signal ? std::string("\"") + signal + "\"" : "null");
    AppendProblems(json, "failures", report.FailedPages);
    AppendProblems(json, "skipped", report.SkippedSites);
    AppendProblems(json, "unsynced", report.UnsyncedFolders);
    return json.append("}\n");
}

std::string JsonString(std::string_view cp932) {
    // Converted before escaping: the second byte of a CP932 character can equal a backslash, and
    // escaping it would break the character.
    const std::string utf8 = Cp932ToUtf8(cp932);
    std::string json = "\"";
    for (const char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json.append(1, '\\').append(1, c);
        } else if (b < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(b));
            json.append(escape);
        } else {
            json.append(1, c);
        }
    }
    return json.append("\"");
}
