/*
 * Turns the check's findings into report text, one line each in the order given, and counts them
 * by severity for the closing line.
 */
#include "batch/check_report.h"

#include "platform/cp932.h"

// Built piece by piece: GCC 12 warns falsely on a literal plus a temporary string.
std::string FormatFinding(const TCheckFinding& finding) {
    std::string text;
    if (finding.Line > 0) {
        text.append(std::to_string(finding.Line)).append(Sjis(" 行目"));
        if (finding.Column > 0)
            text.append(" ").append(std::to_string(finding.Column)).append(Sjis(" バイト目"));
    } else {
        // Without a line number the column is ignored too, and the place is the list as a whole or
        // the template.
        text.append(Sjis(finding.WholeList ? "サイトリスト" : "テンプレート"));
    }
    return text.append(": ")
        .append(SeverityText(finding.Severity))
        .append(": ")
        .append(finding.Message);
}

TCheckReport ReportFindings(const std::vector<TCheckFinding>& findings, bool errorsOnly) {
    TCheckReport report;
    for (const TCheckFinding& finding : findings) {
        const bool error = finding.Severity == TCheckSeverity::Error;
        // Both branches are int members, so the conditional yields the counter itself and the
        // increment lands in the report. It comes before the filter, so one error and two warnings
        // count as 1 and 2 even when only the error is listed.
        ++(error ? report.Errors : report.Warnings);
        if (error || !errorsOnly)
            report.Findings += FormatFinding(finding) + "\n";
    }
    report.CountLine = Sjis("チェック結果: エラー ") + std::to_string(report.Errors) +
                       Sjis(" 件、警告 ") + std::to_string(report.Warnings) + Sjis(" 件\n");
    return report;
}
