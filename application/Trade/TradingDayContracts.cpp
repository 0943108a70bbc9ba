/*
 * Records contract sightings per number and judges a listing's rows against them. noteOwned and
 * noteListing feed add, which appends to the number's vector and to one arrival queue. Once that
 * queue passes MaxSightings, the oldest sighting is dropped and m_letGoAt moves forward, so
 * letGoSince can report that evidence was lost. A whole listing also marks the earlier sightings
 * it lacks as lackedSince, and it is kept in a bounded queue for wholeListingBefore. account,
 * lacksSeen and wholeListingBefore only read this state.
 */
#include "Trade/TradingDayContracts.h"

#include <QSet>

void TradingDayContracts::noteOwned(const QString& contract, const OrderTerms& terms, const SendOrder& order,
                                    qint64 fromMs, qint64 toMs)
{
    // An empty number is never recorded. An owned sighting carries the order's way in milliseconds
    // and no stamp.
    if (!contract.isEmpty())
        add(contract, {terms, order, true, false, std::nullopt, fromMs, toMs});
}

namespace {

QSet<QString> contractsOf(const std::vector<TradingDayContracts::Row>& rows)
{
    QSet<QString> contracts;
    for (const TradingDayContracts::Row& row : rows) {
        if (!row.contract.isEmpty())
            contracts.insert(row.contract);
    }
    return contracts;
}

} // namespace

void TradingDayContracts::noteListing(const std::vector<Row>& rows, const SendOrder& query, bool whole)
{
    const QSet<QString> listed = contractsOf(rows);
    if (whole) {
        for (auto it = m_sightings.begin(); it != m_sightings.end(); ++it) {
            if (listed.contains(it.key()))
                continue;
            // Only sightings whose request went before this query are marked, since one sent later
            // may be newer than what the broker listed. Once set, the flag is never cleared.
            for (Sighting& sighting : it.value())
                sighting.lackedSince = sighting.lackedSince || sighting.at.precedes(query);
        }
        // Bounded at MaxWholeListings: the 257th listing pushes out the oldest, so
        // wholeListingBefore cannot see a listing that far back.
        m_wholeListings.push_back(query);
        if (m_wholeListings.size() > MaxWholeListings)
            m_wholeListings.pop_front();
    }
    // The rows are added after the marking above, so the new sightings never start out lacked.
    for (const Row& row : rows) {
        if (!row.contract.isEmpty())
            add(row.contract, {row.terms, query, false, false, row.stampMs, 0, 0});
    }
}

void TradingDayContracts::add(const QString& contract, const Sighting& sighting)
{
    m_sightings[contract].push_back(sighting);
    m_sightingOrder.push_back(contract);
    // Past the cap, exactly one sighting is dropped per add. Each number's vector is in arrival
    // order, so the front of the oldest number's vector is the globally oldest sighting.
    if (m_sightingOrder.size() <= MaxSightings)
        return;
    const QString oldest = m_sightingOrder.front();
    m_sightingOrder.pop_front();
    std::vector<Sighting>& sightings = m_sightings[oldest];
    sightings.erase(sightings.begin());
    if (sightings.empty())
        m_sightings.remove(oldest);
    // Records the new sighting's send start, not the dropped one's, so letGoSince is true for any
    // request begun before the latest add that made room.
    m_letGoAt = std::max(m_letGoAt, sighting.at.began);
}

// The time the broker took it agrees, as far as it can be checked: a time that cannot never does.
bool TradingDayContracts::sameTime(const Sighting& sighting, const Row& row, const StampFits& stampFits)
{
    // A row without a stamp never agrees, so account gives Unsure for it whenever a sighting of
    // the same proven day remains.
    if (!row.stampMs)
        return false;
    if (sighting.owned)
        return stampFits(*row.stampMs, sighting.fromMs, sighting.toMs);
    // A listed sighting agrees only when its stamp is present and equal to the row's.
    return sighting.stampMs == row.stampMs;
}

TradingDayContracts::Account TradingDayContracts::account(const Row& row, const SendOrder& order,
                                                          const SendOrder& listing,
                                                          const std::optional<QDate>& listingDay,
                                                          const DayOf& dayOf, const StampFits& stampFits) const
{
    Account account = Account::Unseen;
    // Returns Unsure at the first doubtful sighting. Otherwise the result is Accounted if any
    // agreeing sighting was owned or listed before the order was sent, else Unseen. Example: a
    // matching row sighted only by a listing sent after the order leaves the result Unseen.
    for (const Sighting& sighting : m_sightings.value(row.contract)) {
        // The listing's own rows, and what was seen after it, say nothing of it.
        if (sighting.at.began == listing.began || listing.precedes(sighting.at))
            continue;
        const std::optional<QDate> day = dayOf(sighting.at);
        // A sighting is skipped only when both days are proven and differ; an unproven day on
        // either side falls through to Unsure.
        if (day && listingDay && *day != *listingDay)
            continue;  // another day's number
        if (!day || !listingDay || sighting.lackedSince || !sighting.terms.sameOrder(row.terms)
            || !sameTime(sighting, row, stampFits))
            return Account::Unsure;
        if (sighting.owned || sighting.at.precedes(order))
            account = Account::Accounted;
    }
    return account;
}

bool TradingDayContracts::wholeListingBefore(const SendOrder& request, const QDate& day, const DayOf& dayOf) const
{
    for (const SendOrder& listing : m_wholeListings) {
        // A listing whose day is unproven gives nullopt, which never equals a QDate, so only
        // proven days count.
        if (listing.precedes(request) && dayOf(listing) == day)
            return true;
    }
    return false;
}

bool TradingDayContracts::lacksSeen(const std::vector<Row>& rows, const SendOrder& listing, const QDate& day,
                                    const DayOf& dayOf) const
{
    const QSet<QString> listed = contractsOf(rows);
    for (auto it = m_sightings.cbegin(); it != m_sightings.cend(); ++it) {
        if (listed.contains(it.key()))
            continue;
        for (const Sighting& sighting : it.value()) {
            if (sighting.at.precedes(listing) && dayOf(sighting.at) == day)
                return true;
        }
    }
    return false;
}
