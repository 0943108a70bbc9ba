#include "SessionScriptFiles.h"
#include "TradeSessionClient.h"
#include "trade/TradeSessionScript.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <iostream>
#include <iterator>
#include <map>

namespace {

// The failure, or an empty text.
QString runScript(const QString& text)
{
    BrokerSessionFixture f;
    TradeSessionClient client(f);
    TradeSessionScript script(f.server, client.hooks());
    return script.run(text);
}

void expectPasses(const char* name)
{
    expectScriptPasses(QOVAN_TRADE_SESSION_SCRIPTS, name, runScript);
}

} // namespace

TEST(TradeSessionScript, LoginOnTheQuickKeyPacket) { expectPasses("login-quick.session"); }
TEST(TradeSessionScript, LoginWithTheKeyInfoPacket) { expectPasses("login-key-pair.session"); }
TEST(TradeSessionScript, OrderAccepted) { expectPasses("order-accepted.session"); }
TEST(TradeSessionScript, OrderWhenTheLinkDroppedBeforeItWasSent) { expectPasses("order-drop-before-send.session"); }
TEST(TradeSessionScript, OrderWhenTheLinkDroppedAfterItWasSent) { expectPasses("order-drop-after-send.session"); }
TEST(TradeSessionScript, OrderWhenTheLinkDroppedDuringItsReply) { expectPasses("order-drop-during-reply.session"); }
TEST(TradeSessionScript, OrderWhoseReplyNeverComes) { expectPasses("order-timeout.session"); }
TEST(TradeSessionScript, OrderWhoseAnswerWaitsPastItsTimeOut) { expectPasses("order-answer-races-timeout.session"); }
TEST(TradeSessionScript, IdenticalOrdersAfterTheProgramStartsAgain) { expectPasses("identical-orders-after-restart.session"); }
TEST(TradeSessionScript, OrderWhileTheUserShowsNoAccount) { expectPasses("order-account-switch.session"); }
TEST(TradeSessionScript, OrderWhileTheSessionReconnects) { expectPasses("order-while-connecting.session"); }
TEST(TradeSessionScript, OrderBeforeTheLoginCompletes) { expectPasses("order-before-login-completes.session"); }
TEST(TradeSessionScript, AReconnectOnALiveLinkSettlesTheOrderItCut) { expectPasses("reconnect-live-link.session"); }
TEST(TradeSessionScript, UnansweredQueryWedgesTheLink) { expectPasses("query-unanswered-then-order.session"); }
TEST(TradeSessionScript, ACacheReplyEndsItsRequestWithoutATimeOut) { expectPasses("cache-reply.session"); }
TEST(TradeSessionScript, CancellationWhenTheLinkDrops) { expectPasses("cancel-drops.session"); }
TEST(TradeSessionScript, TradePasswordAskedAgainAfterADrop) { expectPasses("trade-password-again.session"); }
TEST(TradeSessionScript, StrayRepliesReachNobody) { expectPasses("stray-replies.session"); }
TEST(TradeSessionScript, ConnectionRefusedInTheFirstReply) { expectPasses("refused-connection.session"); }
TEST(TradeSessionScript, HostileBroker) { expectPasses("hostile.session"); }
TEST(TradeSessionScript, AnswersUnderAnOpenAlertShowInTurn) { expectPasses("alerts-stacked.session"); }
TEST(TradeSessionScript, AnotherTerminalsIdenticalOrdersAreNeverTakenForThePages)
{
    expectPasses("other-terminal-identical-orders.session");
}
TEST(TradeSessionScript, OrdersInDoubtAfterTheBrokersNewTradingDay) { expectPasses("new-trading-day.session"); }
TEST(TradeSessionScript, ARefusedQueryOfTheDaysOrdersGoesAgainWhileTheLinkStaysUp)
{
    expectPasses("day-orders-query-refused.session");
}
TEST(TradeSessionScript, OrdersInDoubtSettledOnTheBrokersNextTradingDay)
{
    expectPasses("order-in-doubt-next-trading-day.session");
}
TEST(TradeSessionScript, AListingThatLacksAnEarlierContractStartsNoNewDay)
{
    expectPasses("listing-lacks-an-earlier-contract.session");
}
TEST(TradeSessionScript, UnreadableAnswersToAnOrderAndACancellation) { expectPasses("unreadable-answers.session"); }
TEST(TradeSessionScript, ALateUnreadableAnswerLeavesTheOrderInDoubt) { expectPasses("late-unreadable-answer.session"); }
TEST(TradeSessionScript, BrokerClocksApartNeverTellAnOrderItHoldsItWasNotPlaced)
{
    expectPasses("broker-clocks-apart.session");
}
TEST(TradeSessionScript, ALinkLossHandledAfterTheNextLoginLeavesTheNewLinkAlone)
{
    expectPasses("late-link-loss.session");
}
TEST(TradeSessionScript, ANumberGivenAgainBehindALinkTheBrokerKeptIsNeverTakenForNotPlaced)
{
    expectPasses("book-restarted-link-kept.session");
}
TEST(TradeSessionScript, ANumberGivenAgainIsNamedWhenTheStockAnswersBeforeTheFirstOrderCameLate)
{
    for (const char* late : {"2s", "4s"}) {
        SCOPED_TRACE(late);
        expectScriptPasses(QOVAN_TRADE_SESSION_SCRIPTS, "book-restarted-link-kept.session", [&](const QString& text) {
            return runScript(QStringLiteral("answer stock-query late %1\n").arg(QLatin1String(late)) + text);
        });
    }
}
TEST(TradeSessionScript, AListingThatHidesTheOrderWithNumbersSeenNamesItAndAWholeOneProvesNotPlaced)
{
    expectPasses("listing-hides-the-order.session");
}
TEST(TradeSessionScript, AHistoryViewedAroundAnOrderInDoubtIsNoListingOfTheDay)
{
    expectPasses("history-before-the-order.session");
}
TEST(TradeSessionScript, ARetryDueWhileTheNetworkIsFlaggedDownGoesOnceItIsBack)
{
    expectPasses("retry-while-network-down.session");
}
TEST(TradeSessionScript, TheBrokersDateIsReadAfterAListingHeldBackByLateFigures)
{
    expectPasses("figures-late-at-a-new-day.session");
}
TEST(TradeSessionScript, AWedgedLinkStaysLostWhenTheNetworkComesBack)
{
    expectPasses("wedged-link-network-back.session");
}
TEST(TradeSessionScript, ANetworkBlinkLeavesAHealthyLinkAlone) { expectPasses("network-blink-healthy-link.session"); }
TEST(TradeSessionScript, APagesQueryWhileTheReconnectLogsInGoesOnItsNewLink)
{
    expectPasses("reconnect-login-held.session");
}
// Every stock query answered after 2.1 s, as on a machine at its limit: no answer before the order
// tells the broker's clock, so the order's row is named to check rather than told placed.
TEST(TradeSessionScript, APagesQueryWhileTheReconnectLogsInWhenTheBrokerAnswersSlowly)
{
    expectScriptPasses(QOVAN_TRADE_SESSION_SCRIPTS, "reconnect-login-held.session", [](const QString& text) {
        return runScript(QStringLiteral("answer stock-query late 2100ms\n") + text);
    });
}
TEST(TradeSessionScript, AReconnectWhoseLoginIsRefusedAfterADropLeavesTheLinkLostAndAPagesOrderAsksAtOnce)
{
    expectPasses("reconnect-login-refused.session");
}
TEST(TradeSessionScript, ASecondReconnectAfterTheBrokerClosedARefusedLoginLogsInWithoutAQuestion)
{
    expectPasses("reconnect-refused-link-closed.session");
}
TEST(TradeSessionScript, AnUnansweredStockQueryAfterTheLoginsQueryCostsNothing)
{
    expectPasses("settling-stock-query-unanswered.session");
}

