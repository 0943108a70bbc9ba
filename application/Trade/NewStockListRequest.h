#pragma once

#include "Trade/JYHTTPRequestManageDelegate.h"

#include <QString>

#include <memory>

class CacheDataObject;
class CustomInfo;
class Endpoints;
class HttpClient;
class JYHTTPRequestManage;
class QuoteLoginService;
class UserManager;

// The day's new shares from the calendar of the data web service ("/api/xgsg/"), kept in the
// active account's cache: the entries of the reply's day as they came, and their codes appended
// to the account's code text. A series makes up to three attempts; a failed one empties the entry
// list and shows nothing; a series already running is not doubled (they would share one count of
// failures). A broker-customised build asks for nothing. "Today" is the quote
// server's date in Asia/Shanghai; a reply is accepted only while an account is active.
//
// Contract: GUI thread; the collaborators outlive the object. Replies come later, never inside a
// request call.
class NewStockListRequest : public JYHTTPRequestManageDelegate
{
public:
    static constexpr const char* Path = "/api/xgsg/";
    static constexpr qint64 MaxAttempts = 3;

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        const CustomInfo* customInfo = nullptr;
        const QuoteLoginService* login = nullptr;
        const Endpoints* endpoints = nullptr;
        HttpClient* http = nullptr;
    };

    explicit NewStockListRequest(const Collaborators& collaborators);
    ~NewStockListRequest() override;

    // Starts a series unless one runs.
    void requestNewStockList();
    // Starts a series unless a reply was accepted today.
    void requestUnlessFetchedToday();
    // "yyyy-MM-dd" of the last accepted reply; empty until one came.
    QString request_xgsgDate() const { return m_request_xgsgDate; }
    qint64 requestFailureCount_xgsg() const { return m_requestFailureCount_xgsg; }
    bool isRequesting() const { return m_isRequesting; }

    void xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic) override;
    void requestFailure(const QUrl& request, const QString& message, const QVariantMap& sendDic) override;

private:
    static bool isCalendar(const QUrl& request);
    QString today() const;
    void send();
    void keepDayOf(const QVariantMap& reply, CacheDataObject& cache);
    const UserManager& users() const;

    const Collaborators m_with;
    std::unique_ptr<JYHTTPRequestManage> m_httpRequest_xgsg;
    qint64 m_requestFailureCount_xgsg = 0;
    QString m_request_xgsgDate;
    bool m_isRequesting = false;
};
