#pragma once

#include "settings/stock_kinds.h"

#include <QPointer>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Every entry starts with it; 16 distinct printable single-byte symbols, none of them "_".
inline constexpr std::string_view DefaultStockAlphabet = "Kq3Xm9Tz7RbW2vHe";

// One registered property.
struct TZTCompStockData {
    // Not owned; an entry whose component is gone reads empty and ignores writes.
    QPointer<QObject> Component;
    std::string PropName;
    // The one property-grid row meant, by display name; empty for every other property.
    std::string SubName;
    TZTStockKind Kind = skPlain;
    std::string Alphabet{DefaultStockAlphabet};
    // The tag of the entry's block, or the name of its own file.
    std::string Key;
};

// Keeps registered component properties as text: each save reads the properties afresh and
// each load writes them, so the store holds no values of its own.
class TZTComponentStocker {
public:
    // Takes the executable's folder and makes the stock folder, the configuration folder,
    // exist.
    TZTComponentStocker();
    TZTComponentStocker(const TZTComponentStocker&) = delete;
    TZTComponentStocker& operator=(const TZTComponentStocker&) = delete;

    // The new entry's index, in registration order from 0. Nothing is read or written.
    int Add(QObject* component, std::string_view propName, std::string_view subName,
            TZTStockKind kind, std::string_view keyName);
    int Count() const { return static_cast<int>(FItems.size()); }
    TZTCompStockData& Item(int index) { return *FItems.at(static_cast<std::size_t>(index)); }

    // The entry's kept text; empty when anything goes wrong.
    std::string ReadProperty(int index) const;
    // Applies a kept text; what goes wrong leaves the property as it was, silently.
    void WriteProperty(int index, std::string_view text);

    // Creates the folder when missing; the path keeps its trailing delimiter.
    void SetStockFolder(const std::filesystem::path& path);
    const std::filesystem::path& StockFolder() const { return FStockFolder; }
    const std::string& ExeFolder() const { return FExeFolder; }

    // One block per entry, each followed by CR LF, in registration order; own-file entries
    // write their files instead.
    std::string SaveToText() const;
    // The same, but an entry marked refused keeps the block the old text holds for it (none
    // when it holds none) instead of its property's value.
    std::string SaveToText(const std::vector<bool>& refused, std::string_view oldText) const;
    // Applies the blocks found in the text and the own files to their entries. An entry whose
    // key the text does not hold, or whose own file is missing, keeps its value.
    void LoadFromText(std::string_view text);

private:
    std::vector<std::unique_ptr<TZTCompStockData>> FItems;
    std::string FExeFolder;
    std::filesystem::path FStockFolder;
};
