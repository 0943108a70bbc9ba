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

// One row could be either order.
bool couldShareRow(const Order& a, const Order& b)
{
    return termsOf(a).couldBe(termsOf(b));
}

TradingDayContracts::DayOf dayOfIn(const Evidence& evidence)
{
    return [&days = evidence.days](const SendOrder& at) { return days.dayOf(at); };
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
    const TradingDayContracts::DayOf dayOf = dayOfIn(evidence);
    // Checked only on the broker's clock as known when either order was sent.
    const auto stampFits = [&](qint64 stampMs, qint64 fromMs, qint64 toMs) {
        return evidence.clock.knownAt(order.sentMs) && stampBetween(evidence.clock, stampMs, fromMs, toMs);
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
        return !listing.query.precedes(other.sent) && couldShareRow(other, order);
    });
}

// The one row left is the order's alone.
bool takes(const Candidate& only, const Order& order, const Listing& listing, const std::optional<QDate>& listingDay,
           const Evidence& evidence)
{
    const auto row = std::find_if(listing.rows.begin(), listing.rows.end(),
                                  [&](const Row& listed) { return listed.contract == only.contract; });
    const auto couldHold = [&](const Order& other) { return row->terms.couldBe(termsOf(other)); };
    const TradingDayContracts::DayOf dayOf = dayOfIn(evidence);
    return only.fits && listingDay && std::count_if(evidence.judged.begin(), evidence.judged.end(), couldHold) == 1
           && std::none_of(evidence.numberless.begin(), evidence.numberless.end(), couldHold)
           && !evidence.contracts.letGoSince(order.sent)
           && evidence.contracts.wholeListingBefore(order.sent, *listingDay, dayOf);
}

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The days the order may have been taken on, followed by a blank; empty where none is known.
QString daysText(const Order& order, const Evidence& evidence)
{
    const QDate after = evidence.days.readAfter(order.sent);
    QDate first = evidence.days.readBefore(order.sent);
    if (!first.isValid())
        first = after.isValid() ? after : evidence.ownDays.readBefore(order.sent);
    if (after.isValid() && after != first)
        return QStringLiteral("%1或%2 ").arg(dayText(first), dayText(after));
    return first.isValid() ? dayText(first) + QLatin1Char(' ') : QString();
}

QString termsText(const Order& order, const char* words, const Evidence& evidence)
{
    const TradeRequestTerms& terms = order.terms;
    const QString side = order.reqType == TradeReqType::SellOrder ? QStringLiteral("卖出") : QStringLiteral("买入");
    return QString::fromUtf8(words)
           + QStringLiteral("（%1%2 %3 价格%4 数量%5）")
                 .arg(daysText(order, evidence), side, terms.code, terms.price, terms.amount);
}

// The rows to check: in the listing's day's orders alone when that is proven the order's day.
QString namedText(const std::vector<Candidate>& rows, bool ofOrdersDay, const Order& order, const Evidence& evidence)
{
    QStringList named;
    for (const Candidate& row : rows)
        named.append(row.contract.isEmpty() ? QStringLiteral("无合同号") : row.contract);
    const QString contracts = QStringLiteral("合同号：") + named.join(QStringLiteral("、"));
    if (ofOrdersDay)
        return QString::fromUtf8(OrderVerdict::CannotTell) + QStringLiteral("（%1）").arg(contracts);
    return QString::fromUtf8(OrderVerdict::CannotTellDay)
           + QStringLiteral("（%1%2）").arg(daysText(order, evidence), contracts);
}

} // namespace

OrderVerdict OrderVerdict::of(const Order& order, const Listing& listing, const Evidence& evidence)
{
    const std::optional<QDate> orderDay = evidence.days.dayOf(order.sent);
    const QDate dayBefore = evidence.days.readBefore(order.sent);
    const std::optional<QDate> listingDay = evidence.days.dayOf(listing.query);
    const bool ofOrdersDay = dayBefore.isValid() && listingDay && dayBefore == *listingDay;
    // The broker lists one trading day: what a later day's listing lacks says nothing of it.
    const QDate listedOrAfter = listingDay ? *listingDay : evidence.days.readAfter(listing.query);
    if (orderDay && listedOrAfter.isValid() && listedOrAfter > *orderDay)
        return outcome(termsText(order, LaterDay, evidence));
    if (claimedByAnother(order, listing, evidence))
        return {Kind::Later, {}, {}};
    // The stock query after the listing may yet prove its day, and so the list to check.
    if (evidence.probeMayTell && !listingDay)
        return {Kind::AwaitProbe, {}, {}};
    // A broker that left out orders it had listed, or numbered, proves nothing by what it lists.
    const bool whole =
        !listingDay || !evidence.contracts.lacksSeen(listing.rows, listing.query, *listingDay, dayOfIn(evidence));
    const std::vector<Candidate> rows = candidatesOf(order, listing, listingDay, evidence);
    if (rows.empty() && ofOrdersDay && whole)
        return outcome(QString::fromUtf8(NotPlaced));
    if (rows.empty())
        return outcome(termsText(order, ofOrdersDay ? CannotTell : CannotTellDay, evidence));
    if (rows.size() == 1 && whole && takes(rows.front(), order, listing, listingDay, evidence)) {
        // The stock query after the listing confirms the clock; without its answer, the clock as
        // known when the order was sent decides.
        if (rows.front().confirmed || !evidence.probeMayTell)
            return outcome({}, rows.front().contract);
        return {Kind::AwaitProbe, {}, {}};
    }
    return outcome(namedText(rows, ofOrdersDay, order, evidence));
}
