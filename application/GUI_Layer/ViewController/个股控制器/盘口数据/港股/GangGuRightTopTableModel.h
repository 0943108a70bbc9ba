#pragma once

#include "GangGuRightTopModel.h"

#include <QAbstractTableModel>

// One of the HK panel's two tables over the panel's data, with the columns 1, 11, 2 and 22
// (caption, value, caption, value). Cells are taken when the table is told to reload, so the
// table shows the values of the last reload, not the latest reply.
class GangGuRightTopTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr std::array<int, 4> Columns = {GangGuRightTopModel::FirstCaption, GangGuRightTopModel::FirstValue,
                                                   GangGuRightTopModel::SecondCaption,
                                                   GangGuRightTopModel::SecondValue};

    GangGuRightTopTableModel(const GangGuRightTopModel& data, GangGuRightTopModel::Table table,
                             QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The cell as shown, by row and column identifier.
    GangGuRightTopModel::Cell shownCell(int row, int identifier) const;
    void reloadData();

private:
    const GangGuRightTopModel& m_data;
    GangGuRightTopModel::Table m_table;
    QList<QList<GangGuRightTopModel::Cell>> m_cells;
};
