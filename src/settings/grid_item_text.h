#pragma once

#include <string>
#include <string_view>

class TPropGridItems;

// The kept text of one property-grid row, found by its name: the password scrambled with the
// row's alphabet, Data when the row uses it, else Value; for a folder row every occurrence of
// exeFolder (any letter case) becomes the running-folder marker. A row that is not there, or
// anything else that goes wrong, gives what was reached so far.
std::string GetGridItemText(const TPropGridItems& items, std::string_view name,
                            std::string_view exeFolder);
// Applies a kept text to the row of that name, the opposite way. Nothing escapes.
void SetGridItemText(const TPropGridItems& items, std::string_view name, std::string_view text,
                     std::string_view exeFolder);

// Every row as a block tagged with its display name, in order; and back, where a row without
// a block gets the empty text.
std::string GetGridItemsText(const TPropGridItems& items, std::string_view exeFolder);
void SetGridItemsText(const TPropGridItems& items, std::string_view text,
                      std::string_view exeFolder);
