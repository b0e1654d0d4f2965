#include "generate/link_template.h"

#include "generate/page.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "text/byte_scan.h"
#include "text/mbstring.h"

#include <array>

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

// What the field cut stops at; every find is then checked for starting a character, by a look
// back over the lead bytes right before it, which spares reading the whole line forward.
constexpr TByteTrio FieldStops{',', '{', '}'};

TFields CutFields(std::string_view line) {
    TFields fields;
    std::size_t start = 0;
    std::size_t field = 0;
    for (std::size_t at = FieldStops.Find(line);; at = FieldStops.Find(line, at + 1)) {
        if (at == std::string_view::npos) {
            fields.Text[field] = line.substr(start);
            // A lead byte in the last place would take the byte after the line as its trail.
            fields.Plain = fields.Plain && StartsCharacter(line, line.size());
            break;
        }
        if (!StartsCharacter(line, at))
            continue;
        if (line[at] != ',') {
            fields.Plain = false;
            continue;
        }
        fields.Text[field++] = line.substr(start, at - start);
        start = at + 1;
        if (field == fields.Text.size())
            break;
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
