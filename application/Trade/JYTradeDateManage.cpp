/*
 * Keeps the year's trade dates, from a kept property-list file or a JSON download, and answers
 * date and time-of-day lookups from them. Construction loads the file and asks for a download. The
 * download goes ahead only when the stored last-refresh stamp is empty, from another year or too
 * old. A usable reply replaces the file, the in-memory list and the stamp. Separately, a stock
 * query on the active trade account fetches the server time; its reply hands the time to a stored
 * block and, when a time is present, asks for the calendar again with it.
 */
#include "Trade/JYTradeDateManage.h"

#include "Platform/Clock.h"
#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/PropertyList.h"
#include "Platform/UserDefaults.h"
#include "Trade/CResponceHandle.h"
#include "Trade/CacheDataObject.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/JYHTTPRequestManage.h"
#include "Trade/TradeAccount.h"
#include "Trade/TradeAccountList.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <QDateTime>
#include <QUrl>

#include <cstring>
#include <ctime>

namespace {

constexpr qint64 StockQueryAmount = 5;
const QString DefaultStockCode = QStringLiteral("000001");
const QString YearKey = QStringLiteral("Year");
const QString TimestampKey = QStringLiteral("Timestamp");
// A four-character entry is a month and day, e.g. "0102", and gets the year put in front.
constexpr qsizetype MonthDayLength = 4;

// The Beijing time of day as the number HHmm; -1 for an empty timestamp.
int beijingHourMinute(const QString& timestamp)
{
    if (tools::isNilOrEmpty(timestamp))
        return -1;
    // 09:05 gives "0905" and so 905.
    const QString hourMinute = tools::getDateStrWithTimestamp(timestamp.toLongLong(), QStringLiteral("HHmm"));
    return hourMinute.isEmpty() ? -1 : hourMinute.toInt();
}

QString calendarFilePath()
{
    const QString folder = tools::getSaveToDocumentsFileWithLastPath(QLatin1String(JYTradeDateManage::FolderName));
    return folder.isEmpty() ? QString() : folder + QLatin1String(JYTradeDateManage::FileName);
}

// None when the file is missing or unreadable.
std::optional<QStringList> keptCalendar()
{
    const QString path = calendarFilePath();
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QVariantList> entries = PropertyList::readArray(path);
    if (!entries)
        return std::nullopt;
    QStringList days;
    for (const QVariant& entry : *entries)
        days.append(entry.toString());
    // Each entry is kept as its text; an empty array gives an empty list, which the constructor
    // treats like no file.
    return days;
}

// The text of a send-dictionary value; the fallback's for an empty one.
QString usableOr(const QVariantMap& sendDic, const QString& key, const std::function<QString()>& fallback)
{
    const QString value = sendDic.value(key).toString();
    return tools::isNilOrEmpty(value) ? fallback() : value;
}

// The stock of the order being entered, else a code every server knows.
QString stockCodeToAsk(TradeAccount& account)
{
    const QString code = account.getCacheDataObject().nowStockInfo().value(QStringLiteral("StockCode")).toString();
    return tools::isValidCodeLen(code) ? code : DefaultStockCode;
}

} // namespace

JYTradeDateManage::JYTradeDateManage(const Collaborators& collaborators)
    : m_with(collaborators)
    , m_currentYearAllTradeDateAry(keptCalendar())
{
    // With no usable kept calendar the last-refresh stamp is cleared, so
    // isShouldRefreshDataWithWithTimestamp answers true and the request below is sent.
    if (!m_currentYearAllTradeDateAry || m_currentYearAllTradeDateAry->isEmpty()) {
        defaults().setObject(QStringLiteral(""), QLatin1String(LastRefreshKey));
        defaults().synchronize();
    }
    requestCurrentYearAllTradeDateWithTimestamp(localTimestamp());
}

JYTradeDateManage::~JYTradeDateManage()
{
    stopReplies();
}

JYTradeDateManage& JYTradeDateManage::shareInstance()
{
    static auto* const calendar = new JYTradeDateManage(Collaborators());
    return *calendar;
}

void JYTradeDateManage::setProcessTimeZone()
{
    // Sets TZ for the whole process and makes the C library reread it, so later local-time
    // conversions follow TimeZoneName.
    qputenv("TZ", TimeZoneName);
    tzset();
}

const TradeAccountList& JYTradeDateManage::users() const
{
    return injectedOrShared(m_with.users, &TradeAccountList::shared);
}

