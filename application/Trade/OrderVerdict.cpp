#include "Trade/OrderVerdict.h"

#include "Trade/BrokerClockOffset.h"
#include "Trade/BrokerDayReadings.h"
#include "Trade/TradeReqType.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// Rows are stamped in whole seconds, cut.
constexpr qint64 StampResolutionMs = 1000;

using Order = OrderVerdict::Order;
using Listing = OrderVerdict::Listing;
using Evidence = OrderVerdict::Evidence;
using Row = TradingDayContracts::Row;

struct Candidate
{
    QString contract;
    bool fits = false;       // read in full, stamped while the order was on its way
    bool confirmed = false;  // ... and a later sample confirmed that clock
};

OrderTerms termsOf(const Order& order)
{
    return OrderTerms::ofOrder(order.reqType, order.terms);
}

bool identical(const Order& a, const Order& b)
{
    return termsOf(a).sameOrder(termsOf(b));
}

OrderVerdict outcome(const QString& failure, const QString& contract = QString())
{
    return {OrderVerdict::Kind::Outcome, failure, contract};
}

// For some offset the broker's clock can have had at fromMs, the stamp (cut to the second) lies
// between the two moments.
bool stampBetween(const BrokerClockOffset& clock, qint64 stampMs, qint64 fromMs, qint64 toMs)
{
    const std::optional<BrokerClockOffset::Range> known = clock.knownAt(fromMs);
    return known && stampMs + StampResolutionMs > fromMs + known->low && stampMs < toMs + known->high;
}

// Stamped while the order may have been on its way, on a clock that has not stepped since.
bool stampedOnItsWay(const Row& row, const Order& order, const Evidence& evidence)
{
    return row.stampMs && !evidence.clock.steppedSince(order.sentMs)
           && stampBetween(evidence.clock, *row.stampMs, order.sentMs, order.doubtMs);
}

TradingDayContracts::Account accountOf(const Row& row, const Order& order, const Listing& listing,
                                       const std::optional<QDate>& listingDay, const Evidence& evidence)
{
    if (row.contract.isEmpty())
        return TradingDayContracts::Account::Unsure;
    const auto dayOf = [&](const SendOrder& at) { return evidence.days.dayOf(at); };
    const auto stampFits = [&](qint64 stampMs, qint64 fromMs, qint64 toMs) {
        return !evidence.clock.knownAt(fromMs) || stampBetween(evidence.clock, stampMs, fromMs, toMs);
    };
    return evidence.contracts.account(row, order.sent, listing.query, listingDay, dayOf, stampFits);
}

// The rows that could be the order, each contract once.
std::vector<Candidate> candidatesOf(const Order& order, const Listing& listing, const std::optional<QDate>& listingDay,
                                    const Evidence& evidence)
{
    const OrderTerms terms = termsOf(order);
    std::vector<Candidate> rows;
    for (const Row& row : listing.rows) {
        if (!row.terms.couldBe(terms))
            continue;
        const TradingDayContracts::Account account = accountOf(row, order, listing, listingDay, evidence);
        if (account == TradingDayContracts::Account::Accounted)
            continue;
        const bool fits = account == TradingDayContracts::Account::Unseen && row.terms.sameOrder(terms)
                          && stampedOnItsWay(row, order, evidence);
        const auto seen = std::find_if(rows.begin(), rows.end(), [&](const Candidate& c) { return c.contract == row.contract; });
        if (seen == rows.end())
            rows.push_back({row.contract, fits, fits && evidence.clock.confirmedAround(order.sentMs).has_value()});
        else
            seen->fits = false;
    }
    return rows;
}

// Another order the listing may hold under these terms, which has not followed the query.
bool claimedByAnother(const Order& order, const Listing& listing, const Evidence& evidence)
{
    return std::any_of(evidence.onTheirWay.begin(), evidence.onTheirWay.end(), [&](const Order& other) {
        return !listing.query.precedes(other.sent) && identical(other, order);
    });
}

