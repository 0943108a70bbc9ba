#pragma once

#include <QList>
#include <QString>

// One query layout: the query type the table carries as its identifier, its columns (one trade
// field id each, or several joined by "|", tried in order) and which controls it has.
struct TradeQueryLayout
{
    struct Column
    {
        QString identifier;
        QString caption;
        // Until a reply or the embedder decides.
        bool hidden = false;
        // Shows the row's date before the field's time of day.
        bool dated = false;
    };

    QString name;
    int queryType = 0;
    QString caption;
    QList<Column> columns;
    bool hasDateButton = false;
    bool hasCancelControls = false;
    // Without a date button: a caption button telling that the query covers today.
    bool hasTodayButton = false;

    // The nine query layouts of the trade page and windows.
    static const QList<TradeQueryLayout>& all();
    // Null for a name without a layout.
    static const TradeQueryLayout* named(const QString& name);
};
