/*
 * Holds the rows of a property grid and reports changes of their shown text. A row keeps a
 * reference to its collection and calls its Changed, which passes the row on to OnItemChanged, so
 * the collection has to outlive its rows' use. Lookups by index or name hand out editable rows
 * even from a const collection.
 */
#include "settings/prop_grid_items.h"

#include "platform/casefold.h"
#include "platform/exception.h"

namespace {

// A name typed into a setting often carries a stray blank or line break at either end.
std::string_view TrimBlanksAndControls(std::string_view name) {
    // Without the cast a CP932 byte from 0x80 up would be negative where char is signed, and would
    // be trimmed as a blank.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!name.empty() && isBlank(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && isBlank(name.back())) {
        name.remove_suffix(1);
    }
    return name;
}

} // namespace

TPropGridItem::TPropGridItem(TPropGridItems& collection, std::string displayName)
    : FCollection(collection), FDisplayName(std::move(displayName)) {}

void TPropGridItem::SetValue(std::string_view value) {
    // An equal text stops here, so a handler that sets the same text again does not call itself
    // endlessly.
    if (value == FValue) {
        return;
    }
    FValue = value;
    FCollection.Changed(*this);
}

void TPropGridItem::SetData(std::string_view data) {
    if (data != FData) {
        FData = data;
    }
}

void TPropGridItem::SetPassword(std::string_view password) {
    if (password == FPassword) {
        return;
    }
    // Stored before SetValue, so a handler already sees the new password. When the row shows
    // "(Password)" already, SetValue finds no change and no signal follows.
    FPassword = password;
    SetValue("(Password)");
}

TPropGridItem& TPropGridItems::Add(std::string displayName) {
    // Rows are held by pointer, so references handed out earlier stay valid when the vector grows.
    FItems.push_back(std::make_unique<TPropGridItem>(*this, std::move(displayName)));
    return *FItems.back();
}

TPropGridItem& TPropGridItems::GetItem(int index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("Items[" + std::to_string(index) + "]: Invalid Index");
    }
    return *FItems[static_cast<std::size_t>(index)];
}

TPropGridItem* TPropGridItems::FindItem(std::string_view name) const {
    // Only the name asked for is trimmed; display names are compared as they stand.
    const std::string_view wanted = TrimBlanksAndControls(name);
    for (const auto& item : FItems) {
        if (SameTextIgnoreCase(item->DisplayName(), wanted)) {
            return item.get();
        }
    }
    return nullptr;
}

TPropGridItem& TPropGridItems::ItemByName(std::string_view name) const {
    if (TPropGridItem* item = FindItem(name)) {
        return *item;
    }
    throw Exception("Names[" + std::string(name) + "] Not Found");
}

void TPropGridItems::Changed(TPropGridItem& item) {
    // Calling an empty std::function would throw, so a collection without a handler is passed
    // over.
    if (OnItemChanged) {
        OnItemChanged(item);
    }
}