namespace {

// A session of steps that order, query and cancel the step's order in turn, with 20 disruptions
// at random steps. Each order has an amount of its own, so that the broker's log tells them
// apart. A step's first disruption decides how it goes (the link dropped before it, a late,
// missing, cut or unreadable answer, a request the link lost before the broker read it, an answer
// that waits on its delivery thread past its time-out, the request sent in the first moment of a
// reconnect, the answer shown while another alert is up, a reconnect the user asks for on a live
// link with the answer on its way, a time-out while the network blinks, then a page's request, a
// time-out whose reconnect logs in slowly while a page's query goes, a drop whose reconnect's
// login is refused while a page's query goes);
// any other one at the same step drops the link before it.
class TradeSoak
{
public:
    static constexpr int Steps = 30;
    static constexpr int Disruptions = 20;

    explicit TradeSoak(quint32 seed) : m_random(seed) {}

    QString script()
    {
        std::map<int, QList<int>> disruptionsAt;
        for (int disruption = 0; disruption < Disruptions; ++disruption)
            disruptionsAt[int(m_random.bounded(Steps))].append(int(m_random.bounded(int(std::size(Kinds)))));
        // The page asks for the stock before its first order, as the order view does: its answer
        // tells the broker's clock.
        m_lines = {"client login quick"};
        expectLogin();
        m_lines << "client query S 600000" << "client expect reply S ok";
        for (int step = 0; step < Steps; ++step) {
            // The step's first disruption decides how it goes; the others drop the link before.
            const QList<int>& kinds = disruptionsAt[step];
            for (int other = 1; other < kinds.size(); ++other)
                dropBefore(step);
            runStep(step, kinds.isEmpty() ? Plan() : (this->*Kinds[kinds.first()])(step));
        }
        // The orders in doubt hear of the query after the last login, and it has been answered,
        // before the clock runs on.
        m_lines << "client expect logged-in" << "client expect resolved" << "client expect idle" << "advance 40s"
                << "client expect settled";
        return m_lines.join('\n');
    }

private:
    // How a disrupted step goes: the broker's answer to it and what follows its outcome.
    struct Plan
    {
        QString answer;                 // the answer fault for the step's type
        bool timeOut = false;           // the account's clock runs past the time for a reply
        bool reconnectAfter = false;    // the link is lost by the step: the user reconnects
        bool loginAfter = false;        // a reconnect under way logs in after the step
        bool alertUp = false;           // another alert is up when the step's answer comes
        bool heldPastTimeOut = false;   // the answer waits on its delivery thread past the time-out
        bool reconnectLive = false;     // the user reconnects while the link is up
        bool networkBlinks = false;     // flagged down over the time-out, up again after it
        bool queryWhileLoggingIn = false;  // the user reconnects; a page's query goes during its login
        bool loginRefused = false;  // the reconnect's login is refused; a page's query goes, then another
        bool refusedLinkClosed = false;  // ... the broker closes that link; a query goes during the next login
        bool isEmpty() const
        {
            return answer.isEmpty() && !timeOut && !reconnectAfter && !loginAfter && !alertUp && !heldPastTimeOut
                   && !reconnectLive && !networkBlinks && !queryWhileLoggingIn && !loginRefused && !refusedLinkClosed;
        }
    };
    using Kind = Plan (TradeSoak::*)(int step);

