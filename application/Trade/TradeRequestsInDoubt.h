#pragma once

#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/TradeRequestTerms.h"
#include "Trade/TradeRoutingTables.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class CTradeDataTable;
class CTradeReplyData;
class TradeRequest;
class TradeRequesterLink;

// The orders of one session whose answer a lost link or a time-out took: each requester was told
// "委托状态未知". They are told their fate as soon as it is known, once and never wrongly:
// - the answer that comes after all (its route was taken while it was on its way) tells it;
// - else the query of the day's orders sent after the next login does. Each login queries them
//   before any order of it. The broker takes a session's requests in the order they were sent,
//   so a row that a day's-orders query sent before an order listed cannot be that order, nor can
//   a contract a reply gave one of this session's orders. An order is told it was not placed when
//   no other row of its code, side, price and amount is left; placed, with the contract, when
//   exactly one is left, no other order in doubt can own it and a whole listing of the day's
//   orders came before the order was sent (else that row may be an earlier order's); else that
//   the day's orders cannot tell, so the user looks for it among them. A failed query keeps them
//   for the login after.
// An order whose requester went stays in doubt all the same: it may own a row another one would
// be told of.
//
// Made with its session on the GUI thread; the other calls come from the delivery threads too.
// Thread-safe.
class TradeRequestsInDoubt : public QVBaseObject
{
public:
    struct Order
    {
        std::weak_ptr<TradeRequesterLink> requester;
        int reqType = 0;
        TradeRequestTerms terms;
        quint32 contextId = 0;
        quint64 sequence = 0;  // the number the routing tables gave its request
    };

    // What the requester of an order whose broker never had it hears.
    static constexpr const char* NotPlaced = "委托未送达券商，未下单，请重新委托";
    // ... and of one the day's orders cannot tell from another.
    static constexpr const char* CannotTell = "委托状态无法确认，请在当日委托中核对";

    ~TradeRequestsInDoubt() override;

    void add(Order order);
    bool pending() const;
    // Makes the request the query of the day's orders, with this object as its requester.
    void fillQuery(TradeRequest& request);

    // Every reply routed to its request, before its requester has it: an order's contract is this
    // session's own, the rows of the day's orders precede every later request, and the answer to
    // this object's own query settles the orders in doubt sent before it.
    void noteReply(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply);
    // The answer to a request no route awaits any more: when it answers an order in doubt, that
    // order's requester hears it and the order is no longer in doubt.
    bool answerLate(quint32 contextId, CTradeResponse& response);

    // Its replies are read by noteReply as they are routed.
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    // A reply of the type to the requester as the library hands one over: a failure with its
    // message when failure is set, else one that carries the contract number.
    static void tell(TradeRequesterLink& requester, int replyType, const QString& failure,
                     const QString& contract = QString());

private:
    struct Verdict
    {
        Order order;
        QString failure;   // empty: placed
        QString contract;
    };

    void noteContract(const QString& contract);
    void noteListed(const CTradeDataTable& table, quint64 sequence);
    void settle(const CTradeDataTable& table, quint64 querySequence);
    std::vector<Verdict> judge(const CTradeDataTable& table, std::vector<Order> due);
    // The rows the order can be: of its terms, owned by no answered order and listed by no query
    // sent before it.
    std::vector<QString> candidatesOf(const CTradeDataTable& table, const Order& order) const;
    std::vector<Order> takeOrdersSentBefore(quint64 sequence);
    bool listedWholeBefore(const Order& order) const;
    bool isOwnQuery(const TradeRoutingTables::Answered& answered) const;

    mutable std::mutex m_mutex;
    std::vector<Order> m_orders;
    QSet<QString> m_owned;
    QHash<QString, quint64> m_firstListed;  // contract → the number of the first query listing it
    quint64 m_firstWholeListing = 0;        // the number of this object's first answered query
};
