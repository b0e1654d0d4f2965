/*
 * Puts a Qt tree view on top of a model that holds columns and a row count but no row texts. Cell
 * texts reach the painter through the model, which asks OnData for a row when it needs one, and
 * selection changes go out through OnSelectItem. Column and count calls change the model, whose
 * insert and remove signals keep the view in step. When data changes behind an unchanged count,
 * Repaint is what makes the new texts appear.
 */
#include "ui/list_view.h"

#include "ui/list_view_model.h"
#include "ui/qt_text.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <set>

TListView::TListView(QWidget* parent, const char* name)
    : QTreeView(parent), FModel(new TListViewModel(this)) {
    setObjectName(QString::fromLatin1(name));
    setModel(FModel);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // Selected rows look the same with or without the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    // Qt reports a selection change cell by cell, so the row numbers go through sets to give one
    // event per row. With three columns, moving from row 2 to row 5 lists each row three times but
    // calls OnSelectItem(2, false) once and then OnSelectItem(5, true) once. Losses are reported
    // before gains, so a handler that stores the selected row ends on the new one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                if (!OnSelectItem) {
                    return;
                }
                std::set<int> lost;
                for (const QModelIndex& index : deselected.indexes()) {
                    lost.insert(index.row());
                }
                std::set<int> won;
                for (const QModelIndex& index : selected.indexes()) {
                    won.insert(index.row());
                }
                for (const int row : lost) {
                    OnSelectItem(this, row, false);
                }
                for (const int row : won) {
                    OnSelectItem(this, row, true);
                }
            });
}

TListView::~TListView() = default;

void TListView::ClearColumns() {
    FModel->ClearColumns();
}

void TListView::AddColumn(std::string_view caption, int width) {
    FModel->AddColumn(ToQString(caption));
    // The model must have the column first: its index, the count less one, exists only after the
    // insert.
    setColumnWidth(FModel->columnCount() - 1, width);
}

int TListView::ColumnCount() const {
    return FModel->columnCount();
}

std::string TListView::ColumnCaption(int column) const {
    return FromQString(FModel->Caption(column));
}

int TListView::ColumnWidth(int column) const {
    return columnWidth(column);
}

int TListView::ItemCount() const {
    return FModel->Count();
}

void TListView::SetItemCount(int count) {
    if (count == FModel->Count()) {
        return;
    }
    // Qt would hand a removed selection to a neighbouring row; a list view simply loses it.
    if (count < FModel->Count() &&
        (SelectedIndex() >= count || selectionModel()->currentIndex().row() >= count)) {
        // This runs while the model still has the old count, so OnSelectItem hears of the lost row
        // before it goes. It drops the current index as well as the selection.
        selectionModel()->clear();
    }
    FModel->SetCount(count);
    viewport()->update();
}

void TListView::Repaint() {
    // Without this, the row fetched last would be drawn again from its old text.
    FModel->ForgetRow();
    viewport()->update();
}

int TListView::RowHeight() const {
    if (FModel->Count() > 0) {
        const int height = rowHeight(FModel->index(0, 0));
        if (height > 0) {
            return height;
        }
    }
    // With no laid-out row to measure, the height is estimated from the font; it stays above zero
    // because VisibleRowCount divides by it.
    return fontMetrics().height() + 4;
}

int TListView::TopIndex() const {
    if (FModel->Count() == 0) {
        return -1;
    }
    const QModelIndex top = indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

int TListView::VisibleRowCount() const {
    // The division drops a partly visible row: 100 pixels with rows of 18 give 5.
    return std::max(0, viewport()->height() / RowHeight());
}

int TListView::SelectedIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void TListView::SelectRow(int row) {
    if (row < 0 || row >= FModel->Count()) {
        selectionModel()->clearSelection();
        return;
    }
    // The current index moves together with the selection, so the arrow keys continue from this
    // row.
    selectionModel()->setCurrentIndex(FModel->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
}

std::string TListView::CellText(int row, int column) const {
    return FromQString(FModel->Cell(row, column));
}

long long TListView::FetchCount() const {
    return FModel->Fetches;
}

void TListView::ResetFetchCount() {
    FModel->Fetches = 0;
}
