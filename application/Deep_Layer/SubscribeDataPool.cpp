/*
 * Keeps subscriptions in one pool keyed by market + code, sends add and delete requests through a
 * MacDataService, and fans pushed rows out to subscribers. Each CodeEntity, owned by m_entries and
 * indexed by m_codePool, holds the data types and subscribers of one code; m_dataTypesForMarket
 * holds the union last sent per market, and m_subscriptions counts entries per subscriber.
 * Clearing the pool on the connection it last wrote on turns its codes into leftovers, so a later
 * unsubscribe can still send their delete; a new connection drops them. Subscribers are watched
 * for destruction while they hold an entry or a leftover.
 */
#include "Deep_Layer/SubscribeDataPool.h"

#include "Deep_Layer/CodeEntity.h"
#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Public/QVTools.h"

#include <algorithm>

namespace {
// Serves as id and instance of every request and as the id of every write.
constexpr long PoolId = QuoteInstanceIds::SubscribeDataPool;

// E.g. {1, 5} gives "1,5", and an empty list gives an empty string.
QString joined(const QList<int>& dataTypes)
{
    QStringList texts;
    for (int dataType : dataTypes)
        texts.append(QString::number(dataType));
    return texts.join(QLatin1Char(','));
}

QString requestHead(const char* action)
{
    return QStringLiteral("id=%1&instance=%1&zipversion=3&action=").arg(PoolId) + QLatin1String(action);
}
}

// One subscriber's share of a push.
struct SubscribeDataPool::Delivery
{
    ReceiveDispatchData* subscriber = nullptr;
    QList<QuoteRecord> rows;
};

// A null service falls back to the shared MacDataService.
SubscribeDataPool::SubscribeDataPool(MacDataService* service)
    : m_service(service ? service : &MacDataService::sharedInstance())
{
}

SubscribeDataPool::~SubscribeDataPool() = default;

SubscribeDataPool& SubscribeDataPool::sharedInstance()
{
    static auto* pool = new SubscribeDataPool;
    return *pool;
}

void SubscribeDataPool::subscribeCode(const QStringList& codes, const QString& market, const QList<int>& dataTypes,
                                      ReceiveDispatchData* subscriber)
{
    const QStringList valid = removeInvalidCode(codes);
    // Nothing is sent or counted unless the subscriber is set and is not the pool, there are data
    // types, some code survives filtering and the market passes isSafeRequestValue.
    if (!subscriber || subscriber == this || dataTypes.isEmpty() || valid.isEmpty()
        || !QVTools::isSafeRequestValue(market))
        return;
    for (const QString& code : valid) {
        // A fresh subscription replaces any leftover of the same key, and that leftover's holders
        // are dropped with it.
        m_leftovers.remove(market + code);
        if (CodeEntity* entry = m_codePool.value(market + code)) {
            entry->setDataTypeDidChanged(false);
            if (entry->addDataType(dataTypes, subscriber))
                countSubscription(subscriber, 1);
            continue;
        }
        m_entries.push_back(std::make_unique<CodeEntity>(code, market, dataTypes, subscriber));
        // This key must match entry->stockKey(), which removeEntry and keepEntriesAsLeftovers rely
        // on.
        m_codePool.insert(market + code, m_entries.back().get());
        countSubscription(subscriber, 1);
    }
    subscriber->addDestructionListener(this);
    m_dataTypesForMarket.insert(market, marketSet(market));
    // Known codes are re-added too, always with the market's whole union: codes a and b on market
    // M with set {1,5} send ...action=add&codelist=a,b&market=M&datatype=1,5.
    subscribe(valid, market, m_dataTypesForMarket.value(market));
}

void SubscribeDataPool::disSubscribeCode(const QStringList& codes, const QString& market,
                                         ReceiveDispatchData* subscriber)
{
    if (!subscriber)
        return;
    unsubscribe(codes, market, subscriber);
    if (!holdsAnything(subscriber))
        subscriber->removeDestructionListener(this);
}

// The subscribers stay listened to while they hold leftovers.
void SubscribeDataPool::clearDataPool()
{
    // Entries went out on the connection of the last write: a new one has none of them.
    const bool serverKeepsThem = m_service->connectionCount() == m_connection;
    // followConnection comes after the comparison, because it sets m_connection to the current
    // count and would make the comparison always true.
    followConnection();
    if (serverKeepsThem)
        keepEntriesAsLeftovers();
    // Subscribers are taken before clearing so that those left with no leftover can be unhooked
    // below.
    const QList<ReceiveDispatchData*> subscribers = m_subscriptions.keys();
    m_subscriptions.clear();
    m_codePool.clear();
    m_entries.clear();
    m_dataTypesForMarket.clear();
    for (ReceiveDispatchData* subscriber : subscribers) {
        if (!holdsAnything(subscriber))
            subscriber->removeDestructionListener(this);
    }
}

