/*
 * Serves one of the panel's tables to Qt views. Each view column is mapped to a column identifier,
 * and every request for text, colour or alignment is read from the panel data at that moment, with
 * nothing cached here. After the data changes, reloadData makes the views read the whole grid
 * again.
 */
#include "SingleStockRightTopTableModel.h"

#include "Platform/TableColumnIdentifier.h"

#include <QBrush>

// Only a reference to the panel data is kept, so that data must outlive this model. The position
// of each identifier in columns decides which view column asks for it.
SingleStockRightTopTableModel::SingleStockRightTopTableModel(const SingleStockRightTopModel& data,
                                                             SingleStockRightTopModel::Table table,
                                                             QList<int> columns, QObject* parent)
    : QAbstractTableModel(parent), m_data(data), m_table(table), m_columns(std::move(columns))
{
}

int SingleStockRightTopTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so only the invisible root has rows.
    if (parent.isValid())
        return 0;
    return m_table == SingleStockRightTopModel::Table::State ? m_data.stateRowCount()
                                                              : SingleStockRightTopModel::LevelRows;
}

int SingleStockRightTopTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

SingleStockRightTopModel::Cell SingleStockRightTopTableModel::cellAt(int row, int column) const
{
    // identifierAt uses QList::value, so a column past the end of the list asks the data for
    // identifier 0.
    return m_data.cell(m_table, row, identifierAt(column));
}

QVariant SingleStockRightTopTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cellAt(index.row(), index.column()).text;
    case Qt::ForegroundRole:
        return QBrush(cellAt(index.row(), index.column()).color);
    case Qt::TextAlignmentRole: {
        const int identifier = identifierAt(index.column());
        // Identifier 2 is the price column in a level table but the second label in the
        // statistics, so it is left-aligned only in the State table.
        const bool label = identifier == SingleStockRightTopModel::Label
            || (m_table == SingleStockRightTopModel::Table::State && identifier == SingleStockRightTopModel::SecondLabel);
        return int(Qt::AlignVCenter | (label ? Qt::AlignLeft : Qt::AlignRight));
    }
    default:
        return QVariant();
    }
}

QVariant SingleStockRightTopTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == TableColumnIdentifier::Role)
        return QString::number(identifierAt(section));
    return QVariant();
}

void SingleStockRightTopTableModel::reloadData()
{
    // An empty grid is skipped, since index(-1, ...) would be an invalid index.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
