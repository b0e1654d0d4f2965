#include "text/light_strings.h"

#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "text/byte_scan.h"
#include "text/mbstring.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <ostream>
#include <utility>

namespace {

constexpr int GrowthStep = 32;
// Lines are guessed at 28 bytes each when a whole text or file is taken in, so the slots are
// reserved once instead of growing line by line.
constexpr std::size_t BytesPerLineGuess = 28;

int SizeHint(std::size_t bytes) {
    return static_cast<int>(std::min<std::size_t>(
        bytes / BytesPerLineGuess, static_cast<std::size_t>(TLightStrings::MaxListSize)));
}

bool NeedsQuotes(const std::string& line) {
    return line.find_first_of(" ,") != std::string::npos;
}

} // namespace

TLightStrings::TLightStrings(std::string separator) : FSeparator(std::move(separator)) {}

TLightStrings::~TLightStrings() {
    TLightStrings::Clear();
}

void TLightStrings::IndexError() const {
    throw Exception(Sjis("インデックスがリストの範囲を超えています"));
}

void TLightStrings::CheckIndex(int index) const {
    if (index < 0 || index >= FCount)
        IndexError();
}

// The capacity is the list's promise of room; the slots behind it are only allocated as lines
// arrive, so reserving far ahead (up to the limit) costs no memory, and the vector's own
// geometric growth keeps long runs of Add linear although the capacity moves in steps of 32.
void TLightStrings::SetCapacity(int capacity) {
    if (capacity > MaxListSize)
        IndexError();
    if (capacity == FCapacity)
        return;
    if (capacity < FCount)
        IndexError();
    // Memory goes back only when the capacity is lowered; shrinking on a growth step would undo
    // the vector's geometric growth and make a long run of Add quadratic.
    if (capacity == 0)
        std::vector<std::string>().swap(FItems);
    else if (capacity < FCapacity)
        FItems.shrink_to_fit();
    FCapacity = capacity;
}

void TLightStrings::SetCount(int count) {
    if (count < 0 || count > MaxListSize)
        IndexError();
    if (count > FCapacity)
        SetCapacity(count);
    FItems.resize(static_cast<std::size_t>(count));
    FCount = count;
}

int TLightStrings::Add(std::string line) {
    if (FCount == FCapacity)
        SetCapacity(FCapacity + GrowthStep);
    FItems.push_back(std::move(line));
    return FCount++;
}

void TLightStrings::ReserveSlots(int count) {
    if (count > 0)
        FItems.reserve(static_cast<std::size_t>(std::min(count, MaxListSize)));
}

void TLightStrings::Clear() {
    if (FCapacity <= 0)
        return;
    SetCount(0);
    SetCapacity(0);
}

void TLightStrings::Delete(int index) {
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
    --FCount;
}

void TLightStrings::Exchange(int i, int j) {
    CheckIndex(i);
    CheckIndex(j);
    if (i != j)
        std::swap(FItems[static_cast<std::size_t>(i)], FItems[static_cast<std::size_t>(j)]);
}

std::string TLightStrings::Get(int index) const {
    return At(index);
}

const std::string& TLightStrings::At(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)];
}

void TLightStrings::Put(int index, std::string line) {
    CheckIndex(index);
    FItems[static_cast<std::size_t>(index)] = std::move(line);
}