// The one row left is the order's alone.
bool takes(const Candidate& only, const Order& order, const Listing& listing, const std::optional<QDate>& listingDay,
           const Evidence& evidence)
{
    const auto row = std::find_if(listing.rows.begin(), listing.rows.end(),
                                  [&](const Row& listed) { return listed.contract == only.contract; });
    const auto couldHold = [&](const Order& other) { return row->terms.sameOrder(termsOf(other)); };
    const auto dayOf = [&](const SendOrder& at) { return evidence.days.dayOf(at); };
    return only.fits && listingDay && std::count_if(evidence.judged.begin(), evidence.judged.end(), couldHold) == 1
           && std::none_of(evidence.refused.begin(), evidence.refused.end(), couldHold)
           && !evidence.contracts.letGoSince(order.sent)
           && evidence.contracts.wholeListingBefore(order.sent, *listingDay, dayOf);
}

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString termsText(const Order& order, const char* words, const Evidence& evidence)
{
    const TradeRequestTerms& terms = order.terms;
    const QString side = order.reqType == TradeReqType::SellOrder ? QStringLiteral("卖出") : QStringLiteral("买入");
    const QDate after = evidence.days.readAfter(order.sent);
    QDate first = evidence.days.readBefore(order.sent);
    if (!first.isValid())
        first = after.isValid() ? after : evidence.ownDays.readBefore(order.sent);
    QString day = first.isValid() ? dayText(first) + QLatin1Char(' ') : QString();
    if (after.isValid() && after != first)
        day = QStringLiteral("%1或%2 ").arg(dayText(first), dayText(after));
    return QString::fromUtf8(words)
           + QStringLiteral("（%1%2 %3 价格%4 数量%5）").arg(day, side, terms.code, terms.price, terms.amount);
}

QString namedText(const std::vector<Candidate>& rows)
{
    QStringList named;
    for (const Candidate& row : rows)
        named.append(row.contract.isEmpty() ? QStringLiteral("无合同号") : row.contract);
    return QString::fromUtf8(OrderVerdict::CannotTell)
           + QStringLiteral("（合同号：%1）").arg(named.join(QStringLiteral("、")));
}

} // namespace

OrderVerdict OrderVerdict::of(const Order& order, const Listing& listing, const Evidence& evidence)
{
    const std::optional<QDate> orderDay = evidence.days.dayOf(order.sent);
    const QDate dayBefore = evidence.days.readBefore(order.sent);
    const std::optional<QDate> listingDay = evidence.days.dayOf(listing.query);
    // The broker lists one trading day: what a later day's listing lacks says nothing of it.
    const QDate listedOrAfter = listingDay ? *listingDay : evidence.days.readAfter(listing.query);
    if (orderDay && listedOrAfter.isValid() && listedOrAfter > *orderDay)
        return outcome(termsText(order, LaterDay, evidence));
    if (claimedByAnother(order, listing, evidence))
        return {Kind::Later, {}, {}};
    const std::vector<Candidate> rows = candidatesOf(order, listing, listingDay, evidence);
    if (rows.empty()) {
        if (dayBefore.isValid() && listingDay && dayBefore == *listingDay)
            return outcome(QString::fromUtf8(NotPlaced));
        if (evidence.probeMayTell && (!dayBefore.isValid() || !listingDay))
            return {Kind::AwaitProbe, {}, {}};
        return outcome(termsText(order, orderDay ? CannotTell : CannotTellDay, evidence));
    }
    if (rows.size() == 1 && takes(rows.front(), order, listing, listingDay, evidence)) {
        // The stock query after the listing confirms the clock; without its answer, the clock as
        // known when the order was sent decides.
        if (rows.front().confirmed || !evidence.probeMayTell)
            return outcome({}, rows.front().contract);
        return {Kind::AwaitProbe, {}, {}};
    }
    return outcome(namedText(rows));
}
