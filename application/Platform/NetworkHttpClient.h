#pragma once

#include "Platform/HttpClient.h"
#include "Platform/TimerFactory.h"

#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// HttpClient over QNetworkAccessManager.
//
// Contract: create and destroy on the thread that is to receive the callbacks.
// A request fails with TimedOut when no bytes move for the transfer time-out, timed
// by the given TimerFactory (tests pass a FakeTimerFactory), and with TooLarge as soon as
// its reply announces or delivers more than the reply limit: the transfer is cut off then,
// so a reply never holds more than that in memory. The network thread reads no further than
// ReadAhead beyond what the client has taken, so a refused reply stops at the socket instead of
// arriving whole before the cut reaches that thread. Requests still running when the client
// is destroyed are dropped without a callback.
class NetworkHttpClient final : public HttpClient
{
public:
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{15000};
    // The services' lists, calendars and notices run to tens of kilobytes, their images to
    // hundreds: 4 MiB leaves room for all of them and still refuses a flood.
    static constexpr qint64 DefaultReplyLimit = 4 * 1024 * 1024;
    // A few socket reads: the client takes each as it arrives.
    static constexpr qint64 ReadAhead = 256 * 1024;

    explicit NetworkHttpClient(TimerFactory* timers = &TimerFactory::sharedInstance(),
                               std::chrono::milliseconds transferTimeout = DefaultTransferTimeout,
                               qint64 replyLimit = DefaultReplyLimit);
    ~NetworkHttpClient() override;

    void send(Method method, const QUrl& url, const QByteArray& formBody, const QObject* context,
              TypedSuccess onSuccess, Failure onFailure) override;

private:
    struct Request;

    void start(const std::shared_ptr<Request>& request);
    QNetworkReply* transfer(const Request& request);
    void watchTransfer(const std::shared_ptr<Request>& request, QNetworkReply* reply);
    static void limitReply(const std::shared_ptr<Request>& request, QNetworkReply* reply);
    static void takeArrived(Request& request, QNetworkReply* reply);
    static void refuse(Request& request, QNetworkReply* reply);
    static void finish(Request& request, QNetworkReply* reply);
    static void fail(const Request& request, HttpFailure failure);

    TimerFactory* m_timers;
    std::chrono::milliseconds m_transferTimeout;
    qint64 m_replyLimit;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
