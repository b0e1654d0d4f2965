#include "generate/site_list.h"

#include "generate/hash_sort.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "text/byte_scan.h"
#include "text/mbstring.h"

#include <algorithm>
#include <ranges>
#include <string>

namespace {

// The pieces of one line followed by CR LF, as TLightStrings::SetText cuts a text into lines:
// a piece ends at CR, LF or CR LF, and a zero byte ends the whole text.
class TPieceCursor {
public:
    explicit TPieceCursor(std::string_view line) : FLine(line) {}

    bool Next(std::string_view& piece) {
        if (FDone)
            return false;
        if (FPos < FLine.size() && FLine[FPos] == '\0') {
            FDone = FZero = true;
            return false;
        }
        const std::size_t stop = std::min(LineStopBytes.Find(FLine, FPos), FLine.size());
        piece = FLine.substr(FPos, stop - FPos);
        if (stop == FLine.size()) {
            // The CR LF that joins the line to the next one ends this piece.
            FDone = true;
        } else if (FLine[stop] == '\0') {
            FDone = FZero = true;
        } else {
            FPos = stop;
            if (FLine[FPos] == '\r')
                ++FPos;
            if (FPos < FLine.size() && FLine[FPos] == '\n')
                ++FPos;
        }
        return true;
    }

    bool HitZero() const noexcept { return FZero; }

private:
    std::string_view FLine;
    std::size_t FPos = 0;
    bool FDone = false;
    bool FZero = false;
};

bool EndsInHalfCharacter(std::string_view piece) {
    std::size_t leads = 0;
    while (leads < piece.size() && IsLeadByte(piece[piece.size() - 1 - leads]))
        ++leads;
    return leads % 2 == 1;
}

} // namespace

TSiteList::TSiteList(std::string_view text) {
    SplitLines(text);
    CountUnits();
    GroupClasses();
    MarkSwallowingUnits();
}

// Decided once here, so that drawing a link needs no look at the text of a unit whose link is
// already filled.
void TSiteList::MarkSwallowingUnits() {
    if (FUnitStart.empty()) {
        // Every line is one unit: only its end needs a look.
        for (int line = 0; line < LineCount(); ++line) {
            if (!EndsInHalfCharacter(Line(line)))
                continue;
            if (FSwallows.empty())
                FSwallows.resize(static_cast<std::size_t>(UnitCount()));
            FSwallows[static_cast<std::size_t>(line)] = true;
        }
        return;
    }
    int unit = 0;
    for (int i = 0; i < LineCount(); ++i) {
        TPieceCursor cursor(Line(i));
        for (std::string_view piece; cursor.Next(piece); ++unit) {
            if (!EndsInHalfCharacter(piece))
                continue;
            if (FSwallows.empty())
                FSwallows.resize(static_cast<std::size_t>(UnitCount()));
            FSwallows[static_cast<std::size_t>(unit)] = true;
        }
    }
}

void TSiteList::SplitLines(std::string_view text) {
    FText = text;
    const bool wide = text.size() > UINT32_MAX;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string_view line = CutLineView(rest);
        if (wide)
            FWideLines.push_back(line);
        else
            FSpans.push_back({static_cast<std::uint32_t>(line.data() - text.data()),
                              static_cast<std::uint32_t>(line.size())});
    }
    FSpans.shrink_to_fit();
    FWideLines.shrink_to_fit();
}

void TSiteList::CountUnits() {
    const bool plain = std::ranges::none_of(std::views::iota(0, LineCount()), [this](int line) {
        return LineStopBytes.Find(Line(line)) != std::string_view::npos;
    });
    if (plain)
        return;
    FUnitStart.reserve(static_cast<std::size_t>(LineCount()) + 1);
    int units = 0;
    for (int i = 0; i < LineCount(); ++i) {
        FUnitStart.push_back(units);
        TPieceCursor cursor(Line(i));
        std::string_view piece;
        while (cursor.Next(piece))
            ++units;
        if (cursor.HitZero())
            FStopLines.push_back(i);
    }
    FUnitStart.push_back(units);
}

std::string_view TSiteList::UrlOf(std::string_view line) {
    CutTokenView(line, ",");
    return CutTokenView(line, ",");
}

// Lines are sorted by their folded hash, so equal lines meet in one run and only lines of a run
// are compared.
std::size_t TSiteList::AssignClasses() {
    const auto lineCount = static_cast<std::size_t>(LineCount());
    // Lines equal ignoring case have equal URLs, which are a fraction of a line: when no two URLs
    // are equal, which the link store wants to know anyway, no line needs hashing whole.
    FUrlsDistinct = AllDifferentIgnoringCase(
        lineCount, [this](std::size_t i) { return UrlOf(Line(static_cast<int>(i))); });
    if (FUrlsDistinct)
        return lineCount;
    const std::vector<std::uint64_t> records =
        SortedHashRecords(lineCount, [this](std::size_t i) { return Line(static_cast<int>(i)); });
    FLineClass.assign(lineCount, -1);
    int classCount = 0;
    for (std::size_t run = 0; run < lineCount;) {
        const std::size_t end = HashRunEnd(records, run);
        // Different texts share a hash only by rare accident, so a run is one class at once.
        for (std::size_t j = run; j < end; ++j) {
            const std::size_t line = RecordIndex(records[j]);
            if (FLineClass[line] >= 0)
                continue;
            FLineClass[line] = classCount;
            for (std::size_t k = j + 1; k < end; ++k) {
                const std::size_t other = RecordIndex(records[k]);
                if (FLineClass[other] < 0 &&
                    SameTextIgnoreCase(Line(static_cast<int>(line)), Line(static_cast<int>(other))))
                    FLineClass[other] = classCount;
            }
            ++classCount;
        }
        run = end;
    }
    return static_cast<std::size_t>(classCount);
}

