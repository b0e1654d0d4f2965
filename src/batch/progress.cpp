#include "batch/progress.h"

#include <algorithm>
#include <cstdio>

TProgressLine::TProgressLine(std::function<void(std::string_view)> write,
                             std::function<double()> seconds)
    : FWrite(std::move(write)), FSeconds(std::move(seconds)), FStart(FSeconds()) {}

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
    char text[96];
    const int length =
        std::snprintf(text, sizeof text, "%d / %d サイト (%.0f サイト/秒)", done, total, rate);
    if (length <= 0)
        return;
    std::string line = "\r";
    line.append(text, static_cast<std::size_t>(length));
    // A shorter line than the last one leaves no trailing characters of it behind.
    const std::size_t width = static_cast<std::size_t>(length);
    if (width < FDrawnWidth)
        line.append(FDrawnWidth - width, ' ');
    FDrawnWidth = std::max(FDrawnWidth, width);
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
