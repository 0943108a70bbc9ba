#pragma once

#include "Public/UserNotifyEntity.h"

#include <QObject>
#include <QString>

#include <optional>

class CustomInfo;
class Endpoints;
class HttpClient;
class QJsonValue;
class UserDefaults;

// Fetches the three notices (new version, user survey, new-feature picture show) from the
// notice service and decides, with counters kept in the user defaults, whether one is to pop.
// A broker build asks the addresses of its customisation instead of the notice host.
//
// Contract: GUI thread only; the HTTP client calls back there. Replies fill entities by the
// keys they carry, whatever address was asked; failed, non-JSON or malformed replies change
// nothing. The collaborators must outlive the manager; replies still due when it is
// destroyed are dropped.
class UserNotificationsManager : public QObject
{
    Q_OBJECT

public:
    // Null members take the shared ones; an empty version takes the application's.
    struct Collaborators
    {
        HttpClient* http = nullptr;
        UserDefaults* defaults = nullptr;
        const Endpoints* endpoints = nullptr;
        const CustomInfo* customInfo = nullptr;
        QString currentVersion;
    };

    enum Identifier : unsigned { VersionNotice = 0, SurveyNotice = 1, FeatureNotice = 2 };

    static constexpr const char* NewVersionPopTimeKey = "NewVersionPopTime";
    static constexpr const char* HistoryVersionKey = "HistoryVersion";
    static constexpr const char* HistorySurveyTimeKey = "historySurveyTimeStr";
    static constexpr const char* UserSurveyRepeatCountKey = "userSurveyRepeatCount";
    static constexpr const char* DidSurveyTimeKey = "didSurveyTime";
    // How often one offered version or one survey pops at most.
    static constexpr int MaximumPops = 3;

    UserNotificationsManager();
    explicit UserNotificationsManager(const Collaborators& collaborators, QObject* parent = nullptr);
    ~UserNotificationsManager() override;

    // Made on first use; never destroyed.
    static UserNotificationsManager& shareInstance();

    // Sends the three notice requests (those a broker build configures).
    void requestFromServerForNotifications();
    void request(const QString& address, unsigned identifier);
    // Takes the "result" member of a reply; an absent, empty-array or non-object value
    // changes nothing.
    void analyseResponseObject(const QJsonValue& result);
    // A reply body as it came from the service.
    void analyseReply(const QByteArray& body);

    // The pop rules; each updates and stores the counters.
    bool shouldPopNewVersion();
    bool shouldPopNewSurvey();
    bool needPopNewFeaturesWindow() const { return m_needPopNewFeaturesWindow; }

    void readInfoFromUserDefault();
    void writeInfoToUserDefault();

    // Whether the candidate's first three numeric parts are bigger than the current's; a
    // text of fewer than three parts is never bigger.
    static bool isBiggerVersion(const std::optional<QString>& candidate, const QString& current);
    // The notice-service address of an identifier, or an empty text where a broker build
    // configures none.
    QString addressOf(unsigned identifier) const;

    const UserNotifyEntity& versionUpEntity() const { return m_versionUpEntity; }
    void setVersionUpEntity(const UserNotifyEntity& entity) { m_versionUpEntity = entity; }
    const UserNotifyEntity& userSurveyEntity() const { return m_userSurveyEntity; }
    void setUserSurveyEntity(const UserNotifyEntity& entity) { m_userSurveyEntity = entity; }
    const UserNotifyEntity& featureEntity() const { return m_featureEntity; }
    void setFeatureEntity(const UserNotifyEntity& entity) { m_featureEntity = entity; }

    qint32 newVersionPopTime() const { return m_newVersionPopTime; }
    void setNewVersionPopTime(qint32 count) { m_newVersionPopTime = count; }
    const std::optional<QString>& historyVersion() const { return m_historyVersion; }
    void setHistoryVersion(const std::optional<QString>& version) { m_historyVersion = version; }
    const std::optional<QString>& historySurveyTimeStr() const { return m_historySurveyTimeStr; }
    void setHistorySurveyTimeStr(const std::optional<QString>& mtime) { m_historySurveyTimeStr = mtime; }
    const std::optional<qint64>& userSurveyRepeatCount() const { return m_userSurveyRepeatCount; }
    void setUserSurveyRepeatCount(const std::optional<qint64>& count) { m_userSurveyRepeatCount = count; }

    UserDefaults& defaults() const { return m_defaults; }
    QString currentVersion() const { return m_currentVersion; }

private:
    HttpClient& m_http;
    UserDefaults& m_defaults;
    const Endpoints& m_endpoints;
    const CustomInfo& m_customInfo;
    QString m_currentVersion;

    UserNotifyEntity m_versionUpEntity;
    UserNotifyEntity m_userSurveyEntity;
    UserNotifyEntity m_featureEntity;
    qint32 m_newVersionPopTime = 0;
    std::optional<QString> m_historyVersion;
    std::optional<QString> m_historySurveyTimeStr;
    std::optional<qint64> m_userSurveyRepeatCount;
    bool m_needPopNewFeaturesWindow = false;
};
