#include "Trade/TradeLinkState.h"

#include <gtest/gtest.h>

namespace {

constexpr int Ticks = 8;

// Logged in on link 1.
struct LoggedInOnLinkOne : TradeLinkState
{
    LoggedInOnLinkOne() : TradeLinkState(Ticks) { loggedIn(1); }
};

} // namespace

// A time-out counts its link lost until a later link logs in: not its own late login.
TEST(TradeLinkState, AWedgedLinkCountsLostUntilALaterLinkLogsIn)
{
    LoggedInOnLinkOne state;
    state.linkWedged(1);
    EXPECT_TRUE(state.countsLinkLost());
    EXPECT_TRUE(state.tick()) << "a loss of its own";
    EXPECT_FALSE(state.tick()) << "told once";
    state.loggedIn(1);
    EXPECT_TRUE(state.linkGivenUp());
    state.loggedIn(2);
    EXPECT_FALSE(state.countsLinkLost());
}

// Only the reconnect's own links end it: a loss or a refusal of the link it replaced, however
// late, leaves it under way; one of its own ends it. The loss before it counts again after.
TEST(TradeLinkState, OnlyTheReconnectsOwnLinksEndIt)
{
    enum class Event { Lost, LostUnnamed, Refused, Wedged };
    const struct
    {
        Event event;
        quint64 link;
        bool ends;
    } cases[] = {
        {Event::Lost, 1, false},   {Event::Lost, 2, true},    {Event::Lost, 3, true},
        {Event::LostUnnamed, 1, true},  // the newest known when told may be the replaced one
        {Event::Refused, 1, false},     {Event::Refused, 2, true},
        {Event::Refused, 0, true},      // unnamed: of the newest link
        {Event::Wedged, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.event) << " of link " << c.link);
        LoggedInOnLinkOne state;
        state.linkWedged(1);
        state.reconnectBegan(2);
        ASSERT_TRUE(state.reconnectUnderWay());
        ASSERT_FALSE(state.countsLinkLost());
        if (c.event == Event::Lost || c.event == Event::LostUnnamed)
            state.linkLost(c.link, c.event == Event::Lost);
        else if (c.event == Event::Refused)
            EXPECT_EQ(state.loginRefused(c.link, 1), c.link != 1) << "a replaced link's refusal is not told";
        else
            state.linkWedged(c.link);
        EXPECT_EQ(state.reconnectUnderWay(), !c.ends);
        EXPECT_EQ(state.countsLinkLost(), c.ends);
    }
}

// A reconnect that ends without its login leaves the link counted lost whatever the loss before
// it (here a dropped link, which counted nothing itself): its login refused, or never answered
// within the ticks. A later login, a late one of its own link included, clears it.
TEST(TradeLinkState, AReconnectEndedWithoutItsLoginLeavesTheLinkLostAfterADrop)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "never answered");
        LoggedInOnLinkOne state;
        state.linkLost(1, true);
        ASSERT_FALSE(state.countsLinkLost()) << "a drop leaves it to the library's status";
        state.reconnectBegan(2);
        if (refused) {
            EXPECT_TRUE(state.loginRefused(2, 1));
        } else {
            for (int tick = 0; tick < Ticks; ++tick)
                EXPECT_FALSE(state.tick());
            EXPECT_TRUE(state.reconnectUnderWay());
        }
        EXPECT_TRUE(state.tick()) << "a loss of its own";
        EXPECT_FALSE(state.reconnectUnderWay());
        EXPECT_TRUE(state.countsLinkLost());
        state.loggedIn(2);
        EXPECT_FALSE(state.countsLinkLost());
    }
}

// The new link's login may be refused on a delivery thread before the library's call that starts
// the reconnect has returned: the reconnect is over as soon as it is recorded.
TEST(TradeLinkState, AReconnectWhoseLinkWasRefusedWithinTheCallIsOver)
{
    LoggedInOnLinkOne state;
    EXPECT_TRUE(state.loginRefused(2, 1));
    state.reconnectBegan(2);
    EXPECT_FALSE(state.reconnectUnderWay());
    EXPECT_TRUE(state.countsLinkLost());
    EXPECT_TRUE(state.tick());
}

