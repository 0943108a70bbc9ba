#pragma once

#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/TradeRequestTerms.h"

#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class TradeRequest;
class TradeRequesterLink;

// The orders of one session whose answer a lost link or a time-out took: each requester was told
// "委托状态未知". After the next login the day's orders are queried once, and each order in doubt
// is found among them by its code, side, price and amount (rows of contracts the broker already
// confirmed to their requesters are passed over): its requester then hears that it was placed,
// with its contract number, or that it was not. A query that fails keeps them for the login after.
//
// Made with its session on the GUI thread; add, the contracts and the query come from the
// delivery threads too. Thread-safe.
class TradeRequestsInDoubt : public QVBaseObject
{
public:
    struct Order
    {
        std::weak_ptr<TradeRequesterLink> requester;
        int reqType = 0;
        TradeRequestTerms terms;
    };

    // What the requester of an order whose broker never had it hears.
    static constexpr const char* NotPlaced = "委托未送达券商，未下单，请重新委托";

    ~TradeRequestsInDoubt() override;

    void add(Order order);
    // The broker confirmed the contract to its requester: no order in doubt is that one.
    void noteContract(const QString& contract);
    bool pending() const;
    // Makes the request the query of the day's orders, with this object as its requester.
    void fillQuery(TradeRequest& request);

    int OnTradeRsponceNotify(CTradeResponse* response) override;

    // A reply of the type to the requester as the library hands one over: a failure with its
    // message when failure is set, else one that carries the contract number.
    static void tell(TradeRequesterLink& requester, int replyType, const QString& failure,
                     const QString& contract = QString());

private:
    std::vector<Order> takeOrders();

    mutable std::mutex m_mutex;
    std::vector<Order> m_orders;
    QSet<QString> m_confirmed;
};
