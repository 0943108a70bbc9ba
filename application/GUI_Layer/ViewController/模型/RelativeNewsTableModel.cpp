/*
 * Table model over a list of news items kept in received order and shown reversed, so the newest
 * comes first. setItems resets the whole model, setLabel refreshes only the label column, and data
 * answers display text, one text colour and alignment for each cell.
 */
#include "RelativeNewsTableModel.h"

#include <QColor>

namespace {
const QColor CellText(30, 50, 65);
}

RelativeNewsTableModel::RelativeNewsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void RelativeNewsTableModel::setItems(const QList<NewsItem>& items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

const NewsItem* RelativeNewsTableModel::itemAtRow(int row) const
{
    if (row < 0 || row >= m_items.size())
        return nullptr;
    // Rows count from the end: with three items, row 0 is element 2 and row 2 is element 0.
    return &m_items[m_items.size() - 1 - row];
}

void RelativeNewsTableModel::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    // Every row shows the same label, so the whole label column is refreshed; an empty list has no
    // cells to refresh.
    if (!m_items.isEmpty())
        emit dataChanged(index(0, LabelColumn), index(rowCount() - 1, LabelColumn), {Qt::DisplayRole});
}

void RelativeNewsTableModel::setTimeText(TimeText timeText)
{
    // No change signal is sent, so cells already drawn keep their old time text until the view
    // asks again.
    m_timeText = std::move(timeText);
}

int RelativeNewsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int RelativeNewsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RelativeNewsTableModel::data(const QModelIndex& index, int role) const
{
    const NewsItem* item = index.isValid() ? itemAtRow(index.row()) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*item, index.column());
    case Qt::ForegroundRole:
        return CellText;
    case Qt::TextAlignmentRole:
        // Times are right-aligned, and the label and title are left-aligned.
        return int(Qt::AlignVCenter | (index.column() == TimeColumn ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QString RelativeNewsTableModel::displayText(const NewsItem& item, int column) const
{
    switch (column) {
    case LabelColumn:
        return m_label;
    case TitleColumn:
        return item.title;
    case TimeColumn:
        // Without a formatter the raw decimal seconds are shown.
        return m_timeText ? m_timeText(item.time) : item.time;
    default:
        return {};
    }
}
