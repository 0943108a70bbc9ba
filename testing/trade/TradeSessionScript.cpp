#include "trade/TradeSessionScript.h"

#include "ScriptWords.h"
#include "WaitFor.h"
#include "support/FakeBrokerServer.h"

#include "Trade/TradeReqType.h"

#include <set>

using testsupport::BrokerPacket;
using testsupport::FakeBrokerServer;

namespace {

constexpr std::chrono::hours Never(24);
constexpr std::size_t DefaultCutBytes = 20;
constexpr std::size_t RecentRequestCount = 6;
// The login phases and the logout, which the library sends by itself.
const std::set<unsigned short> SessionTypes = {TradeReqType::Login, TradeReqType::TradePasswordLogin,
                                               TradeReqType::LoginCompletion, TradeReqType::Logout};
// The broker's first reply on a link, answered under type 0.
const QString ConnectionType = QStringLiteral("connection");

// 29 bytes no client sends: every link gets the refusal.
const std::string RefusingToken(29, '\x5A');

QString fieldsOf(const BrokerPacket& packet)
{
    QStringList fields;
    for (const auto& [key, value] : packet.fields)
        fields.append(QString::fromStdString(key + '=' + value));
    return fields.join(QLatin1Char(' '));
}

// The number the next packet the broker logs will have.
std::size_t nextNumber(const std::vector<BrokerPacket>& packets)
{
    return packets.empty() ? 0 : packets.back().number + 1;
}

} // namespace

TradeSessionScript::TradeSessionScript(FakeBrokerServer& broker, Client client)
    : m_broker(broker)
    , m_script(std::move(client.act), std::move(client.advance))
    , m_nextPacket(nextNumber(broker.Packets()))
{
    m_script.add(QStringLiteral("expect login"), [this](const QStringList&) { return expectLogin(); });
    m_script.add(QStringLiteral("expect request"), [this](const QStringList& words) { return expectRequest(words); });
    m_script.add(QStringLiteral("expect requests"), [this](const QStringList& words) { return expectRequestCount(words); });
    m_script.add(QStringLiteral("answer"), [this](const QStringList& words) { return answer(words); });
    m_script.add(QStringLiteral("release"), [this](const QStringList& words) {
        const std::optional<unsigned short> type = typeOf(words.value(0));
        if (!type)
            return QStringLiteral("unknown type");
        m_broker.DelayReplies(*type, std::chrono::milliseconds(0));
        return QString();
    });
    m_script.add(QStringLiteral("drop"), [this](const QStringList&) {
        m_broker.CloseConnections();
        return QString();
    });
    m_script.add(QStringLiteral("send"), [this](const QStringList& words) { return send(words); });
    m_script.add(QStringLiteral("refuse"), [this](const QStringList& words) { return connections(true, words); });
    m_script.add(QStringLiteral("accept"), [this](const QStringList& words) { return connections(false, words); });
    m_script.add(QStringLiteral("other"), [this](const QStringList& words) { return orderFromAnotherTerminal(words); });
    m_script.add(QStringLiteral("clock"), [this](const QStringList& words) {
        return shiftClock(words, &testsupport::FakeBrokerServer::ShiftClock);
    });
    m_script.add(QStringLiteral("query-clock"), [this](const QStringList& words) {
        return shiftClock(words, &testsupport::FakeBrokerServer::ShiftQueryClock);
    });
    m_script.add(QStringLiteral("hide"), [this](const QStringList& words) {
        bool ok = false;
        const uint count = words.value(1).toUInt(&ok);
        if (words.value(0) != QLatin1String("orders") || !ok)
            return QStringLiteral("hide orders N");
        m_broker.HideFirstOrders(count);
        return QString();
    });
    m_script.add(QStringLiteral("restart-book"), [this](const QStringList&) {
        m_broker.ReplaceBook(testsupport::FakeBrokerBook::DemoBook());
        return QString();
    });
    m_script.add(QStringLiteral("new-day"), [this](const QStringList&) {
        m_broker.StartNewTradingDay();
        return QString();
    });
    m_script.setContext([this] { return recentRequests(); });
}

QString TradeSessionScript::run(const QString& script)
{
    return m_script.run(script);
}

QString TradeSessionScript::nameOf(unsigned short type)
{
    if (type == 0)
        return ConnectionType;
    const std::string_view name = TradeReqType::nameOf(type);
    return name.empty() ? QString::number(type) : QString::fromLatin1(name.data(), qsizetype(name.size()));
}

std::optional<unsigned short> TradeSessionScript::typeOf(const QString& word)
{
    if (word == ConnectionType)
        return 0;
    const std::optional<int> type = TradeReqType::typeNamed(word.toStdString());
    return type ? std::optional<unsigned short>(static_cast<unsigned short>(*type)) : std::nullopt;
}

QString TradeSessionScript::expectLogin()
{
    const auto loggedIn = [&] {
        for (int connection = m_broker.Accepted() - 1; connection > m_connection; --connection) {
            if (m_broker.LoggedIn(connection))
                return connection;
        }
        return -1;
    };
    if (!waitFor([&] { return loggedIn() >= 0; }))
        return QStringLiteral("no connection after %1 logged in").arg(m_connection);
    m_connection = loggedIn();
    return QString();
}

