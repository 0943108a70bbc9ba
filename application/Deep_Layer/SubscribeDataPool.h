#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"
#include "Deep_Layer/ReceiveDispatchDataListener.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CodeEntity;
class MacDataService;

// The process-wide pool of subscriptions to pushed quotes. Subscribers name stocks by market
// and code with the data-type ids they want; the pool keeps one entry per stock key with the
// union of its subscribers' ids, and per market the union over that market's entries. Every
// subscribe sends "action=add" with the call's codes and the market's whole set, codes left
// without subscribers go out in "action=delete", both under id and instance 10001. Each push
// on 10001 reaches every subscriber that answers pushed rows once, with the latest rows of its
// stocks in push order.
//
// Emptying the pool sends nothing, but the server keeps what was subscribed: each such code is
// remembered with the subscribers that held it, until one subscribes it again (the pool then
// holds it anew) or the last of them unsubscribes it or is destroyed, which cancels it. So a
// page that leaves after a reload still drops the codes that nobody renewed. A new connection
// starts with nothing subscribed: the pool then remembers nothing from before it.
//
// Contract: GUI thread only. Subscribers are held by identity; a destroyed subscriber is
// forgotten as an unsubscribe of all its codes would forget it (the same requests go out), so
// no push reaches it. Codes and markets pass QVTools::isSafeRequestValue: refused codes are
// dropped like empty ones, a refused market registers and sends nothing. Tests build their own
// pool over a fake data service; everything else uses sharedInstance().
class SubscribeDataPool : public ReceiveDispatchData, public ReceiveDispatchDataListener
{
public:
    static constexpr double WriteTimeout = 10.0;

    // Without a service: the shared data service.
    explicit SubscribeDataPool(MacDataService* service = nullptr);
    ~SubscribeDataPool() override;

    static SubscribeDataPool& sharedInstance();

    void subscribeCode(const QStringList& codes, const QString& market, const QList<int>& dataTypes,
                       ReceiveDispatchData* subscriber);
    void disSubscribeCode(const QStringList& codes, const QString& market, ReceiveDispatchData* subscriber);
    // Forgets every entry and market set; nothing is sent (see above for what the server keeps).
    void clearDataPool();

    // Pushes and the answers to the pool's own requests.
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    void requesterDestroyed(ReceiveDispatchData* subscriber) override;

    const CodeEntity* entry(const QString& market, const QString& code) const;
    int entryCount() const { return int(m_entries.size()); }
    // Codes subscribed before the last emptying that nobody has subscribed or cancelled since.
    int leftoverCount() const { return int(m_leftovers.size()); }
    QList<int> dataTypesForMarket(const QString& market) const { return m_dataTypesForMarket.value(market); }

    // The codes without empty members or members that cannot stand in a request list.
    static QStringList removeInvalidCode(const QStringList& codes);
    // The first list followed by the members of the second not yet in it.
    static QList<int> unionArray(const QList<int>& first, const QList<int>& second);
    // Both hold the same members, whatever their order and repetitions.
    static bool arrayHasSameContent(const QList<int>& first, const QList<int>& second);

private:
    struct Delivery;
    // A code the server still pushes from before an emptying, and who held it then.
    struct Leftover
    {
        QString market;
        QString code;
        QSet<ReceiveDispatchData*> holders;
    };

    void unsubscribe(const QStringList& codes, const QString& market, ReceiveDispatchData* subscriber);
    void removeEntry(CodeEntity* entry);
    void keepEntriesAsLeftovers();
    // Whether the subscriber's leaving leaves the leftover of the key without holders (it is
    // then forgotten, and the caller cancels it).
    bool releaseLeftover(const QString& key, ReceiveDispatchData* subscriber);
    bool holdsAnything(ReceiveDispatchData* subscriber) const;
    // Forgets the leftovers of a connection that has ended.
    void followConnection();
    QList<int> marketSet(const QString& market) const;
    void subscribe(const QStringList& codes, const QString& market, const QList<int>& dataTypes);
    void disSubscribe(const QStringList& codes, const QString& market);
    void write(const QString& text);
    void countSubscription(ReceiveDispatchData* subscriber, int change);
    std::vector<Delivery> deliveriesOf(const QList<QuoteRecord>& rows);
    CodeEntity* entryForRow(const QuoteRecord& row) const;

    MacDataService* m_service;
    // Entries in creation order; the index finds them by stock key.
    std::vector<std::unique_ptr<CodeEntity>> m_entries;
    QHash<QString, CodeEntity*> m_codePool;
    QHash<QString, QList<int>> m_dataTypesForMarket;
    // How many entries each subscriber is registered with.
    QHash<ReceiveDispatchData*, int> m_subscriptions;
    // By stock key.
    QHash<QString, Leftover> m_leftovers;
    // The service's connection the pool last wrote on.
    quint64 m_connection = 0;
};
