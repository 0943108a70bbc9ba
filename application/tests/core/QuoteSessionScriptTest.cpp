#include "QuoteSessionClient.h"
#include "SessionScriptFiles.h"
#include "SoakSession.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// The failure, or an empty text.
QString runScript(const QString& text)
{
    LoginFixture f;
    QuoteSessionClient client(f);
    QuoteSessionScript script(f.quote, client.hooks());
    return script.run(text);
}

void expectPasses(const char* name)
{
    expectScriptPasses(QOVAN_SESSION_SCRIPTS, name, runScript);
}

// The soak session with drops at random steps: the first login, then the steps with a drop
// and reconnect before each step the generator picked (a step may be picked more than once).
QString soakScript(quint32 seed)
{
    constexpr int SoakSteps = 30;
    constexpr int SoakDrops = 20;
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

TEST(QuoteSessionScript, LoginAndServerInitialisation) { expectPasses("login.session"); }
TEST(QuoteSessionScript, OneShotQueryAnswered) { expectPasses("query.session"); }
TEST(QuoteSessionScript, SecondSubscriberKeepsPushesWhenTheFirstLeaves) { expectPasses("two-subscribers.session"); }
TEST(QuoteSessionScript, ReconnectSubscribesEachPageOnceAgain) { expectPasses("reconnect.session"); }
TEST(QuoteSessionScript, LinkDroppedMidFrame) { expectPasses("drop-mid-frame.session"); }
TEST(QuoteSessionScript, LinkDroppedMidReply) { expectPasses("drop-mid-reply.session"); }
TEST(QuoteSessionScript, ServerGoneForAWhile) { expectPasses("server-gone.session"); }
TEST(QuoteSessionScript, HostileServer) { expectPasses("hostile.session"); }
TEST(QuoteSessionScript, UnansweredReloginIsClosedAndTriedAgain) { expectPasses("unanswered-relogin.session"); }

TEST(QuoteSessionScript, SoakOfTwentyDrops)
{
    const quint32 seed = soakSeed();
    const QString error = runScript(soakScript(seed));
    EXPECT_TRUE(error.isEmpty()) << "seed " << seed << " (QOVAN_SOAK_SEED): " << error.toStdString();
}