QString TradeSessionScript::expectRequest(const QStringList& words)
{
    const std::optional<unsigned short> wanted = typeOf(words.value(0));
    if (!wanted)
        return QStringLiteral("unknown type");
    const unsigned short type = *wanted;
    BrokerPacket next;
    // By the packets' numbers: the broker lets its oldest packets go.
    const auto found = [&] {
        for (const BrokerPacket& packet : m_broker.Packets()) {
            if (packet.number >= m_nextPacket && !SessionTypes.count(packet.type)) {
                next = packet;
                return true;
            }
        }
        return false;
    };
    if (!waitFor(found))
        return QStringLiteral("no request came");
    m_nextPacket = next.number + 1;
    if (next.type != type)
        return QStringLiteral("the request is of type %1 (%2)").arg(nameOf(next.type), fieldsOf(next));
    for (const QString& field : words.mid(1)) {
        const std::string key = field.section(QLatin1Char('='), 0, 0).toStdString();
        const auto value = next.fields.find(key);
        if (value == next.fields.end() || QString::fromStdString(value->second) != field.section(QLatin1Char('='), 1))
            return QStringLiteral("the request has %1").arg(fieldsOf(next));
    }
    return QString();
}

QString TradeSessionScript::expectRequestCount(const QStringList& words)
{
    const std::optional<unsigned short> type = typeOf(words.value(0));
    if (!type)
        return QStringLiteral("unknown type");
    const std::size_t wanted = words.value(1).toUInt();
    const auto count = [&] {
        std::size_t logged = 0;
        for (const BrokerPacket& packet : m_broker.Packets())
            logged += packet.type == *type ? 1 : 0;
        return logged;
    };
    // A request the session sends by itself, such as a login's query, may still be on its way.
    waitFor([&] { return count() >= wanted; });
    const std::size_t logged = count();
    return logged == wanted ? QString() : QStringLiteral("%1 requests of the type").arg(logged);
}

QString TradeSessionScript::answer(const QStringList& words)
{
    const std::optional<unsigned short> type = typeOf(words.value(0));
    if (!type)
        return QStringLiteral("unknown type");
    const QString how = words.value(1);
    using Fault = FakeBrokerServer::ReplyFault;
    Fault fault = Fault::None;
    std::chrono::milliseconds delay(0);
    std::size_t cutBytes = 0;
    if (how == QLatin1String("late")) {
        const auto duration = ScriptWords::durationOf(words.value(2));
        if (!duration)
            return QStringLiteral("not a duration");
        delay = *duration;
    } else if (how == QLatin1String("never")) {
        delay = Never;
    } else if (how == QLatin1String("twice")) {
        fault = Fault::Twice;
    } else if (how == QLatin1String("other-sequence")) {
        fault = Fault::OtherSequence;
    } else if (how == QLatin1String("cut")) {
        fault = Fault::CutAndClose;
        const QString bytes = ScriptWords::optionOf(words, QStringLiteral("bytes"));
        cutBytes = bytes.isNull() ? DefaultCutBytes : bytes.toUInt();
    } else if (how == QLatin1String("unanswered-drop")) {
        fault = Fault::CloseUnanswered;
    } else if (how == QLatin1String("lost")) {
        fault = Fault::LostUnread;
    } else if (how == QLatin1String("after-garbage")) {
        fault = Fault::AfterGarbage;
    } else if (how == QLatin1String("refused")) {
        fault = Fault::Refused;
    } else if (how == QLatin1String("unreadable")) {
        fault = Fault::Unreadable;
    } else if (how != QLatin1String("now")) {
        return QStringLiteral("unknown answer");
    }
    m_broker.SetReplyFault(*type, fault, cutBytes);
    m_broker.DelayReplies(*type, delay);
    return QString();
}

// The account of the newest logged-in link orders from elsewhere, as its phone terminal would.
QString TradeSessionScript::shiftClock(const QStringList& words, void (testsupport::FakeBrokerServer::*shift)(long long))
{
    const QString word = words.value(0);
    const bool back = word.startsWith(QLatin1Char('-'));
    const auto duration = ScriptWords::durationOf(word.mid(back || word.startsWith(QLatin1Char('+')) ? 1 : 0));
    if (!duration)
        return QStringLiteral("not a duration");
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(*duration).count();
    (m_broker.*shift)(back ? -seconds : seconds);
    return QString();
}

QString TradeSessionScript::orderFromAnotherTerminal(const QStringList& words)
{
    const bool buy = words.value(0) == QLatin1String("buy");
    if (words.size() != 4 || (!buy && words.value(0) != QLatin1String("sell")))
        return QStringLiteral("unknown order");
    const std::vector<testsupport::BrokerConnect> connects = m_broker.Connects();
    if (connects.empty())
        return QStringLiteral("no account connected yet");
    const std::string contract =
        m_broker.PlaceFromAnotherTerminal(connects.back().account, buy ? TradeReqType::BuyOrder : TradeReqType::SellOrder,
                                          words[1].toStdString(), words[2].toStdString(), words[3].toStdString());
    return contract.empty() ? QStringLiteral("the broker refused the order") : QString();
}

QString TradeSessionScript::send(const QStringList& words)
{
    if (words.value(0) != QLatin1String("garbage"))
        return QStringLiteral("unknown send");
    m_broker.Inject(FakeBrokerServer::Garbage());
    return QString();
}

QString TradeSessionScript::connections(bool refused, const QStringList& words)
{
    if (words != QStringList{QStringLiteral("connections")})
        return QStringLiteral("unknown line");
    m_broker.SetToken(refused ? RefusingToken : std::string());
    return QString();
}

QString TradeSessionScript::recentRequests() const
{
    const std::vector<BrokerPacket> packets = m_broker.Packets();
    QStringList lines{QStringLiteral("%1 connections; last requests logged:").arg(m_broker.Accepted())};
    for (std::size_t index = packets.size() > RecentRequestCount ? packets.size() - RecentRequestCount : 0;
         index < packets.size(); ++index)
        lines.append(QStringLiteral("  %1 [connection %2] type %3 %4")
                         .arg(packets[index].number)
                         .arg(packets[index].connection)
                         .arg(nameOf(packets[index].type), fieldsOf(packets[index])));
    return lines.join(QLatin1Char('\n'));
}
