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

// The new bytes go over the old ones from the start, and the file is cut to their length last:
// a save cut off after k of them leaves those k bytes and the old ones from k on, or the k bytes
// alone once they reach past the old end.
TJournalMatch MatchJournal(std::string_view content, const TJournal& journal) {
    const std::string_view whole = journal.Whole;
    const std::string_view next = journal.Next;
    if (content == next)
        return TJournalMatch::Next;
    if (content == whole)
        return TJournalMatch::Whole;
    // How far the file holds the new bytes.
    const std::size_t shorter = std::min(content.size(), next.size());
    const std::size_t newUntil = static_cast<std::size_t>(
        std::mismatch(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(shorter),
                      next.begin())
            .first -
        content.begin());
    if (content.size() > whole.size())
        return newUntil == content.size() ? TJournalMatch::Cut : TJournalMatch::Other;
    if (content.size() != whole.size())
        return TJournalMatch::Other;
    // From where on the file holds the old bytes.
    std::size_t oldFrom = content.size();
    while (oldFrom > 0 && content[oldFrom - 1] == whole[oldFrom - 1])
        --oldFrom;
    return oldFrom <= newUntil ? TJournalMatch::Cut : TJournalMatch::Other;
}

} // namespace write_io
