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
// - "Not placed" only on the session's own whole query of the day's orders, of the order's own
//   day: the broker's date answered before the order was sent is the listing's (its rows' date,
//   or the date before it that the first one read after its answer came agrees with). And only
//   where no row could be the order: a row could be it when its terms match or cannot be read in
//   full, unless an earlier sighting of its number agrees with it in everything both carry.
// - "Placed", with its contract, when exactly one row is left, read in full and stamped while the
//   order was on its way on the broker's clock as its answers tell it, that clock has not stepped
//   since, a whole listing of the day came before the order, no identical order of the session
//   could hold the row (judged with it, or refused: a refused order may be listed all the same)
//   and no sighting was let go since the order was sent.
// - "The broker's next day" when the order's day is proven and the listing's is later.
// - Otherwise the rows to check, or the order's terms and days.
// An identical order still on its way, or in doubt and not judged with this listing, defers the
// verdict to the next listing; one whose proof lacks only the stock query after the listing waits
// for it.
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
        std::vector<Order> refused;        // orders the broker refused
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
