/*
 * Keeps an account's last funds, holdings, deal and new-share tables, keyed by reply type and
 * command, and turns fresh replies into the account's figures. Replies arrive through
 * saveSourceData on the delivery thread, and tables are stored there under m_mutex. Work on the
 * account's figures and quotes is posted to the GUI thread through whileAlive, so a destroyed
 * cache skips it. Requests leave through sendRequestOfType with this object as delegate, and
 * finished work is announced as data_ready. After clearAllSaveSourceData, queued jobs find no
 * account.
 */
#include "Trade/CacheDataObject.h"

#include "Platform/InjectedOrShared.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/LeadingNumbers.h"
#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/JYChangeQuotaDataToTradeModel.h"
#include "Trade/JYTradeDateManage.h"
#include "Trade/SafeTradeDataTableWrapper.h"
#include "Trade/TradeAccount.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserInfoModel.h"
#include "Trade/ZijinyueFigures.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

namespace {

constexpr int NewShareMaximumColumn = 3016;

const char* const TodayProfitDataId = "calcyingkui";
const QString TodayProfitDealsKey = QStringLiteral("TodayChengJiao");

} // namespace

CacheDataObject::CacheDataObject(std::weak_ptr<TradeAccount> account, const Collaborators& collaborators)
    : m_with(collaborators)
    , m_aUserModel(std::move(account))
    , m_xinguStockCodesStr(QStringLiteral(""))
{
}

CacheDataObject::~CacheDataObject() = default;

// Examples: type 5 with "abc" gives "5|abc", type 5 with no command gives "5", type 0 with
// TodayChengJiao gives "TodayChengJiao", and type 0 with no command gives "".
QString CacheDataObject::cacheKey(qint64 type, const QString& command)
{
    const bool usable = !tools::isNilOrEmpty(command);
    if (type >= 1)
        return usable ? QString::number(type) + u'|' + command : QString::number(type);
    return usable ? command : QStringLiteral("");
}

NotificationCenter& CacheDataObject::center() const
{
    return injectedOrShared(m_with.center, &NotificationCenter::sharedInstance);
}

JYTradeDateManage& CacheDataObject::calendar() const
{
    return injectedOrShared(m_with.calendar, &JYTradeDateManage::shareInstance);
}

const CustomInfo& CacheDataObject::customInfo() const
{
    return injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
}

// ---- Tables ----

CacheDataObject::Wrapper CacheDataObject::_getSafeTradeDataTableWrapper(qint64 type, const QString& command,
                                                                        bool createIfNil)
{
    const QString key = cacheKey(type, command);
    // Lookup and insertion happen under one lock, so two threads asking for the same missing key
    // get the same wrapper.
    const std::lock_guard lock(m_mutex);
    const auto found = m_cacheTableDict.constFind(key);
    if (found != m_cacheTableDict.cend())
        return *found;
    if (!createIfNil)
        return nullptr;
    // The wrapper is shared, so whoever still holds it keeps it after a later clear.
    return *m_cacheTableDict.insert(key, std::make_shared<SafeTradeDataTableWrapper>());
}

CacheDataObject::Wrapper CacheDataObject::holdingsTable()
{
    return _getSafeTradeDataTableWrapper(TradeReqType::Holdings, QString(), false);
}

CacheDataObject::Wrapper CacheDataObject::holdingsAsSent(bool createIfNil)
{
    const std::lock_guard lock(m_mutex);
    // Held outside m_cacheTableDict; clearAllSaveSourceData resets it separately.
    if (!m_holdingsAsSent && createIfNil)
        m_holdingsAsSent = std::make_shared<SafeTradeDataTableWrapper>();
    return m_holdingsAsSent;
}

CacheDataObject::Wrapper CacheDataObject::todayProfitDealsTable()
{
    return _getSafeTradeDataTableWrapper(0, TodayProfitDealsKey, false);
}

void CacheDataObject::_saveTableData(const CTradeDataTable& table, qint64 type, const QString& command)
{
    _getSafeTradeDataTableWrapper(type, command, true)->copyFrom(&table);
}

CTradeDataTableNew* CacheDataObject::copyTableData(CTradeDataTableNew* table, qint64 type, const QString& command)
{
    if (!table)
        return nullptr;
    // Rows are cleared first, so a key that was never cached leaves the caller with an empty table
    // instead of its old rows.
    table->DeleteAllRows();
    if (const Wrapper wrapper = _getSafeTradeDataTableWrapper(type, command, false))
        wrapper->copyTo(*table);
    return table;
}

