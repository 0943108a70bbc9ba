/*
 * Copies cells from the panel's GangGuRightTopModel into a Qt table model for one of its two
 * tables. reloadData walks every row and every identifier in Columns, asks the panel model for
 * that cell and keeps the copies in m_cells inside a model reset. data and shownCell then read
 * that copy: data by view position, shownCell by row and column identifier. Horizontal header
 * sections give the column identifiers under TableColumnIdentifier::Role.
 */
#include "GangGuRightTopTableModel.h"

#include "Platform/TableColumnIdentifier.h"

#include <QBrush>

GangGuRightTopTableModel::GangGuRightTopTableModel(const GangGuRightTopModel& data, GangGuRightTopModel::Table table,
                                                   QObject* parent)
    : QAbstractTableModel(parent), m_data(data), m_table(table)
{
    // Fills m_cells at once, so data() has rows to index before the controller first asks for a
    // reload.
    reloadData();
}

int GangGuRightTopTableModel::rowCount(const QModelIndex& parent) const
{
    // Child indexes get no rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : GangGuRightTopModel::rowCount(m_table);
}

int GangGuRightTopTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Columns.size());
}

GangGuRightTopModel::Cell GangGuRightTopTableModel::shownCell(int row, int identifier) const
{
    // Turns an identifier into a view position through the order of Columns {1, 11, 2, 22}:
    // identifier 2 is found at position 2 and 22 at position 3.
    const auto column = std::find(Columns.begin(), Columns.end(), identifier);
    // An unknown identifier, or a row outside the last reload, gives an empty Cell.
    if (column == Columns.end() || row < 0 || row >= m_cells.size())
        return {};
    return m_cells[row][int(column - Columns.begin())];
}

QVariant GangGuRightTopTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const GangGuRightTopModel::Cell& cell = m_cells[index.row()][index.column()];
    // Positions 0 and 2 hold captions in the Columns order; captions align left and values align
    // right.
    const bool caption = index.column() % 2 == 0;
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::ForegroundRole:
        return QBrush(cell.color);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (caption ? Qt::AlignLeft : Qt::AlignRight));
    default:
        return QVariant();
    }
}

QVariant GangGuRightTopTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The header gives the identifier as text: section 1 gives "11".
    if (orientation == Qt::Horizontal && role == TableColumnIdentifier::Role && section >= 0 && section < columnCount())
        return QString::number(Columns[section]);
    return QVariant();
}

void GangGuRightTopTableModel::reloadData()
{
    // The reset around the rebuild tells every attached view to drop its state and read all cells
    // again.
    beginResetModel();
    m_cells.clear();
    for (int row = 0; row < rowCount(); ++row) {
        QList<GangGuRightTopModel::Cell> cells;
        for (const int identifier : Columns)
            cells.append(m_data.cell(m_table, row, identifier));
        m_cells.append(cells);
    }
    endResetModel();
}
