// The server synchronisation of SelfStock (builds not customised for a broker).
#include "Public/SelfStock.h"

#include "Platform/Clock.h"
#include "Platform/Endpoints.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/HttpClient.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Public/CustomInfo.h"
#include "Public/ExSafeBase64.h"
#include "Public/UserInfoManager.h"

#include <QUrl>

using namespace std::chrono_literals;

namespace {

// The download is retried every 300 s until one succeeds. The push timer checks every 30 s and
// pushes only once 30 s have passed since the last edit.
constexpr auto DownloadPeriod = 300s;
constexpr auto PushPeriod = 30s;
constexpr auto MinimumChangeAge = 30s;

} // namespace

void SelfStock::requestSelfStockFromServer()
{
    // Broker builds only read the local file. Other builds clear the success flag so that
    // downloadBegin runs, and create the repeating retry timer only when none exists;
    // downloadFinished destroys it.
    if (isCustomized()) {
        loadLocalSelfStock();
        return;
    }
    m_downloadSuccess = false;
    if (!m_downloadTimer) {
        m_downloadTimer = m_with.timers->create([this] { downloadBegin(); });
        m_downloadTimer->start(DownloadPeriod, Timer::Mode::Repeating);
    }
    // Also when a retry timer still runs: answers of an earlier start are dropped.
    downloadBegin();
}

void SelfStock::downloadBegin()
{
    if (m_downloadSuccess)
        return;
    // The user is read afresh on each attempt; no stored user gives an empty UserEntity, whose
    // name and password go into the query as they are.
    m_currentUser = m_with.users->getCurrentUserEntityWithUnachiver().value_or(UserEntity());
    // The callback compares this generation, so an answer arriving after clearLocalCache is
    // ignored. A failure does nothing, and the timer tries again.
    const quint64 generation = m_generation;
    const QString parameter = QStringLiteral("do=get&account=%1&passwd=%2")
                                  .arg(m_currentUser.userName(), m_currentUser.password());
    fetch(parameter, [this, generation](const QByteArray& body) {
        if (generation == m_generation && !m_downloadSuccess)
            downloadFinished(body);
    }, [] {});
}

void SelfStock::downloadFinished(const QByteArray& body)
{
    m_downloadSuccess = true;
    // Destroying the timer stops the retries. m_promoteSelfStocks keeps the server list as last
    // seen, and pushToServer compares against it.
    m_downloadTimer.reset();
    const QStringList server = parseServerList(body);
    m_promoteSelfStocks = server;
    bool localWins = false;
    if (m_pendingList) {
        // A change set aside for the same non-empty account is merged back in and marked for
        // pushing.
        if (m_pendingOwner == m_currentUser.userName() && !m_pendingOwner.isEmpty()) {
            m_localSelfStocks = toUnion(*m_pendingList, m_localSelfStocks);
            m_localDidChange = true;
            // As for a push: a server that has not changed since it was last seen takes the
            // local list, removals included.
            localWins = sameList(server, m_pendingSeenOnServer);
        } else if (m_changeSerial == m_serialAtClear) {
            // The pending change belonged to another account; it never reaches this one.
            m_localDidChange = false;
        }
        m_pendingList.reset();
    }
    // Otherwise server keys missing locally are appended: local [A] with server [A,B] gives [A,B].
    // A key removed locally comes back this way unless localWins holds.
    if (!localWins)
        m_localSelfStocks = toUnion(m_localSelfStocks, server);
    // A dirty list is pushed at once, tagged with the current serial.
    if (m_localDidChange)
        putList(m_localSelfStocks, m_changeSerial);
    askLookupOfWatchList();
}

// Order counts: [A,B] and [B,A] differ.
bool SelfStock::sameList(const QStringList& a, const QStringList& b)
{
    return a.join(QLatin1Char(',')) == b.join(QLatin1Char(','));
}

void SelfStock::selfStockUpdateTimerStart()
{
    // Does nothing in broker builds or when the timer already exists; the first check runs at
    // once.
    if (isCustomized() || m_pushTimer)
        return;
    m_pushTimer = m_with.timers->create([this] { updateStart(); });
    m_pushTimer->start(PushPeriod, Timer::Mode::Repeating);
    updateStart();
}

void SelfStock::updateStart()
{
    if (m_localDidChange && m_with.clock->elapsed() - m_timeStamp >= MinimumChangeAge)
        pushToServer();
}

