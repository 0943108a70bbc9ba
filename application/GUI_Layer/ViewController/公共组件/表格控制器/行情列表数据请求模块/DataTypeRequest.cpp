/*
 * Keeps the bookkeeping for a list's per-market data requests: codes are grouped by market, one
 * text per market is written under a shared data instance, and replies are counted until every
 * market has answered, after which the gathered records are put back into the stored list order.
 * The helpers in the anonymous namespace check pair shape, match records to pairs by their stock
 * key and build the comma lists of the request text.
 */
#include "DataTypeRequest.h"

#include "Deep_Layer/InstanceIdAllocator.h"
#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"

namespace {
constexpr int IndexFutureOnlyType = 66;
const QString CodeKey = QStringLiteral("StockCode");
const QString MarketKey = QStringLiteral("Market");

QString joined(const QList<int>& ids)
{
    // For ids {5, 7} this gives "5,7".
    QStringList texts;
    for (int id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(','));
}

bool isPair(const QVariant& item)
{
    // Only a QVariantMap counts; a QVariantHash or any other map type is skipped even when it has
    // both keys.
    if (item.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap pair = item.toMap();
    return pair.contains(CodeKey) && pair.contains(MarketKey);
}

bool sameStock(const QuoteRecord& record, const QString& code, const QString& market)
{
    const QuoteValue* key = record.get(QuoteDataTypeIds::StockKey);
    if (!key || key->kind() != QuoteValue::Kind::Text)
        return false;
    return QVTools::getCodeString(key->toText()) == code && QVTools::getMarketString(key->toText()) == market;
}
}

DataTypeRequest::DataTypeRequest(MacDataService* service, long instance, const std::optional<QList<int>>& dataTypes)
    : m_service(service), m_instance(instance), m_dataTypes(dataTypes.value_or(QList<int>()))
{
}

DataTypeRequest::~DataTypeRequest() = default;

void DataTypeRequest::resetInstance(long instance, const std::optional<QList<int>>& dataTypes)
{
    m_instance = instance;
    if (dataTypes)
        m_dataTypes = *dataTypes;
    // Gathered records stay; clearCacheData empties them separately.
    m_marketsInRequest = 0;
    m_requestBackCount = 0;
}

void DataTypeRequest::clearCacheData()
{
    m_arrBodyDataMArr.clear();
    m_extensionMDic = QuoteRecord();
    m_codesAndMarket.clear();
}

void DataTypeRequest::requestForDataTypesWithMarketCodes(const MarketCodes& marketCodes, ReceiveDispatchData* delegate)
{
    // With instance 1000 and three markets every text carries 1003, and replies 1001 to 1003
    // count; a market count of BlockSize or more would reach past the instance's block, so nothing
    // is sent and no reply is awaited.
    if (marketCodes.isEmpty() || marketCodes.size() >= InstanceIdAllocator::BlockSize)
        return;
    m_marketsInRequest = quint64(marketCodes.size());
    m_requestBackCount = 0;
    const long dataInstance = m_instance + long(marketCodes.size());
    for (const auto& [market, codes] : marketCodes)
        m_service->writeTextData(dataText(dataInstance, codes, market, m_dataTypes), WriteTimeout, delegate,
                                 dataInstance);
}

bool DataTypeRequest::isDataInstance(long id) const
{
    return id > m_instance && id <= m_instance + long(m_marketsInRequest);
}

bool DataTypeRequest::countDataReply(const QList<QuoteRecord>& records)
{
    m_arrBodyDataMArr.append(records);
    ++m_requestBackCount;
    // Failed replies also come through here with no records, so the countdown still completes when
    // a market fails.
    if (m_requestBackCount != m_marketsInRequest)
        return false;
    m_arrBodyDataMArr = inListOrder(m_arrBodyDataMArr, m_codesAndMarket);
    return true;
}

DataTypeRequest::MarketCodes DataTypeRequest::groupByMarket(const QVariantList& pairs)
{
    MarketCodes groups;
    QHash<QString, qsizetype> groupOfMarket;
    for (const QVariant& item : pairs) {
        if (!isPair(item))
            continue;
        const QVariantMap pair = item.toMap();
        const QString market = pair.value(MarketKey).toString();
        const QString code = pair.value(CodeKey).toString();
        if (!QVTools::isSafeRequestValue(market)
            || !QVTools::isSafeRequestValue(code, QVTools::RequestValue::ListElement))
            continue;
        auto group = groupOfMarket.constFind(market);
        if (group == groupOfMarket.cend()) {
            // The index is taken before the append, so it equals the new group's position.
            group = groupOfMarket.insert(market, groups.size());
            groups.append({market, {}});
        }
        // Duplicate codes are kept. Pairs (A,SH), (B,SZ), (C,SH) give [(SH,[A,C]), (SZ,[B])].
        groups[*group].second.append(code);
    }
    return groups;
}

QList<QuoteRecord> DataTypeRequest::inListOrder(const QList<QuoteRecord>& records, const QVariantList& pairs)
{
    QList<QuoteRecord> ordered;
    ordered.reserve(pairs.size());
    for (const QVariant& item : pairs) {
        if (!isPair(item))
            continue;
        const QVariantMap pair = item.toMap();
        const QString code = pair.value(CodeKey).toString();
        const QString market = pair.value(MarketKey).toString();
        // Each pair takes the first matching record, so a pair listed twice gets the same record
        // twice.
        for (const QuoteRecord& record : records) {
            if (sameStock(record, code, market)) {
                ordered.append(record);
                break;
            }
        }
    }
    return ordered;
}

QString DataTypeRequest::dataText(long dataInstance, const QStringList& codes, const QString& market,
                                  const QList<int>& dataTypes)
{
    // A copy, so the stored data types keep the id for index-future markets sent later.
    QList<int> sent = dataTypes;
    if (QVTools::getStockTypeWithMarket(market) != QVTools::IndexFuture)
        sent.removeAll(IndexFutureOnlyType);
    return QStringLiteral("id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=%4")
        .arg(QString::number(dataInstance), codes.join(QLatin1Char(',')), market, joined(sent));
}
