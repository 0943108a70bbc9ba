#include "Deep_Layer/PushSubscriptionHolders.h"

#include <gtest/gtest.h>

namespace {
constexpr long Intraday = 10101;
constexpr long Tick = 10121;

// Stand-ins whose addresses are the identities of two services and two views.
struct Identities
{
    int ServiceA = 0;
    int ServiceB = 0;
    int First = 0;
    int Second = 0;
};
} // namespace

// A cancel goes out only when no other view on the same service holds the same request id and
// stock; a view that never held the subscription still cancels one nobody holds.
TEST(PushSubscriptionHolders, ACancelGoesOutOnlyWhenNoOtherViewHoldsTheSubscription)
{
    PushSubscriptionHolders holders;
    auto [ServiceA, ServiceB, First, Second] = Identities{};
    holders.hold(&ServiceA, &First, Intraday, QStringLiteral("USHI1A0001"));
    holders.hold(&ServiceA, &Second, Intraday, QStringLiteral("USHI1A0001"));
    EXPECT_FALSE(holders.release(&ServiceA, &First, Intraday, QStringLiteral("USHI1A0001")));
    EXPECT_FALSE(holders.release(&ServiceA, &First, Intraday, QStringLiteral("USHI1A0001")));
    EXPECT_TRUE(holders.release(&ServiceA, &First, Tick, QStringLiteral("USHI1A0001"))) << "another request id";
    EXPECT_TRUE(holders.release(&ServiceB, &First, Intraday, QStringLiteral("USHI1A0001"))) << "another service";
    EXPECT_TRUE(holders.release(&ServiceA, &Second, Intraday, QStringLiteral("USHI1A0001")));
    EXPECT_EQ(holders.holdCount(), 0);
}

// A view holds one stock per request id: holding another moves its hold, and a destroyed view
// leaves nothing held.
TEST(PushSubscriptionHolders, AViewHoldsOneStockPerRequestIdUntilItIsForgotten)
{
    PushSubscriptionHolders holders;
    auto [ServiceA, ServiceB, First, Second] = Identities{};
    holders.hold(&ServiceA, &First, Intraday, QStringLiteral("USHA600000"));
    holders.hold(&ServiceA, &First, Intraday, QStringLiteral("USZA000001"));
    holders.hold(&ServiceA, &First, Tick, QStringLiteral("USZA000001"));
    EXPECT_EQ(holders.holdCount(), 2);
    EXPECT_TRUE(holders.release(&ServiceA, &Second, Intraday, QStringLiteral("USHA600000")));
    EXPECT_FALSE(holders.release(&ServiceA, &Second, Intraday, QStringLiteral("USZA000001")));

    holders.forget(&First);
    EXPECT_EQ(holders.holdCount(), 0);
    EXPECT_TRUE(holders.release(&ServiceA, &Second, Intraday, QStringLiteral("USZA000001")));
}
