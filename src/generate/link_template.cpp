#include "generate/link_template.h"

#include "generate/page.h"
#include "platform/casefold.h"
#include "platform/cp932.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<std::string_view, 3> Placeholders = {"{$Name}", "{$URL}", "{$Exp}"};

// A placeholder that a later pass could find across an inserted field starts with "{" at most
// four bytes before the field (the longest placeholder's inner text is four bytes, and no
// folded letter pairs with a byte of another width), and ends with "}" after it.
constexpr std::size_t ReachBeforeField = 5;

// The first three fields of a site line, cut at commas that start a character, as the site
// line parser cuts them. Plain is true when the fields can be inserted as they are: they hold
// no "{" or "}" character and none ends in half a double-byte character, whose trail byte would
// be taken from the text after it.
struct TFields {
    std::array<std::string_view, 3> Text;
    bool Plain = true;
};

// What the walk does at a byte: one lookup instead of range tests for every byte of a line.
enum : std::uint8_t { Step = 0, Lead = 1, Comma = 2, Brace = 3 };

constexpr std::array<std::uint8_t, 256> ByteKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int b = 0; b < 256; ++b)
        kinds[static_cast<std::size_t>(b)] =
            IsLeadByte(static_cast<unsigned char>(b)) ? Lead : Step;
    kinds[','] = Comma;
    kinds['{'] = Brace;
    kinds['}'] = Brace;
    return kinds;
}();

TFields CutFields(std::string_view line) {
    TFields fields;
    std::size_t start = 0;
    std::size_t i = 0;
    int field = 0;
    const std::size_t n = line.size();
    while (field < 3) {
        if (i >= n) {
            // A lead byte in the last place makes the walk overshoot: a half character.
            fields.Plain = fields.Plain && i == n;
            fields.Text[static_cast<std::size_t>(field)] = line.substr(std::min(start, n));
            break;
        }
        switch (ByteKinds[static_cast<unsigned char>(line[i])]) {
        case Step:
            ++i;
            break;
        case Lead:
            i += 2;
            break;
        case Comma:
            fields.Text[static_cast<std::size_t>(field++)] = line.substr(start, i - start);
            start = ++i;
            break;
        default:
            fields.Plain = false;
            ++i;
            break;
        }
    }
    return fields;
}

} // namespace

TLinkTemplate::TLinkTemplate(std::string_view linkTemplate) : FTemplate(linkTemplate) {
    Split(FTemplate, 0, 0);
}

// Cuts text (lying at offset in the template) at the placeholder of field, and each piece in
// between at the placeholders of the later fields, as the passes find them one after the other.
void TLinkTemplate::Split(std::string_view text, std::size_t offset, int field) {
    if (field == 3) {
        if (!text.empty())
            FPieces.push_back({-1, text});
        return;
    }
    const std::string_view placeholder = Placeholders[static_cast<std::size_t>(field)];
    std::size_t from = 0;
    for (std::size_t at = FindIgnoreCase(text, placeholder, from); at != std::string_view::npos;
         at = FindIgnoreCase(text, placeholder, from)) {
        Split(text.substr(from, at - from), offset + from, field + 1);
        FPieces.push_back({field, {}});
        // The description is inserted last; nothing is searched after it.
        if (field < 2) {
            const std::size_t place = offset + at;
            const std::size_t reach = std::min(place, ReachBeforeField);
            if (FTemplate.find('{', place - reach) < place)
                FSafe = false;
        }
        from = at + placeholder.size();
    }
    Split(text.substr(from), offset + from, field + 1);
}

void TLinkTemplate::AppendLink(std::string& out, std::string_view siteLine) const {
    const TFields fields = CutFields(siteLine);
    if (!FSafe || !fields.Plain) {
        out += FillLinkTemplate(FTemplate, fields.Text[0], fields.Text[1], fields.Text[2]);
        return;
    }
    for (const TPiece& piece : FPieces)
        out += piece.Field < 0 ? piece.Text : fields.Text[static_cast<std::size_t>(piece.Field)];
}
