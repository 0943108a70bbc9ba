#include "Public/QueryQuotaDataModule.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Public/QVTools.h"
#include "Public/ReceiveQuotaData.h"

namespace {
const QString StockCodeKey = QStringLiteral("StockCode");
const QString MarketKey = QStringLiteral("Market");

QString joined(const QList<int>& dataItems)
{
    QStringList texts;
    for (int dataItem : dataItems)
        texts.append(QString::number(dataItem));
    return texts.join(QLatin1Char(','));
}

QString stockKeyOf(const QuoteRecord& row)
{
    const QuoteValue* key = row.get(QuoteDataTypeIds::StockKey);
    return key ? key->toText() : QString();
}

bool isSafeCode(const QString& code)
{
    return QVTools::isSafeRequestValue(code, QVTools::RequestValue::ListElement);
}
}

QueryQuotaDataModule::QueryQuotaDataModule(MacDataService* service, SubscribeDataPool* pool)
    : m_service(service ? service : &MacDataService::sharedInstance()),
      m_pool(pool ? pool : &SubscribeDataPool::sharedInstance())
{
}

QueryQuotaDataModule::~QueryQuotaDataModule() { setDelegate(nullptr); }

void QueryQuotaDataModule::setDelegate(ReceiveQuotaData* delegate)
{
    if (m_delegate == delegate)
        return;
    if (m_delegate)
        std::erase(m_delegate->m_modules, this);
    m_delegate = delegate;
    if (delegate)
        delegate->m_modules.push_back(this);
}

void QueryQuotaDataModule::queryDataItems(const QList<int>& dataItems, const QStringList& codes, bool alsoSubscribe)
{
    QStringList valid = codes;
    valid.removeIf([](const QString& code) { return !isSafeCode(code); });
    if (dataItems.isEmpty() || valid.isEmpty())
        return;
    // Answers to the ids of the previous query must not reach this one.
    m_service->removeObjectFromMapTable(this);
    m_dataItems = dataItems;
    m_backData.clear();
    m_pushData.clear();
    m_answeredIds.clear();
    m_requestBackTimes = 0;
    m_instanceBegin = m_instance = QVTools::longFromTimeStamp();
    m_shouldSubscribe = alsoSubscribe;
    // A block of its own, so the lookup id is never a data id.
    m_instanceQueryMarket = QVTools::longFromTimeStamp();
    m_lookupAnswered = m_instanceBegin < 0 || m_instanceQueryMarket < 0;
    if (!m_lookupAnswered)
        requestForStockMarket(valid);
}

void QueryQuotaDataModule::disSubscribe()
{
    if (m_shouldSubscribe && !m_codesTable.isEmpty())
        tellAndDeleteOrder();
    endOpenQuery();
}

// Answers still to come would ask on and subscribe for a page that has left.
void QueryQuotaDataModule::endOpenQuery()
{
    m_service->removeObjectFromMapTable(this);
    m_lookupAnswered = true;
    m_instanceBegin = m_instance;
}

void QueryQuotaDataModule::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* table = dynamic_cast<const PCDBFileDataModel*>(model.get());
    if (!table)
        return;
    const long id = model->instanceId();
    if (id == m_instanceQueryMarket && !m_lookupAnswered) {
        m_lookupAnswered = true;
        takeLookup(table->arrBody());
        return;
    }
    if (!isOpenDataId(id))
        return;
    dealRequestData(table->arrBody());
    changeRequestBackState(id);
}

// A failed lookup sends no data request, so the delegate is not called for that query.
void QueryQuotaDataModule::failToReceiveStuffData(long instanceId)
{
    if (instanceId == m_instanceQueryMarket && !m_lookupAnswered)
        m_lookupAnswered = true;
    else if (isOpenDataId(instanceId))
        changeRequestBackState(instanceId);
}

void QueryQuotaDataModule::receiveRealTimeData(const QList<QuoteRecord>& rows)
{
    for (const QuoteRecord& row : rows) {
        const QString code = keptCodeOf(row);
        if (!code.isEmpty())
            m_pushData.insert(code, row);
    }
    if (m_delegate && m_delegate->handlesRealTimeQuotaData()) {
        const QHash<QString, QuoteRecord> records = m_pushData;
        m_delegate->receiveRealTimeQuotaData(records);
    }
}

