#pragma once

#include <QDate>
#include <QJsonObject>

#include <optional>

class FakeHttpServer;

// The data web service's new-share calendar on a FakeHttpServer:
//   GET /api/xgsg/  a JSON dictionary {"rtime": "yyyy-MM-dd HH:mm:ss", "data": [...]}, served as
//   text/html as the real service does.
// By default "rtime" is now in China and "data" lists the new shares the fake trade server's book
// takes subscriptions for, each dated today ("SGDATE"), with its code, name, issue price and
// market ("SGCODE", "STOCKNAME", "YCFXJG", "SSDD"), so that the trade server answers its stock
// queries. Other methods get 405. Runs on the server's thread.
class FakeNewShareCalendar
{
public:
    static constexpr const char* Path = "/api/xgsg/";

    explicit FakeNewShareCalendar(FakeHttpServer& server);

    // Serve this instead of the default reply.
    void setReply(const QJsonObject& reply) { m_reply = reply; }
    // The next `count` requests answer HTTP 500.
    void failNext(int count) { m_failures = count; }
    // The day of the default reply (else today in China); its time of day stays the clock's.
    void setToday(const QDate& today) { m_today = today; }
    // GETs of the path so far, failed ones too.
    int requestCount() const { return m_requestCount; }

    // The default reply for the day.
    QJsonObject defaultReply() const;

private:
    std::optional<QJsonObject> m_reply;
    int m_failures = 0;
    int m_requestCount = 0;
    QDate m_today;
};
