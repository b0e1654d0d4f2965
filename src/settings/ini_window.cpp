/*
 * Turns a form's normal rectangle into one TAB-separated value and back, going through SetValue
 * and GetValue so that it is kept like other named values. The order left, top, width, height is
 * the whole format, so writer and reader have to change together. A field that cannot be used
 * falls back to the form's present number on its own, without spoiling the others.
 */
#include "settings/ini_file.h"

#include "text/mbstring.h"
#include "ui/properties.h"
#include "ui/window_placement.h"

#include <QWidget>
#include <charconv>

namespace {

std::string PosName(const QWidget& form) {
    return GetPropertyText(&form, "Name") + ".Pos";
}

// A field that is no decimal integer leaves the form's own number in place.
int FieldOr(std::string_view field, int current) {
    if (field.empty()) {
        return current;
    }
    int value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    // The whole field has to be used up: "-8" is taken, while "12x", " 12" or a number too large
    // for int keeps the current one.
    return error == std::errc() && stop == end ? value : current;
}

} // namespace

void TZTIniFile::StoreWindow(const QWidget& form) {
    const TBounds bounds = NormalBounds(form);
    std::string value;
    for (const int number : {bounds.Left, bounds.Top, bounds.Width, bounds.Height}) {
        if (!value.empty()) {
            value += '\t';
        }
        value += std::to_string(number);
    }
    SetValue(PosName(form), value);
}

void TZTIniFile::RestoreWindow(QWidget& form, bool keepSize) {
    std::string value = GetValue(PosName(form));
    const TBounds current = NormalBounds(form);
    TBounds bounds;
    // Each cut takes the next field off the front of value, so these four statements must stay in
    // the order StoreWindow writes.
    bounds.Left = FieldOr(CutToken(value, "\t"), current.Left);
    bounds.Top = FieldOr(CutToken(value, "\t"), current.Top);
    bounds.Width = FieldOr(CutToken(value, "\t"), current.Width);
    bounds.Height = FieldOr(CutToken(value, "\t"), current.Height);
    if (keepSize) {
        bounds.Width = current.Width;
        bounds.Height = current.Height;
    }
    // The fit comes last so that it judges the final size, after keepSize has had its say.
    SetBounds(form, FitToScreen(form, bounds));
}
