#pragma once

#include "Trade/ActiveAccountSender.h"

#include <QList>
#include <QString>

#include <optional>

class CTradeDataTableNew;
class CTradeReplyData;
class CTradeResponse;
class TradeResponceDispatch;
class UserManager;

// The requests and rules of the account query table: the query of one table type over the
// chosen date range, today's cancellable orders, and the cancellation of listed orders. It
// holds the range (begin and end as yyyyMMdd, and the title the date button shows) and the
// cancel type waiting for the broker's list of cancellable orders, and reads the replies into
// the table the window draws. Not thread-safe: the window's GUI thread.
class TradeQueryRequester
{
public:
    static const QString TodayTitle;
    // The "dataid" of a history query, and of the query of today's cancellable orders.
    static const QString HistoryDataId;
    static const QString CancellableDataId;
    // The cancel buttons' types; a pending one is the "dataid" of the cancellable orders' query,
    // so that its reply says which orders to cancel.
    static const QString CancelTypeAll;
    static const QString CancelTypeBuy;
    static const QString CancelTypeSell;

    // What a cancel names of one listed order.
    struct OrderToCancel
    {
        QString stockCode;
        QString contractNumber;
        QString shareholderAccount;
        QString marketName;
    };

    // One query.
    struct Query
    {
        qint64 type = 0;
        // Today's orders that can still be cancelled, asked for the pending cancel type if any.
        bool cancellableOnly = false;
        // The range is today's: no dates travel.
        bool today = true;
        // The broker takes the query of new-share results as a command.
        bool newSharesByCommand = false;
        // Started by the window, not asked for by the user: a refresh after an order or a
        // cancellation, or a reload of the trade data.
        bool inBackground = false;
    };

    // What a reply brought.
    struct Reply
    {
        // The broker's message of a failed reply.
        std::optional<QString> failure;
        // The reply answers the plain query of cancellable orders.
        bool answersCancellable = false;
        // The table was replaced by the reply's rows.
        bool listed = false;
        // The cancel type to run over the new list ("" none): its query came back.
        QString cancelTypeToRun;
    };

    // rangePickable: the window has a date button; without one every query is today's.
    TradeQueryRequester(TradeResponceDispatch& replyTo, qint64 instanceId, const UserManager* users,
                        bool rangePickable);

    // ---- The range ----
    void setRange(const QString& begin, const QString& end, const QString& title);
    const QString& beginDate() const { return m_beginDate; }
    const QString& endDate() const { return m_endDate; }
    const QString& title() const { return m_title; }
    // Today is the server's day (yyyyMMdd). The new-share orders (their own window) are always today's.
    bool isTodayQuery(const QString& today, bool newShareOrders) const;
    // The day of the rows when the query covers one day, else "".
    QString dayOfQuery(const QString& today, bool newShareOrders) const;
    // After a failed query the range goes back to today; a query of another range runs once more.
    static bool retriesAfterFailure(const QString& titleBefore) { return titleBefore != TodayTitle; }
    // An accepted order refreshes the orders and deals, an accepted transfer the transfer records.
    static bool refreshesAfterAccepted(qint64 acceptedType, qint64 queryType);

    // ---- Queries ----
    // False when nothing went (no active account). A query drops the one kept for the login.
    bool query(const Query& query);
    // Whether a query was kept, once.
    bool takeKeptQuery();

    // ---- Cancelling ----
    static bool isCancelType(const QString& text);
    // Waits for the reply to the next cancellable-orders query; "" clears it.
    void setPendingCancelType(const QString& cancelType) { m_pendingCancelType = cancelType; }
    const QString& pendingCancelType() const { return m_pendingCancelType; }
    // The listed orders the cancel type selects, in list order. A side text holding both "买" and
    // "卖" is selected by both sides.
    static QList<OrderToCancel> ordersToCancel(const CTradeDataTableNew& table, const QString& cancelType);
    static OrderToCancel orderAt(const CTradeDataTableNew& table, int row);
    // The market code comes from the account's markets by the order's market name.
    bool cancel(const OrderToCancel& order);

    // ---- Replies ----
    // The "dataid" of the request a response answers, "" without one.
    static QString dataIdOf(const CTradeResponse& response);
    // A broker's answer carries the request it answers; a failure the session made has none.
    static bool answeredByBroker(const CTradeResponse& response);
    // A failure of the last query, when that was a background one and no broker answered it (the
    // session did not send it, or its answer went with the link): the query is kept, unreported,
    // for the next login; true when so. The user, who is offered the reconnect, never asked for
    // it. The user's own queries and the cancels are reported.
    bool keepsForLogin(const CTradeReplyData& reply, bool brokerAnswered);
    // A good reply other than a cancel's replaces the table (three decimals; today's orders
    // newest first). Clears the pending cancel type whose query came back.
    Reply read(const CTradeReplyData& reply, const QString& requestDataId, CTradeDataTableNew& table);
    // Keeps the rows of the codes in the "-code-code" list, compared whole.
    static void keepCodes(CTradeDataTableNew& table, const QString& codeList);

private:
    bool send(qint64 reqType, const ActiveAccountSender::Fill& fill);

    ActiveAccountSender m_sender;
    const bool m_rangePickable;
    QString m_beginDate;
    QString m_endDate;
    QString m_title = TodayTitle;
    QString m_pendingCancelType;
    bool m_lastInBackground = false;
    bool m_queryKept = false;
};
