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
// by the given TimerFactory (tests pass a FakeTimerFactory). Requests still running
// when the client is destroyed are dropped without a callback.
class NetworkHttpClient final : public HttpClient
{
public:
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{15000};

    explicit NetworkHttpClient(TimerFactory* timers = &TimerFactory::sharedInstance(),
                               std::chrono::milliseconds transferTimeout = DefaultTransferTimeout);
    ~NetworkHttpClient() override;

    void send(Method method, const QUrl& url, const QByteArray& formBody, const QObject* context,
              TypedSuccess onSuccess, Failure onFailure) override;

private:
    struct Request;

    void start(const std::shared_ptr<Request>& request);
    QNetworkReply* transfer(const Request& request);
    void watchTransfer(const std::shared_ptr<Request>& request, QNetworkReply* reply);
    static void finish(Request& request, QNetworkReply* reply);
    static void fail(const Request& request, HttpFailure failure);

    TimerFactory* m_timers;
    std::chrono::milliseconds m_transferTimeout;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
