#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

class MacDataService;
class NotificationCenter;
class QuoteRecord;
class SubscribeDataPool;

// The request and reply half of a top panel of the single-stock page: the shown stock, the
// snapshot request guard, which replies and pushes are the panel's own, the push subscription
// after an accepted snapshot, the title texts and colours, the title notification, the unit
// text and the colour by previous close. Each panel derives its own model and supplies its
// member facts, requests and field handling; the panel's view draws what the model holds.
//
// Contract: GUI thread only. A reply counts only under one of the panel's instance ids, and
// only when its first record's stock key (id 5) is the panel's market followed by its code;
// a push only when its first row is the panel's stock. Nothing is sent for an empty code or
// market, or for one that cannot stand in a request; the stock shown then stays as it was.
// There is no reply time-out: a snapshot that never comes leaves the panel as its reset left it.
class RightTopPanelModel : public ReceiveDispatchData
{
public:
    static constexpr double WriteTimeout = 10.0;

    enum class Subscription { Order, DeleteThenOrder };

    // What sets one member of the family apart.
    struct Facts
    {
        QList<long> instanceIds;
        long snapshotInstance = 0;
        // "SingleStock" or "IndexStock".
        QString kind;
        // Whether a change of 0 shows "+0.00" and "+0.00%".
        bool zeroChangeWithPlus = true;
        Subscription subscription = Subscription::Order;
        int decimals = 2;
        QList<int> pushDataTypes;
        // Places of the title's change percent when they differ from the price's.
        std::optional<int> percentDecimals;
    };

    // Null members take the shared instances.
    struct Services
    {
        MacDataService* dataService = nullptr;
        SubscribeDataPool* pool = nullptr;
        NotificationCenter* center = nullptr;
    };

    // A text and its colour; an invalid colour keeps the colour shown.
    struct TitleField
    {
        QString text;
        QColor color;
        bool operator==(const TitleField&) const = default;
    };
    struct Title
    {
        TitleField price;
        TitleField change;
        TitleField changePercent;
    };

    RightTopPanelModel(Facts facts, const Services& services);
    ~RightTopPanelModel() override;

    const Facts& facts() const { return m_facts; }
    const QString& stockCode() const { return m_stockCode; }
    const QString& market() const { return m_market; }
    // The self-stock key: market followed by code.
    QString stockKey() const { return m_market + m_stockCode; }
    bool hasStock() const { return !m_stockCode.isEmpty() && !m_market.isEmpty(); }

    // Stores the stock and sends the snapshot requests; false, and nothing changes, when either
    // value is empty or refused as a request value.
    bool requestForStateData(const QString& code, const QString& market);
    virtual void order();
    virtual void deleteOrder();

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesRealTimeData() const override { return true; }
    void receiveRealTimeData(const QList<QuoteRecord>& rows) override;

    // Called after every accepted reply or push, for the view to redraw.
    void setChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }

    // titleFor the member's values, or titleWithoutValue when any of them has none.
    Title title() const;
    // The title rule: "--" three times in neutral dark when any value is missing, not a number
    // or the no-value mark; else the values with `decimals` places (the change percent with
    // `percentDecimals` when given), coloured and marked by the sign of the change as shown.
    static Title titleFor(const QVariant& price, const QVariant& change, const QVariant& changePercent,
                          int decimals, bool zeroChangeWithPlus, std::optional<int> percentDecimals = std::nullopt);
    // [[name, code, kind], [price, change percent, change, any extra values]].
    QVariantList titleNotificationObject() const;
    void postTitleNotification();

    // Amounts with 万, 亿 and 万亿; "--" stays "--".
    QString withUnit(const QString& text) const;
    // Rise above the previous close, fall below, neutral when equal, for "--" or without a
    // previous close.
    QColor compareWithZuoShou(const QString& value) const;

    // A record value as the panels keep it: a number or a text; invalid when absent.
    static QVariant valueOf(const QuoteRecord& record, std::uint32_t id);
    // The number a kept value stands for; nothing when it is absent, empty, not a number, or
    // the no-value mark.
    static std::optional<double> numberOf(const QVariant& value);
    // "--" for an absent, empty or no-value value; the value's text otherwise.
    static QString noValueRule(const QVariant& value);
    // The record value when present and not the no-value mark.
    static std::optional<QVariant> usableValue(const QuoteRecord& record, std::uint32_t id);
    // The record's market and code (id 5) without what follows a NUL.
    static QString stockKeyOf(const QuoteRecord& record);

    struct Change
    {
        double change;
        double percent;
    };
    // Latest minus previous close, and that in per cent of the previous close; nothing unless
    // both are numbers other than 0.
    static std::optional<Change> changeOf(const QVariant& latest, const QVariant& previousClose);
    // (high - low) / previous close; nothing when one is missing or the previous close is 0.
    static std::optional<double> amplitudeOf(const QVariant& high, const QVariant& low, const QVariant& previousClose);

protected:
    // Writes a request under the instance with the panel as requester.
    void write(const QString& text, long instance);
    SubscribeDataPool& subscribeDataPool() const { return *m_pool; }
    // The title while any of its values has none: "--" three times in neutral dark.
    virtual Title titleWithoutValue() const;

    virtual void sendSnapshotRequests() = 0;
    // Whether the record under the instance belongs to the panel: by default its stock key.
    virtual bool isOwnRecord(long instance, const QuoteRecord& record) const;
    virtual void takeSnapshot(const QuoteRecord& record) = 0;
    // After the title notification of a snapshot, before the subscription.
    virtual void afterSnapshot() {}
    // A reply under one of the panel's other instances.
    virtual void takeReply(long instance, const QuoteRecord& record);
    virtual void takePush(const QuoteRecord& record) = 0;
    // A first pushed row of another stock; true when the panel used it (no title notification
    // follows).
    virtual bool takeOtherPush(const QuoteRecord&) { return false; }

    virtual QString stockName() const = 0;
    // Latest price, change percent, change, then any extra value of the member.
    virtual QVariantList titleValues() const = 0;
    // The previous close the colours are judged by; nothing when unknown.
    virtual std::optional<double> referencePrice() const = 0;
    // Places of the title's prices: the facts' unless they follow the market.
    virtual int priceDecimals() const { return m_facts.decimals; }
    // The unit text of a magnitude of 10^12 or more.
    virtual QString topUnitText(double magnitude) const;

private:
    void subscribeAfterSnapshot();
    void changed();

    Facts m_facts;
    MacDataService* m_service;
    SubscribeDataPool* m_pool;
    NotificationCenter* m_center;
    QString m_stockCode;
    QString m_market;
    std::function<void()> m_changed;
};
