#pragma once

#include "Trade/OrderTerms.h"
#include "Trade/SendOrder.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The contract numbers one session has seen, each with the terms it was seen under and the
// request that showed it: those a reply gave one of its orders (owned) and those a listing of the
// day's orders showed. A broker numbers its contracts within one trading day, and one that starts
// its book afresh (a trade server restarted) may give a number again under the same date, so a
// number accounts for a row only while everything agrees: the same day, proven on both sides, the
// same terms, and no whole listing since has lacked it. Short of that, it proves nothing either
// way. Not thread-safe.
class TradingDayContracts
{
public:
    struct Row
    {
        QString contract;
        OrderTerms terms;
    };
    // What the session's sightings say of a row of a listing, as a candidate for an order.
    enum class Account
    {
        Unseen,     // nothing: it may be the order
        Accounted,  // another order's, or listed before the order was sent
        Unsure,     // seen under other terms, or lacked by a whole listing since, or of an unproven day
    };
    // The broker's day of a request, where proven.
    using DayOf = std::function<std::optional<QDate>(const SendOrder&)>;

    void noteOwned(const QString& contract, const OrderTerms& terms, const SendOrder& order);
    // The listing's rows; a whole listing holds every order the broker had taken that day when it
    // was sent.
    void noteListing(const std::vector<Row>& rows, const SendOrder& query, bool whole);

    // The row of the listing (sent as listing, of the day listingDay), for the order.
    Account account(const Row& row, const SendOrder& order, const SendOrder& listing,
                    const std::optional<QDate>& listingDay, const DayOf& dayOf) const;
    // A whole listing of the day went before the request.
    bool wholeListingBefore(const SendOrder& request, const QDate& day, const DayOf& dayOf) const;

private:
    struct Sighting
    {
        OrderTerms terms;
        SendOrder at;
        bool owned = false;
        bool lackedSince = false;  // a whole listing sent after it did not hold it
    };
    static constexpr std::size_t MaxSightings = 4096;
    static constexpr std::size_t MaxWholeListings = 256;

    void add(const QString& contract, const Sighting& sighting);

    QHash<QString, std::vector<Sighting>> m_sightings;
    std::deque<QString> m_sightingOrder;  // for letting the oldest go
    std::deque<SendOrder> m_wholeListings;
};