QString CacheDataObject::getChiCangKyslWithCode(const QString& code)
{
    const Wrapper holdings = holdingsTable();
    // With no cached holdings table, the quantity reads "0".
    if (!holdings)
        return QStringLiteral("0");
    // The first matching row with a non-empty available quantity decides. A matching row with an
    // empty quantity lets the scan go on, and that empty text is returned if no later row decides.
    const auto scan = [](CTradeDataTableNew& table, const QVariant& held) -> QVariant {
        QString available = QStringLiteral("0");
        for (int row = 0; row < table.GetRowCount(); ++row) {
            if (table.GetValueByWtId(row, TradeColumnId::StockCode) != held.toString())
                continue;
            available = table.GetValueByWtId(row, TradeColumnId::AvailableQuantity);
            if (!tools::isNilOrEmpty(available))
                return QString::number(leadingInteger(available));
        }
        return available;
    };
    return holdings->visitTableDataWithParam(code, scan).toString();
}

void CacheDataObject::clearAllSaveSourceData()
{
    {
        const std::lock_guard lock(m_mutex);
        m_cacheTableDict.clear();
        m_holdingsAsSent.reset();
        // With the account dropped, GUI jobs already queued stop at their account check.
        m_aUserModel.reset();
    }
    // No figures are shown any more, so none is stale.
    m_fundsStale = false;
    m_holdingsStale = false;
    // Quotes and figures are cleared through MainQueue::runOrPost, under the same liveness check
    // as every GUI job.
    runOnGuiThread([](CacheDataObject& cache) {
        cache.forgetQuotesAndFigures();
        cache.setNeedRefreshQuotaData(false);
    });
}

// ---- Reply intake ----

void CacheDataObject::saveSourceData(CTradeResponse* response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (reply == nullptr)
        return;
    const CTradeRequestData* request = CResponceHandle::requestOf(*response);
    const unsigned short replyType = reply->GetReplyType();
    QVariantMap notice{{QStringLiteral("reqType"), QString::number(replyType)}};
    // A failed reply is traced and announced at once on the delivery thread with its errormsg. No
    // table is touched, so the previous cache stays.
    if (CResponceHandle::hasError(*reply)) {
        CResponceHandle::traceFailedReply(*reply);
        notice.insert(QStringLiteral("error"),
                      tools::stringIsNilOrEmpty(replyText(*reply, "errormsg"), QString()));
        postNotification(notice);
        return;
    }
    // Other reply types are ignored.
    switch (replyType) {
    case TradeReqType::Funds:
        makeingZijinyue(*reply, request, notice);
        break;
    case TradeReqType::Holdings:
        makeingChicang(*reply, notice);
        break;
    case TradeReqType::TodayDeals:
        makeingChengjiao(*reply, request, notice);
        break;
    case TradeReqType::Command:
        makeingTrans(*reply, request, notice);
        break;
    default:
        break;
    }
}

void CacheDataObject::makeingZijinyue(CTradeReplyData& reply, const CTradeRequestData* request,
                                      const QVariantMap& notice)
{
    // The funds table gets two decimals before it is copied into the cache.
    CTradeDataTableNew::SetAllColumDecimal(reply.GetTable(), 2);
    _saveTableData(reply.GetTable(), TradeReqType::Funds, QString());
    // With no account, the table is kept, but no figures are written and no notice is posted.
    if (!aUserModel())
        return;
    // The figures are taken from the reply here, on the delivery thread, and only that copy goes
    // to the GUI thread.
    onGuiThread([figures = ZijinyueFigures::fromReply(reply, request), notice](CacheDataObject& cache) {
        cache.writeZijinyue(figures, notice);
    });
}

void CacheDataObject::writeZijinyue(const ZijinyueFigures& figures, const QVariantMap& notice)
{
    const std::shared_ptr<TradeAccount> account = aUserModel();
    if (!account)
        return;
    {
        // The figures are written and remembered while the account's user info is locked.
        const auto details = account->lockUserInfo();
        figures.applyTo(account->getUserInfo().zichanData());
        rememberFundsFigures(account->getUserInfo().zichanData());
    }
    m_fundsStale = false;
    // Assets are recomputed from holdings only when a holdings table is cached.
    if (holdingsTable())
        calcZichanFromTbChicangSaveDataToUserModel(account);
    postNotification(notice);
}

