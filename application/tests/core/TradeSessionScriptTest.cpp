#include "TradeSessionClient.h"
#include "trade/TradeSessionScript.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <iostream>
#include <utility>

namespace {

QString readScript(const QString& name)
{
    QFile file(QStringLiteral(QOVAN_TRADE_SESSION_SCRIPTS "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The failure, or an empty text.
QString runScript(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("no script");
    BrokerSessionFixture f;
    TradeSessionClient client(f);
    TradeSessionScript script(f.server, [&client](const QStringList& words) { return client.act(words); });
    return script.run(text);
}

void expectPasses(const char* name)
{
    const QString error = runScript(readScript(QString::fromLatin1(name)));
    EXPECT_TRUE(error.isEmpty()) << name << ": " << error.toStdString();
}

} // namespace

TEST(TradeSessionScript, LoginOnTheQuickKeyPacket) { expectPasses("login-quick.session"); }
TEST(TradeSessionScript, LoginWithTheKeyInfoPacket) { expectPasses("login-key-pair.session"); }
TEST(TradeSessionScript, OrderAccepted) { expectPasses("order-accepted.session"); }
TEST(TradeSessionScript, OrderWhenTheLinkDroppedBeforeItWasSent) { expectPasses("order-drop-before-send.session"); }
TEST(TradeSessionScript, OrderWhenTheLinkDroppedAfterItWasSent) { expectPasses("order-drop-after-send.session"); }
TEST(TradeSessionScript, OrderWhenTheLinkDroppedDuringItsReply) { expectPasses("order-drop-during-reply.session"); }
TEST(TradeSessionScript, OrderWhoseReplyNeverComes) { expectPasses("order-timeout.session"); }
TEST(TradeSessionScript, ACacheReplyEndsItsRequestWithoutATimeOut) { expectPasses("cache-reply.session"); }
TEST(TradeSessionScript, CancellationWhenTheLinkDrops) { expectPasses("cancel-drops.session"); }
TEST(TradeSessionScript, TradePasswordAskedAgainAfterADrop) { expectPasses("trade-password-again.session"); }
TEST(TradeSessionScript, StrayRepliesReachNobody) { expectPasses("stray-replies.session"); }
TEST(TradeSessionScript, ConnectionRefusedInTheFirstReply) { expectPasses("refused-connection.session"); }
TEST(TradeSessionScript, HostileBroker) { expectPasses("hostile.session"); }
TEST(TradeSessionScript, AnswersUnderAnOpenAlertShowInTurn) { expectPasses("alerts-stacked.session"); }

namespace {

// A session of steps that order, query and cancel the step's order in turn, with 20 disruptions
// at random steps: the link dropped before the step, or the step's answer late, never sent with
// the link dropped, or cut with the link dropped, or shown while another alert is up. Each order has an amount of its own, so that
// the broker's log tells them apart.
class TradeSoak
{
public:
    static constexpr int Steps = 30;
    static constexpr int Disruptions = 20;

    explicit TradeSoak(quint32 seed) : m_random(seed) {}

    QString script()
    {
        QList<int> disruptedAt;
        for (int disruption = 0; disruption < Disruptions; ++disruption)
            disruptedAt.append(int(m_random.bounded(Steps)));
        m_lines = {"client login quick", "expect login", "client expect logins 1"};
        for (int step = 0; step < Steps; ++step) {
            QString fault;
            for (int disruption = 0; disruption < int(disruptedAt.count(step)); ++disruption)
                fault = disrupt(step);
            runStep(step, fault);
        }
        m_lines << "client expect logged-in" << "client advance 40s" << "client expect settled";
        return m_lines.join('\n');
    }

private:
    static int typeOf(int step) { return step % 3 == 0 ? 258 : step % 3 == 1 ? 1025 : 4; }

    // The answer fault the step gets ("" for none); a drop happens at once.
    QString disrupt(int step)
    {
        switch (m_random.bounded(5)) {
        case 0:
            m_lines << "drop";
            reconnect();
            return QString();
        case 1:
            return QStringLiteral("late %1ms").arg(50 + m_random.bounded(300));
        case 2:
            return QStringLiteral("unanswered-drop");
        case 3:
            m_alertUp = true;
            return QString();
        default:
            // Within the frame's head or its body.
            return QStringLiteral("cut bytes=%1").arg(1 + m_random.bounded(step % 3 == 1 ? 200 : 60));
        }
    }

    void runStep(int step, const QString& fault)
    {
        const int type = typeOf(step);
        if (!fault.isEmpty())
            m_lines << QStringLiteral("answer %1 %2").arg(type).arg(fault);
        const QString page = QStringLiteral("P%1").arg(step);
        const bool alertUp = std::exchange(m_alertUp, false);
        if (alertUp)
            putUpAnotherAlert(page);
        if (type == 258)
            m_lines << QStringLiteral("client buy %1 600000 7.00 %2").arg(page).arg((step + 1) * 100);
        else if (type == 1025)
            m_lines << QStringLiteral("client query %1 600000").arg(page);
        else
            m_lines << QStringLiteral("client cancel %1 P%2 anyway").arg(page).arg(step - 2);
        m_lines << QStringLiteral("client expect reply %1 any").arg(page);
        if (alertUp)
            answerBothAlerts();
        if (fault.isEmpty())
            return;
        m_lines << QStringLiteral("answer %1 now").arg(type);
        if (!fault.startsWith(QLatin1String("late")))
            reconnect();
    }

    // Two alerts at once: the page's answer comes while another alert is up.
    void putUpAnotherAlert(const QString& page)
    {
        m_lines << QStringLiteral("client announce %1").arg(page) << "client alert 另一提示";
    }

    // The page's answer waits for the other alert, then shows.
    void answerBothAlerts()
    {
        m_lines << "client expect alerts-waiting 1" << "client expect alert 另一提示" << "client answer alert"
                << "client expect alerts-waiting 0" << "client expect alert" << "client answer alert";
    }

    void reconnect()
    {
        m_lines << "client reconnect" << "expect login" << QStringLiteral("client expect logins %1").arg(++m_logins);
    }

    QRandomGenerator m_random;
    QStringList m_lines;
    int m_logins = 1;
    bool m_alertUp = false;
};

// The seed of QOVAN_TRADE_SOAK_SEED alone, else a few fixed ones.
QList<quint32> soakSeeds()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QOVAN_TRADE_SOAK_SEED").toUInt(&ok);
    return ok ? QList<quint32>{seed} : QList<quint32>{20261215, 7, 4242};
}

} // namespace

TEST(TradeSessionScript, SoakOfTwentyDropsAndLateAnswers)
{
    for (const quint32 seed : soakSeeds()) {
        std::cout << "trade soak seed " << seed << " (QOVAN_TRADE_SOAK_SEED)" << std::endl;
        const QString error = runScript(TradeSoak(seed).script());
        EXPECT_TRUE(error.isEmpty()) << "seed " << seed << " (QOVAN_TRADE_SOAK_SEED): " << error.toStdString();
    }
}
