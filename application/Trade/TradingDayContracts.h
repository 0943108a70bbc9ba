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

// The contract numbers one session has seen, each with what it was seen with: those a reply gave
// one of its orders (owned, with the time the order was on its way) and those a listing of the
// day's orders showed (with the row's stamp). A broker numbers its contracts within one trading
// day, and one that starts its book afresh (a trade server restarted, with or without the link)
// may give a number again under the same date, so a sighting accounts for a row only where
// everything both carry agrees: the number, the same day, proven on both sides, the same terms,
// read in full, and the time it was taken, checked (the same stamps, or the stamp within the owned
// order's way), with no whole listing since that lacked it. Short of that, it proves nothing
// either way. A listing "before" an order is one the library had before the order's send began
// (SendOrder::precedes): sound because the library holds an order until the broker has answered
// every ordinary request it took before it. Not thread-safe.
class TradingDayContracts
{
public:
    struct Row
    {
        QString contract;
        OrderTerms terms;
        std::optional<qint64> stampMs;  // when the broker took it, on its clock
    };
    // What the session's sightings say of a row of a listing, as a candidate for an order.
    enum class Account
    {
        Unseen,     // nothing: it may be the order
        Accounted,  // another order's, or listed before the order was sent
        Unsure,     // seen with something else, or lacked by a whole listing since, or of an unproven day
    };
    // The broker's day of a request, where proven.
    using DayOf = std::function<std::optional<QDate>(const SendOrder&)>;
    // Whether a stamp on the broker's clock can lie between two moments of ours (monotonic);
    // false when the clock cannot tell.
    using StampFits = std::function<bool(qint64 stampMs, qint64 fromMs, qint64 toMs)>;

    // The order was on its way from fromMs to toMs.
    void noteOwned(const QString& contract, const OrderTerms& terms, const SendOrder& order, qint64 fromMs,
                   qint64 toMs);
    // The listing's rows; a whole listing holds every order the broker had taken that day when it
    // was sent.
    void noteListing(const std::vector<Row>& rows, const SendOrder& query, bool whole);

    // The row of the listing (sent as listing, of the day listingDay), for the order.
    Account account(const Row& row, const SendOrder& order, const SendOrder& listing,
                    const std::optional<QDate>& listingDay, const DayOf& dayOf, const StampFits& stampFits) const;
    // The rows (sent as listing, of the day) lack a number seen on that day before it was sent:
    // the broker left orders out, whatever the query asked for.
    bool lacksSeen(const std::vector<Row>& rows, const SendOrder& listing, const QDate& day, const DayOf& dayOf) const;
    // A whole listing of the day went before the request.
    bool wholeListingBefore(const SendOrder& request, const QDate& day, const DayOf& dayOf) const;
    // Sightings were let go, for room, after the request was sent: what they said is lost.
    bool letGoSince(const SendOrder& request) const { return m_letGoAt > request.began; }

private:
    struct Sighting
    {
        OrderTerms terms;
        SendOrder at;
        bool owned = false;
        bool lackedSince = false;  // a whole listing sent after it did not hold it
        std::optional<qint64> stampMs;  // a listed row's
        qint64 fromMs = 0;              // an owned order's way
        qint64 toMs = 0;
    };
    static constexpr std::size_t MaxSightings = 4096;
    static constexpr std::size_t MaxWholeListings = 256;

    void add(const QString& contract, const Sighting& sighting);
    static bool sameTime(const Sighting& sighting, const Row& row, const StampFits& stampFits);

    QHash<QString, std::vector<Sighting>> m_sightings;
    std::deque<QString> m_sightingOrder;  // for letting the oldest go
    std::deque<SendOrder> m_wholeListings;
    quint64 m_letGoAt = 0;  // the sending place of the last sighting that made room
};