void QueryQuotaDataModule::requestForStockMarket(const QStringList& codes)
{
    m_service->writeTextData(QStringLiteral("id=9&instance=%1&zipversion=3&codelist=").arg(m_instanceQueryMarket)
                                 + codes.join(QLatin1Char(',')),
                             WriteTimeout, this, m_instanceQueryMarket);
}

// The first pair of each code in an accepted market is kept; one request per market follows,
// with consecutive ids of the query's block (the accepted markets are fewer than its ids).
void QueryQuotaDataModule::takeLookup(const QList<QuoteRecord>& rows)
{
    m_codesTable.clear();
    m_keptKeys.clear();
    QSet<QString> codes;
    for (const QuoteRecord& row : rows) {
        const QString key = stockKeyOf(row);
        const QString code = QVTools::getCodeString(key);
        const QString market = QVTools::getMarketString(key);
        if (code.isEmpty() || !isSafeCode(code) || codes.contains(code)
            || !(QVTools::isHuShenMarket(market) || QVTools::isMeiGuMarket(market)))
            continue;
        codes.insert(code);
        m_codesTable.append({{StockCodeKey, code}, {MarketKey, market}});
        m_keptKeys.insert(market + code);
    }
    for (const MarketGroup& group : marketGroups()) {
        const long id = m_instance++;
        requestForZiXuanStock(group.codes, group.market, id);
    }
}

void QueryQuotaDataModule::requestForZiXuanStock(const QStringList& codes, const QString& market, long instance)
{
    m_service->writeTextData(QStringLiteral("id=1&instance=%1&zipversion=3&codelist=").arg(instance)
                                 + codes.join(QLatin1Char(',')) + QStringLiteral("&market=") + market
                                 + QStringLiteral("&datatype=") + joined(m_dataItems),
                             WriteTimeout, this, instance);
}

void QueryQuotaDataModule::dealRequestData(const QList<QuoteRecord>& rows)
{
    for (const QuoteRecord& row : rows) {
        const QString code = keptCodeOf(row);
        if (!code.isEmpty())
            m_backData.insert(code, row);
    }
}

// Each data id of the current query counts once; the last one completes the query.
void QueryQuotaDataModule::changeRequestBackState(long instance)
{
    m_answeredIds.insert(instance);
    if (++m_requestBackTimes != m_instance - m_instanceBegin)
        return;
    m_requestBackTimes = 0;
    if (m_shouldSubscribe) {
        tellAndDeleteOrder();
        tellAndOrder();
    }
    if (m_delegate) {
        const QHash<QString, QuoteRecord> records = m_backData;
        m_delegate->receiveQuotaData(records);
    }
}

bool QueryQuotaDataModule::isOpenDataId(long instance) const
{
    return instance >= m_instanceBegin && instance < m_instance && !m_answeredIds.contains(instance);
}

QList<QueryQuotaDataModule::MarketGroup> QueryQuotaDataModule::marketGroups() const
{
    QList<MarketGroup> groups;
    for (const QVariantMap& pair : m_codesTable) {
        const QString market = pair.value(MarketKey).toString();
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&market](const MarketGroup& kept) { return kept.market == market; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {market, {}});
        group->codes.append(pair.value(StockCodeKey).toString());
    }
    return groups;
}

void QueryQuotaDataModule::tellAndOrder()
{
    for (const MarketGroup& group : marketGroups())
        m_pool->subscribeCode(group.codes, group.market, m_dataItems, this);
}

void QueryQuotaDataModule::tellAndDeleteOrder()
{
    for (const MarketGroup& group : marketGroups())
        m_pool->disSubscribeCode(group.codes, group.market, this);
}

QString QueryQuotaDataModule::keptCodeOf(const QuoteRecord& row) const
{
    const QString key = stockKeyOf(row);
    const QString code = QVTools::getCodeString(key);
    return !code.isEmpty() && m_keptKeys.contains(QVTools::getMarketString(key) + code) ? code : QString();
}
