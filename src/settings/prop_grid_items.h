#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TPropGridItems;

// One row of a property grid: a named text the user edits, which may stand for a password or
// a path. Texts are CP932.
class TPropGridItem {
public:
    TPropGridItem(TPropGridItems& collection, std::string displayName);
    TPropGridItem(const TPropGridItem&) = delete;
    TPropGridItem& operator=(const TPropGridItem&) = delete;

    const std::string& DisplayName() const { return FDisplayName; }

    // The text the grid shows. Setting another text tells the collection the row changed.
    const std::string& Value() const { return FValue; }
    void SetValue(std::string_view value);
    // Kept instead of Value when UseData is set; no change signal, the grid does not show it.
    const std::string& Data() const { return FData; }
    void SetData(std::string_view data);
    // Setting another password shows "(Password)" instead of it.
    const std::string& Password() const { return FPassword; }
    void SetPassword(std::string_view password);

    bool UseData = false;
    bool IsPassword = false;
    // The text is a path that may lie under the executable's folder.
    bool IsFolder = false;
    std::string Alphabet;

private:
    TPropGridItems& FCollection;
    std::string FDisplayName;
    std::string FValue;
    std::string FData;
    std::string FPassword;
};

// The rows of a property grid, in display order.
class TPropGridItems {
public:
    TPropGridItems() = default;
    TPropGridItems(const TPropGridItems&) = delete;
    TPropGridItems& operator=(const TPropGridItems&) = delete;

    TPropGridItem& Add(std::string displayName);
    int Count() const { return static_cast<int>(FItems.size()); }

    // Throws Exception("Items[<index>]: Invalid Index") outside 0 .. Count() - 1.
    TPropGridItem& GetItem(int index) const;
    // The first row whose display name matches the name without its outer blanks and control
    // characters, ignoring case; nullptr when none does.
    TPropGridItem* FindItem(std::string_view name) const;
    // Throws Exception("Names[<name>] Not Found"), the name as asked, when FindItem finds none.
    TPropGridItem& ItemByName(std::string_view name) const;

    // Called after a row's shown value changed.
    std::function<void(TPropGridItem&)> OnItemChanged;

private:
    friend class TPropGridItem;
    void Changed(TPropGridItem& item);

    std::vector<std::unique_ptr<TPropGridItem>> FItems;
};