// Reads the server list before writing. If it changed since last seen, its keys are merged into
// the local list first, so additions made elsewhere are kept; the put follows either way.
void SelfStock::pushToServer()
{
    const quint64 generation = m_generation;
    const QString parameter = QStringLiteral("do=get&account=%1&passwd=%2")
                                  .arg(m_currentUser.userName(), m_currentUser.password());
    fetch(parameter, [this, generation](const QByteArray& body) {
        if (generation != m_generation)
            return;
        const QStringList server = parseServerList(body);
        if (!sameList(server, m_promoteSelfStocks)) {
            m_promoteSelfStocks = server;
            m_localSelfStocks = toUnion(m_localSelfStocks, server);
        }
        putList(m_localSelfStocks, m_changeSerial);
        askLookupOfWatchList();
    }, [] {});
}

void SelfStock::putList(const QStringList& list, quint64 serialAtStart)
{
    const quint64 generation = m_generation;
    const QString parameter = QStringLiteral("do=put&account=%1&passwd=%2&selfstock=%3")
                                  .arg(m_currentUser.userName(), m_currentUser.password(), toCodeList(list));
    // The list is captured by value, so the callback records exactly what was sent.
    fetch(parameter, [this, list, serialAtStart, generation](const QByteArray&) {
        if (generation == m_generation) {
            // The stamps are updated only while no clearLocalCache has run since the put began.
            m_promoteSelfStocks = list;
            // A change made while this push ran is still waiting for its own push.
            if (m_changeSerial == serialAtStart)
                m_localDidChange = false;
        }
        // The last-push callback runs after any successful answer, even one of an older
        // generation; a failed put never runs it.
        if (m_isLastPush) {
            m_isLastPush = false;
            if (m_lastPushCallBackBlock)
                m_lastPushCallBackBlock();
        }
    }, [] {});
}

void SelfStock::askLookupOfWatchList()
{
    requestForSelfStockMarket(m_localSelfStocks.join(QLatin1Char(',')));
}

void SelfStock::pushSelfStockToServerBeforeApplicationDied()
{
    if (isCustomized())
        return;
    // With a pending change, the callback waits for the put's answer; with none, it runs at once.
    if (m_localDidChange) {
        m_isLastPush = true;
        pushToServer();
    } else if (m_lastPushCallBackBlock) {
        m_lastPushCallBackBlock();
    }
}

void SelfStock::setLastPushCallBackBlock(std::function<void()> callback)
{
    // A null callback leaves the previous one in place.
    if (callback)
        m_lastPushCallBackBlock = std::move(callback);
}

QStringList SelfStock::parseServerList(const QByteArray& body) const
{
    // The body is GB18030 text of Base64 using the endpoint's table, and the decoded bytes are
    // GB18030 again. The list lies between "SelfStock=" and "&num=", split on bars, with pieces of
    // one character or less dropped. For example, "SelfStock=A|B|&num=2" gives [A,B]. Any decoding
    // failure gives an empty list, which downloadFinished treats like an empty server list.
    const ExSafeBase64 codec(m_with.endpoints->selfStockCodecTable());
    const auto decoded = codec.exSafeDecodeString(Gb18030Codec::decode(body));
    if (!decoded)
        return {};
    const QStringList pieces = Gb18030Codec::decode(*decoded).split(QStringLiteral("SelfStock="));
    if (pieces.size() < 2)
        return {};
    QStringList keys;
    for (const QString& part : pieces.at(1).split(QStringLiteral("&num=")).first().split(QLatin1Char('|'))) {
        if (part.size() > 1)
            keys.append(part);
    }
    return keys;
}

void SelfStock::fetch(const QString& parameter, std::function<void(const QByteArray&)> onSuccess,
                      std::function<void()> onFailure)
{
    const ExSafeBase64 codec(m_with.endpoints->selfStockCodecTable());
    // The parameters are encoded as GB18030, then as Base64 with the endpoint's table,
    // percent-escaped and sent as param to my_stock.php. m_requestContext is passed as the request
    // context; failure details are dropped before onFailure runs.
    const QString encoded = codec.stringByEXSafeEncodeingData(Gb18030Codec::encode(parameter), true);
    // The encoded text is escaped so that table and padding characters arrive as sent.
    QUrl url(m_with.endpoints->selfStockHost() + QStringLiteral("/my_stock.php"));
    url.setQuery(QStringLiteral("param=") + QString::fromLatin1(QUrl::toPercentEncoding(encoded)), QUrl::StrictMode);
    m_with.http->get(url, &m_requestContext, std::move(onSuccess),
                     [onFailure = std::move(onFailure)](const HttpFailure&) { onFailure(); });
}
