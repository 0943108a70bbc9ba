#pragma once

#include "Trade/SendOrder.h"
#include "Trade/TradeRequestTerms.h"
#include "Trade/TradingDayContracts.h"

#include <QString>

#include <vector>

class BrokerClockOffset;
class BrokerDayReadings;

// What a listing of the day's orders tells one order in doubt: a pure function of the order, the
// session's other orders, its sightings of contracts, the broker's dated readings and clock, and
// the listing. The rule:
// - "Not placed" only on the session's own query of the day's orders, of the order's own day: the
//   broker's date answered before the order was sent is the listing's (its rows' date, or the
//   date before it that the first one read after its answer came agrees with). The listing must
//   be whole: it lacks no number the session saw on that day before it was sent (listed, or given
//   by an answer). And only where no row could be the order: a row could be it when its terms
//   match as the row writes them (a price to fewer decimals, rounded or cut; an amount in lots of
//   100) or cannot be read in full, unless an earlier sighting of its number agrees with it in
//   everything both carry, its time checked: the same stamp, or a stamp within the way of the
//   order that was answered with it, on the broker's clock as known then and when this one was
//   sent. A time that cannot be checked never agrees.
// - "Placed", with its contract, when the listing is whole and exactly one row is left, read in
//   full with the order's own terms and stamped while the order was on its way on the broker's
//   clock as its answers tell it, that clock has not stepped since, a whole listing of the day
//   came before the order, no other order of the session could be the row (judged with it, or
//   refused or accepted without a readable number: either may be listed under a number never
//   read) and no sighting was let go since the order was sent.
// - "The broker's next day" when the order's day is proven and the listing's is later.
// - Otherwise the rows to check, or the order's terms and days: in the day's orders where the
//   listing's day is proven the order's, else in the day's and past orders, with the order's days.
// Another order that could be the same row, still on its way or in doubt and not judged with this
// listing, defers the verdict to the next listing; one whose listing's day only the stock query
// after the listing can prove waits for it.
class OrderVerdict
{
public:
    struct Order
    {
        int reqType = 0;
        TradeRequestTerms terms;
        SendOrder sent;
        qint64 sentMs = 0;   // monotonic, read before the write
        qint64 doubtMs = 0;  // when it was given up
    };
    struct Listing
    {
        std::vector<TradingDayContracts::Row> rows;
        SendOrder query;
    };
    struct Evidence
    {
        const TradingDayContracts& contracts;
        const BrokerClockOffset& clock;
        const BrokerDayReadings& days;     // the broker's, or our own for a broker that tells none
        const BrokerDayReadings& ownDays;  // our own, for naming a day where the broker's are unknown
        std::vector<Order> judged;         // the orders in doubt the listing settles, this one among them
        std::vector<Order> onTheirWay;     // orders awaited, or in doubt and not judged with it
        std::vector<Order> numberless;     // refused, or accepted without a number this side can read
        bool probeMayTell = false;         // the stock query after the listing is still awaited
    };
    enum class Kind { Outcome, Later, AwaitProbe };

    // The failure texts.
    static constexpr const char* NotPlaced = "当日委托中没有此委托，未下单，请重新委托";
    static constexpr const char* CannotTell = "委托状态无法确认，请在当日委托中核对";
    static constexpr const char* CannotTellDay = "委托状态无法确认，请在当日委托及历史委托中核对";
    static constexpr const char* LaterDay = "委托状态无法确认，券商已进入下一交易日，请在历史委托、历史成交中核对";

    Kind kind = Kind::Outcome;
    QString failure;   // empty for "placed"
    QString contract;  // of "placed"

    static OrderVerdict of(const Order& order, const Listing& listing, const Evidence& evidence);
};