    static int typeOf(int step) { return step % 3 == 0 ? 258 : step % 3 == 1 ? 1025 : 4; }

    Plan dropBefore(int)
    {
        m_lines << "drop";
        reconnect();
        return {};
    }

    Plan lateAnswer(int) { return {QStringLiteral("late %1ms").arg(50 + m_random.bounded(300))}; }

    Plan unansweredDrop(int) { return {QStringLiteral("unanswered-drop"), false, true}; }

    // The link closes before the broker reads the request: it never reached the broker.
    Plan lostOnTheWay(int) { return {QStringLiteral("lost"), false, true}; }

    // Within the frame's head or its body.
    Plan cutAnswer(int step)
    {
        return {QStringLiteral("cut bytes=%1").arg(1 + m_random.bounded(step % 3 == 1 ? 200 : 60)), false, true};
    }

    // The step's request goes in the first moment of a reconnect.
    Plan sendWhileReconnecting(int)
    {
        m_lines << "drop" << "client reconnect";
        return {QString(), false, false, true};
    }

    // The answer comes but cannot be read; the link stays up.
    Plan unreadableAnswer(int) { return {QStringLiteral("unreadable")}; }

    // The broker keeps the link open and never answers: the request times out.
    Plan neverAnswered(int) { return {QStringLiteral("never"), true, true}; }

    // Two alerts at once: the step's answer comes while another alert is up.
    Plan answerUnderAnotherAlert(int) { return {QString(), false, false, false, true}; }

    // The answer came and was matched to its request, but its delivery thread is set aside until
    // the time-out has spoken; the link counts as lost.
    Plan answerRacesTimeOut(int) { return {QString(), true, true, false, false, true}; }

    // The system flags the network unreachable while the link is up and the step's answer is on
    // its way, and the user answers the reconnect question: the link is closed and its requests
    // given up.
    Plan reconnectOnALiveLink(int)
    {
        Plan plan{QStringLiteral("never"), false, false, true};
        plan.reconnectLive = true;
        return plan;
    }

