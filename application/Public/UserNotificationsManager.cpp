/*
 * Fetches the version, survey and new-feature notices and applies the pop rules.
 * requestFromServerForNotifications resolves each identifier's address through addressOf and sends
 * a GET; each reply body goes through analyseReply to analyseResponseObject, which replaces
 * whichever entity matches a result key present in the reply. shouldPopNewVersion and
 * shouldPopNewSurvey first reload the counters from the user defaults, compare them with the
 * entities the replies filled, and store them back. The rows of Sources are indexed by the
 * Identifier values, so their order must follow that enum.
 */
#include "Public/UserNotificationsManager.h"

#include "Platform/Endpoints.h"
#include "Platform/HttpClient.h"
#include "Platform/UserDefaults.h"
#include "Public/CustomInfo.h"
#include "Public/LeadingNumbers.h"
#include "Public/ProjectAndDeviceInfoManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

namespace {

// path is appended to the notice host, customisationKey names a broker build's configured address,
// and resultKey is the member of a reply's "result" that carries this notice.
struct NoticeSource
{
    const char* path;
    const char* customisationKey;
    const char* resultKey;
};

// Indexed by identifier.
constexpr NoticeSource Sources[] = {
    {"/ads/api/get/?adinfo=121", "VERSIONNOTIFICATION_URL", "121-1047"},
    {"/ads/api/get/?adinfo=122", "USERSURVEY_URL", "122-1046"},
    {"/ads/api/get/?adinfo=123", "VERSIONNEWFEATURES_URL", "123-1045"},
};

// Tells an absent key (nothing) apart from a stored empty text.
std::optional<QString> storedText(const UserDefaults& defaults, const char* key)
{
    const QVariant value = defaults.objectForKey(QLatin1String(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

} // namespace

UserNotificationsManager::UserNotificationsManager()
    : UserNotificationsManager(Collaborators())
{
}

UserNotificationsManager::UserNotificationsManager(const Collaborators& with, QObject* parent)
    : QObject(parent)
    , m_http(with.http ? *with.http : HttpClient::sharedInstance())
    , m_defaults(with.defaults ? *with.defaults : UserDefaults::standardUserDefaults())
    , m_endpoints(with.endpoints ? *with.endpoints : Endpoints::sharedInstance())
    , m_customInfo(with.customInfo ? *with.customInfo : CustomInfo::sharedInstance())
    , m_currentVersion(with.currentVersion.isEmpty() ? ProjectAndDeviceInfoManager::applicationVersion()
                                                     : with.currentVersion)
{
}

UserNotificationsManager::~UserNotificationsManager() = default;

UserNotificationsManager& UserNotificationsManager::shareInstance()
{
    static auto* manager = new UserNotificationsManager;
    return *manager;
}

QString UserNotificationsManager::addressOf(unsigned identifier) const
{
    // An identifier past the table gives the empty address, which
    // requestFromServerForNotifications skips.
    if (identifier >= std::size(Sources))
        return QString();
    const NoticeSource& source = Sources[identifier];
    // A broker build never falls back to the notice host: an unset customisation value gives an
    // empty address and no request.
    if (m_customInfo.isQSCustomizedVersion())
        return m_customInfo.getValueOfKey(QLatin1String(source.customisationKey)).toString();
    return m_endpoints.noticeHost() + QLatin1String(source.path);
}

void UserNotificationsManager::requestFromServerForNotifications()
{
    for (unsigned identifier : {VersionNotice, SurveyNotice, FeatureNotice}) {
        const QString address = addressOf(identifier);
        if (!address.isEmpty())
            request(address, identifier);
    }
}

void UserNotificationsManager::request(const QString& address, unsigned)
{
    // Failures change nothing: the notices simply do not pop.
    m_http.get(
        QUrl(address), this, [this](const QByteArray& body) { analyseReply(body); }, [](const HttpFailure&) {});
}

void UserNotificationsManager::analyseReply(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        analyseResponseObject(document.object().value(QLatin1String("result")));
}

void UserNotificationsManager::analyseResponseObject(const QJsonValue& result)
{
    if (!result.isObject())
        return;
    // Ordered like Sources, so a row's index also picks its entity.
    UserNotifyEntity* entities[] = {&m_versionUpEntity, &m_userSurveyEntity, &m_featureEntity};
    const QJsonObject notices = result.toObject();
    for (auto it = notices.begin(); it != notices.end(); ++it) {
        for (size_t identifier = 0; identifier < std::size(Sources); ++identifier) {
            if (it.key() != QLatin1String(Sources[identifier].resultKey))
                continue;
            // A fresh entity per match replaces the old one whole, so fields missing from this
            // reply become absent instead of keeping earlier values.
            UserNotifyEntity entity;
            entity.analyseDataDic(it.value().toObject());
            *entities[identifier] = entity;
        }
    }
}

void UserNotificationsManager::readInfoFromUserDefault()
{
    // The stored integer is narrowed to 32 bits.
    m_newVersionPopTime = qint32(m_defaults.integerForKey(QLatin1String(NewVersionPopTimeKey)));
    m_historyVersion = storedText(m_defaults, HistoryVersionKey);
    m_historySurveyTimeStr = storedText(m_defaults, HistorySurveyTimeKey);
    const QVariant count = m_defaults.objectForKey(QLatin1String(UserSurveyRepeatCountKey));
    // An absent count stays absent rather than reading as 0.
    m_userSurveyRepeatCount = count.isValid() ? std::optional<qint64>(count.toLongLong()) : std::nullopt;
}

// An absent field never removes a stored value.
void UserNotificationsManager::writeInfoToUserDefault()
{
    // The pop count is always stored, even 0; the optional fields are stored only when present.
    m_defaults.setObject(m_newVersionPopTime, QLatin1String(NewVersionPopTimeKey));
    if (m_historyVersion)
        m_defaults.setObject(*m_historyVersion, QLatin1String(HistoryVersionKey));
    if (m_historySurveyTimeStr)
        m_defaults.setObject(*m_historySurveyTimeStr, QLatin1String(HistorySurveyTimeKey));
    if (m_userSurveyRepeatCount)
        m_defaults.setObject(*m_userSurveyRepeatCount, QLatin1String(UserSurveyRepeatCountKey));
    m_defaults.synchronize();
}

bool UserNotificationsManager::isBiggerVersion(const std::optional<QString>& candidate, const QString& current)
{
    if (!candidate)
        return false;
    const QStringList mine = candidate->split(QLatin1Char('.'));
    const QStringList theirs = current.split(QLatin1Char('.'));
    if (mine.size() < 3 || theirs.size() < 3)
        return false;
    for (int part = 0; part < 3; ++part) {
        const qint64 left = leadingInteger(mine[part]);
        const qint64 right = leadingInteger(theirs[part]);
        if (left != right)
            return left > right;
    }
    return false;
}

bool UserNotificationsManager::shouldPopNewVersion()
{
    readInfoFromUserDefault();
    const std::optional<QString>& offered = m_versionUpEntity.name();
    // On the first offer ever seen, the offer is stored as the history version with a count of 0.
    // A first run offering "3.0.0" to "2.9.0" then takes the same-version branch and pops with
    // count 1; later calls pop at 2 and 3, and the fourth returns false.
    if (offered && !m_defaults.contains(QLatin1String(HistoryVersionKey))) {
        m_historyVersion = offered;
        m_newVersionPopTime = 0;
        writeInfoToUserDefault();
    }
    // An offer that is not newer returns without storing the counters again.
    if (!isBiggerVersion(offered, m_currentVersion))
        return false;
    if (m_historyVersion == offered) {
        if (m_newVersionPopTime >= MaximumPops)
            return false;
        ++m_newVersionPopTime;
    } else {
        // A different offered version restarts the count at 1.
        m_historyVersion = offered;
        m_newVersionPopTime = 1;
    }
    writeInfoToUserDefault();
    return true;
}

// A survey the user opened (its time stamp stored as done) or one without a time stamp never
// pops.
bool UserNotificationsManager::shouldPopNewSurvey()
{
    readInfoFromUserDefault();
    const std::optional<QString> done = storedText(m_defaults, DidSurveyTimeKey);
    const std::optional<QString>& mtime = m_userSurveyEntity.mtime();
    // With no time stamp, or the one the user already completed, the repeat count goes back to 0
    // and is stored; the history survey time stays as it was.
    if (!mtime || done == mtime) {
        m_userSurveyRepeatCount = 0;
        writeInfoToUserDefault();
        return false;
    }
    // The same survey pops while its count is below MaximumPops, an absent count counting as 0.
    if (m_historySurveyTimeStr == mtime) {
        const qint64 count = m_userSurveyRepeatCount.value_or(0);
        if (count >= MaximumPops)
            return false;
        m_userSurveyRepeatCount = count + 1;
    } else {
        // A new survey time restarts the count at 1.
        m_historySurveyTimeStr = mtime;
        m_userSurveyRepeatCount = 1;
    }
    writeInfoToUserDefault();
    return true;
}