UserDefaults& JYTradeDateManage::defaults() const
{
    return injectedOrShared(m_with.defaults, &UserDefaults::standardUserDefaults);
}

const Endpoints& JYTradeDateManage::endpoints() const
{
    return injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
}

// ---- Lookups ----

bool JYTradeDateManage::isTradeDayWithDate(const QString& date) const
{
    return !tools::isNilOrEmpty(date) && m_currentYearAllTradeDateAry && m_currentYearAllTradeDateAry->contains(date);
}

QString JYTradeDateManage::getPreviousTradeDateWithDate(const QString& date) const
{
    return previousTradeDate(m_currentYearAllTradeDateAry, date);
}

QString JYTradeDateManage::previousTradeDate(const std::optional<QStringList>& days, const QString& date)
{
    // No calendar gives ""; a date with no earlier day, such as one before the first, comes back
    // unchanged.
    if (!days)
        return QStringLiteral("");
    const qint64 before = date.toLongLong();
    const QString* latest = nullptr;
    qint64 latestNumber = 0;
    for (const QString& day : *days) {
        const qint64 number = day.toLongLong();
        // Dates compare as numbers and the largest day below the date wins, so the list need not
        // be sorted: with days "20240102" and "20240104", date "20240104" gives "20240102".
        if (number < before && (!latest || number > latestNumber)) {
            latest = &day;
            latestNumber = number;
        }
    }
    return latest ? *latest : date;
}

bool JYTradeDateManage::isTimeBetween0000And8300WithTimestamp(const QString& timestamp) const
{
    const int hourMinute = beijingHourMinute(timestamp);
    // 00:00 gives 0 and falls outside; 00:01 to 08:30 are inside.
    return hourMinute >= 1 && hourMinute <= 830;
}

bool JYTradeDateManage::isTimeBetween8300And2000WithTimestamp(const QString& timestamp) const
{
    const int hourMinute = beijingHourMinute(timestamp);
    // 08:31 to 19:59 are inside, since the minutes never exceed 59.
    return hourMinute >= 831 && hourMinute <= 1999;
}

// ---- Calendar download ----

QString JYTradeDateManage::quoteYear() const
{
    return tools::getDateWithFormatter(QStringLiteral("yyyy"), m_with.login);
}

qint64 JYTradeDateManage::localTimestamp() const
{
    const Clock& clock = injectedOrShared(m_with.clock, &Clock::sharedInstance);
    // Milliseconds are rounded to whole seconds: 1500 ms becomes 2.
    return qRound64(double(clock.now().toMSecsSinceEpoch()) / 1000.0);
}

QString JYTradeDateManage::yearOf(qint64 timestamp)
{
    return tools::getDateStrWithTimestamp(timestamp, QStringLiteral("yyyy"));
}

bool JYTradeDateManage::isShouldRefreshDataWithWithTimestamp(qint64 timestamp) const
{
    const QString lastRefresh = defaults().stringForKey(QLatin1String(LastRefreshKey));
    if (tools::isNilOrEmpty(lastRefresh))
        return true;
    const qint64 lastSeconds = lastRefresh.toLongLong();
    // When isServerTime rejects the timestamp, the year comes from quoteYear instead.
    const QString currentYear = !JYTradeDateManage::isServerTime(timestamp) ? quoteYear() : yearOf(timestamp);
    if (yearOf(lastSeconds) != currentYear)
        return true;
    // Within the same year, a refresh happens only once the stamp is more than RefreshAfterSeconds
    // older than the local clock.
    return localTimestamp() - lastSeconds > RefreshAfterSeconds;
}

void JYTradeDateManage::requestCurrentYearAllTradeDateWithTimestamp(qint64 timestamp)
{
    if (!isShouldRefreshDataWithWithTimestamp(timestamp))
        return;
    // Made on first need with this object as its delegate, so replies come back to
    // xmlOrJsonRequestSuccess.
    if (!m_httpRequest) {
        m_httpRequest = std::make_unique<JYHTTPRequestManage>(
            this, endpoints().valueAddedServiceHost(),
            JYHTTPRequestManage::Collaborators{m_with.client, m_with.endpoints, m_with.config});
    }
    const bool noServerTime = !JYTradeDateManage::isServerTime(timestamp);
    const QString year = noServerTime ? quoteYear() : yearOf(timestamp);
    const QString stamp = QString::number(noServerTime ? localTimestamp() : timestamp);
    // The year and stamp ride in the send dictionary, so the reply handler files the dates under
    // the year asked for and records the stamp of this request.
    m_httpRequest->jsonRequestWithMethod(JYHTTPRequestManage::GetMethod,
                                         QLatin1String(CalendarPath) + year + QStringLiteral(".txt"), {},
                                         {{YearKey, year}, {TimestampKey, stamp}});
}

