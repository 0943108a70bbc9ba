/*
 * Runs a scripted quote-session test against the fake quote server. The constructor registers each
 * verb's handler on a SessionScript, and run hands it the script text; each handler returns an
 * empty text on success or the reason it failed. m_nextRequest is a cursor into the server's
 * request log that expectRequest and expectNoRequest move forward past marker requests, and
 * m_lastExpected names the request that "send reply", the bad replies and "drop mid-reply" answer.
 * m_connection follows the client's current connection through connect and expectLogin. Every
 * clock step goes through advance, which first runs sync's marker round trip.
 */
#include "quote/QuoteSessionScript.h"

#include "ScriptWords.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/QuoteFrameBuilder.h"
#include "quote/ReplyBuilder.h"

#include "Deep_Layer/QVDecompressor.h"

#include <optional>

namespace {
using ScriptWords::durationOf;
using ScriptWords::optionOf;

// Every marker carries this id; markers differ only in their instance, and "marker=1" is what
// skipMarkers looks for.
constexpr int MarkerRequestId = 0;
// Far above the ids the client hands out.
constexpr long MarkerInstanceBase = 1900000000;
// How many of the last requests the failure context lists.
constexpr int RecentRequestCount = 6;
// Field ids for a push or a mid-frame drop when no fields= option is given.
const QList<quint32> DefaultPushFields = {5, 10, 13, 19};

// Keeps the words without '=': "push USHA600000 fields=5,10" leaves only the stock key.
QStringList withoutOptions(const QStringList& words)
{
    QStringList plain;
    for (const QString& word : words) {
        if (!word.contains(QLatin1Char('=')))
            plain.append(word);
    }
    return plain;
}

// "{A,B}" or "{A, B}" or "{}" spread over words: the sorted keys.
std::optional<QStringList> keySetOf(const QStringList& words)
{
    // Joined with no separator so that "{A," and "B}" become "{A,B}". "{}" leaves an empty text,
    // and SkipEmptyParts makes that an empty key list.
    QString text = words.join(QString());
    if (!text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')))
        return std::nullopt;
    text = text.mid(1, text.size() - 2);
    QStringList keys = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Sorted, because expectSubscriptions compares whole lists with ==, which depends on order.
    keys.sort();
    return keys;
}

// The "bytes=N" option within 0 and the size; the fallback without one.
qsizetype byteCount(const QStringList& words, qsizetype fallback, qsizetype size)
{
    const QString option = optionOf(words, QStringLiteral("bytes"));
    // Clamped to the payload: "bytes=999" on 40 bytes gives 40, and "bytes=-3" gives 0. A value
    // that is not a number parses as 0.
    return option.isNull() ? fallback : qBound(qsizetype(0), qsizetype(option.toLongLong()), size);
}

// A reply whose head declares a body far longer than its frame.
QByteArray malformedReply(quint32 instance)
{
    // 1048576 declared against the 5-byte body "short".
    constexpr quint32 DeclaredLength = 1 << 20;
    return ReplyBuilder().setInstanceId(instance).setBody("short").setDataLength(DeclaredLength).payload();
}

// A zlib text reply that inflates one byte past what the client takes; compressed fast, as
// its size would make the default level slow.
QByteArray inflatingReply(quint32 instance)
{
    // One byte more than QVDecompressor::kMaxOutput, all spaces. Level 1 keeps compressing this
    // much text quick.
    const QByteArray text(QVDecompressor::kMaxOutput + 1, ' ');
    return ReplyBuilder()
        .setInstanceId(instance)
        .setDataFormat(ReplyBuilder::Zlib | ReplyBuilder::Text)
        .setBody(ReplyBuilder::zlib(ReplyBuilder::items({text}), 1))
        .payload();
}

// Renders a key list as "{A,B}", or "{}" when it is empty, for failure messages.
QString describe(const QStringList& keys) { return QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}'); }
}

// Replies are held from the start. The server's current last connection becomes the baseline that
// connect must pass. m_nextRequest starts past the requests already logged, so earlier traffic is
// never expected.
QuoteSessionScript::QuoteSessionScript(FakeQuoteServer& server, Client client)
    : m_server(server)
    , m_client(std::move(client))
    , m_script(m_client.act, [this](std::chrono::milliseconds period) { return advance(period); })
    , m_port(server.port())
{
    m_server.setRepliesHeld(true);
    m_connection = m_server.lastConnection();
    m_nextRequest = int(m_server.requests().size());
    m_script.add(QStringLiteral("connect"), [this](const QStringList&) { return connect(); });
    m_script.add(QStringLiteral("expect login"), [this](const QStringList&) { return expectLogin(); });
    m_script.add(QStringLiteral("expect request"), [this](const QStringList& words) { return expectRequest(words); });
    m_script.add(QStringLiteral("expect no request within"),
                 [this](const QStringList& words) { return expectNoRequest(words); });
    m_script.add(QStringLiteral("expect subscriptions"),
                 [this](const QStringList& words) { return expectSubscriptions(words); });
    m_script.add(QStringLiteral("expect closed"), [this](const QStringList&) {
        // Passes once the server sees m_connection closed, or fails when the wait runs out.
        return waitFor([&] { return !m_server.isOpen(m_connection); }) ? QString()
                                                                       : QStringLiteral("the client kept the connection open");
    });
    m_script.add(QStringLiteral("send"), [this](const QStringList& words) { return send(words); });
    m_script.add(QStringLiteral("push"), [this](const QStringList& words) { return push(words); });
    m_script.add(QStringLiteral("drop"), [this](const QStringList& words) { return drop(words); });
    m_script.add(QStringLiteral("kill"), [this](const QStringList&) {
        m_server.stopListening();
        return QString();
    });
    // Listens on the port noted at construction, so the client can reconnect to the same address.
    m_script.add(QStringLiteral("restart"), [this](const QStringList&) { return restart(); });
    // recentRequests supplies the SessionScript's context text.
    m_script.setContext([this] { return recentRequests(); });
}

QString QuoteSessionScript::run(const QString& script)
{
    return m_script.run(script);
}

QString QuoteSessionScript::connect()
{
    // Waits for a connection numbered above the current one. With m_connection at 2 and
    // connections up to 4, m_loginFrom becomes 3 and m_connection 4.
    if (!waitFor([&] { return m_server.lastConnection() > m_connection; }))
        return QStringLiteral("the client did not connect");
    // A connection whose login went unanswered carried no subscriptions to compare with.
    if (m_server.isLoggedIn(m_connection))
        m_before = m_server.quoteSubscriptionsOf(m_connection);
    m_loginFrom = m_connection + 1;
    m_connection = m_server.lastConnection();
    return QString();
}

// Attempts the client gave up on may reach a server that comes back after them; the connection
// that carries a login packet is the client's.
QString QuoteSessionScript::expectLogin()
{
    const auto loggedIn = [&] {
        // Walks from the newest connection down to m_loginFrom. The first one holding any frame is
        // taken as the login, so a later retry wins over an earlier abandoned attempt.
        for (int connection = m_server.lastConnection(); connection >= m_loginFrom; --connection) {
            if (!m_server.framesOf(connection).isEmpty())
                return connection;
        }
        return -1;
    };
    if (!waitFor([&] { return loggedIn() >= 0; }))
        return QStringLiteral("no login packet after connection %1").arg(m_loginFrom);
    // Searched again, because waitFor reports only whether the condition held.
    m_connection = loggedIn();
    return QString();
}

QString QuoteSessionScript::advance(std::chrono::milliseconds period)
{
    // A failed sync leaves the clock where it was.
    const QString error = sync();
    if (!error.isEmpty())
        return error;
    m_client.advance(period);
    return QString();
}

int QuoteSessionScript::writeMarker(long instance)
{
    // The text is found again in the server's log by exact match, so each marker's distinct
    // instance is what tells markers apart.
    const QString marker = QStringLiteral("id=%1&instance=%2&marker=1").arg(MarkerRequestId).arg(instance);
    m_client.writeMarker(marker, instance);
    const auto index = [&] {
        const QList<FakeQuoteRequest>& requests = m_server.requests();
        // The search starts at the cursor, since markers before it were already passed over.
        for (qsizetype at = m_nextRequest; at < requests.size(); ++at) {
            if (requests[at].text == marker)
                return int(at);
        }
        return -1;
    };
    // The wait's result is not used; a second search returns -1 when the marker never arrived.
    waitFor([&] { return index() >= 0; });
    return index();
}

// Without its connection the client is either down or already connecting again by itself.
// Before its login is answered nothing went to it, and a marker's reply would be read as the
// login reply.
QString QuoteSessionScript::sync()
{
    // With the link closed there is nothing to mark. It is enough that the client either noticed
    // or opened a newer connection.
    if (!m_server.isOpen(m_connection)) {
        if (!waitFor([&] { return m_client.disconnected() || m_server.lastConnection() > m_connection; }))
            return QStringLiteral("the client did not see the link close");
        return QString();
    }
    if (!m_server.isLoggedIn(m_connection))
        return QString();
    // The first marker gets instance 1900000001, the next 1900000002.
    const long instance = MarkerInstanceBase + ++m_markers;
    const int marker = writeMarker(instance);
    if (marker < 0)
        return QStringLiteral("the marker did not come");
    // Answered on the connection the marker actually came in on, which need not be m_connection.
    m_server.sendTo(m_server.requests().at(marker).connection, FakeQuoteServer::textReply(quint32(instance), "marker"));
    if (!waitFor([&] { return m_client.markerAnswered(instance); }))
        return QStringLiteral("the client did not read the marker's reply");
    return QString();
}

void QuoteSessionScript::skipMarkers()
{
    const QList<FakeQuoteRequest>& requests = m_server.requests();
    // Stops at the first request without a marker field, so it skips only markers that sit
    // directly at the cursor.
    while (m_nextRequest < requests.size() && !requests[m_nextRequest].value(QStringLiteral("marker")).isNull())
        ++m_nextRequest;
}

QString QuoteSessionScript::expectRequest(const QStringList& fields)
{
    if (!waitFor([&] {
            // Done inside the wait, so markers that arrive while waiting are passed over too.
            skipMarkers();
            return m_server.requests().size() > m_nextRequest;
        }))
        return QStringLiteral("no request came");
    const FakeQuoteRequest& request = m_server.requests().at(m_nextRequest);
    for (const QString& field : fields) {
        // Splits at the first '=': "text=a=b" checks the field text against "a=b".
        const QString name = field.section(QLatin1Char('='), 0, 0);
        const QString value = field.section(QLatin1Char('='), 1);
        if (request.value(name) != value)
            return QStringLiteral("request %1 \"%2\" has %3=%4").arg(m_nextRequest).arg(request.text, name, request.value(name));
    }
    // This request becomes the one "send reply" answers, and the cursor moves past it.
    m_lastExpected = m_nextRequest++;
    return QString();
}

// The marker goes out after whatever the client wrote while its clock moved; the connection
// keeps the order, so a request read before the marker was written within the time.
QString QuoteSessionScript::expectNoRequest(const QStringList& words)
{
    const auto period = durationOf(words.value(0));
    if (!period)
        return QStringLiteral("not a duration");
    if (!m_server.isOpen(m_connection))
        return QStringLiteral("the client's connection is closed");
    // Runs sync and then moves the clock. The marker written after that therefore follows every
    // request the client wrote during the period.
    const QString error = advance(*period);
    if (!error.isEmpty())
        return error;
    const int marker = writeMarker(MarkerInstanceBase + ++m_markers);
    if (marker < 0)
        return QStringLiteral("the marker did not come");
    skipMarkers();
    // A non-marker request between the cursor and the marker came within the time: with the cursor
    // at 7 and the marker at 9, request 7 fails the check.
    if (m_nextRequest < marker)
        return QStringLiteral("request %1 \"%2\" came within the time").arg(m_nextRequest).arg(m_server.requests().at(m_nextRequest).text);
    // On success the cursor jumps past the marker itself.
    m_nextRequest = marker + 1;
    return QString();
}

// Subscriptions may still be on their way: the set is awaited before it is judged.
QString QuoteSessionScript::expectSubscriptions(const QStringList& words)
{
    // Only the exact words "as before" select m_before. That form also demands that each key was
    // subscribed just once.
    const bool asBefore = words.join(QLatin1Char(' ')) == QLatin1String("as before");
    const auto expected = asBefore ? std::optional<QStringList>(m_before) : keySetOf(words);
    if (!expected)
        return QStringLiteral("not a key set");
    const auto live = [&] { return m_server.quoteSubscriptionsOf(m_connection); };
    // Waits for an exact match. On timeout it reports the set as it stands at that moment.
    if (!waitFor([&] { return live() == *expected; }))
        return QStringLiteral("subscribed %1, expected %2").arg(describe(live()), describe(*expected));
    if (!asBefore)
        return QString();
    const QHash<QString, int> counts = m_server.quoteSubscribeCountsOf(m_connection);
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() != 1)
            return QStringLiteral("%1 subscribed %2 times").arg(count.key()).arg(count.value());
    }
    return QString();
}

