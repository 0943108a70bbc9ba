/*
 * Drives a list's quote requests: request() validates the params, builds or reuses the page or
 * codes request object and sends; replies come back through the ReceiveDispatchData overrides,
 * which route by the current request type and the reply's instance id. A page reply yields the
 * page's code list, which is then grouped by market and sent as data requests; once every data
 * reply has been counted, the records in list order and the extension map go to the result
 * callback. Subscriptions bypass this and go market by market to the push pool, whose rows reach
 * the subscribe callback unchanged.
 */
#include "QVTableRequestModule.h"

#include "BlockIdLinkCodeRequest.h"
#include "CodesAndMarketRequest.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Public/QVTools.h"

#include <optional>

namespace {
// A list of ids: QList<int>, or a QVariantList whose numbers are taken.
std::optional<QList<int>> dataTypeList(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QList<int>>())
        return value.value<QList<int>>();
    // Items of a QVariantList that do not convert to int are dropped; any other variant type gives
    // nothing, which stops the request.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<int> ids;
    for (const QVariant& item : value.toList()) {
        bool ok = false;
        const int id = item.toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// A list of pairs: a QVariantList, or a QList<QVariantMap>.
std::optional<QVariantList> pairList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.metaType() != QMetaType::fromType<QList<QVariantMap>>())
        return std::nullopt;
    QVariantList pairs;
    for (const QVariantMap& pair : value.value<QList<QVariantMap>>())
        pairs.append(pair);
    return pairs;
}

// The page's stock keys as pairs, up to the first record without a non-empty text key.
QVariantList pageCodes(const QList<QuoteRecord>& records)
{
    QVariantList pairs;
    for (const QuoteRecord& record : records) {
        const QuoteValue* key = record.get(QuoteDataTypeIds::StockKey);
        // Rows after the first bad key are dropped too, so the list order ends there.
        if (!key || key->kind() != QuoteValue::Kind::Text || key->toText().isEmpty())
            break;
        pairs.append(QVariantMap{{QStringLiteral("StockCode"), QVTools::getCodeString(key->toText())},
                                 {QStringLiteral("Market"), QVTools::getMarketString(key->toText())}});
    }
    return pairs;
}

// "D" when missing or empty; nothing when it cannot stand in a request text.
std::optional<QString> sortOrderOf(const QVariantMap& params)
{
    const QString order = params.value(QStringLiteral("sortorder")).toString();
    if (order.isEmpty())
        return QStringLiteral("D");
    if (!QVTools::isSafeRequestValue(order))
        return std::nullopt;
    return order;
}

bool isPageType(quint64 type)
{
    return type == QVTableRequestModule::BlockPage || type == QVTableRequestModule::LinkedPage
        || type == QVTableRequestModule::BlockServerPage;
}
}

QVTableRequestModule::QVTableRequestModule(MacDataService* service, SubscribeDataPool* pool)
    : m_service(service ? service : &MacDataService::sharedInstance()),
      m_pool(pool ? pool : &SubscribeDataPool::sharedInstance())
{
}

QVTableRequestModule::~QVTableRequestModule()
{
    // Leaves the data service's map table so pending replies no longer reach a destroyed module.
    m_service->removeObjectFromMapTable(this);
}

void QVTableRequestModule::request(quint64 type, const QVariantMap& params, RequestCallBack callBack)
{
    m_currentRequestType = type;
    // Registrations go before anything is sent; an unknown type still clears them and stores the
    // type, so currentRequest returns null and later replies are ignored.
    m_service->removeObjectFromMapTable(this);
    if (isPageType(type))
        requestPage(type, QVTools::longFromTimeStamp(), params);
    else if (type == CodesData)
        requestCodes(QVTools::longFromTimeStamp(), params);
    if (callBack)
        m_requestCallBack = std::move(callBack);
}

void QVTableRequestModule::requestPage(quint64 type, long instance, const QVariantMap& params)
{
    const std::optional<QList<int>> dataTypes = dataTypeList(params.value(QStringLiteral("datatype")));
    const QVariant linkCode = params.value(QStringLiteral("linkcode"));
    // A missing or malformed datatype, a negative instance, an unusable link code for type 2 or a
    // refused sort order each return before anything is sent, leaving the earlier request object
    // as it was.
    if (!dataTypes || instance < 0)
        return;
    if (type == LinkedPage
        && (linkCode.typeId() != QMetaType::QString || !QVTools::isSafeRequestValue(linkCode.toString())))
        return;
    const std::optional<QString> sortOrder = sortOrderOf(params);
    if (!sortOrder)
        return;
    // Missing numbers read as 0; blockid is read for type 2 as well, but only block pages use it.
    const qint32 sortBegin = params.value(QStringLiteral("sortbegin")).toInt();
    const qint32 sortCount = params.value(QStringLiteral("sortcount")).toInt();
    const qint64 sortID = params.value(QStringLiteral("sortid")).toLongLong();
    const qint32 blockID = params.value(QStringLiteral("blockid")).toInt();
    if (type == LinkedPage) {
        // An existing request object is reset rather than replaced, so the pointer the module
        // compares replies against stays the same.
        if (m_pageRequest)
            m_pageRequest->resetRequest(instance, sortBegin, sortCount, *sortOrder, sortID, linkCode.toString(),
                                        *dataTypes);
        else
            m_pageRequest = std::make_unique<BlockIdLinkCodeRequest>(m_service, instance, sortBegin, sortCount,
                                                                     *sortOrder, sortID, linkCode.toString(),
                                                                     *dataTypes);
        m_pageRequest->requestForLinkCode(this);
        return;
    }
    if (m_pageRequest)
        m_pageRequest->resetRequest(instance, sortBegin, sortCount, *sortOrder, sortID, blockID, *dataTypes);
    else
        m_pageRequest = std::make_unique<BlockIdLinkCodeRequest>(m_service, instance, sortBegin, sortCount,
                                                                 *sortOrder, sortID, blockID, *dataTypes);
    if (type == BlockServerPage)
        m_pageRequest->requestForBlockIdFromBlockServer(this);
    else
        m_pageRequest->requestForBlockId(this);
}

