#pragma once

#include "ui/test_responder.h"

#include <string>
#include <string_view>
#include <vector>

// One row of the findings box. Texts are CP932.
struct TFindingRow {
    // 1-based line of the site list; 0 for what belongs to no line (shown as "-").
    int Line = 0;
    std::string Severity;
    std::string Text;
};

// What the user made of the box: go on (Yes), stop (No, Cancel), or stop and look at one line.
struct TFindingsAnswer {
    TModalResult Result = TModalResult::No;
    // The line of the row double-clicked, or 0.
    int ChosenLine = 0;
};

// Title "確認", the question above a table of the findings (行, 種類, 内容) and the buttons
// "このまま作成(&Y)" and "中止(&N)"; the focus starts on 中止 when stopFirst. Double-clicking a row
// closes the box as a stop and names that row's line.
TFindingsAnswer ShowFindingsBox(std::string_view question, const std::vector<TFindingRow>& rows,
                                bool stopFirst);