QString QuoteSessionScript::send(const QStringList& words)
{
    const QString what = words.value(0);
    if (what == QLatin1String("login-reply")) {
        // Without code=, the server's default login reply is sent.
        const QString code = optionOf(words, QStringLiteral("code"));
        m_server.answerLogin(m_connection,
                             code.isNull() ? m_server.defaultLoginReply()
                                           : FakeQuoteServer::loginReply('A', FakeQuoteServer::verifyText(code.toLatin1(), std::nullopt)));
        return QString();
    }
    if (what == QLatin1String("reply")) {
        // The held replies of m_lastExpected, sent raw on that request's own connection, cut to
        // bytes= when it is given.
        const QByteArray held = heldReplies();
        if (held.isEmpty())
            return QStringLiteral("no reply held for the last expected request");
        m_server.sendRawTo(m_server.requests().at(m_lastExpected).connection,
                           held.first(byteCount(words, held.size(), held.size())));
        return QString();
    }
    if (what == QLatin1String("malformed-reply") || what == QLatin1String("inflating-reply")) {
        // Both bad replies reuse the last expected request's instance, so the client matches them
        // to a live request.
        if (m_lastExpected < 0)
            return QStringLiteral("no request expected yet");
        const FakeQuoteRequest& request = m_server.requests().at(m_lastExpected);
        const quint32 instance = quint32(request.instance());
        m_server.sendTo(request.connection, what == QLatin1String("inflating-reply") ? inflatingReply(instance)
                                                                                   : malformedReply(instance));
        return QString();
    }
    if (what == QLatin1String("orphan-reply")) {
        // A missing or non-numeric instance= becomes 0.
        m_server.send(FakeQuoteServer::textReply(optionOf(words, QStringLiteral("instance")).toUInt(), "orphan"));
        return QString();
    }
    if (what == QLatin1String("init")) {
        m_server.sendServerInit();
        return QString();
    }
    if (what == QLatin1String("raw")) {
        // Hex split over several words is joined first: "fd fd" becomes "fdfd".
        m_server.sendRaw(QByteArray::fromHex(words.mid(1).join(QString()).toLatin1()));
        return QString();
    }
    return QStringLiteral("unknown send");
}

