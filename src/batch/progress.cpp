#include "batch/progress.h"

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
    // Floored, so that 100% means done.
    const int percent = total > 0 ? static_cast<int>(100LL * done / total) : 0;
    char text[128];
    const int length =
        std::snprintf(text, sizeof text, "%d / %d サイト %d%% (%.0f サイト/秒、残り %s)", done,
                      total, percent, rate, TimeLeftText(done, total, rate).c_str());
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
