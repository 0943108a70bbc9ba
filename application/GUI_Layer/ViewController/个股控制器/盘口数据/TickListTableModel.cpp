/*
 * Adapts a TickListModel to Qt's item model so that a QTableView can show it. The row count is the
 * list's count of shown rows, and each column stands for the identifier at that position in the
 * given list. Every role asks the list for the cell afresh, so the table holds no copy of the
 * data. reloadData resets the whole model, and the controller calls it after every redraw of the
 * list.
 */
#include "TickListTableModel.h"

#include "TickListModel.h"

#include "Platform/TableColumnIdentifier.h"

#include <QBrush>

namespace {
// Any identifier without a title here, including a column past the end of the list, gets an empty
// header text.
QString titleOf(int identifier)
{
    switch (identifier) {
    case TickListModel::Time:
        return QStringLiteral("时间");
    case TickListModel::Price:
        return QStringLiteral("价格");
    case TickListModel::Volume:
        return QStringLiteral("现手");
    case TickListModel::DealCount:
        return QStringLiteral("笔数");
    case TickListModel::Nature:
        return QStringLiteral("性质");
    case TickListModel::OpeningVolume:
        return QStringLiteral("开仓");
    case TickListModel::ClosingVolume:
        return QStringLiteral("平仓");
    default:
        return QString();
    }
}
}

TickListTableModel::TickListTableModel(const TickListModel& data, QList<int> columns, QObject* parent)
    : QAbstractTableModel(parent), m_data(data), m_columns(std::move(columns))
{
}

int TickListTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, which would mean a child level, has no rows.
    return parent.isValid() ? 0 : m_data.getDealDetailTableRowsNumber();
}

int TickListTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TickListTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int identifier = identifierAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_data.cell(index.row(), identifier).text;
    case Qt::ForegroundRole:
        // The cell is worked out again for each role, once for its text and once for its colour.
        return QBrush(m_data.cell(index.row(), identifier).color);
    case Qt::TextAlignmentRole:
        // Only the time column is left-aligned; prices, volumes, counts and natures are
        // right-aligned.
        return int(Qt::AlignVCenter | (identifier == TickListModel::Time ? Qt::AlignLeft : Qt::AlignRight));
    default:
        return QVariant();
    }
}

QVariant TickListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    // The header gives the identifier as text under this role, so code outside the model can find
    // a column by what it shows rather than by its position.
    if (role == TableColumnIdentifier::Role)
        return QString::number(identifierAt(section));
    if (role == Qt::DisplayRole)
        return titleOf(identifierAt(section));
    return QVariant();
}

void TickListTableModel::reloadData()
{
    // A begin/end pair with nothing between them throws away every view's cached rows, and the row
    // count is read again afterwards.
    beginResetModel();
    endResetModel();
}
