#pragma once

#include "generate/prefetch.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The site list taken apart once for a generation run, as views into the caller's text (which
// must outlive it).
//
// Sites are the lines CutLine cuts. A site's candidates are the other lines, minus every line
// equal to its own ignoring case, joined with CR LF and split again as a TLightStrings splits a
// text: a candidate is one such piece (a unit). For an ordinary line, without CR, LF or zero
// bytes, its unit is the line itself; a zero byte ends the joined text there. Lines equal to
// each other share one class, and a candidate is found by its position without building the
// list: the units of all lines in order, with the class's own lines skipped by a binary search.
class TSiteList {
public:
    explicit TSiteList(std::string_view text);

    int LineCount() const noexcept { return static_cast<int>(FSpans.size() + FWideLines.size()); }
    std::string_view Line(int line) const {
        const auto i = static_cast<std::size_t>(line);
        return FWideLines.empty() ? FText.substr(FSpans[i].Start, FSpans[i].Length) : FWideLines[i];
    }

    // Pieces of all lines together; units are numbered 0 .. UnitCount() - 1.
    int UnitCount() const { return UnitStart(LineCount()); }
    // Number of candidates of the site on the line.
    int CandidateCount(int line) const;
    // The unit at the 0-based position among the line's candidates (position below the count).
    int CandidateUnit(int line, int position) const;
    std::string_view UnitText(int unit) const;
    // True when the unit ends in half a double-byte character: the CR after it in a shuffled
    // text reads as that character's trail byte, so CutLine carries on into the next unit.
    bool UnitSwallowsLineBreak(int unit) const {
        return !FSwallows.empty() && FSwallows[static_cast<std::size_t>(unit)];
    }
    // The URL of a site line: its second comma-separated field.
    static std::string_view UrlOf(std::string_view line);
    // True when no two lines' URLs are equal ignoring case, as in almost every list.
    bool UrlsDistinct() const noexcept { return FUrlsDistinct; }

    // True when no unit swallows a line break: every drawn unit is then one link.
    bool UnitsStandAlone() const noexcept { return FSwallows.empty(); }

    // Ask the memory for what UnitText and the unit's text will read. The units of a page lie
    // anywhere in a long list; asking for all of them before reading any lets their fetches
    // overlap instead of waiting for one after the other.
    void PrefetchUnitPlace(int unit) const noexcept {
        // A choice of address rather than an if: GCC drops a prefetch that stands under a
        // condition, and asking for no place at all costs nothing.
        const bool spanRead = FWideLines.empty() && FUnitStart.empty();
        Prefetch(spanRead ? FSpans.data() + unit : nullptr);
    }
    void PrefetchUnitText(std::string_view text) const noexcept {
        Prefetch(text.data());
        // The fields a link shows often run on into the next cache line.
        if (text.size() > 64)
            Prefetch(text.data() + 64);
    }

private:
    void SplitLines(std::string_view text);
    void CountUnits();
    std::size_t AssignClasses();
    void GroupClasses();
    void MarkSwallowingUnits();
    int ClassCandidateCount(int cls) const;
    int DistinctCandidateCount(int line) const;
    // Units before the line; LineCount() gives the total.
    int UnitStart(int line) const;

    // Where each line lies in the text: eight bytes a line instead of a view's sixteen, which
    // at a million sites is memory a run can keep; a text beyond 4 GB keeps whole views.
    struct TLineSpan {
        std::uint32_t Start;
        std::uint32_t Length;
    };
    std::string_view FText;
    std::vector<TLineSpan> FSpans;
    std::vector<std::string_view> FWideLines;
    // Units before each line (one more entry for the end); empty while every line is one unit.
    std::vector<int> FUnitStart;
    // Lines holding a zero byte, in order: the first one a site sees ends its candidates.
    std::vector<int> FStopLines;
    // By unit; empty while no unit swallows a line break, as with every ordinary list.
    std::vector<bool> FSwallows;
    // True when no two lines are equal ignoring case, as in almost every list: each line is a
    // class of its own and the class tables below stay empty.
    bool FDistinct = false;
    bool FUrlsDistinct = false;
    std::vector<int> FLineClass;
    // The lines of each class, class after class, each class in list order, beside the units
    // of the class's lines up to and including that one.
    std::vector<int> FClassFirst;
    std::vector<int> FClassLines;
    std::vector<int> FClassUnitsThrough;
    std::vector<int> FClassCandidates;
};
