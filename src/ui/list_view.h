#pragma once

#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

class TListView;
class TListViewModel;

// One row of the report view as the data event fills it: the caption is the first column,
// the sub-items the ones after it. Texts are CP932.
struct TListItem {
    std::string Caption;
    std::vector<std::string> SubItems;
};

using TListDataEvent = std::function<void(TListView* sender, int row, TListItem& item)>;
using TListSelectEvent = std::function<void(TListView* sender, int row, bool selected)>;

// A virtual report-style list view: it stores no rows. Only the item count is kept; a row is
// asked for through OnData when the view needs it, and only the row being painted is kept.
// Read-only, whole-row selection that stays visible without the focus, a header whose clicks do
// nothing, rows of one height.
class TListView : public QTreeView {
    Q_OBJECT
    Q_PROPERTY(int ItemCount READ ItemCount WRITE SetItemCount)
    Q_PROPERTY(int ItemIndex READ SelectedIndex WRITE SelectRow)

public:
    TListView(QWidget* parent, const char* name);
    ~TListView() override;
    Q_DISABLE_COPY_MOVE(TListView)

    void ClearColumns();
    void AddColumn(std::string_view caption, int width);
    int ColumnCount() const;
    std::string ColumnCaption(int column) const;
    int ColumnWidth(int column) const;

    int ItemCount() const;
    // Rows stay where they are and keep their selection; only rows past a new end go.
    void SetItemCount(int count);
    // Forgets the row kept for painting and paints the visible rows again.
    void Repaint();

    // -1 when the list is empty.
    int TopIndex() const;
    // Rows that fit the visible area completely.
    int VisibleRowCount() const;
    // -1 when no row is selected.
    int SelectedIndex() const;
    // Selects the row alone; an index outside the list clears the selection.
    void SelectRow(int row);

    // The text of one cell as the data event gives it.
    std::string CellText(int row, int column) const;
    // How often the data event has been asked for a row.
    long long FetchCount() const;
    void ResetFetchCount();

    TListDataEvent OnData;
    TListSelectEvent OnSelectItem;

private:
    int RowHeight() const;

    TListViewModel* FModel;
};