    // The broker never answers while a blip flags the network down and up: the time-out counts the
    // link wedged, and a page's request after the network is back asks to reconnect instead of
    // going out on it.
    Plan timeOutWhileTheNetworkBlinks(int)
    {
        Plan plan{QStringLiteral("never"), true, true};
        plan.networkBlinks = true;
        return plan;
    }

    // The broker never answers and the user reconnects; while the reconnect's link logs in (the
    // broker holds its login answer), a page's query goes on it, with no question.
    Plan queryWhileTheReconnectLogsIn(int)
    {
        Plan plan{QStringLiteral("never"), true};
        plan.queryWhileLoggingIn = true;
        return plan;
    }

    // The link closes on the step's request; the broker refuses the login of the user's reconnect,
    // so a page's query meanwhile asks to reconnect at once, and the next reconnect logs in.
    Plan reconnectWhoseLoginIsRefused(int)
    {
        Plan plan{QStringLiteral("unanswered-drop")};
        plan.loginRefused = true;
        return plan;
    }

    // The link closes on the step's request; the broker refuses the login of the user's reconnect
    // and then closes that connection. The next reconnect logs in while a page's query goes on its
    // link, with no question.
    Plan reconnectAfterTheRefusedLinkClosed(int)
    {
        Plan plan{QStringLiteral("unanswered-drop")};
        plan.refusedLinkClosed = true;
        return plan;
    }

    static constexpr Kind Kinds[] = {
        &TradeSoak::dropBefore,
        &TradeSoak::lateAnswer,
        &TradeSoak::unansweredDrop,
        &TradeSoak::lostOnTheWay,
        &TradeSoak::cutAnswer,
        &TradeSoak::sendWhileReconnecting,
        &TradeSoak::neverAnswered,
        &TradeSoak::answerUnderAnotherAlert,
        &TradeSoak::answerRacesTimeOut,
        &TradeSoak::unreadableAnswer,
        &TradeSoak::reconnectOnALiveLink,
        &TradeSoak::timeOutWhileTheNetworkBlinks,
        &TradeSoak::queryWhileTheReconnectLogsIn,
        &TradeSoak::reconnectWhoseLoginIsRefused,
        &TradeSoak::reconnectAfterTheRefusedLinkClosed,
    };

    void runStep(int step, const Plan& plan)
    {
        const int type = typeOf(step);
        if (!plan.answer.isEmpty())
            m_lines << QStringLiteral("answer %1 %2").arg(TradeSessionScript::nameOf(type), plan.answer);
        const QString page = QStringLiteral("P%1").arg(step);
        if (plan.alertUp)
            putUpAnotherAlert(page);
        if (plan.heldPastTimeOut)
            m_lines << QStringLiteral("client hold answers %1").arg(TradeSessionScript::nameOf(type));
        if (type == 258)
            m_lines << QStringLiteral("client buy %1 600000 7.00 %2").arg(page).arg((step + 1) * 100);
        else if (type == 1025)
            m_lines << QStringLiteral("client query %1 600000").arg(page);
        else
            m_lines << QStringLiteral("client cancel %1 P%2 anyway").arg(page).arg(step - 2);
        if (plan.heldPastTimeOut)
            m_lines << "client expect held 1";
        if (plan.reconnectLive)
            m_lines << "client network down" << "client reconnect";
        if (plan.networkBlinks)
            m_lines << "client network down";
        if (plan.timeOut)
            m_lines << QStringLiteral("advance %1s").arg((commumodule::ReplyTimeoutTicks + 1) * 4);
        m_lines << QStringLiteral("client expect outcome %1").arg(page);
        if (plan.networkBlinks)
            m_lines << "client network up" << QStringLiteral("client query W%1 600000").arg(step)
                    << QStringLiteral("client expect outcome W%1").arg(step);
        // An order's or a cancellation's unreadable answer has the day's orders queried at once.
        if (plan.answer == QLatin1String("unreadable") && type != 1025)
            expectDayOrdersQuery();
        if (plan.heldPastTimeOut)
            m_lines << "client release answers";
        if (plan.alertUp)
            answerBothAlerts();
        if (!plan.answer.isEmpty())
            m_lines << QStringLiteral("answer %1 now").arg(TradeSessionScript::nameOf(type));
        if (plan.reconnectAfter)
            reconnect();
        else if (plan.loginAfter)
            expectLogin();
        else if (plan.queryWhileLoggingIn)
            queryWhileLoggingIn(step);
        else if (plan.loginRefused)
            reconnectRefusedFirst(step);
        else if (plan.refusedLinkClosed)
            logInAfterTheRefusedLinkClosed(step);
    }

