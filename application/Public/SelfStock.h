#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"
#include "Public/SelfStockStore.h"
#include "Public/UserEntity.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class CustomInfo;
class HttpClient;
class MacDataService;
class PCDBFileDataModel;
class NotificationCenter;
class Timer;
class TimerFactory;
class UserInfoManager;
class Endpoints;

// The watch list (at most 600 stock keys) and the recently-viewed list (at most 100
// records, memory only). A broker build keeps the watch list in the local file
// "selfstock.sav"; other builds synchronise it with the self-stock server: a download
// retried every 300 s until it succeeds, and a push of any change at least 30 s old.
// Main thread only.
class SelfStock final : public SelfStockStore, public ReceiveDispatchData
{
public:
    static constexpr int MaximumSelfStocks = 600;
    static constexpr int MaximumRecentStocks = 100;
    static constexpr long LookupInstance = 10087;

    struct Collaborators
    {
        MacDataService* dataService = nullptr;
        HttpClient* http = nullptr;
        TimerFactory* timers = nullptr;
        const Clock* clock = nullptr;
        NotificationCenter* center = nullptr;
        const CustomInfo* customInfo = nullptr;
        UserInfoManager* users = nullptr;
        const Endpoints* endpoints = nullptr;
    };

    // Null collaborators take the shared ones.
    SelfStock();
    explicit SelfStock(const Collaborators& collaborators);
    ~SelfStock() override;
    SelfStock(const SelfStock&) = delete;
    SelfStock& operator=(const SelfStock&) = delete;

    static SelfStock& sharedInstance();

    bool isSelfStock(const QString& stockKey) const override;
    QStringList getSelfStock() const override;
    QList<QVariantMap> getSelfStockWithMarket() const override;
    QList<QVariantMap> getRecentlyScanStockWithMarket() const override;
    void addSelfStockToServer(const QString& stockKey) override;
    void deleteSelfStockToServer(const QString& stockKey) override;
    void batchDeleteSelfStocksToServer(const QStringList& stockKeys) override;
    void changeSelfStockOrderToServer(const QStringList& stockKeys) override;
    void addRecentlyScanStock(const QString& code, const QString& market, bool toBegin) override;

    bool didLocalSelfStocksChanged() const { return m_localDidChange; }
    void clearLocalCache();

    void requestForSelfStockMarket(const QString& joinedKeys);
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;

    void loadLocalSelfStock();
    bool saveToLocalFile();
    QString getSelfStockPath();
    qint64 version() const { return m_version; }

    static QString toCodeList(const QStringList& stockKeys);
    static QStringList toUnion(const QStringList& local, const QStringList& promote);

    // Kept for callers of the old interface; nothing here needs them.
    static QString httpDecode(const QString& text);
    static QString httpDecode(const QString& text, qsizetype start, qsizetype end);
    static QByteArray unzip(const QByteArray& data) { return data; }
    static bool isSelfStockSaveLocal() { return true; }

    // Server synchronisation (builds not customised for a broker).
    void requestSelfStockFromServer();
    void selfStockUpdateTimerStart();
    void pushSelfStockToServerBeforeApplicationDied();
    void setLastPushCallBackBlock(std::function<void()> callback);
    QStringList promoteSelfStocks() const { return m_promoteSelfStocks; }

    // The server's list in a download answer; empty when it cannot be read.
    QStringList parseServerList(const QByteArray& body) const;

private:
    bool isCustomized() const;
    void markChanged();
    void saveIfCustomized();
    void post(QLatin1StringView name);
    QVariantMap record(const QString& stockKey) const;
    void removeKey(const QString& stockKey);
    void analysisRequiredMarkesAndCodes(const PCDBFileDataModel& table);

    void downloadBegin();
    void downloadFinished(const QByteArray& body);
    void updateStart();
    void pushToServer();
    void putList(const QStringList& list, quint64 serialAtStart);
    void askLookupOfWatchList();
    // Equal as the server compares them: joined by commas.
    static bool sameList(const QStringList& a, const QStringList& b);
    void fetch(const QString& parameter, std::function<void(const QByteArray&)> onSuccess,
               std::function<void()> onFailure);

    Collaborators m_with;
    QObject m_requestContext;

    QStringList m_localSelfStocks;
    QList<QVariantMap> m_selfStocksWithMarket;
    QList<QVariantMap> m_recentlyScanStockWithMarket;
    QStringList m_promoteSelfStocks;
    bool m_localDidChange = false;
    std::chrono::milliseconds m_timeStamp{0};
    quint64 m_changeSerial = 0;
    qint64 m_version = 0;
    QString m_selfStockPath;

    bool m_downloadSuccess = false;
    bool m_isLastPush = false;
    std::function<void()> m_lastPushCallBackBlock;
    UserEntity m_currentUser;
    quint64 m_generation = 0;
    // A change not yet pushed when the lists were reloaded, with the account it belongs to and
    // the server list last seen then.
    std::optional<QStringList> m_pendingList;
    QString m_pendingOwner;
    QStringList m_pendingSeenOnServer;
    quint64 m_serialAtClear = 0;
    std::unique_ptr<Timer> m_downloadTimer;
    std::unique_ptr<Timer> m_pushTimer;
};
