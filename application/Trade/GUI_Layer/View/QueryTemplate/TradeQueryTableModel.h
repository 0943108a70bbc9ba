#pragma once

#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryLayout.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>

class CTradeDataTableNew;

// The rows of a query table as shown: each cell the text of the first field id of its column
// that is not empty ("--" when none is; "NULL" in a profit column "2147" shows "0.000"), and each
// row one colour, by side for orders and deals, by the sign of the profit for holdings. A dated
// column shows the row's date and its time of day ("2024-05-20 09:15:00"). Texts and colours are
// read from the reply table at reload, not at every paint. GUI thread only.
class TradeQueryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TradeQueryTableModel(const QList<TradeQueryLayout::Column>& columns, QObject* parent = nullptr);

    // Reads the table anew with the colours of the current skin. A row without a date of its own
    // is of the query's one day (yyyyMMdd) when it covered one, else of no date shown.
    void reload(const CTradeDataTableNew& table, qint64 queryType, const QString& dayOfQuery = QString());

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<TradeQueryLayout::Column>& columns() const { return m_columns; }

    static QString cellText(const CTradeDataTableNew& table, int row, const QString& identifier);
    // The row's date (or else the query's day) and time of day, either alone when the other is
    // missing; "--" without both.
    static QString dateTimeText(const CTradeDataTableNew& table, int row, const QString& dayOfQuery);
    static QColor rowColor(const CTradeDataTableNew& table, int row, qint64 queryType);

private:
    const QList<TradeQueryLayout::Column> m_columns;
    QList<QStringList> m_texts;
    QList<QColor> m_colors;
};
