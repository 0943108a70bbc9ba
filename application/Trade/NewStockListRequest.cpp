/*
 * Fetches the new-share calendar from the data web service and keeps the day's entries in the
 * active account's cache. requestNewStockList creates the HTTP manager on first use, resets the
 * failure count and sends. The manager's success and failure callbacks end the running request,
 * and each failure resends until MaxAttempts failures. m_isRequesting marks a request waiting for
 * its callback, and m_request_xgsgDate, set on each accepted reply, lets requestUnlessFetchedToday
 * skip a second fetch on the same day.
 */
#include "Trade/NewStockListRequest.h"

#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Public/CustomInfo.h"
#include "Trade/CacheDataObject.h"
#include "Trade/JYHTTPRequestManage.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/tools.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype DateLength = 10;

// An entry without a date belongs to every day.
bool isOfDay(const QVariantMap& entry, const QString& day)
{
    const auto date = entry.constFind(u"SGDATE"_s);
    // The test is a substring match, so a date text with a time after it still belongs to its day.
    return date == entry.constEnd() || date->toString().contains(day);
}

} // namespace

NewStockListRequest::NewStockListRequest(const Collaborators& collaborators)
    : m_with(collaborators)
{
}

NewStockListRequest::~NewStockListRequest() = default;

void NewStockListRequest::requestNewStockList()
{
    const CustomInfo& custom = injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
    if (custom.isQSCustomizedVersion())
        return;
    if (!m_httpRequest_xgsg) {
        const Endpoints& endpoints = injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
        m_httpRequest_xgsg = std::make_unique<JYHTTPRequestManage>(
            this, endpoints.dataWebServiceHost(),
            JYHTTPRequestManage::Collaborators{.client = m_with.http, .endpoints = &endpoints});
        // A new manager starts with no accepted day, so requestUnlessFetchedToday will ask.
        m_request_xgsgDate.clear();
    }
    // A running series keeps its failure count; only a new series starts again from zero.
    if (m_isRequesting)
        return;
    m_requestFailureCount_xgsg = 0;
    send();
}

void NewStockListRequest::requestUnlessFetchedToday()
{
    if (today() != m_request_xgsgDate)
        requestNewStockList();
}

void NewStockListRequest::send()
{
    m_isRequesting = true;
    m_httpRequest_xgsg->jsonRequestWithMethod(JYHTTPRequestManage::GetMethod, QString::fromLatin1(Path), {}, {});
}

void NewStockListRequest::xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap&)
{
    // Replies for other paths through the same manager do not belong to this request and leave
    // m_isRequesting as it is.
    if (!isCalendar(request))
        return;
    m_isRequesting = false;
    // A reply that is not a map ends the request without touching the cache or the accepted day.
    if (source.typeId() != QMetaType::QVariantMap)
        return;
    // With no active account the reply is dropped and the day stays unaccepted, so a later
    // requestUnlessFetchedToday asks again.
    if (const std::shared_ptr<UserModel> account = users().getActiveUser())
        keepDayOf(source.toMap(), account->getCacheDataObject());
}

// Only the entry list is rebuilt: codes of earlier replies stay in the code text.
void NewStockListRequest::keepDayOf(const QVariantMap& reply, CacheDataObject& cache)
{
    QString day = reply.value(u"rtime"_s).toString();
    // The accepted day is always today; only the choice of entries follows the reply's own day.
    m_request_xgsgDate = today();
    if (tools::isNilOrEmpty(day))
        day = m_request_xgsgDate;
    // Cut to the length of "yyyy-MM-dd", dropping any time part of the reply's time.
    day.truncate(DateLength);
    QVariantList shares;
    for (const QVariant& item : reply.value(u"data"_s).toList()) {
        const QVariantMap entry = item.toMap();
        const QString code = entry.value(u"SGCODE"_s).toString();
        if (!isOfDay(entry, day) || tools::isNilOrEmpty(code))
            continue;
        shares.append(entry);
        cache.appendXinguStockCode(code);
    }
    cache.setXinguStockCodesInfoAry(shares);
}

void NewStockListRequest::requestFailure(const QUrl& request, const QString&, const QVariantMap&)
{
    if (!isCalendar(request))
        return;
    m_isRequesting = false;
    ++m_requestFailureCount_xgsg;
    if (const std::shared_ptr<UserModel> account = users().getActiveUser())
        account->getCacheDataObject().setXinguStockCodesInfoAry({});
    // Example: the third failure brings the count to 3, which is not below MaxAttempts, so the
    // series ends after three attempts with m_isRequesting false.
    if (m_requestFailureCount_xgsg < MaxAttempts)
        send();
}

bool NewStockListRequest::isCalendar(const QUrl& request)
{
    // Matches any address whose text contains the path, not only one whose path is exactly it.
    return request.toString().contains(QLatin1StringView(Path));
}

QString NewStockListRequest::today() const
{
    return tools::getDateWithFormatter(u"yyyy-MM-dd"_s, m_with.login);
}

const UserManager& NewStockListRequest::users() const
{
    return injectedOrShared(m_with.users, &UserManager::shareInstance);
}
