#include "TradeSessionClient.h"
#include "trade/TradeSessionScript.h"

#include <gtest/gtest.h>

#include <QFile>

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
TEST(TradeSessionScript, CancellationWhenTheLinkDrops) { expectPasses("cancel-drops.session"); }
TEST(TradeSessionScript, TradePasswordAskedAgainAfterADrop) { expectPasses("trade-password-again.session"); }
TEST(TradeSessionScript, StrayRepliesReachNobody) { expectPasses("stray-replies.session"); }
TEST(TradeSessionScript, ConnectionRefusedInTheFirstReply) { expectPasses("refused-connection.session"); }
TEST(TradeSessionScript, HostileBroker) { expectPasses("hostile.session"); }
