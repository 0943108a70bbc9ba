#include "QuoteSessionClient.h"

#include <gtest/gtest.h>

#include <QFile>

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

} // namespace

TEST(QuoteSessionScript, LoginAndServerInitialisation) { expectPasses(QStringLiteral("login.session")); }
TEST(QuoteSessionScript, OneShotQueryAnswered) { expectPasses(QStringLiteral("query.session")); }
TEST(QuoteSessionScript, SecondSubscriberKeepsPushesWhenTheFirstLeaves) { expectPasses(QStringLiteral("two-subscribers.session")); }
TEST(QuoteSessionScript, ReconnectSubscribesEachPageOnceAgain) { expectPasses(QStringLiteral("reconnect.session")); }
TEST(QuoteSessionScript, LinkDroppedMidFrame) { expectPasses(QStringLiteral("drop-mid-frame.session")); }
TEST(QuoteSessionScript, LinkDroppedMidReply) { expectPasses(QStringLiteral("drop-mid-reply.session")); }
TEST(QuoteSessionScript, ServerGoneForAWhile) { expectPasses(QStringLiteral("server-gone.session")); }
TEST(QuoteSessionScript, HostileServer) { expectPasses(QStringLiteral("hostile.session")); }