void TSiteList::GroupClasses() {
    const auto lineCount = static_cast<std::size_t>(LineCount());
    const std::size_t classes = AssignClasses();
    if (classes == lineCount) {
        // A line's candidates are then all other lines: no table is needed to skip its class.
        FDistinct = true;
        std::vector<int>().swap(FLineClass);
        return;
    }
    std::vector<int> classSize(classes, 0);
    for (const int cls : FLineClass)
        ++classSize[static_cast<std::size_t>(cls)];
    const std::size_t classCount = classSize.size();
    FClassFirst.assign(classCount + 1, 0);
    for (std::size_t c = 0; c < classCount; ++c)
        FClassFirst[c + 1] = FClassFirst[c] + classSize[c];
    // Filling in list order keeps every class's lines ascending.
    std::vector<int> next(FClassFirst.begin(), FClassFirst.end() - 1);
    FClassLines.resize(lineCount);
    FClassUnitsThrough.resize(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i) {
        const int slot = next[static_cast<std::size_t>(FLineClass[i])]++;
        const int line = static_cast<int>(i);
        const int before = slot == FClassFirst[static_cast<std::size_t>(FLineClass[i])]
                               ? 0
                               : FClassUnitsThrough[static_cast<std::size_t>(slot - 1)];
        FClassLines[static_cast<std::size_t>(slot)] = line;
        FClassUnitsThrough[static_cast<std::size_t>(slot)] =
            before + UnitStart(line + 1) - UnitStart(line);
    }
    FClassCandidates.resize(classCount);
    for (std::size_t c = 0; c < classCount; ++c)
        FClassCandidates[c] = ClassCandidateCount(static_cast<int>(c));
}

int TSiteList::UnitStart(int line) const {
    return FUnitStart.empty() ? line : FUnitStart[static_cast<std::size_t>(line)];
}

int TSiteList::ClassCandidateCount(int cls) const {
    const auto first = FClassLines.begin() + FClassFirst[static_cast<std::size_t>(cls)];
    const auto last = FClassLines.begin() + FClassFirst[static_cast<std::size_t>(cls) + 1];
    const auto unitsBefore = [&](auto member) {
        return member == first
                   ? 0
                   : FClassUnitsThrough[static_cast<std::size_t>(member - FClassLines.begin() - 1)];
    };
    // The class's own lines never end its candidates, as they are not among them; they all
    // hold a zero byte or none does, so at most as many stop lines are passed as it has lines.
    const auto stop = std::ranges::find_if(
        FStopLines, [&](int line) { return FLineClass[static_cast<std::size_t>(line)] != cls; });
    if (stop == FStopLines.end())
        return UnitStart(LineCount()) - unitsBefore(last);
    return UnitStart(*stop + 1) - unitsBefore(std::lower_bound(first, last, *stop));
}

// The candidates of a line equal to no other line: every unit up to the end, or through the
// first line with a zero byte other than its own, less its own units when they come before.
int TSiteList::DistinctCandidateCount(int line) const {
    const int own = UnitStart(line + 1) - UnitStart(line);
    const auto stop =
        std::ranges::find_if(FStopLines, [line](int stopLine) { return stopLine != line; });
    if (stop == FStopLines.end())
        return UnitStart(LineCount()) - own;
    return UnitStart(*stop + 1) - (line < *stop ? own : 0);
}

int TSiteList::CandidateCount(int line) const {
    if (FDistinct)
        return DistinctCandidateCount(line);
    return FClassCandidates[static_cast<std::size_t>(FLineClass[static_cast<std::size_t>(line)])];
}

int TSiteList::CandidateUnit(int line, int position) const {
    if (FDistinct)
        return position < UnitStart(line) ? position
                                          : position + UnitStart(line + 1) - UnitStart(line);
    const std::size_t cls = static_cast<std::size_t>(FLineClass[static_cast<std::size_t>(line)]);
    const int first = FClassFirst[cls];
    const int count = FClassFirst[cls + 1] - first;
    // Candidates after the t-th line of the class start at UnitStart(line + 1) less the units of
    // the class's lines through it; the class's lines at or before the position are skipped.
    const auto skipped = [&](int t) {
        const std::size_t member = static_cast<std::size_t>(first + t);
        return UnitStart(FClassLines[member] + 1) - FClassUnitsThrough[member] <= position;
    };
    const int passed = *std::ranges::partition_point(std::views::iota(0, count), skipped);
    return passed == 0
               ? position
               : position + FClassUnitsThrough[static_cast<std::size_t>(first + passed - 1)];
}

std::string_view TSiteList::UnitText(int unit) const {
    if (FUnitStart.empty())
        return Line(unit);
    const auto after = std::upper_bound(FUnitStart.begin(), FUnitStart.end(), unit);
    const int line = static_cast<int>(after - FUnitStart.begin()) - 1;
    TPieceCursor cursor(Line(line));
    std::string_view piece;
    for (int skip = unit - FUnitStart[static_cast<std::size_t>(line)]; skip >= 0; --skip)
        cursor.Next(piece);
    return piece;
}
