#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

class QVListTableDataSource;

// The model of a list table: the columns of its layout (identifier, title, width) over a data
// source that holds only a page of the rows. The row count is the source's, so the scroll bar
// spans the whole list; texts and colours come from the source cell by cell, right-aligned.
//
// reloadData() never resets the model (a reset would drop the table's selection): it grows or
// shrinks the rows to the source's count and repaints every cell.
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A list may change a column's title, tool tip and title colour (display, tool tip and
    // foreground roles).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

private:
    int sourceRowCount() const;

    QList<Column> m_columns;
    QHash<QPair<int, int>, QVariant> m_headerRoles;
    const QVListTableDataSource* m_source = nullptr;
    int m_rowCount = 0;
};
