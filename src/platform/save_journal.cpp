#include "platform/save_journal.h"

#include <algorithm>
#include <charconv>

namespace write_io {

namespace {

constexpr std::string_view Magic = "QUASTOR-JOURNAL 1\n";

bool ReadLength(std::string_view& rest, std::size_t& length) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos || end == 0)
        return false;
    const auto [at, error] = std::from_chars(rest.data(), rest.data() + end, length);
    if (error != std::errc() || at != rest.data() + end)
        return false;
    rest.remove_prefix(end + 1);
    return true;
}

} // namespace

std::string JournalBytes(std::string_view whole, std::string_view next) {
    std::string bytes(Magic);
    bytes.append(std::to_string(whole.size())).append("\n");
    bytes.append(std::to_string(next.size())).append("\n");
    bytes.append(whole).append(next);
    return bytes;
}

bool ParseJournal(std::string_view bytes, TJournal& journal) {
    if (!bytes.starts_with(Magic))
        return false;
    std::string_view rest = bytes.substr(Magic.size());
    std::size_t whole = 0;
    std::size_t next = 0;
    if (!ReadLength(rest, whole) || !ReadLength(rest, next) || whole > rest.size() ||
        rest.size() - whole != next)
        return false;
    journal.Whole.assign(rest.substr(0, whole));
    journal.Next.assign(rest.substr(whole));
    return true;
}

// Bytes go over a file from its start, and the file is cut to their length last: a save cut off
// leaves the new bytes up to some place and the old ones after it. The whole version put back
// over a file cut so, and cut off in turn, leaves a mix of the two again. So a file that holds
// part of a save has, at every place, the whole version's byte or the new one's, and a length
// from the shorter's to the longer's; a file the journal is not about has that by no chance.
TJournalMatch MatchJournal(std::string_view content, const TJournal& journal) {
    const std::string_view whole = journal.Whole;
    const std::string_view next = journal.Next;
    if (content == next)
        return TJournalMatch::Next;
    if (content == whole)
        return TJournalMatch::Whole;
    if (content.size() < std::min(whole.size(), next.size()) ||
        content.size() > std::max(whole.size(), next.size()))
        return TJournalMatch::Other;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const bool fromWhole = i < whole.size() && content[i] == whole[i];
        const bool fromNext = i < next.size() && content[i] == next[i];
        if (!fromWhole && !fromNext)
            return TJournalMatch::Other;
    }
    return TJournalMatch::Cut;
}

} // namespace write_io