// The network's flag counts only outside a reconnect; a refusal before the first login counts
// nothing (the login window tells it).
TEST(TradeLinkState, TheNetworksFlagWaitsOnAReconnectAndARefusedFirstLoginCountsNothing)
{
    LoggedInOnLinkOne state;
    state.setNetworkDown(true);
    EXPECT_TRUE(state.countsLinkLost());
    EXPECT_FALSE(state.linkGivenUp()) << "the system's word alone";
    state.reconnectBegan(2);
    EXPECT_FALSE(state.countsLinkLost());
    state.linkLost(2, true);
    EXPECT_TRUE(state.countsLinkLost());

    TradeLinkState first(Ticks);
    EXPECT_TRUE(first.loginRefused(1, 1));
    EXPECT_FALSE(first.countsLinkLost());
    EXPECT_FALSE(first.tick());
}

// What the user is shown: any loss shows the link lost until a later login, the time a reconnect
// is under way included; a login on a link still counted lost does not clear it.
TEST(TradeLinkState, EveryLossShowsTheLinkLostUntilALaterLogin)
{
    enum class Loss { Dropped, DroppedUnnamed, Wedged, Refused, ClosedByAReconnect };
    for (const Loss loss : {Loss::Dropped, Loss::DroppedUnnamed, Loss::Wedged, Loss::Refused, Loss::ClosedByAReconnect}) {
        SCOPED_TRACE(int(loss));
        LoggedInOnLinkOne state;
        ASSERT_FALSE(state.showsLinkLost());
        if (loss == Loss::Dropped || loss == Loss::DroppedUnnamed)
            state.linkLost(1, loss == Loss::Dropped);
        else if (loss == Loss::Wedged)
            state.linkWedged(1);
        else if (loss == Loss::Refused)
            state.loginRefused(2, 1);  // the library's own login after a drop
        else
            state.reconnectBegan(2);
        EXPECT_TRUE(state.showsLinkLost());
        for (int tick = 0; tick < Ticks / 2; ++tick)
            state.tick();
        EXPECT_TRUE(state.showsLinkLost()) << "until a login";
        state.loggedIn(loss == Loss::Wedged ? 1 : 2);
        EXPECT_EQ(state.showsLinkLost(), loss == Loss::Wedged) << "a wedged link's own late login mends nothing";
        state.loggedIn(3);
        EXPECT_FALSE(state.showsLinkLost());
    }
}

// A reconnect whose own link is lost before its login is a loss of its own, as a refusal is: the
// link counts lost until a later login and the loss is told once, at the next tick.
TEST(TradeLinkState, AReconnectEndedByItsOwnLinksLossCountsItLostAndIsTold)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        LoggedInOnLinkOne state;
        state.linkLost(1, true);
        EXPECT_FALSE(state.tick()) << "a drop alone is left to the library's status";
        state.reconnectBegan(2);
        state.linkLost(named ? 2 : 1, named);
        EXPECT_FALSE(state.reconnectUnderWay());
        EXPECT_TRUE(state.countsLinkLost());
        EXPECT_TRUE(state.tick());
        EXPECT_FALSE(state.tick()) << "told once";
        state.loggedIn(3);
        EXPECT_FALSE(state.countsLinkLost());
        EXPECT_FALSE(state.showsLinkLost());
    }
}

// A loss is told only while it still counts: a refusal mended by a reconnect's login before the
// tick, or with that reconnect still under way at the tick, tells nothing.
TEST(TradeLinkState, ALossMendedBeforeTheTickIsNotTold)
{
    enum class Then { TickBetween, LoggedInBeforeTheTick, ReconnectUnderWayAtTheTick };
    for (const Then then : {Then::TickBetween, Then::LoggedInBeforeTheTick, Then::ReconnectUnderWayAtTheTick}) {
        SCOPED_TRACE(int(then));
        LoggedInOnLinkOne state;
        EXPECT_TRUE(state.loginRefused(2, 1));
        const bool toldBetween = then == Then::TickBetween && state.tick();
        state.reconnectBegan(3);
        if (then != Then::ReconnectUnderWayAtTheTick)
            state.loggedIn(3);
        EXPECT_FALSE(state.tick());
        EXPECT_EQ(toldBetween, then == Then::TickBetween);
        EXPECT_EQ(state.showsLinkLost(), then == Then::ReconnectUnderWayAtTheTick);
    }
}

// Every link an event named counts as known, those never logged in included: a reconnect's first
// link comes after them.
TEST(TradeLinkState, TheNewestNamedLinkCountsEveryEvent)
{
    LoggedInOnLinkOne state;
    EXPECT_EQ(state.newestNamed(), 1u);
    state.loginRefused(3, 1);
    EXPECT_EQ(state.newestNamed(), 3u);
    state.linkLost(4, true);
    EXPECT_EQ(state.newestNamed(), 4u);
    state.linkLost(9, false);
    EXPECT_EQ(state.newestNamed(), 4u) << "an unnamed loss names no link";
}
