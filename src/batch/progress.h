#pragma once

#include <functional>
#include <string>
#include <string_view>

// The time a run still needs at the rate so far: "m:ss", or "h:mm:ss" from an hour on;
// "--:--" while there is no rate to tell it by.
std::string TimeLeftText(int done, int total, double rate);

// The CP932 text cut to at most the given display columns, a double-byte character taking two
// and never cut in half; columns tells how many the result takes.
std::string CutToColumns(std::string_view cp932, std::size_t limit, std::size_t& columns);

// The one line on a terminal that tells how far a run is: sites done of all, the share done,
// the rate and the time left. It is kept within one row of the terminal: a line that wraps
// cannot be drawn over with a carriage return, and leaves a row behind on every redraw.
// It is redrawn in place at most ten times a second, so a fast run does not spend its time
// drawing, and it is cleared before anything else is printed below it.
class TProgressLine {
public:
    // write receives UTF-8 bytes for the terminal; seconds tells the time since any fixed start;
    // columns, the terminal's width at the moment (0 or none: not known, nothing is cut).
    TProgressLine(std::function<void(std::string_view)> write, std::function<double()> seconds,
                  std::function<int()> columns = {});

    void Update(int done, int total);
    // Takes the line away, if one was drawn.
    void Clear();

    static constexpr double Interval = 0.1;

private:
    std::function<void(std::string_view)> FWrite;
    std::function<double()> FSeconds;
    std::function<int()> FColumns;
    double FStart;
    double FLastDrawn = -1;
    // Display columns of the line drawn.
    std::size_t FDrawnWidth = 0;
};
