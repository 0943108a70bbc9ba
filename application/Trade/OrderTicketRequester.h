#pragma once

#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/View/PTWT/StockQueryExtension.h"
#include "Trade/tools.h"
#include "Trade/weituoParam.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class CTradeReplyData;
class CTradeResponse;
class TradeResponceDispatch;
class UserManager;
class UserModel;
class configmanager;

// The order ticket without its widgets: the stock query (with pushes) and the buy or sell order
// it sends through the active account, the replies read into plain values, and the ticket's
// rules: the order checks, the order's money, the price and amount locks of the trade
// configuration and the amount tip. It holds the ticket's state: the last query, the stock
// information of the stock on screen, its "extend_data" and the order being placed.
//
// Replies go to the receiver given, which hands them back to read(); the ticket's view is one,
// a session script's page another. GUI thread, but for read().
class OrderTicketRequester
{
public:
    // Where the replies go: the dispatch and the instance id each request carries.
    struct Receiver
    {
        TradeResponceDispatch* dispatch = nullptr;
        std::function<qint64()> instanceId;
    };
    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        const configmanager* config = nullptr;
    };

    // The price lock of the limit price; the lists offer 0 to 5 only.
    static constexpr qint64 LimitPriceLock = 6;

    // A stock query: the code and the price; no price asks the broker for the default one.
    struct StockQuery
    {
        QString code;
        std::optional<QString> price;

        friend bool operator==(const StockQuery&, const StockQuery&) = default;
    };

    // The first order input that fails its check.
    enum class InputFault { None, Code, Price, Amount };

    // A reply as read on the trade-library thread.
    struct Reply
    {
        enum Kind { Other, Failure, OrderAccepted, StockInformation };
        Kind kind = Other;
        unsigned short type = 0;
        bool isOrder = false;
        // Failure: the broker's message ("retmsg" of "extend_data", else "errormsg"), the
        // extension items and the order the reply answers, as its request carried it.
        QString message;
        std::optional<tools::KeyValues> extendData;
        weituoParam failedOrder;
        // OrderAccepted: the contract number.
        QString contract;
        // StockInformation: what the query carried: its account and its price.
        QString fundAccount;
        QString uniqueId;
        QString requestPrice;
    };

    // A stock reply's table read into texts, at three decimals until the code's own are known.
    struct StockReply
    {
        // The table, for the five-level panel.
        std::unique_ptr<CTradeDataTableNew> table = std::make_unique<CTradeDataTableNew>();
        QString code;
        // "st_type".
        QString market;
        bool push = false;
        // "canbuy".
        QString serverFigure;
        // The code's decimals and the cells read at them.
        int decimals = 3;
        QString name;
        QString upLimit;
        QString downLimit;
        QString openPrice;
        QString sellUnit;
        QString buyUnit;
        // The fees, at three decimals at least.
        QVariantMap fees;
        StockQueryExtension::Reading extension;

        // The cell of the three-decimal table.
        QString cell(const QString& caption) const;
    };

    OrderTicketRequester(Receiver receiver, Collaborators collaborators);

    // ---- Requests

    // The stock query through the active account: no price asks the broker for its default
    // price, a price that is neither empty nor zero goes with it unless it is the last query's
    // (then nothing is sent and false returned). The query is remembered even without an active
    // account. The market is the one picked for a code listed in several.
    bool queryStock(const QString& code, const std::optional<QString>& price, bool buying,
                    const std::optional<QString>& market);
    // The last query, or the default price a broker's can-buy figure came with.
    const StockQuery& lastQuery() const { return m_query; }
    // A new order of the code, price and amount, with the active account's market and
    // shareholder account for the code (of the code type given).
    void prepareOrder(const QString& code, const QString& price, const QString& amount, quint8 codeType,
                      bool buying);
    // The order being placed; empty when none is.
    weituoParam& order() { return m_order; }
    const weituoParam& order() const { return m_order; }
    // Sends the order; a flag repeats it as confirmed by the broker's question.
    void sendOrder(const std::optional<QString>& flag);

    // ---- Replies

    // On a trade-library thread.
    static Reply read(CTradeResponse& response);
    // On the GUI thread.
    StockReply readStock(const CTradeReplyData& reply) const;
    // A buy's reply with the broker's can-buy figure makes its default price the query's.
    void noteDefaultPrice(const StockReply& reply, bool buying);
    // The first of the best opposite price, the latest, the previous close and the opening price
    // that is neither empty nor zero; else the opening price as it is.
    static QString defaultPrice(const CTradeDataTableNew& table, bool isBuy);

    // ---- Stock information

    QVariantMap& stockInfo() { return m_stockInfo; }
    const QVariantMap& stockInfo() const { return m_stockInfo; }
    const std::optional<tools::KeyValues>& stockExtension() const { return m_stockExtension; }
    // The information of a stock reply, the price on screen, the funds of the account that
    // asked and the fees; the first reply's "extend_data".
    void takeStock(const StockReply& reply, const QString& price, const Reply& query);
    // Stock information, its extension and the order emptied.
    void reset();
    // Whether the can-buy figure is computed here: for a code so configured in a market of the
    // active account, unless a buy's reply brought the broker's figure.
    bool computesCanBuy(const StockReply& reply, bool buying) const;
    // Whether the active account trades in the stock's market.
    bool hasAccountMarket(const QString& code, const QString& market) const;

    // ---- Rules

    static InputFault check(const weituoParam& order);
    // The price field's text read within the steppers' single precision.
    static std::optional<float> priceValue(const QString& text);
    // Neither empty nor zero.
    static bool isPriceGiven(const QString& price);
    // The order's money for the price and amount and the stock information, "%.3f"; "- -"
    // without an active account or a market of that account for the stock.
    QString orderMoney(const QString& price, const QString& amount, bool buying);
    // The figure of the tip: the broker's, or one computed here while buying (localCalc then
    // stays set), or the holding's available amount while selling.
    QString canTradeFigure(const QString& serverFigure, const QString& code, bool buying, bool& localCalc);
    // The can-buy figure computed here at the price given.
    QString localCanBuy(const QString& price);
    // The tip over the amount field: what can be bought (in the buying unit's lots, or the local
    // estimate), or the available amount when selling; empty without stock information.
    QString amountTip(const QVariantMap& stockInfo, const QString& canBuy, bool localCalc, bool buying) const;
    // The second piece of the text split at the separator, "" when there is none; the text
    // itself for a null separator, "" for a null text.
    static QString secondPiece(const QString& text, const QString& separator);

    // ---- Locks, in section "system" of the trade configuration

    qint64 priceLock(bool buying) const;
    void setPriceLock(bool buying, qint64 index) const;
    qint64 amountLock(bool buying) const;
    void setAmountLock(bool buying, qint64 index) const;
    // Another account: no locks.
    void clearLocks() const;
    // The reply caption of a price lock: none (empty) for 0, the limit price for 6, else the
    // opposite side's level.
    static QString lockPriceCaption(qint64 index, bool buying);
    // The share of the can-buy figure an amount lock takes: 1 / index, 0 for none.
    static double lockShare(qint64 index);
    // The amount text without an amount lock; else the lock's share of the figure in whole lots
    // of 100, empty for none.
    QString lockedAmount(const QString& canBuy, const QString& amountText, bool buying) const;

private:
    // One request field: a text (sent as GB18030), a number, or raw bytes.
    struct Field
    {
        const char* key;
        std::variant<QString, qint64, QByteArray> value;
    };

    const configmanager& config() const;
    // The one way out: a request on the active account, its fields in order.
    void send(bool push, const std::vector<Field>& fields) const;
    // The account is read by these alone.
    std::shared_ptr<UserModel> activeAccount() const;
    // The account's market for the code and its shareholder account there; empty without.
    std::pair<QString, QString> accountMarketOf(const QString& code, quint8 codeType) const;
    std::optional<QString> availableFundsOf(const QString& fundAccount, const QString& uniqueId) const;
    QString availableAmountOf(const QString& code) const;

    Receiver m_receiver;
    Collaborators m_with;
    StockQuery m_query;
    QVariantMap m_stockInfo;
    std::optional<tools::KeyValues> m_stockExtension;
    weituoParam m_order;
};