void SubscribeDataPool::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* table = dynamic_cast<const PCDBFileDataModel*>(model.get());
    if (!table)
        return;
    for (const Delivery& delivery : deliveriesOf(table->arrBody())) {
        // An earlier subscriber's call may have unsubscribed, destroyed or cleared this one.
        if (m_subscriptions.contains(delivery.subscriber))
            delivery.subscriber->receiveRealTimeData(delivery.rows);
    }
}

void SubscribeDataPool::requesterDestroyed(ReceiveDispatchData* subscriber)
{
    QStringList markets;
    QHash<QString, QStringList> codes;
    // Codes are gathered first because unsubscribe erases from m_entries, which this loop walks.
    for (const auto& entry : m_entries) {
        if (!entry->isRegistered(subscriber))
            continue;
        if (!codes.contains(entry->market()))
            markets.append(entry->market());
        codes[entry->market()].append(entry->code());
    }
    for (const Leftover& leftover : std::as_const(m_leftovers)) {
        if (!leftover.holders.contains(subscriber))
            continue;
        if (!codes.contains(leftover.market))
            markets.append(leftover.market);
        codes[leftover.market].append(leftover.code);
    }
    // There is one unsubscribe per market, in the order the markets were first met.
    for (const QString& market : markets)
        unsubscribe(codes.value(market), market, subscriber);
    m_subscriptions.remove(subscriber);
}

const CodeEntity* SubscribeDataPool::entry(const QString& market, const QString& code) const
{
    return m_codePool.value(market + code);
}

QStringList SubscribeDataPool::removeInvalidCode(const QStringList& codes)
{
    QStringList valid;
    for (const QString& code : codes) {
        if (QVTools::isSafeRequestValue(code, QVTools::RequestValue::ListElement))
            valid.append(code);
    }
    return valid;
}

QList<int> SubscribeDataPool::unionArray(const QList<int>& first, const QList<int>& second)
{
    // Order of first appearance is kept, so {1,2} and {2,3,1} give {1,2,3}.
    QList<int> result = first;
    for (int member : second) {
        if (!result.contains(member))
            result.append(member);
    }
    return result;
}

bool SubscribeDataPool::arrayHasSameContent(const QList<int>& first, const QList<int>& second)
{
    // Order and duplicates are ignored, so {1,2,2} matches {2,1}.
    return QSet<int>(first.begin(), first.end()) == QSet<int>(second.begin(), second.end());
}

void SubscribeDataPool::unsubscribe(const QStringList& codes, const QString& market, ReceiveDispatchData* subscriber)
{
    const QStringList valid = removeInvalidCode(codes);
    if (valid.isEmpty() || !QVTools::isSafeRequestValue(market))
        return;
    // Leftovers of an older connection are dropped first, so only leftovers on the current one can
    // lead to a delete.
    followConnection();
    QStringList cancels;
    for (const QString& code : valid) {
        CodeEntity* entry = m_codePool.value(market + code);
        if (!entry) {
            // A code without an entry may still be a leftover, and only its last holder's release
            // cancels it.
            if (releaseLeftover(market + code, subscriber))
                cancels.append(code);
            continue;
        }
        entry->setDataTypeDidChanged(false);
        if (entry->deleteDataTypeWithDelegate(subscriber))
            countSubscription(subscriber, -1);
        // An entry left with no subscribers is destroyed and cancelled; entry dangles after
        // removeEntry, hence the continue.
        if (entry->registeredModules().empty()) {
            removeEntry(entry);
            cancels.append(code);
            continue;
        }
        // Only a change in data types can alter the market's union, and a union equal to the one
        // last sent sends nothing.
        if (!entry->dataTypeDidChanged())
            continue;
        const QList<int> set = marketSet(market);
        if (arrayHasSameContent(set, m_dataTypesForMarket.value(market)))
            continue;
        m_dataTypesForMarket.insert(market, set);
        // Re-adds only this code, with the narrowed union.
        subscribe({code}, market, set);
    }
    // One delete covers all cancelled codes, and an empty list sends nothing.
    disSubscribe(cancels, market);
}

void SubscribeDataPool::removeEntry(CodeEntity* entry)
{
    // The entry is unindexed before erase_if destroys it, since stockKey() is read from it.
    m_codePool.remove(entry->stockKey());
    std::erase_if(m_entries, [entry](const std::unique_ptr<CodeEntity>& kept) { return kept.get() == entry; });
}

void SubscribeDataPool::keepEntriesAsLeftovers()
{
    for (const auto& entry : m_entries) {
        // operator[] creates or reuses the leftover of this key, so holders from repeated clears
        // accumulate.
        Leftover& leftover = m_leftovers[entry->stockKey()];
        leftover.market = entry->market();
        leftover.code = entry->code();
        for (ReceiveDispatchData* subscriber : entry->registeredModules())
            leftover.holders.insert(subscriber);
    }
}