QString QuoteSessionScript::push(const QStringList& words)
{
    QList<quint32> fields;
    // Comma-separated field ids; an entry that is not a number becomes 0.
    for (const QString& field : optionOf(words, QStringLiteral("fields")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        fields.append(field.toUInt());
    QList<FakeQuoteServer::Row> rows;
    for (const QString& key : withoutOptions(words)) {
        // A key the server has no row for still gets a row holding only field 5, set to the key.
        rows.append(m_server.row(key).value_or(FakeQuoteServer::Row{{5, key}}));
    }
    if (rows.isEmpty())
        return QStringLiteral("no stock key");
    m_server.push(rows, fields.isEmpty() ? DefaultPushFields : fields);
    return QString();
}

QString QuoteSessionScript::drop(const QStringList& words)
{
    const QString how = words.value(0);
    // A bare "drop" closes the connections without writing anything first.
    if (how.isEmpty()) {
        m_server.dropConnections();
        return QString();
    }
    QByteArray bytes;
    if (how == QLatin1String("mid-reply")) {
        bytes = heldReplies();
        if (bytes.isEmpty())
            return QStringLiteral("no reply held for the last expected request");
    } else if (how == QLatin1String("mid-frame")) {
        const auto row = m_server.row(words.value(1));
        if (!row)
            return QStringLiteral("no row for the stock key");
        // A whole framed push packet, so the cut lands inside one frame.
        bytes = QuoteFrameBuilder::frame(ReplyBuilder()
                                             .setPacketType(FakeQuoteServer::PushPacketType)
                                             .setBody(FakeQuoteServer::recordTable({*row}, DefaultPushFields))
                                             .payload());
    } else {
        return QStringLiteral("unknown drop");
    }
    // Half unless told: the head and part of the body.
    const QByteArray cut = bytes.first(byteCount(words, bytes.size() / 2, bytes.size()));
    // With 41 bytes and no bytes= option, the first 20 are written before the close.
    m_server.dropAfterRaw(cut);
    return QString();
}

QByteArray QuoteSessionScript::heldReplies() const
{
    // With no request expected yet this is empty, and both callers report that nothing is held.
    return m_lastExpected < 0 ? QByteArray() : m_server.heldReplies(m_lastExpected);
}

QString QuoteSessionScript::restart()
{
    if (!m_server.listen(m_port))
        return QStringLiteral("port %1 is taken").arg(m_port);
    return QString();
}

QString QuoteSessionScript::recentRequests() const
{
    QStringList lines{QStringLiteral("%1 connections, %2 open; protocol errors: %3")
                          .arg(m_server.connectionCount())
                          .arg(m_server.openConnectionCount())
                          .arg(m_server.protocolErrors().join(QStringLiteral("; "))),
                      QStringLiteral("last requests read:")};
    const QList<FakeQuoteRequest>& requests = m_server.requests();
    // Starts at the later of 0 and six before the end: with 10 requests it lists 4 to 9.
    for (qsizetype index = qMax<qsizetype>(0, requests.size() - RecentRequestCount); index < requests.size(); ++index)
        lines.append(QStringLiteral("  %1 [connection %2] %3").arg(index).arg(requests[index].connection).arg(requests[index].text));
    return lines.join(QLatin1Char('\n'));
}