void QVTableRequestModule::requestCodes(long instance, const QVariantMap& params)
{
    const std::optional<QList<int>> dataTypes = dataTypeList(params.value(QStringLiteral("datatype")));
    if (!dataTypes || instance < 0)
        return;
    // The instance is reset before the pairs are checked, so an unusable StockCodesAndMarket sends
    // nothing yet leaves the previous gathered records in place.
    if (m_codesRequest)
        m_codesRequest->resetInstance(instance, dataTypes);
    else
        m_codesRequest = std::make_unique<CodesAndMarketRequest>(m_service, instance, dataTypes);
    const std::optional<QVariantList> pairs = pairList(params.value(QStringLiteral("StockCodesAndMarket")));
    if (!pairs)
        return;
    // The list order is set before sending because countDataReply reorders the gathered records by
    // it.
    m_codesRequest->clearCacheData();
    m_codesRequest->setCodesAndMarket(*pairs);
    m_codesRequest->requestForDataTypesWithMarketCodes(DataTypeRequest::groupByMarket(*pairs), this);
}

void QVTableRequestModule::subscribe(const QVariantList& codes, const QList<int>& dataTypes,
                                     SubscribeCallBack callBack)
{
    if (!callBack)
        return;
    // Codes go through the same filter as requests, so dissubscribe with the same list removes
    // exactly the codes subscribed.
    for (const auto& [market, marketCodes] : DataTypeRequest::groupByMarket(codes))
        m_pool->subscribeCode(marketCodes, market, dataTypes, this);
    // One callback serves all subscriptions; each call replaces it.
    m_subscribeCallBack = std::move(callBack);
}

void QVTableRequestModule::dissubscribe(const QVariantList& codes)
{
    for (const auto& [market, marketCodes] : DataTypeRequest::groupByMarket(codes))
        m_pool->disSubscribeCode(marketCodes, market, this);
}

DataTypeRequest* QVTableRequestModule::currentRequest() const
{
    if (isPageType(m_currentRequestType))
        return m_pageRequest.get();
    if (m_currentRequestType == CodesData)
        return m_codesRequest.get();
    return nullptr;
}

void QVTableRequestModule::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* table = dynamic_cast<const PCDBFileDataModel*>(model.get());
    DataTypeRequest* request = currentRequest();
    if (!table || !table->head() || !request)
        return;
    const long id = long(table->head()->instanceId());
    // Only the page request's own instance means a page; for a codes request that id lies outside
    // the data range and the reply is dropped.
    if (request == m_pageRequest.get() && id == request->instance())
        receivePage(*table);
    else if (request->isDataInstance(id))
        receiveData(*request, table->arrBody());
}

void QVTableRequestModule::failToReceiveStuffData(long instanceId)
{
    // A failed data reply counts as an empty answer so the countdown can finish; a failed page
    // request reaches no handler here and no callback follows.
    DataTypeRequest* request = currentRequest();
    if (request && request->isDataInstance(instanceId))
        receiveData(*request, {});
}

void QVTableRequestModule::receivePage(const PCDBFileDataModel& page)
{
    m_pageRequest->clearCacheData();
    m_pageRequest->setExtensionMDic(page.dicExt());
    m_pageRequest->setCodesAndMarket(pageCodes(page.arrBody()));
    // A page with no usable codes gives no markets, so no data request goes out and the callback
    // is not called.
    m_pageRequest->requestForDataTypesWithMarketCodes(
        DataTypeRequest::groupByMarket(m_pageRequest->codesAndMarket()), this);
}

void QVTableRequestModule::receiveData(DataTypeRequest& request, const QList<QuoteRecord>& records)
{
    // Nothing reaches the callback until the last market has answered.
    if (!request.countDataReply(records) || !m_requestCallBack)
        return;
    // Copies: the callback may send the next request or destroy the module.
    const RequestCallBack callBack = m_requestCallBack;
    const QList<QuoteRecord> ordered = request.arrBodyDataMArr();
    const QuoteRecord extension = request.extensionMDic();
    callBack(ordered, extension);
}

void QVTableRequestModule::receiveRealTimeData(const QList<QuoteRecord>& rows)
{
    if (!m_subscribeCallBack)
        return;
    const SubscribeCallBack callBack = m_subscribeCallBack;
    callBack(rows);
}
