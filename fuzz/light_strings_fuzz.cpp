// TLightStrings under random operation sequences, held against a plain list of lines; after
// every step the whole-text and comma-text forms must give the same lines back where they can
// hold them.

#include "fuzz_input.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/exception.h"
#include "text/light_strings.h"

#include <vector>

namespace {

using TLines = std::vector<std::string>;

const std::string& IndexMessage() {
    static const std::string message = Sjis("インデックスがリストの範囲を超えています");
    return message;
}

// Runs an operation the model says must fail: it raises the index error and changes nothing.
template <typename Operation>
void ExpectIndexError(TLightStrings& list, const TLines& model, Operation operation) {
    bool raised = false;
    try {
        operation();
    } catch (const Exception& e) {
        raised = e.Message() == IndexMessage();
    }
    Require(raised, "a bad index raises the list's index error");
    Require(list.Count() == static_cast<int>(model.size()), "a failed operation changes nothing");
}

// How SetText splits: CR LF, lone CR and lone LF end a line, a zero byte ends the text.
TLines SplitText(std::string_view text) {
    TLines lines;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] != '\0') {
        std::size_t stop = pos;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n' && text[stop] != '\0')
            ++stop;
        lines.emplace_back(text.substr(pos, stop - pos));
        pos = stop;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

// How SetCommaText reads: an item ends at a CR, a zero byte, a double quote or, unless it
// began with a quote, a comma; the byte after a quoted item's end is skipped as well.
TLines SplitCommaText(std::string_view text) {
    TLines lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const bool quoted = text[pos] == '"';
        if (quoted)
            ++pos;
        std::size_t stop = pos;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\0' &&
               text[stop] != '"' && (quoted || text[stop] != ','))
            ++stop;
        lines.emplace_back(text.substr(pos, stop - pos));
        pos = stop + (quoted ? 2 : 1);
    }
    return lines;
}

int ModelIndexOfName(const TLines& model, std::string_view name) {
    for (std::size_t i = 0; i < model.size(); ++i) {
        const std::size_t at = FindOnCharBoundary(model[i], "=");
        if (at != std::string::npos && SameTextIgnoreCase(model[i].substr(0, at), name))
            return static_cast<int>(i);
    }
    return -1;
}

void CheckSame(const TLightStrings& list, const TLines& model) {
    Require(list.Count() == static_cast<int>(model.size()), "the count follows the model");
    Require(list.Count() <= list.Capacity(), "the count never passes the capacity");
    std::string text;
    for (int i = 0; i < list.Count(); ++i) {
        Require(list.Get(i) == model[static_cast<std::size_t>(i)], "every line follows the model");
        text += model[static_cast<std::size_t>(i)] + "\r\n";
    }
    Require(list.GetText() == text, "the whole text is every line followed by CR LF");

    // Lines without line breaks or zero bytes come back from their whole text.
    bool plain = true;
    bool commaSafe = model.empty() || !model.back().empty();
    for (const std::string& line : model) {
        plain = plain && line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
        commaSafe = commaSafe && line.find_first_of(std::string_view("\r\0\"", 3)) == line.npos;
    }
    if (plain) {
        TLightStrings copy("=");
        copy.SetText(list.GetText());
        Require(copy.Count() == list.Count(), "the whole text gives the lines back");
        for (int i = 0; i < copy.Count(); ++i)
            Require(copy.At(i) == list.At(i), "the whole text gives the same lines back");
    }
    // The comma text holds any line without CR, zero byte or double quote; a last empty line
    // is lost by design.
    if (commaSafe) {
        TLightStrings copy("=");
        copy.SetCommaText(list.GetCommaText());
        Require(copy.Count() == list.Count(), "the comma text gives the lines back");
        for (int i = 0; i < copy.Count(); ++i)
            Require(copy.At(i) == list.At(i), "the comma text gives the same lines back");
    }
}

// A count or capacity: mostly small, sometimes past the limit (never just below it, which
// would ask for gigabytes).
int Size(TFuzzInput& input) {
    const int pick = input.Int(0, 40);
    if (pick == 40)
        return TLightStrings::MaxListSize + 1;
    if (pick == 39)
        return -1;
    return pick;
}