bool SubscribeDataPool::releaseLeftover(const QString& key, ReceiveDispatchData* subscriber)
{
    const auto leftover = m_leftovers.find(key);
    // Returns true only when the subscriber was the last holder: with holders {A,B}, releasing A
    // gives false and keeps {B}; releasing B then erases the leftover and gives true.
    if (leftover == m_leftovers.end() || !leftover->holders.remove(subscriber) || !leftover->holders.isEmpty())
        return false;
    m_leftovers.erase(leftover);
    return true;
}

bool SubscribeDataPool::holdsAnything(ReceiveDispatchData* subscriber) const
{
    if (m_subscriptions.contains(subscriber))
        return true;
    return std::any_of(m_leftovers.cbegin(), m_leftovers.cend(),
                       [subscriber](const Leftover& leftover) { return leftover.holders.contains(subscriber); });
}

void SubscribeDataPool::followConnection()
{
    // A changed connection count drops every leftover and records the new count.
    if (m_service->connectionCount() == m_connection)
        return;
    m_leftovers.clear();
    m_connection = m_service->connectionCount();
}

QList<int> SubscribeDataPool::marketSet(const QString& market) const
{
    QList<int> set;
    // Takes the union over this market's entries in m_entries order: types {1,2} and {2,3} give
    // {1,2,3}, and a market without entries gives an empty list.
    for (const auto& entry : m_entries) {
        if (entry->market() == market)
            set = unionArray(set, entry->subscribeDataTypes());
    }
    return set;
}

void SubscribeDataPool::subscribe(const QStringList& codes, const QString& market, const QList<int>& dataTypes)
{
    if (codes.isEmpty() || market.isEmpty())
        return;
    write(requestHead("add") + QStringLiteral("&codelist=") + codes.join(QLatin1Char(',')) + QStringLiteral("&market=")
          + market + QStringLiteral("&datatype=") + joined(dataTypes));
}

void SubscribeDataPool::disSubscribe(const QStringList& codes, const QString& market)
{
    if (codes.isEmpty() || market.isEmpty())
        return;
    write(requestHead("delete") + QStringLiteral("&codelist=") + codes.join(QLatin1Char(',')) + QStringLiteral("&market=")
          + market);
}

void SubscribeDataPool::write(const QString& text)
{
    // Records the connection this request goes out on, which clearDataPool later compares against.
    followConnection();
    m_service->writeTextData(text, WriteTimeout, this, PoolId);
}

void SubscribeDataPool::countSubscription(ReceiveDispatchData* subscriber, int change)
{
    // operator[] starts a new subscriber at 0, and a result of 0 or below removes it, so only
    // positive counts are kept.
    int& count = m_subscriptions[subscriber];
    count += change;
    if (count <= 0)
        m_subscriptions.remove(subscriber);
}

// Each pushed stock once, at its first row, with its last row; then each subscriber once, with
// the rows of its stocks in push order. Rows of stocks the pool does not hold are skipped.
std::vector<SubscribeDataPool::Delivery> SubscribeDataPool::deliveriesOf(const QList<QuoteRecord>& rows)
{
    // In the first pass each row updates its entry and each entry is listed once: rows A1, B1, A2
    // give entries [A, B], with A2 the last row set on A.
    std::vector<CodeEntity*> pushed;
    QSet<CodeEntity*> seen;
    for (const QuoteRecord& row : rows) {
        CodeEntity* entry = entryForRow(row);
        if (!entry)
            continue;
        entry->setData(row);
        if (!seen.contains(entry)) {
            seen.insert(entry);
            pushed.push_back(entry);
        }
    }
    std::vector<Delivery> deliveries;
    QHash<ReceiveDispatchData*, size_t> positions;
    // In the second pass, subscriber X on A and B and subscriber Y on B give X [A2, B1] and Y
    // [B1], with deliveries in first-met order.
    for (CodeEntity* entry : pushed) {
        for (ReceiveDispatchData* subscriber : entry->registeredModules()) {
            // Subscribers that do not handle real-time data get no delivery.
            if (!subscriber->handlesRealTimeData())
                continue;
            auto slot = positions.constFind(subscriber);
            if (slot == positions.cend()) {
                slot = positions.insert(subscriber, deliveries.size());
                deliveries.push_back({subscriber, {}});
                deliveries.back().rows.reserve(qsizetype(pushed.size()));
            }
            deliveries[*slot].rows.append(entry->data());
        }
    }
    return deliveries;
}

CodeEntity* SubscribeDataPool::entryForRow(const QuoteRecord& row) const
{
    // A row without a stock key, or whose key yields no code, matches no entry.
    const QuoteValue* key = row.get(QuoteDataTypeIds::StockKey);
    if (!key)
        return nullptr;
    const QString text = key->toText();
    const QString code = QVTools::getCodeString(text);
    if (code.isEmpty())
        return nullptr;
    return m_codePool.value(QVTools::getMarketString(text) + code);
}
