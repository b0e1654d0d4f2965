#pragma once

#include <functional>
#include <string>
#include <string_view>

// The time a run still needs at the rate so far: "m:ss", or "h:mm:ss" from an hour on;
// "--:--" while there is no rate to tell it by.
std::string TimeLeftText(int done, int total, double rate);

// The one line on a terminal that tells how far a run is: sites done of all, the share done,
// the rate and the time left.
// It is redrawn in place at most ten times a second, so a fast run does not spend its time
// drawing, and it is cleared before anything else is printed below it.
class TProgressLine {
public:
    // write receives UTF-8 bytes for the terminal; seconds tells the time since any fixed start.
    TProgressLine(std::function<void(std::string_view)> write, std::function<double()> seconds);

    void Update(int done, int total);
    // Takes the line away, if one was drawn.
    void Clear();

    static constexpr double Interval = 0.1;

private:
    std::function<void(std::string_view)> FWrite;
    std::function<double()> FSeconds;
    double FStart;
    double FLastDrawn = -1;
    std::size_t FDrawnWidth = 0;
};
