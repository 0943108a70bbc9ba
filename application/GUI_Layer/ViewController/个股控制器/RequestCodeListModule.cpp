/*
 * Sends code-list requests to the quote server as text commands through the data service, with
 * this module as the receiver, and turns the table answers into code and market maps for its
 * delegate. The delegate link runs both ways: setDispatchCodeListDelegate keeps the delegate's
 * m_modules list in step, so whichever side is destroyed first unlinks from the other. The last
 * all-codes answer is cached together with its market.
 */
#include "RequestCodeListModule.h"

#include "DispatchCodeList.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Public/QVTools.h"


RequestCodeListModule::RequestCodeListModule(MacDataService* service)
    : m_service(service ? service : &MacDataService::sharedInstance())
{
}

RequestCodeListModule::~RequestCodeListModule() { setDispatchCodeListDelegate(nullptr); }

void RequestCodeListModule::setDispatchCodeListDelegate(DispatchCodeList* delegate)
{
    // Setting the same delegate again returns early, so the module is never pushed twice into
    // m_modules.
    if (m_delegate == delegate)
        return;
    // The module leaves the old delegate's list before switching. The DispatchCodeList destructor
    // loops until its list is empty, which only ends because each call removes the module.
    if (m_delegate)
        std::erase(m_delegate->m_modules, this);
    m_delegate = delegate;
    if (delegate)
        delegate->m_modules.push_back(this);
}

void RequestCodeListModule::requestForCodeListWithBlockId(long blockId, long sortId, const QString& sortOrder, long begin,
                                               long count)
{
    if (!QVTools::isSafeRequestValue(sortOrder))
        return;
    const long instance = QuoteInstanceIds::CodeListBlock;
    // For example, blockId 5, sortId 10, sortOrder "D", begin 0 and count 50 give
    // "...&sortbegin=0&sortcount=50&sortorder=D&sortid=10&blockid=5".
    const QString text =
        QStringLiteral("id=7&instance=%1&zipversion=3&sortbegin=%2&sortcount=%3&sortorder=%4&sortid=%5&blockid=%6")
            .arg(QString::number(instance), QString::number(begin), QString::number(count), sortOrder,
                 QString::number(sortId), QString::number(blockId));
    m_service->writeTextData(text, WriteTimeout, this, instance);
}

void RequestCodeListModule::requestForAllCodeWithMarket(const QString& market)
{
    if (!QVTools::isSafeRequestValue(market))
        return;
    // The cache is served only for the same market and a non-empty list; an empty answer leads to
    // a new request.
    if (market == m_market && !m_allCodeList.isEmpty()) {
        if (m_delegate) {
            // The list is copied before the call, so the argument stays valid even if the delegate
            // destroys the module while it handles the answer.
            const QList<QVariantMap> codes = m_allCodeList;
            m_delegate->receiveAllCodeList(codes);
        }
        return;
    }
    // The market is recorded when the request is sent, not when its answer arrives.
    m_market = market;
    const long instance = QuoteInstanceIds::CodeListAllCodes;
    m_service->writeTextData(
        QStringLiteral("id=6&instance=%1&zipversion=3&sortbegin=0&sortcount=0&sortorder=A&sortid=5&market=%2")
            .arg(QString::number(instance), market),
        WriteTimeout, this, instance);
}

void RequestCodeListModule::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    // Models that are not PCDBFileDataModel tables are ignored.
    const auto* table = dynamic_cast<const PCDBFileDataModel*>(model.get());
    if (!table)
        return;
    const long instance = table->instanceId();
    // The instance id tells the two kinds of answer apart; any other instance is dropped.
    if (instance == QuoteInstanceIds::CodeListBlock) {
        const QList<QVariantMap> codes = parseCodeList(table->arrBody());
        if (m_delegate)
            m_delegate->receiveCodeList(codes);
    } else if (instance == QuoteInstanceIds::CodeListAllCodes) {
        const QList<QVariantMap> codes = parseCodeList(table->arrBody());
        // The weak copy is taken before the delegate runs. If the delegate destroys the module,
        // m_life is released and the weak pointer expires, so the cache write is skipped and no
        // freed member is touched.
        const std::weak_ptr<const int> alive = m_life;
        if (m_delegate)
            m_delegate->receiveAllCodeList(codes);
        if (!alive.expired())
            m_allCodeList = codes;
    }
}

QList<QVariantMap> RequestCodeListModule::parseCodeList(const QList<QuoteRecord>& records)
{
    return QVTools::getCodesAndMarketArray(records);
}