void Step(TFuzzInput& input, TLightStrings& list, TLines& model) {
    const int count = static_cast<int>(model.size());
    const int i = input.Int(-1, 8);
    const int j = input.Int(-1, 8);
    const bool inRange = i >= 0 && i < count;
    switch (input.Int(0, 12)) {
    case 0: {
        std::string line = input.Text();
        Require(list.Add(line) == count, "Add answers the new line's index");
        model.push_back(std::move(line));
        break;
    }
    case 1:
        list.Clear();
        model.clear();
        Require(list.Capacity() == 0, "a cleared list owns no slots");
        break;
    case 2:
        if (!inRange)
            return ExpectIndexError(list, model, [&] { list.Delete(i); });
        list.Delete(i);
        model.erase(model.begin() + i);
        break;
    case 3:
        if (!inRange || j < 0 || j >= count)
            return ExpectIndexError(list, model, [&] { list.Exchange(i, j); });
        list.Exchange(i, j);
        std::swap(model[static_cast<std::size_t>(i)], model[static_cast<std::size_t>(j)]);
        break;
    case 4: {
        std::string line = input.Text();
        if (!inRange)
            return ExpectIndexError(list, model, [&] { list.Put(i, line); });
        list.Put(i, line);
        model[static_cast<std::size_t>(i)] = std::move(line);
        break;
    }
    case 5: {
        const std::string name = input.Text();
        const std::string value = input.Text();
        std::string stored = name + "=";
        for (std::size_t k = 0; k < value.size(); ++k) {
            if (value.compare(k, 2, "\r\n") == 0)
                ++k;
            else
                stored += value[k];
        }
        const int at = ModelIndexOfName(model, name);
        list.SetValue(name, value);
        if (at >= 0)
            model[static_cast<std::size_t>(at)] = stored;
        else
            model.push_back(stored);
        // A name that ends in a lead byte takes the separator as its trail byte: such a line
        // has no name, and the value is not found again.
        Require(list.IndexOfName(name) == ModelIndexOfName(model, name),
                "the value is found where the model finds it");
        break;
    }
    case 6: {
        const std::string name = input.Text();
        const int at = ModelIndexOfName(model, name);
        Require(list.IndexOfName(name) == at, "IndexOfName finds the first line of the name");
        if (at < 0)
            Require(list.GetValue(name).empty(), "an absent name has an empty value");
        break;
    }
    case 7: {
        const std::string text = input.Text();
        list.SetText(text);
        model = SplitText(text);
        break;
    }
    case 8: {
        const int n = Size(input);
        if (n < 0 || n > TLightStrings::MaxListSize)
            return ExpectIndexError(list, model, [&] { list.SetCount(n); });
        list.SetCount(n);
        model.resize(static_cast<std::size_t>(n));
        break;
    }
    case 9: {
        const int n = Size(input);
        if (n < count || n > TLightStrings::MaxListSize)
            return ExpectIndexError(list, model, [&] { list.SetCapacity(n); });
        list.SetCapacity(n);
        Require(list.Capacity() == n, "the capacity is what was asked");
        break;
    }
    case 10: {
        const std::string line = input.Text();
        int expected = -1;
        for (std::size_t k = 0; k < model.size() && expected < 0; ++k)
            expected = model[k] == line ? static_cast<int>(k) : -1;
        Require(list.IndexOf(line) == expected, "IndexOf finds the first equal line");
        break;
    }
    case 11: {
        const std::string text = input.Text();
        list.SetCommaText(text);
        model = SplitCommaText(text);
        break;
    }
    default: {
        std::string names;
        for (const std::string& line : model) {
            const std::string name = line.substr(0, FindOnCharBoundary(line, "="));
            if (!name.empty())
                names += "\r\n" + name;
        }
        Require(list.GetNames("\r\n") == names.substr(std::min<std::size_t>(2, names.size())),
                "GetNames lists the non-empty names, one a line");
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    TLightStrings list("=");
    TLines model;
    for (int steps = 0; steps < 64 && !input.Empty(); ++steps) {
        Step(input, list, model);
        CheckSame(list, model);
    }
    return 0;
}
