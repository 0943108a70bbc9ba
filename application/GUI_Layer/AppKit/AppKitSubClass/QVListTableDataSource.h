#pragma once

#include <QColor>
#include <QString>

// One cell of a list table: its text and the colour it is drawn in (invalid: the table's own).
struct QVListCell
{
    QString text;
    QColor color;

    bool operator==(const QVListCell&) const = default;
};

// What a list table model asks of its list: how many rows the table has and what each cell of
// a column (by its identifier, a data-type id) shows. Rows are counted from 0.
class QVListTableDataSource
{
public:
    virtual ~QVListTableDataSource() = default;

    virtual qint64 numberOfRowsInTableView() const = 0;
    virtual QVListCell tableViewCell(qint64 row, int columnIdentifier) const = 0;
    // Cells are right-aligned unless a list says otherwise for a column.
    virtual Qt::Alignment columnAlignment(int columnIdentifier) const
    {
        Q_UNUSED(columnIdentifier);
        return Qt::AlignRight | Qt::AlignVCenter;
    }
};