void JYTradeDateManage::xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic)
{
    // Other replies to this delegate are ignored by their URL.
    if (!request.toString().contains(QLatin1String(CalendarPath)))
        return;
    const QString year = usableOr(sendDic, YearKey, [this] { return quoteYear(); });
    const QString stamp = usableOr(sendDic, TimestampKey, [this] { return QString::number(localTimestamp()); });
    std::optional<QStringList> days = tradeDatesOfReply(source, year);
    // A reply that is not a non-empty array leaves the file, list and stamp as they were, so the
    // next request tries again.
    if (!days)
        return;
    tools::saveArrayWithName(QLatin1String(FileName), QVariant(*days).toList(), QLatin1String(FolderName));
    m_currentYearAllTradeDateAry = std::move(days);
    // The stamp is recorded only after the dates are kept; it is what holds off further downloads.
    defaults().setObject(stamp, QLatin1String(LastRefreshKey));
    defaults().synchronize();
}

std::optional<QStringList> JYTradeDateManage::tradeDatesOfReply(const QVariant& source, const QString& year)
{
    if (source.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList entries = source.toList();
    if (entries.isEmpty())
        return std::nullopt;
    QStringList days;
    days.reserve(entries.size());
    for (const QVariant& entry : entries) {
        const QString day = entry.toString();
        days.append(day.size() == MonthDayLength ? year + day : day);
    }
    return days;
}

// ---- Server time ----

void JYTradeDateManage::requestQuotaDateTimeWithSucceedBlock(SucceedBlock block)
{
    {
        const std::lock_guard lock(m_blockMutex);
        // Guarded because callSucceedBlock may run from the notification call itself, in its error
        // branch, as well as from the handed-over reply.
        m_requestQuotaDateTimeSucceedBlock = std::move(block);
    }
    const std::shared_ptr<TradeAccount> account = users().activeAccount();
    // With no active account nothing is sent, and the block waits for a later reply.
    if (!account)
        return;
    TradeRequest request(*account);
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(false);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::StockQuery);
    // The query asks for no pushes; its reply is read only for svr_time.
    request.setRequestParamStr("stockcode", stockCodeToAsk(*account));
    request.setRequestParamInteger("amount", StockQueryAmount);
    account->sendRequest(&request);
}

// Returns 1 in every case.
int JYTradeDateManage::OnTradeRsponceNotify(CTradeResponse* response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (reply == nullptr)
        return 1;
    if (CResponceHandle::hasError(*reply)) {
        CResponceHandle::traceFailedReply(*reply);
        callSucceedBlock(QStringLiteral(""));
    } else if (reply->GetReplyType() == TradeReqType::StockQuery) {
        // Stock-query replies are handled through handOverToMainQueue with the reply held; every
        // other reply type is ignored.
        handOverToMainQueue(response, [this](const pendrel::CTLRefPtr<CTradeReplyData>& held) {
            serverTimeReplied(*held);
        });
    }
    return 1;
}

void JYTradeDateManage::serverTimeReplied(const CTradeReplyData& reply)
{
    const char* push = reply.GetValueRef("push_reply");
    // Replies marked push_reply "1" are skipped without calling the block.
    if (push && std::strcmp(push, "1") == 0)
        return;
    const QString serverTime = CTradeDataTableNew::GetValueByCaption(reply.GetTable(), 0, "svr_time");
    QString answer = QStringLiteral("");
    if (!tools::isNilOrEmpty(serverTime)) {
        if (JYTradeDateManage::isServerTime(serverTime.toLongLong()))
            answer = serverTime;
        // A time isServerTime rejects still starts the calendar request, with 0, and the block
        // hears ""; an empty svr_time skips the request.
        requestCurrentYearAllTradeDateWithTimestamp(answer.toLongLong());
    }
    callSucceedBlock(answer);
}

void JYTradeDateManage::callSucceedBlock(const QString& serverTime) const
{
    SucceedBlock block;
    {
        const std::lock_guard lock(m_blockMutex);
        // Copied under the lock and called after the lock is released, so the block runs without
        // the mutex held.
        block = m_requestQuotaDateTimeSucceedBlock;
    }
    if (block)
        block(serverTime);
}
