#pragma once

#include "SingleStockRightTopModel.h"

#include <QAbstractTableModel>

// One of the A-share panel's three tables (ask levels, bid levels, statistics) over the panel's
// data: each cell's text and colour by row and column identifier. The identifiers are the
// horizontal header data under TableColumnIdentifier::Role.
class SingleStockRightTopTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    SingleStockRightTopTableModel(const SingleStockRightTopModel& data, SingleStockRightTopModel::Table table,
                                  QList<int> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int identifierAt(int column) const { return m_columns.value(column); }
    SingleStockRightTopModel::Cell cellAt(int row, int column) const;
    void reloadData();

private:
    const SingleStockRightTopModel& m_data;
    SingleStockRightTopModel::Table m_table;
    QList<int> m_columns;
};
