/*
 * Routes a property's text by its declared type: grid rows go to the grid item functions,
 * everything else to the general property functions. Reading and writing make the same choice and
 * pass the same executable folder, so the two directions have to be changed together. The sub name
 * matters for grid rows alone.
 */
#include "settings/prop_text.h"

#include "settings/grid_item_text.h"
#include "settings/prop_grid_items.h"
#include "settings/stock_kinds.h"
#include "ui/properties.h"

#include <QVariant>

namespace {

// Compared with the declared type's spelling exactly, so a property declared under another
// spelling is treated as an ordinary one.
constexpr std::string_view GridItemsType = "TPropGridItems*";

bool IsGridItems(const QObject* instance, std::string_view propName) {
    return DeclaredPropertyType(instance, propName) == GridItemsType;
}

// Whatever name the grid's rows were registered under, they are the grid's own Items.
const TPropGridItems* GridItemsOf(const QObject* instance) {
    // QVariant gives a null pointer when it holds another type, which is why both callers test for
    // null.
    return DeclaredPropertyValue(instance, "Items").value<TPropGridItems*>();
}

} // namespace

std::string GetPropText(const QObject* instance, std::string_view propName,
                        std::string_view subName) {
    if (!IsGridItems(instance, propName)) {
        return GetPropertyText(instance, propName);
    }
    const TPropGridItems* items = GridItemsOf(instance);
    if (items == nullptr) {
        return {};
    }
    return subName.empty() ? GetGridItemsText(*items, ExecutableFolder())
                           : GetGridItemText(*items, subName, ExecutableFolder());
}

void SetPropText(QObject* instance, std::string_view propName, std::string_view subName,
                 std::string_view text) {
    if (!IsGridItems(instance, propName)) {
        SetPropertyText(instance, propName, text);
        return;
    }
    const TPropGridItems* items = GridItemsOf(instance);
    if (items == nullptr) {
        return;
    }
    // An empty sub name means all rows in one text, as in GetPropText.
    if (subName.empty()) {
        SetGridItemsText(*items, text, ExecutableFolder());
    } else {
        SetGridItemText(*items, subName, text, ExecutableFolder());
    }
}
