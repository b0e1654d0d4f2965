/*
 * Answers Qt's questions about the list from a row count and the column captions, and gets cell
 * texts from the view's OnData. Painting and TListView::CellText both go through Cell, which keeps
 * one converted row, so neighbouring cells of a row cost one event. Changes to the count or the
 * columns forget that row.
 */
#include "ui/list_view_model.h"

#include "ui/qt_text.h"

TListViewModel::TListViewModel(TListView* view) : QAbstractTableModel(view), FView(view) {}

int TListViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FCount;
}

int TListViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FCaptions.size());
}

QVariant TListViewModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return Cell(index.row(), index.column());
}

// The kept row is replaced when another row is asked for. Without an OnData handler the row is
// kept with an empty caption and Fetches does not move.
QString TListViewModel::Cell(int row, int column) const {
    if (row < 0 || row >= FCount) {
        return {};
    }
    if (row != FCachedRow) {
        TListItem item;
        if (FView->OnData) {
            ++Fetches;
            FView->OnData(FView, row, item);
        }
        FCachedCells.clear();
        FCachedCells.append(ToQString(item.Caption));
        for (const std::string& sub : item.SubItems) {
            FCachedCells.append(ToQString(sub));
        }
        FCachedRow = row;
    }
    // A column beyond the sub-items supplied gives an empty text, so a handler may fill fewer than
    // there are columns.
    return FCachedCells.value(column);
}

QVariant TListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return FCaptions.value(section);
}

Qt::ItemFlags TListViewModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

void TListViewModel::ClearColumns() {
    if (FCaptions.isEmpty()) {
        return;
    }
    beginRemoveColumns({}, 0, static_cast<int>(FCaptions.size()) - 1);
    FCaptions.clear();
    endRemoveColumns();
    ForgetRow();
}

void TListViewModel::AddColumn(const QString& caption) {
    const int column = static_cast<int>(FCaptions.size());
    beginInsertColumns({}, column, column);
    FCaptions.append(caption);
    endInsertColumns();
    ForgetRow();
}

void TListViewModel::SetCount(int count) {
    // A negative count means an empty list. Qt wants the first and last row affected: growing from
    // 3 to 5 inserts 3 to 4, shrinking from 5 to 3 removes 3 to 4.
    count = std::max(0, count);
    if (count > FCount) {
        beginInsertRows({}, FCount, count - 1);
        FCount = count;
        endInsertRows();
    } else if (count < FCount) {
        beginRemoveRows({}, count, FCount - 1);
        FCount = count;
        endRemoveRows();
    }
    // Done even when the count is unchanged, so the next Cell call asks for fresh data.
    ForgetRow();
}