int TLightStrings::IndexOf(std::string_view text) const {
    const auto found = std::find(FItems.begin(), FItems.end(), text);
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

std::string TLightStrings::GetText() const {
    std::size_t total = 0;
    for (const std::string& line : FItems)
        total += line.size() + 2;
    std::string text;
    text.reserve(total);
    for (const std::string& line : FItems) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TLightStrings::SetText(std::string_view text) {
    Clear();
    if (text.empty())
        return;
    SetCapacity(SizeHint(text.size()));
    FItems.reserve(static_cast<std::size_t>(FCapacity));
    std::size_t pos = 0;
    // A zero byte ends the text as it would end a C string.
    while (pos < text.size() && text[pos] != '\0') {
        const std::size_t stop = std::min(LineStopBytes.Find(text, pos), text.size());
        Add(std::string(text.substr(pos, stop - pos)));
        pos = stop;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    SetCapacity(FCount);
}

int TLightStrings::IndexOfName(std::string_view name) const {
    for (int i = 0; i < FCount; ++i) {
        const std::string& line = FItems[static_cast<std::size_t>(i)];
        const std::size_t at = FindOnCharBoundary(line, FSeparator);
        if (at == std::string::npos)
            continue;
        if (SameTextIgnoreCase(std::string_view(line).substr(0, at), name))
            return i;
    }
    return -1;
}

// The value starts one byte after the name: the separator is taken to be a single byte.
std::string TLightStrings::GetValue(std::string_view name) const {
    const int index = IndexOfName(name);
    if (index < 0)
        return {};
    const std::string& line = FItems[static_cast<std::size_t>(index)];
    return line.substr(std::min(line.size(), name.size() + 1));
}

void TLightStrings::SetValue(std::string_view name, std::string_view value) {
    // A value is one line: CR LF pairs go, lone CR and LF are the caller's business.
    std::string line;
    line.reserve(name.size() + FSeparator.size() + value.size());
    line.append(name).append(FSeparator);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            ++i;
        else
            line += value[i];
    }
    const int index = IndexOfName(name);
    if (index >= 0)
        Put(index, std::move(line));
    else
        Add(std::move(line));
}

std::string TLightStrings::GetNames(std::string_view joiner) const {
    std::string names;
    for (const std::string& line : FItems) {
        std::string_view rest = line;
        const std::string name = CutToken(rest, FSeparator);
        if (name.empty())
            continue;
        names.append(joiner).append(name);
    }
    CharDelete(names, 1, CharLength(joiner));
    return names;
}

std::string TLightStrings::GetCommaText() const {
    std::size_t total = 0;
    for (const std::string& line : FItems)
        total += line.size() + 3;
    std::string text;
    text.reserve(total);
    for (const std::string& line : FItems) {
        if (NeedsQuotes(line))
            text.append(1, '"').append(line).append(1, '"');
        else
            text += line;
        text += ',';
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

void TLightStrings::SetCommaText(std::string_view text) {
    Clear();
    static constexpr std::string_view QuotedStops{"\r\0\"", 3};
    static constexpr std::string_view PlainStops{"\r\0\",", 4};
    std::size_t pos = 0;
    while (pos < text.size()) {
        const bool quoted = text[pos] == '"';
        if (quoted)
            ++pos;
        const std::size_t stop =
            std::min(text.find_first_of(quoted ? QuotedStops : PlainStops, pos), text.size());
        Add(std::string(text.substr(pos, stop - pos)));
        // Past the stop byte, and for a quoted item past the comma after its closing quote.
        pos = stop + (quoted ? 2 : 1);
    }
}

void TLightStrings::LoadFromFile(const std::filesystem::path& fileName) {
    Clear();
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes))
        throw Exception(Sjis("ファイルを開けません: ") + Cp932OfPath(fileName));
    SetCapacity(SizeHint(bytes.size()));
    FItems.reserve(static_cast<std::size_t>(FCapacity));
    // Lines end at LF, with a CR just before it dropped; a lone CR stays inside its line.
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Add(std::string(line));
    }
    SetCapacity(FCount);
}

void TLightStrings::SaveToFile(const std::filesystem::path& fileName) const {
    if (!WriteWholeFileAtomic(fileName, GetText()))
        throw Exception(Sjis("ファイルに書き込めません: ") + Cp932OfPath(fileName));
}

void TLightStrings::SaveToStream(std::ostream& stream) const {
    const std::string text = GetText();
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void TLightStrings::LoadFromStream(std::istream& stream) {
    Clear();
    const std::istream::pos_type start = stream.tellg();
    std::string text;
    if (start != std::istream::pos_type(-1) && stream.seekg(0, std::ios::end)) {
        const std::streamoff size = stream.tellg() - start;
        stream.seekg(start);
        if (size > 0) {
            text.resize(static_cast<std::size_t>(size));
            stream.read(text.data(), size);
            text.resize(static_cast<std::size_t>(stream.gcount()));
        }
    } else {
        // A stream that cannot tell its size is read to its end.
        stream.clear();
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    if (!text.empty())
        SetText(text);
}

void TLightStrings::Swap(TLightStrings& other) noexcept {
    FItems.swap(other.FItems);
    std::swap(FCount, other.FCount);
    std::swap(FCapacity, other.FCapacity);
    FSeparator.swap(other.FSeparator);
}
