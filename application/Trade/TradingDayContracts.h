#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "Trade/SendOrder.h"

// The contracts one session has seen in one trading day, each with the number in the sending
// order of the request that showed it (an order's first number, a query's last): those a reply
// gave one of its orders (its own) and those a query of the day's orders listed first. A broker numbers its contracts afresh each day, so what was seen belongs
// to one day: a listing of another date than the last (the rows' date, else the broker's clock's)
// starts a new day, which keeps only what came after the old day's last listing and this one
// lists. Not thread-safe.
class TradingDayContracts
{
public:
    void noteOwned(const QString& contract, const SendOrder& order);
    // The rows' contracts and the day's date ("" when unknown); a whole listing holds every order
    // of the day the broker had taken when it was sent.
    void noteListing(const QStringList& contracts, const QString& date, const SendOrder& query, bool whole);

    bool owned(const QString& contract) const { return m_owned.contains(contract); }
    // A query that went before the request listed it.
    bool listedBefore(const QString& contract, const SendOrder& request) const;
    // A whole listing of this day went before the request.
    bool wholeListingBefore(const SendOrder& request) const;

private:
    void startNewDay(const QStringList& contracts);

    QHash<QString, quint64> m_owned;
    QHash<QString, quint64> m_firstListed;
    QString m_date;
    quint64 m_lastListing = 0;
    quint64 m_firstWholeListing = 0;
};