void CacheDataObject::makeingChicang(CTradeReplyData& reply, const QVariantMap& notice)
{
    CTradeDataTableNew::SetAllColumDecimal(reply.GetTable(), 3);
    // The broker's own table first: a revaluation meanwhile starts from the new one.
    holdingsAsSent(true)->copyFrom(&reply.GetTable());
    _saveTableData(reply.GetTable(), TradeReqType::Holdings, QString());
    // On the GUI thread, the fresh holdings are taken and the stale mark is cleared. Quotes for
    // today's profit are then requested, and only after that is the data announced.
    onGuiThread([notice](CacheDataObject& cache) {
        const std::shared_ptr<TradeAccount> account = cache.aUserModel();
        if (!account)
            return;
        cache.takeFreshHoldings(account);
        cache.m_holdingsStale = false;
        cache.requestQuotaDataForCalcTodayYingkui();
        cache.postNotification(notice);
    });
}

void CacheDataObject::makeingChengjiao(CTradeReplyData& reply, const CTradeRequestData* request,
                                       const QVariantMap& notice)
{
    CTradeDataTableNew::SetAllColumDecimal(reply.GetTable(), 3);
    // The today-profit deal query, recognized by its request's dataid, is cached under its own key
    // with no notice. It only triggers the quote request.
    if (CResponceHandle::requestField(request, "dataid") == QLatin1String(TodayProfitDataId)) {
        _saveTableData(reply.GetTable(), 0, TodayProfitDealsKey);
        onGuiThread([](CacheDataObject& cache) { cache.requestQuotaDataForCalcTodayYingkui(); });
        return;
    }
    // Ordinary deal queries are announced from the GUI thread.
    _saveTableData(reply.GetTable(), TradeReqType::TodayDeals, QString());
    _asysncPostNotification(notice);
}

void CacheDataObject::makeingTrans(CTradeReplyData& reply, const CTradeRequestData* request, QVariantMap notice)
{
    const QString dataId = CResponceHandle::requestField(request, "dataid");
    // Only the new-shares answer is kept; other command answers are dropped.
    if (dataId != QLatin1String(TradeReqType::NewSharesCommand))
        return;
    CTradeDataTable& table = reply.GetTable();
    // This column is given no decimals.
    CTradeDataTableNew::SetColumDecimal(table, NewShareMaximumColumn, 0);
    _saveTableData(table, TradeReqType::Command, dataId);
    // Every row's code is collected, empty ones skipped, and then the notice carrying cmd is
    // posted on the delivery thread.
    for (int row = 0; row < table.GetRowCount(); ++row)
        appendXinguStockCode(CTradeDataTableNew::GetValueByWtId(table, row, TradeColumnId::StockCode));
    notice.insert(QStringLiteral("cmd"), dataId);
    postNotification(notice);
}

// A code already contained in the list, even as part of a longer one, is not appended.
void CacheDataObject::appendXinguStockCode(const QString& code)
{
    if (tools::isNilOrEmpty(code))
        return;
    const std::lock_guard lock(m_mutex);
    // Changed under m_mutex, because xinguStockCodesStr copies the string under the same lock.
    if (!m_xinguStockCodesStr.contains(code))
        m_xinguStockCodesStr = QStringLiteral("%1-%2").arg(m_xinguStockCodesStr, code);
}

// ---- Notifications ----

void CacheDataObject::postNotification(const QVariantMap& notice)
{
    center().post(QString(AppNotification::data_ready), notice);
}

void CacheDataObject::_asysncPostNotification(const QVariantMap& notice)
{
    onGuiThread([notice](CacheDataObject& cache) { cache.postNotification(notice); });
}

std::function<void()> CacheDataObject::whileAlive(std::function<void(CacheDataObject& cache)> work)
{
    // Holds only a weak reference, so once the cache is gone the job does nothing. An object not
    // owned by a shared_ptr has an empty weak_from_this, so its jobs never run.
    return [self = weak_from_this(), work = std::move(work)] {
        if (const std::shared_ptr<CacheDataObject> cache = self.lock())
            work(*cache);
    };
}

void CacheDataObject::onGuiThread(std::function<void(CacheDataObject& cache)> work)
{
    MainQueue::post(whileAlive(std::move(work)));
}

void CacheDataObject::runOnGuiThread(std::function<void(CacheDataObject& cache)> work)
{
    MainQueue::runOrPost(whileAlive(std::move(work)));
}

// ---- Requests ----

void CacheDataObject::requestZijin()
{
    sendRequestOfType(TradeReqType::Funds, {});
}

void CacheDataObject::requestChicang()
{
    sendRequestOfType(TradeReqType::Holdings, {});
}

void CacheDataObject::requestTodayChengjiao()
{
    // The deal query waits for the server time. If the cache is destroyed before the time arrives,
    // nothing is sent.
    calendar().requestQuotaDateTimeWithSucceedBlock([self = weak_from_this()](const QString& serverTime) {
        if (const std::shared_ptr<CacheDataObject> cache = self.lock())
            cache->sendTodayChengjiao(serverTime);
    });
}

