#pragma once

#include "Trade/ActiveAccountSender.h"
#include "Trade/GUI_Layer/View/XinGu/JYShenGouParamModel.h"
#include "Trade/GUI_Layer/View/XinGu/JYShenGouTableDataSource.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

class CTradeDataTableNew;
class CTradeReplyData;
class TradeResponceDispatch;
class UserInfoModel;
class UserManager;

// The requests and rules of the batch subscription of today's new shares: the list (the
// broker's "cx_xginfo" table, else the day's calendar entries) with each share's maximum, asked
// for one share at a time; the orders of the ticked shares, their amounts kept to each share's
// lot and maximum; and the replies read into the list. A code is listed once. Not thread-safe:
// the window's GUI thread.
class NewShareBatchRequester
{
public:
    // The account cache's command of the broker's list.
    static const QString ListCommand;

    // What a reply brought.
    struct Reply
    {
        enum class Kind { Other, Failure, Maximum, Order };
        Kind kind = Kind::Other;
        // The broker's message of a failure; an order's contract number.
        QString text;
        // A maximum came and every listed share has its maximum or its type flags by now.
        bool listComplete = false;
    };

    // The orders of the ticked shares, in the order they were ticked; a share whose market the
    // account cannot resolve is left out.
    struct Batch
    {
        QList<JYShenGouParamModel> orders;
        // A ticked share's amount came to nothing: no order goes.
        bool amountMissing = false;
    };

    NewShareBatchRequester(TradeResponceDispatch& replyTo, qint64 instanceId, const UserManager* users);
    ~NewShareBatchRequester();

    JYShenGouTableDataSource& list() { return m_list; }
    const JYShenGouTableDataSource& list() const { return m_list; }
    // The broker's list as the account cache copies it, read by fillList.
    CTradeDataTableNew& listTable() { return *m_listTable; }

    // The list from the broker's table, else from the calendar entries; false when both are
    // empty. Every listed share is ticked.
    bool fillList(const QVariantList& calendar);
    // The list and the broker's table emptied, ticks included.
    void clearList();

    // The maximum-amount query of every listed share, without pushes.
    void queryMaximums();
    bool queryMaximum(const QString& code, const QString& price);
    // A good maximum of a listed code replaces its maximum and amount (without "canbuy" the
    // list's own maximum stays); pushes are ignored.
    Reply read(const CTradeReplyData& reply);

    // The ticked shares' amounts are set to what the rule allows first.
    Batch batchOfTicked();
    bool subscribe(const JYShenGouParamModel& order);

private:
    bool fillFromListTable();
    bool fillFromCalendar(const QVariantList& entries);
    bool listShare(const QString& code, const QString& name, const QString& price, const QString& market);
    bool isListed(const QString& code) const;
    void setMaximum(const QString& code, const QString& maximum);
    Reply readMaximum(const CTradeReplyData& reply);
    bool orderFor(const QString& code, const QString& amount, const UserInfoModel& details,
                  JYShenGouParamModel& order) const;
    bool send(qint64 reqType, const ActiveAccountSender::Fill& fill);

    ActiveAccountSender m_sender;
    JYShenGouTableDataSource m_list;
    std::unique_ptr<CTradeDataTableNew> m_listTable;
};
