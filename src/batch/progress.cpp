#include "batch/progress.h"

#include "platform/cp932.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string TimeLeftText(int done, int total, double rate) {
    if (rate <= 0 || done <= 0)
        return "--:--";
    // Rounded up: a run never ends later than its last "0:00" said.
    const long long seconds = static_cast<long long>(std::ceil(std::max(0, total - done) / rate));
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::string CutToColumns(std::string_view cp932, std::size_t limit, std::size_t& columns) {
    columns = 0;
    std::size_t at = 0;
    while (at < cp932.size()) {
        const bool wide = IsLeadByte(cp932[at]) && at + 1 < cp932.size();
        const std::size_t width = wide ? 2 : 1;
        if (columns + width > limit)
            break;
        columns += width;
        at += width;
    }
    return std::string(cp932.substr(0, at));
}

TProgressLine::TProgressLine(std::function<void(std::string_view)> write,
                             std::function<double()> seconds, std::function<int()> columns)
    : FWrite(std::move(write)), FSeconds(std::move(seconds)), FColumns(std::move(columns)),
      FStart(FSeconds()) {}

void TProgressLine::Update(int done, int total) {
    const double now = FSeconds();
    if (FLastDrawn >= 0 && now - FLastDrawn < Interval)
        return;
    // Nothing is drawn in the first moment: a run that ends at once needs no progress line.
    if (FLastDrawn < 0 && now - FStart < Interval)
        return;
    FLastDrawn = now;
    const double elapsed = now - FStart;
    const double rate = elapsed > 0 ? done / elapsed : 0;
    // Floored, so that 100% means done.
    const int percent = total > 0 ? static_cast<int>(100LL * done / total) : 0;
    char text[128];
    const int length = std::snprintf(
        text, sizeof text, Sjis("%d / %d サイト %d%% (%.0f サイト/秒、残り %s)").c_str(), done,
        total, percent, rate, TimeLeftText(done, total, rate).c_str());
    if (length <= 0)
        return;
    // The last column stays free: a terminal that wraps at a full row would move on a row.
    const int columns = FColumns ? FColumns() : 0;
    const std::size_t limit =
        columns > 1 ? static_cast<std::size_t>(columns - 1) : std::string::npos;
    std::size_t width = 0;
    std::string shown = CutToColumns(
        std::string_view(text, std::min(static_cast<std::size_t>(length), sizeof text - 1)), limit,
        width);
    // A shorter line than the last one leaves no trailing characters of it behind.
    const std::size_t cover = std::min(FDrawnWidth, limit);
    if (width < cover)
        shown.append(cover - width, ' ');
    FDrawnWidth = std::max(width, cover);
    // Built step by step: GCC 12 warns falsely on a literal plus a temporary string.
    std::string line = "\r";
    line.append(Cp932ToUtf8(shown));
    FWrite(line);
}

void TProgressLine::Clear() {
    if (FDrawnWidth == 0)
        return;
    std::string blank(FDrawnWidth + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    FWrite(blank);
    FDrawnWidth = 0;
}
