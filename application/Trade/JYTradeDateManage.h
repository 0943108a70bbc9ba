#pragma once

#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/JYHTTPRequestManageDelegate.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class Clock;
class CTradeReplyData;
class Endpoints;
class HttpClient;
class JYHTTPRequestManage;
class QuoteLoginService;
class TradeAccountList;
class UserDefaults;
class configmanager;

// The trading days of the current year and the trade server's time.
//
// The calendar comes from the value-added service, one JSON array a year
// ("/mobilecfxf/data/json_<yyyy>.txt", entries "MMdd" or "yyyyMMdd"), and is kept in
// "<documents>/JYCurrentYearAllTradeDate/JY_CurrentYearAllTradeDate_ArrayName"; it is fetched
// again when the year of the last download (user default
// "JY_LastRefresh_CurrentYearAllTradeDate", seconds since 1970 as text) is not the current year,
// or that download is more than 30 days old. Only a non-empty array replaces it. A download is
// tried at creation and after every server-time answer.
//
// The server time comes from a stock query (1025) on the active account: its "svr_time", ""
// when missing or at most NoServerTimeUpTo. Every date and time of day is read in Beijing time,
// whatever the process's zone; setProcessTimeZone puts the whole process on Beijing time.
//
// Threads: GUI thread, but OnTradeRsponceNotify, which runs on a trade library thread: a failed
// reply calls the block there, the server's time goes to the GUI thread first.
class JYTradeDateManage : public QVBaseObject, public JYHTTPRequestManageDelegate
{
public:
    // Gets the server time in seconds since 1970 as text, "" when there is none.
    using SucceedBlock = std::function<void(const QString& serverTime)>;

    // Null members take the shared ones.
    struct Collaborators
    {
        // Whose active account asks the server's time.
        const TradeAccountList* users = nullptr;
        // The quote server's clock, for the year when the trade server gives no time.
        const QuoteLoginService* login = nullptr;
        UserDefaults* defaults = nullptr;
        // The local clock.
        const Clock* clock = nullptr;
        HttpClient* client = nullptr;
        // The value-added service's address.
        const Endpoints* endpoints = nullptr;
        const configmanager* config = nullptr;
    };

    static constexpr const char* LastRefreshKey = "JY_LastRefresh_CurrentYearAllTradeDate";
    static constexpr const char* FolderName = "JYCurrentYearAllTradeDate";
    static constexpr const char* FileName = "JY_CurrentYearAllTradeDate_ArrayName";
    static constexpr const char* CalendarPath = "/mobilecfxf/data/json_";
    static constexpr const char* TimeZoneName = "Asia/Shanghai";
    // 2000-01-01 00:00 in Beijing: a server time up to here is none.
    static constexpr qint64 NoServerTimeUpTo = 946656000;
    // 2100-01-01 00:00 UTC: a later one is no server time either, and never overflows once read
    // as milliseconds.
    static constexpr qint64 LatestServerTime = 4102444800;
    static bool isServerTime(qint64 seconds) { return seconds > NoServerTimeUpTo && seconds < LatestServerTime; }
    // 30 days.
    static constexpr qint64 RefreshAfterSeconds = 2592000;

    // Loads the kept calendar and downloads when due.
    explicit JYTradeDateManage(const Collaborators& collaborators);
    ~JYTradeDateManage() override;

    // Made on first use, on the GUI thread; never destroyed.
    static JYTradeDateManage& shareInstance();
    // Puts the process on Beijing time (TZ and tzset): call in main() before any thread starts.
    static void setProcessTimeZone();

    // NO for an empty date and while no calendar is known.
    bool isTradeDayWithDate(const QString& date) const;
    // The latest trading day before the "yyyyMMdd" date; the date itself when none is earlier;
    // "" while no calendar is known.
    QString getPreviousTradeDateWithDate(const QString& date) const;
    // The Beijing time of day HHmm of the timestamp text lies in 0001-0830, in 0831-1959; NO for
    // an empty timestamp.
    bool isTimeBetween0000And8300WithTimestamp(const QString& timestamp) const;
    bool isTimeBetween8300And2000WithTimestamp(const QString& timestamp) const;

    // Asks the trade server for its time through the active account; the block, which replaces
    // any earlier one, gets the answer. Without an active account nothing is sent and the block
    // is never called.
    void requestQuotaDateTimeWithSucceedBlock(SucceedBlock block);
    // Downloads the calendar of the timestamp's year (the quote server's year for no server
    // time) when a refresh is due.
    void requestCurrentYearAllTradeDateWithTimestamp(qint64 timestamp);
    bool isShouldRefreshDataWithWithTimestamp(qint64 timestamp) const;

    // The trading days "yyyyMMdd" in the service's order; none while no calendar is known.
    const std::optional<QStringList>& currentYearAllTradeDateAry() const { return m_currentYearAllTradeDateAry; }

    void xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic) override;
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    // The days of a calendar reply: a non-empty array, each entry as text, four-character ones
    // after the year; none for anything else.
    static std::optional<QStringList> tradeDatesOfReply(const QVariant& source, const QString& year);
    // The entry of largest number below the date's number; the date when there is none; "" for
    // no calendar.
    static QString previousTradeDate(const std::optional<QStringList>& days, const QString& date);

private:
    void serverTimeReplied(const CTradeReplyData& reply);
    void callSucceedBlock(const QString& serverTime) const;
    QString quoteYear() const;
    qint64 localTimestamp() const;
    static QString yearOf(qint64 timestamp);

    const TradeAccountList& users() const;
    UserDefaults& defaults() const;
    const Endpoints& endpoints() const;

    const Collaborators m_with;
    std::unique_ptr<JYHTTPRequestManage> m_httpRequest;
    std::optional<QStringList> m_currentYearAllTradeDateAry;
    // Set on the GUI thread, called on a trade library thread for a failed reply.
    mutable std::mutex m_blockMutex;
    SucceedBlock m_requestQuotaDateTimeSucceedBlock;
};