// No dates from 08:31 to 19:59 Beijing time; before 08:31 from the previous trading day; else
// today alone.
void CacheDataObject::sendTodayChengjiao(const QString& serverTime)
{
    RequestFields fields{{"dataid", TodayProfitDataId}};
    // If the date comes back empty, the request is sent without qsrq and jzrq.
    const QString date = tools::getDateStrWithTimestamp(serverTime.toLongLong(), QStringLiteral("yyyyMMdd"));
    const JYTradeDateManage& days = calendar();
    if (!tools::isNilOrEmpty(date) && !days.isTimeBetween8300And2000WithTimestamp(serverTime)) {
        // Example: at 07:00 the range runs from the previous trading day to today; at 21:00 both
        // ends are today.
        const QString start = days.isTimeBetween0000And8300WithTimestamp(serverTime)
                                  ? days.getPreviousTradeDateWithDate(date)
                                  : date;
        fields.append({"qsrq", tools::NSString2CString(start)});
        fields.append({"jzrq", tools::NSString2CString(date)});
    }
    sendRequestOfType(TradeReqType::TodayDeals, fields);
}

void CacheDataObject::requestNewStockCodeQuery()
{
    // The same text is sent as cmd and as dataid, and makeingTrans recognizes the answer by its
    // dataid.
    sendRequestOfType(TradeReqType::Command,
                      {{"cmd", TradeReqType::NewSharesCommand}, {"dataid", TradeReqType::NewSharesCommand}});
}

void CacheDataObject::requestFundsAndHoldings()
{
    requestZijin();
    requestChicang();
}

void CacheDataObject::updateAssociateDataAfterTrade()
{
    requestFundsAndHoldings();
    requestTodayChengjiao();
}

void CacheDataObject::refreshFiguresAfterLoss()
{
    // Nothing is marked stale unless a funds table or holdings table was cached before.
    if (!_getSafeTradeDataTableWrapper(TradeReqType::Funds, QString(), false) && !holdingsAsSent(false))
        return;
    // Each mark stays until its reply is written: writeZijinyue clears the funds mark, and the
    // holdings GUI job clears the holdings mark.
    m_fundsStale = true;
    m_holdingsStale = true;
    requestFundsAndHoldings();
}

bool CacheDataObject::figuresStale() const
{
    return m_fundsStale || m_holdingsStale;
}

void CacheDataObject::sendRequestOfType(int reqType, const RequestFields& fields)
{
    const std::shared_ptr<TradeAccount> account = aUserModel();
    // With no account, nothing is sent.
    if (!account)
        return;
    TradeRequest request(*account);
    request.setNsInsid(getInstanceID());
    // The cache's instance id tags the request, and the cache is its delegate.
    request.setDelegate(this);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, reqType);
    // Each value is passed as its byte array's C string.
    for (const auto& [key, value] : fields)
        request.setRequestParamStr(key, value.constData());
    account->sendRequest(&request);
}

// ---- Fields ----

QVariantMap CacheDataObject::nowStockInfo() const
{
    // Every accessor below locks m_mutex and returns a copy, so no caller keeps a reference into
    // guarded state.
    const std::lock_guard lock(m_mutex);
    return m_nowStockInfo;
}

void CacheDataObject::setNowStockInfo(const QVariantMap& stock)
{
    const std::lock_guard lock(m_mutex);
    m_nowStockInfo = stock;
}

QString CacheDataObject::xinguStockCodesStr() const
{
    const std::lock_guard lock(m_mutex);
    return m_xinguStockCodesStr;
}

void CacheDataObject::setXinguStockCodesStr(const QString& codes)
{
    const std::lock_guard lock(m_mutex);
    m_xinguStockCodesStr = codes;
}

QVariantList CacheDataObject::xinguStockCodesInfoAry() const
{
    const std::lock_guard lock(m_mutex);
    return m_xinguStockCodesInfoAry;
}

void CacheDataObject::setXinguStockCodesInfoAry(const QVariantList& shares)
{
    const std::lock_guard lock(m_mutex);
    m_xinguStockCodesInfoAry = shares;
}

std::shared_ptr<TradeAccount> CacheDataObject::aUserModel() const
{
    const std::lock_guard lock(m_mutex);
    // Null once the account is gone or clearAllSaveSourceData has run.
    return m_aUserModel.lock();
}

void CacheDataObject::setAUserModel(std::weak_ptr<TradeAccount> account)
{
    const std::lock_guard lock(m_mutex);
    m_aUserModel = std::move(account);
}
