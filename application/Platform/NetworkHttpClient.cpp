/*
 * Sends GET or form POST requests through one QNetworkAccessManager, each request's state held in
 * a shared Request that the reply's handlers capture. send queues start, which refuses non-web
 * URLs and opens the transfer with a stall timer and a streaming size limit attached; when the
 * reply finishes, finish picks one outcome: silence if the context is gone, then TimedOut,
 * TooLarge, success, HTTP status, or network error. Every failure is logged before its callback.
 */
#include "Platform/NetworkHttpClient.h"

#include "Platform/Timer.h"
#include "Platform/WebUrl.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(httpClientLog, "qovan.platform.http")

struct NetworkHttpClient::Request
{
    Method method = Method::Get;
    QUrl url;
    QByteArray formBody;
    // Separates no context at all from one since destroyed, which a null QPointer alone cannot
    // tell apart.
    bool guarded = false;
    QPointer<const QObject> context;
    TypedSuccess onSuccess;
    Failure onFailure;
    std::unique_ptr<Timer> transferTimer;
    bool timedOut = false;
    // The reply's bytes as they arrive, never more than the limit and one read.
    QByteArray body;
    qint64 replyLimit = 0;
    // Set by refuse; afterwards takeArrived reads nothing and finish reports TooLarge whatever
    // error the abort left.
    bool tooLarge = false;

    bool contextGone() const { return guarded && context.isNull(); }
};

namespace {

QString errorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

} // namespace

NetworkHttpClient::NetworkHttpClient(TimerFactory* timers, std::chrono::milliseconds transferTimeout,
                                     qint64 replyLimit)
    : m_timers(timers)
    , m_transferTimeout(transferTimeout)
    , m_replyLimit(replyLimit)
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
}

NetworkHttpClient::~NetworkHttpClient() = default;

void NetworkHttpClient::send(Method method, const QUrl& url, const QByteArray& formBody, const QObject* context,
                             TypedSuccess onSuccess, Failure onFailure)
{
    auto request = std::make_shared<Request>();
    request->method = method;
    request->url = url;
    request->formBody = formBody;
    request->guarded = context != nullptr;
    request->context = context;
    request->onSuccess = std::move(onSuccess);
    request->onFailure = std::move(onFailure);
    request->replyLimit = m_replyLimit;
    // Queued even on the client's own thread: callbacks never run inside send().
    QMetaObject::invokeMethod(m_manager.get(), [this, request] { start(request); }, Qt::QueuedConnection);
}

void NetworkHttpClient::start(const std::shared_ptr<Request>& request)
{
    // A context destroyed before the queued start means nothing is sent and no callback runs.
    if (request->contextGone())
        return;
    if (!WebUrl::isWeb(request->url)) {
        fail(*request, {HttpFailure::Kind::UnsupportedUrl, 0,
                        QStringLiteral("refused to fetch %1").arg(WebUrl::forLog(request->url))});
        return;
    }
    QNetworkReply* reply = transfer(*request);
    // Destroying the context aborts the transfer; finish then sees contextGone and stays silent.
    if (request->guarded)
        QObject::connect(request->context, &QObject::destroyed, reply, &QNetworkReply::abort);
    watchTransfer(request, reply);
    limitReply(request, reply);
    QObject::connect(reply, &QNetworkReply::finished, reply, [request, reply] {
        request->transferTimer.reset();
        // Deferred deletion lets finish still read the reply's error, status and headers.
        reply->deleteLater();
        // On success, bytes still buffered after the last readyRead are taken here under the same
        // limit.
        if (reply->error() == QNetworkReply::NoError)
            takeArrived(*request, reply);
        finish(*request, reply);
    });
}

QNetworkReply* NetworkHttpClient::transfer(const Request& request)
{
    QNetworkRequest networkRequest(request.url);
    if (request.method == Method::Get)
        return m_manager->get(networkRequest);
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return m_manager->post(networkRequest, request.formBody);
}

// The time-out restarts whenever bytes move, so only a stalled transfer ends early.
void NetworkHttpClient::watchTransfer(const std::shared_ptr<Request>& request, QNetworkReply* reply)
{
    // The state owns the timer, so the timer's callback and the restarts hold a raw pointer rather
    // than a shared one that would keep the state alive.
    Request* state = request.get();
    state->transferTimer = m_timers->create([state, reply] {
        // Marked before the abort so finish reports TimedOut rather than the abort's network
        // error.
        state->timedOut = true;
        reply->abort();
    });
    auto restart = [state, timeout = m_transferTimeout] {
        if (state->transferTimer)
            state->transferTimer->start(timeout, Timer::Mode::SingleShot);
    };
    restart();
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, restart);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, restart);
}

// The body is taken as it streams in; a reply that announces or brings more than the limit is
// cut off at once.
void NetworkHttpClient::limitReply(const std::shared_ptr<Request>& request, QNetworkReply* reply)
{
    Request* state = request.get();
    // Unbounded, the network thread reads on until the abort reaches it: on a loaded machine a
    // refused reply arrives whole.
    reply->setReadBufferSize(std::min(ReadAhead, state->replyLimit + 1));
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [state, reply] {
        // A missing Content-Length reads as 0 and never refuses here; the streamed count then
        // decides.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > state->replyLimit)
            refuse(*state, reply);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [state, reply] { takeArrived(*state, reply); });
}

void NetworkHttpClient::takeArrived(Request& request, QNetworkReply* reply)
{
    if (request.tooLarge)
        return;
    // Reads only up to limit + 1 bytes in total: with a limit of 100 and 60 taken, at most 41
    // more; reaching 101 refuses.
    request.body += reply->read(request.replyLimit + 1 - request.body.size());
    if (request.body.size() > request.replyLimit)
        refuse(request, reply);
}

void NetworkHttpClient::refuse(Request& request, QNetworkReply* reply)
{
    request.tooLarge = true;
    request.body.clear();
    reply->abort();
}

void NetworkHttpClient::finish(Request& request, QNetworkReply* reply)
{
    if (request.contextGone())
        return;
    const QString address = WebUrl::forLog(request.url);
    // Time-out and size come before the reply's error because both end in an abort that would
    // otherwise read as a network failure.
    if (request.timedOut) {
        fail(request, {HttpFailure::Kind::TimedOut, 0, QStringLiteral("timed out: %1").arg(address)});
        return;
    }
    if (request.tooLarge) {
        fail(request, {HttpFailure::Kind::TooLarge, 0, QStringLiteral("reply over the limit from %1").arg(address)});
        return;
    }
    if (reply->error() == QNetworkReply::NoError) {
        if (request.onSuccess)
            request.onSuccess(std::exchange(request.body, QByteArray()), reply->rawHeader(QByteArrayLiteral("Content-Type")));
        return;
    }
    // A non-zero status means the server answered with an error code, so 404 becomes Status with
    // 404; otherwise the error is named by its enumerator.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0) {
        fail(request, {HttpFailure::Kind::Status, status, QStringLiteral("HTTP %1 from %2").arg(status).arg(address)});
        return;
    }
    fail(request, {HttpFailure::Kind::Network, 0,
                   QStringLiteral("%1 for %2").arg(errorName(reply->error()), address)});
}

void NetworkHttpClient::fail(const Request& request, HttpFailure failure)
{
    qCWarning(httpClientLog).noquote() << failure.message;
    if (request.onFailure)
        request.onFailure(failure);
}

HttpClient& HttpClient::sharedInstance()
{
    static auto* client = new NetworkHttpClient;
    return *client;
}
