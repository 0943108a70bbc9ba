#pragma once

#include <QAbstractTableModel>
#include <QList>

class TickListModel;

// The tick table over a list's rows: the rows that fit, each cell's text and colour by its
// column's identifier (1 time, 10 price, 18 deal count, 49 volume; the futures list's 6 nature,
// 1247699 opening and 1378771 closing volume), which the horizontal header gives under
// TableColumnIdentifier::Role beside the column's title.
class TickListTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TickListTableModel(const TickListModel& data, QList<int> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int identifierAt(int column) const { return m_columns.value(column); }
    void reloadData();

private:
    const TickListModel& m_data;
    QList<int> m_columns;
};
