#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <optional>
#include <vector>

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableDataSource.h"

// The model of a list table: the columns of its layout (identifier, title, width) over a data
// source that holds only a page of the rows. The row count is the source's, so the scroll bar
// spans the whole list; texts and colours come from the source cell by cell, right-aligned.
//
// reloadData() never resets the model (a reset would drop the table's selection): it grows or
// shrinks the rows to the source's count and repaints every cell. A cell is asked of the source
// once per reload of its row, whatever the roles read: texts and colours are formatted once.
//
// Contract: GUI thread only; the source outlives the model or is unset first.
class QVListTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString identifier;
        QString title;
        int width = 80;
        // A click on the header of a sortable column sorts the list by its sort key.
        bool sortable = true;
        // The identifier when empty.
        QString sortKey = {};
    };

    explicit QVListTableModel(const QList<Column>& columns, QObject* parent = nullptr);

    const QList<Column>& columns() const { return m_columns; }
    // The column of an identifier; -1 for none.
    int columnOf(const QString& identifier) const;
    // The sort key of a column; empty for none.
    QString sortKeyOf(int column) const;

    // Takes effect with the next reloadData().
    void setDataSource(const QVListTableDataSource* source);
    void reloadData();
    // Repaints one row from the source; the others keep what they show.
    void reloadRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A list may change a column's title, tool tip and title colour (display, tool tip and
    // foreground roles).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

private:
    using RowCells = std::vector<std::optional<QVListCell>>;

    int sourceRowCount() const;
    const QVListCell& cell(int row, int column) const;

    QList<Column> m_columns;
    // The columns' identifiers as data-type ids, read once.
    QList<int> m_columnIds;
    QHash<QPair<int, int>, QVariant> m_headerRoles;
    const QVListTableDataSource* m_source = nullptr;
    int m_rowCount = 0;
    mutable QHash<int, RowCells> m_cells;
};
