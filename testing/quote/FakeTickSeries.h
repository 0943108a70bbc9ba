#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// The trades the fake quote server tells tick lists about, per stock key: a day that opened at
// 09:30 Shanghai time on the given date, one trade every 20 seconds, each with its time (1),
// price (10) about the previous close, direction (12: 5 up, 1 down, 3 neither in turn),
// cumulative volume (13), cumulative deal count (18), volume (49) and change of open interest
// (71: a whole or half the volume opened or closed, or none, in turn). The same key gives the
// same trades in every run; each next() carries the key's day one trade on.
class FakeTickSeries
{
public:
    using Row = QMap<quint32, QVariant>;

    // The trades fall on the Shanghai day of this instant (default: 1 January 1970).
    void setDay(qint64 secondsSince1970) { m_daySeconds = secondsSince1970; }

    // The newest `count` trades (fewer early in the day), oldest first.
    QList<Row> newest(const QString& stockKey, double previousClose, int count);
    // The key's next trade, with field 5 = the key.
    Row next(const QString& stockKey, double previousClose);

private:
    Row trade(int index, double previousClose) const;
    int& tradesSoFar(const QString& stockKey);

    qint64 m_daySeconds = 0;
    QHash<QString, int> m_trades;
};