    void reconnectRefusedFirst(int step)
    {
        const QString page = QStringLiteral("R%1").arg(step);
        m_lines << "answer login-completion refused" << "client reconnect" << "client expect disconnected"
                << QStringLiteral("client query %1 600000").arg(page) << QStringLiteral("client expect outcome %1").arg(page)
                << "answer login-completion now";
        reconnect();
    }

    // The question comes back at the next tick, before the broker closes the refused link; the next
    // reconnect starts once the library has seen that link close.
    void logInAfterTheRefusedLinkClosed(int step)
    {
        m_lines << "answer login-completion refused" << "client reconnect" << "client expect disconnected"
                << "advance 4s" << "drop" << "client expect link-closed";
        queryWhileLoggingIn(step);
    }

    void queryWhileLoggingIn(int step)
    {
        const QString page = QStringLiteral("L%1").arg(step);
        m_lines << "answer login-completion late 1s" << "client reconnect" << "client expect logging-in"
                << QStringLiteral("client query %1 600000").arg(page);
        expectLogin();
        m_lines << QStringLiteral("client expect reply %1 ok").arg(page) << "answer login-completion now";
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
        m_lines << "client reconnect";
        expectLogin();
    }

    // Each login queries the day's orders; the script goes on once that query has been answered,
    // since a later advance past the time for a reply would time it out too, which no real wait
    // does. (The session sends it right after the login is told, so "idle" alone can come first.)
    void expectLogin()
    {
        ++m_logins;
        m_lines << "expect login" << QStringLiteral("client expect logins %1").arg(m_logins);
        expectDayOrdersQuery();
    }

    void expectDayOrdersQuery()
    {
        m_lines << QStringLiteral("expect requests today-orders %1").arg(++m_dayOrdersQueries) << "client expect idle";
    }

    QRandomGenerator m_random;
    QStringList m_lines;
    int m_logins = 0;
    int m_dayOrdersQueries = 0;
};

// QOVAN_TRADE_SOAK_SEED alone; else QOVAN_TRADE_SOAK_SEEDS seeds from 1 up; else a few fixed ones.
QList<quint32> soakSeeds()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QOVAN_TRADE_SOAK_SEED").toUInt(&ok);
    if (ok)
        return {seed};
    const quint32 count = qEnvironmentVariable("QOVAN_TRADE_SOAK_SEEDS").toUInt(&ok);
    if (!ok || count == 0)
        return {20261215, 7, 4242};
    QList<quint32> seeds;
    for (quint32 next = 1; next <= count; ++next)
        seeds.append(next);
    return seeds;
}

// The failure, or an empty text; the run's tally added to tally.
QString runSoak(quint32 seed, TradeSessionClient::Tally& tally)
{
    BrokerSessionFixture f;
    TradeSessionClient client(f);
    TradeSessionScript script(f.server, client.hooks());
    const QString error = script.run(TradeSoak(seed).script());
    tally += client.tally();
    return error;
}

} // namespace

TEST(TradeSessionScript, SoakOfTwentyDropsAndLateAnswers)
{
    TradeSessionClient::Tally tally;
    for (const quint32 seed : soakSeeds()) {
        std::cout << "trade soak seed " << seed << " (QOVAN_TRADE_SOAK_SEED)" << std::endl;
        const QString error = runSoak(seed, tally);
        EXPECT_TRUE(error.isEmpty()) << "seed " << seed << " (QOVAN_TRADE_SOAK_SEED): " << error.toStdString();
    }
    std::cout << "trade soak: " << tally.pages << " pages (" << tally.refusedWhileConnecting
              << " refused while the session reconnected, " << tally.timedOut << " timed out, "
              << tally.inDoubtResolved << " orders in doubt then told placed or not, " << tally.racedTimeOut
              << " of them by the answer that waited past its time-out, " << tally.cannotTell
              << " told the day's orders cannot tell them apart, " << tally.namedOwnOnly
              << " of them naming the order's own row alone; of those that never reached the broker, "
              << tally.neverReachedNotPlaced << " told not placed and " << tally.neverReachedToCheck
              << " left to the user to check), " << tally.orders
              << " orders, " << tally.arrivedTwice << " arrived twice, "
              << tally.lostSilently << " lost silently, " << tally.withoutOutcome << " pages without an outcome, "
              << tally.contradicted << " outcomes the broker's log contradicts" << std::endl;
    EXPECT_TRUE(tally.clean());
}
