/*
 * Serves a list table's cells from a data source through a per-row cache. reloadData() and
 * reloadRow() drop cached cells and announce the change. data() then fills a row's cache one slot
 * at a time on first read, so the source formats each cell once per reload. m_rowCount follows the
 * source's count by inserting or removing rows, never by a reset. Titles live in the columns,
 * while tool tips and title colours sit in a side map keyed by section and role.
 */
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableDataSource.h"
#include "Platform/TableColumnIdentifier.h"

#include <algorithm>
#include <limits>

QVListTableModel::QVListTableModel(const QList<Column>& columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns)
{
    // Each identifier is parsed once as an int data-type id; QString::toInt gives 0 for an
    // identifier that is not a number.
    for (const Column& column : columns)
        m_columnIds.append(column.identifier.toInt());
}

int QVListTableModel::columnOf(const QString& identifier) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].identifier == identifier)
            return i;
    }
    return -1;
}

QString QVListTableModel::sortKeyOf(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const Column& shown = m_columns[column];
    return shown.sortKey.isEmpty() ? shown.identifier : shown.sortKey;
}

void QVListTableModel::setDataSource(const QVListTableDataSource* source)
{
    m_source = source;
    m_cells.clear();
}

int QVListTableModel::sourceRowCount() const
{
    if (!m_source)
        return 0;
    const qint64 rows = m_source->numberOfRowsInTableView();
    // The source counts in 64 bits but the model needs an int, so a negative count becomes 0 and
    // one above INT_MAX is capped at INT_MAX.
    return int(std::clamp<qint64>(rows, 0, std::numeric_limits<int>::max()));
}

void QVListTableModel::reloadData()
{
    m_cells.clear();
    const int rows = sourceRowCount();
    // Only the difference is inserted or removed, so the view keeps its selection; for example 10
    // rows growing to 14 inserts rows 10 to 13, and shrinking to 7 removes rows 7 to 9.
    if (rows > m_rowCount) {
        beginInsertRows({}, m_rowCount, rows - 1);
        m_rowCount = rows;
        endInsertRows();
    } else if (rows < m_rowCount) {
        beginRemoveRows({}, rows, m_rowCount - 1);
        m_rowCount = rows;
        endRemoveRows();
    }
    // Every remaining row is repainted because the cache was emptied above, so even an unchanged
    // count asks the source again.
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1));
}

void QVListTableModel::reloadRow(int row)
{
    if (row < 0 || row >= m_rowCount || m_columns.isEmpty())
        return;
    // With the row's cache gone, the next read of any of its cells asks the source afresh.
    m_cells.remove(row);
    emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

const QVListCell& QVListTableModel::cell(int row, int column) const
{
    // operator[] on the mutable hash creates the row's entry on first use, and the vector is sized
    // to the column count with every slot unset.
    RowCells& cells = m_cells[row];
    if (cells.empty())
        cells.resize(m_columns.size());
    std::optional<QVListCell>& shown = cells[column];
    if (!shown)
        shown = m_source->tableViewCell(row, m_columnIds[column]);
    return *shown;
}

int QVListTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int QVListTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QVListTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_source || !index.isValid() || index.column() >= m_columns.size())
        return {};
    // Alignment comes straight from the source for each column and is not cached.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_source->columnAlignment(m_columnIds[index.column()]));
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole)
        return {};
    const QVListCell& shown = cell(index.row(), index.column());
    if (role == Qt::DisplayRole)
        return shown.text;
    // An invalid colour yields an empty variant, so the view falls back to its own foreground.
    return shown.color.isValid() ? QVariant(shown.color) : QVariant();
}

QVariant QVListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == TableColumnIdentifier::Role)
        return m_columns[section].identifier;
    // Any other role returns what setHeaderData stored, or an empty variant.
    return m_headerRoles.value({section, role});
}

bool QVListTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return false;
    // A title is written into the column itself, tool tip and foreground go to the side map, and
    // any other role is refused without a signal.
    if (role == Qt::DisplayRole)
        m_columns[section].title = value.toString();
    else if (role == Qt::ToolTipRole || role == Qt::ForegroundRole)
        m_headerRoles.insert({section, role}, value);
    else
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}
