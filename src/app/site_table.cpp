/*
 * Shows the lines of a site-list editor as rows of a list view. One function parses a line into
 * the cells of its row and another builds the columns from a text; SyncListCount fits the row
 * count to the editor, then has the selection checked against the visible rows.
 */
#include "app/site_table.h"

#include "generate/site.h"
#include "text/mbstring.h"
#include "ui/editor.h"
#include "ui/list_view.h"

#include <charconv>

namespace {

// The whole text must be a number that fits an int: "80" gives 80, while "", "80px" and an
// overflowing value give 100.
int WidthOrDefault(const std::string& text) {
    int width = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, width);
    return text.empty() || error != std::errc() || stop != end ? 100 : width;
}

} // namespace

void FillSiteItem(std::string_view line, int row, std::string_view runningFolder, TListItem& item) {
    const TZTTombolaRec site = ParseSiteLine(line, runningFolder);
    item.Caption = std::to_string(row + 1);
    item.SubItems = {site.Name, site.URL, site.Exp, DisplayFolder(site.Folder, runningFolder)};
}

void SetupListColumns(TListView& listView, std::string_view specification) {
    listView.ClearColumns();
    std::string rest(specification);
    while (!rest.empty()) {
        // An entry "Name:120" makes a column Name of width 120. Space and colon are the
        // separators, so a caption can hold neither.
        std::string entry = CutToken(rest, " ");
        const std::string caption = CutToken(entry, ":");
        listView.AddColumn(caption, WidthOrDefault(entry));
    }
}

void SyncListCount(TListView& listView, TEditor& lines) {
    // A lone line break would count as one site, so it is cleared before the rows are counted.
    if (lines.LineCount() == 1 && lines.Text() == "\r\n") {
        lines.Clear();
    }
    const int count = lines.LineCount();
    if (count == listView.ItemCount()) {
        // An equal count does not mean equal text: a line may have been edited in place, so the
        // rows are redrawn.
        listView.Repaint();
    } else {
        listView.SetItemCount(count);
    }
    KeepSelectionVisible(listView);
}

void KeepSelectionVisible(TListView& listView) {
    int top = listView.TopIndex();
    int selected = listView.SelectedIndex();
    if (top < 0 || selected < 0) {
        top = 0;
        selected = 0;
    }
    // Moves the selection, not the scroll position: with top 10 and 20 visible rows, 10 to 29 are
    // in view, and a selection at 30 jumps to row 10.
    if (selected < top || selected > top + listView.VisibleRowCount() - 1) {
        listView.SelectRow(top);
    }
}
