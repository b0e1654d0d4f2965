#include "settings/grid_item_text.h"

#include "docs/blocks.h"
#include "settings/prop_grid_items.h"
#include "settings/scramble_value.h"
#include "settings/stock_kinds.h"
#include "text/replace.h"

#include <exception>

std::string GetGridItemText(const TPropGridItems& items, std::string_view name,
                            std::string_view exeFolder) {
    std::string text;
    try {
        const TPropGridItem& item = items.ItemByName(name);
        if (item.IsPassword) {
            text = ScrambleValue(item.Password(), item.Alphabet, smScramble);
        } else {
            text = item.UseData ? item.Data() : item.Value();
        }
        if (item.IsFolder) {
            text = ReplaceAll(text, exeFolder, RunningFolderMarker, true);
        }
    } catch (const std::exception&) {
        // A setting that cannot be read is kept as far as it was read.
    }
    return text;
}

void SetGridItemText(const TPropGridItems& items, std::string_view name, std::string_view text,
                     std::string_view exeFolder) {
    try {
        TPropGridItem& item = items.ItemByName(name);
        if (item.IsPassword) {
            item.SetPassword(ScrambleValue(text, item.Alphabet, smUnscramble));
            return;
        }
        // The folder is put back before the text reaches the row, into whichever text the row
        // keeps, so the grid never shows the marker and a row that keeps Data gets its path too.
        const std::string applied = item.IsFolder
                                        ? ReplaceAll(text, RunningFolderMarker, exeFolder, true)
                                        : std::string(text);
        if (item.UseData) {
            item.SetData(applied);
        } else {
            item.SetValue(applied);
        }
    } catch (const std::exception&) {
        // A setting that does not fit its row leaves the row as it is.
    }
}

std::string GetGridItemsText(const TPropGridItems& items, std::string_view exeFolder) {
    std::string text;
    for (int i = 0; i < items.Count(); ++i) {
        const std::string& name = items.GetItem(i).DisplayName();
        text += WrapBlock(name, GetGridItemText(items, name, exeFolder));
    }
    return text;
}

void SetGridItemsText(const TPropGridItems& items, std::string_view text,
                      std::string_view exeFolder) {
    std::string source(text);
    for (int i = 0; i < items.Count(); ++i) {
        const std::string& name = items.GetItem(i).DisplayName();
        SetGridItemText(items, name, ExtractBlock(source, name, false), exeFolder);
    }
}
