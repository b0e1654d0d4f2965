#pragma once

#include "ui/list_view.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The model behind TListView: columns and a row count, no rows. Cells are fetched through the
// view's data event; the row last fetched is kept, as painting asks for every cell of a row in
// turn.
class TListViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TListViewModel(TListView* view);
    Q_DISABLE_COPY_MOVE(TListViewModel)

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void ClearColumns();
    void AddColumn(const QString& caption);
    QString Caption(int column) const { return FCaptions.value(column); }

    int Count() const { return FCount; }
    void SetCount(int count);
    void ForgetRow() { FCachedRow = -1; }
    QString Cell(int row, int column) const;

    mutable long long Fetches = 0;

private:
    TListView* FView;
    QStringList FCaptions;
    int FCount = 0;
    mutable int FCachedRow = -1;
    mutable QStringList FCachedCells;
};
