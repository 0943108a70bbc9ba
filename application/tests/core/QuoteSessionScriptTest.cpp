#include "QuoteSessionClient.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <map>

namespace {

QString readScript(const QString& name)
{
    QFile file(QStringLiteral(QOVAN_SESSION_SCRIPTS "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The failure, or an empty text.
QString runScript(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("no script");
    LoginFixture f;
    QuoteSessionClient client(f);
    QuoteSessionScript script(f.quote, client.hooks());
    return script.run(text);
}

void expectPasses(const QString& name)
{
    const QString error = runScript(readScript(name));
    EXPECT_TRUE(error.isEmpty()) << name.toStdString() << ": " << error.toStdString();
}

// The stocks of the fake's canned rows, as market and code.
const QList<std::pair<QString, QString>> SoakStocks = {
    {"USHA", "600000"}, {"USZA", "000001"}, {"USHA", "600519"}, {"USZI", "399001"}, {"USHI", "1A0001"}, {"USZI", "399006"}};
constexpr int SoakSteps = 30;
constexpr int SoakDrops = 20;
constexpr int SoakOpenPages = 3;

// A session of pages that open on a stock no other open page holds, get pushes and leave, cut
// into steps; the open pages by name, each with its stock.
class SoakSession
{
public:
    QStringList step(int index)
    {
        if (index % 3 == 2 && !m_open.empty())
            return pushToOpenPages();
        if (int(m_open.size()) >= SoakOpenPages)
            return leaveOldest();
        return openNext();
    }

    // The link is cut (how the random number tells), the client comes back and every open page
    // subscribes once again; the self-stock list is fetched once per login.
    QStringList dropAndReconnect(quint32 random)
    {
        QStringList lines;
        const auto& stock = SoakStocks[random % SoakStocks.size()];
        switch (random % 3) {
        case 0:
            lines << "drop";
            break;
        case 1:
            lines << QStringLiteral("drop mid-frame %1%2 bytes=%3").arg(stock.first, stock.second).arg(random % 60);
            break;
        default:
            // The refused attempt has started before the clock moves on.
            lines << "kill" << "advance 1s" << "client expect connect-attempt" << "restart";
            break;
        }
        lines << "advance 1s" << "connect" << "expect login" << "send login-reply" << "expect request id=1 instance=10100"
              << QStringLiteral("client expect self-stock-gets %1").arg(++m_logins) << "advance 400ms";
        for (const auto& [name, stock] : m_open)
            lines << QStringLiteral("expect request id=10001 action=add codelist=%1 market=%2").arg(stock.second, stock.first);
        lines << "expect subscriptions as before";
        return lines;
    }

private:
    QStringList openNext()
    {
        const auto& stock = SoakStocks[m_nextStock];
        m_nextStock = (m_nextStock + 1) % SoakStocks.size();
        const QString name = QStringLiteral("P%1").arg(++m_pages, 2, 10, QLatin1Char('0'));
        m_open[name] = stock;
        return {QStringLiteral("client subscribe %1 %2 %3 5,10").arg(name, stock.first, stock.second),
                QStringLiteral("expect request id=10001 action=add codelist=%1 market=%2").arg(stock.second, stock.first)};
    }

    QStringList leaveOldest()
    {
        const auto oldest = m_open.begin();
        const QStringList lines{QStringLiteral("client leave %1").arg(oldest->first),
                                QStringLiteral("expect request id=10001 action=delete codelist=%1 market=%2")
                                    .arg(oldest->second.second, oldest->second.first)};
        m_open.erase(oldest);
        return lines;
    }

    QStringList pushToOpenPages() const
    {
        QStringList keys;
        QStringList lines;
        for (const auto& [name, stock] : m_open) {
            keys << stock.first + stock.second;
            lines << QStringLiteral("client expect push %1 %2%3").arg(name, stock.first, stock.second);
        }
        return QStringList{"push " + keys.join(' ')} + lines;
    }

    std::map<QString, std::pair<QString, QString>> m_open;
    int m_pages = 0;
    int m_nextStock = 0;
    int m_logins = 1;
};

// The soak session with drops at random steps: the first login, then the steps with a drop
// and reconnect before each step the generator picked (a step may be picked more than once).
QString soakScript(quint32 seed)
{
    QRandomGenerator random(seed);
    QList<int> dropsAt;
    for (int drop = 0; drop < SoakDrops; ++drop)
        dropsAt.append(int(random.bounded(SoakSteps)) + 1);
    QStringList lines{"client login alice",      "connect", "expect login", "send login-reply",
                      "expect request id=1 instance=10100", "advance 400ms", "client expect logins 1"};
    SoakSession session;
    for (int step = 0; step <= SoakSteps; ++step) {
        for (int drop = 0; drop < int(dropsAt.count(step)); ++drop)
            lines += session.dropAndReconnect(random.generate());
        lines += session.step(step);
    }
    lines << "expect no request within 10s";
    return lines.join('\n');
}

quint32 soakSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QOVAN_SOAK_SEED").toUInt(&ok);
    return ok ? seed : 20261214;
}

} // namespace

TEST(QuoteSessionScript, LoginAndServerInitialisation) { expectPasses(QStringLiteral("login.session")); }
TEST(QuoteSessionScript, OneShotQueryAnswered) { expectPasses(QStringLiteral("query.session")); }
TEST(QuoteSessionScript, SecondSubscriberKeepsPushesWhenTheFirstLeaves) { expectPasses(QStringLiteral("two-subscribers.session")); }
TEST(QuoteSessionScript, ReconnectSubscribesEachPageOnceAgain) { expectPasses(QStringLiteral("reconnect.session")); }
TEST(QuoteSessionScript, LinkDroppedMidFrame) { expectPasses(QStringLiteral("drop-mid-frame.session")); }
TEST(QuoteSessionScript, LinkDroppedMidReply) { expectPasses(QStringLiteral("drop-mid-reply.session")); }
TEST(QuoteSessionScript, ServerGoneForAWhile) { expectPasses(QStringLiteral("server-gone.session")); }
TEST(QuoteSessionScript, HostileServer) { expectPasses(QStringLiteral("hostile.session")); }

TEST(QuoteSessionScript, SoakOfTwentyDrops)
{
    const quint32 seed = soakSeed();
    const QString error = runScript(soakScript(seed));
    EXPECT_TRUE(error.isEmpty()) << "seed " << seed << " (QOVAN_SOAK_SEED): " << error.toStdString();
}
