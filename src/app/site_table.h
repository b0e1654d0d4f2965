#pragma once

#include <string>
#include <string_view>

class TEditor;
class TListView;
struct TListItem;

// The site table of the link-source page: one row per line of the site list, parsed afresh
// whenever the view asks for it.

// The caption is the row number from 1; then name, URL, description and the folder as shown,
// with the executable's folder written back as "{$RunningFolder}".
void FillSiteItem(std::string_view line, int row, std::string_view runningFolder, TListItem& item);

// "caption:width caption:width ..."; a width that is no integer gives 100 pixels.
void SetupListColumns(TListView& listView, std::string_view specification);

// Brings the item count in line with the editor's lines and keeps the selection in view.
void SyncListCount(TListView& listView, TEditor& lines);

// A selected row scrolled out of view gives way to the topmost visible row.
void KeepSelectionVisible(TListView& listView);
