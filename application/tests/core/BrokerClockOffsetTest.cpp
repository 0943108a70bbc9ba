#include "Trade/BrokerClockOffset.h"

#include <gtest/gtest.h>

namespace {

// Our monotonic clock started at this moment of the broker's (2024-03-04, seconds since 1970).
constexpr qint64 EpochMs = 1709510400000;

// A broker whose clock is offsetMs ahead of ours answers at once, at our millisecond atMs.
void sample(BrokerClockOffset& clock, qint64 atMs, qint64 offsetMs, qint64 tripMs = 0)
{
    clock.learn(atMs, atMs + tripMs, (EpochMs + atMs + offsetMs) / 1000);
}

} // namespace

TEST(BrokerClockOffset, ARangeHoldsAroundAMomentOnlyWhileTheSamplesBeforeAndAfterItAgree)
{
    const struct
    {
        const char* name;
        qint64 stepMs;     // the broker's clock set anew between the two samples
        bool afterSample;  // a sample sent after the moment
        bool confirmed;
        bool stepped;
    } cases[] = {
        {"no step", 0, true, true, false},
        {"no sample after the moment", 0, false, false, false},
        {"set back a second: the samples overlap", -1000, true, true, false},
        {"set on three seconds: within the slack", 3000, true, true, false},
        {"set back five seconds", -5000, true, false, true},
        {"set on an hour", 3600000, true, false, true},
    };
    for (const auto& c : cases) {
        BrokerClockOffset clock;
        sample(clock, 10000, 0);
        if (c.afterSample)
            sample(clock, 30000, c.stepMs);
        const std::optional<BrokerClockOffset::Range> known = clock.knownAt(20000);
        ASSERT_TRUE(known) << c.name;
        EXPECT_EQ(known->low, EpochMs) << c.name;
        EXPECT_EQ(known->high, EpochMs + 1000) << c.name;
        EXPECT_EQ(clock.confirmedAround(20000).has_value(), c.confirmed) << c.name;
        EXPECT_EQ(clock.steppedSince(20000), c.stepped) << c.name;
    }
}

TEST(BrokerClockOffset, ASampleThatDisagreesBeginsANewRangeAndOneLearntLaterDoesNotChangeAnEarlierMoment)
{
    BrokerClockOffset clock;
    sample(clock, 10000, 0);
    sample(clock, 20000, 3600000);
    ASSERT_TRUE(clock.knownAt(25000));
    EXPECT_EQ(clock.knownAt(25000)->low, EpochMs + 3600000) << "replaced, not narrowed";
    ASSERT_TRUE(clock.knownAt(15000));
    EXPECT_EQ(clock.knownAt(15000)->low, EpochMs) << "what was known at the earlier moment stays";
    EXPECT_FALSE(clock.knownAt(5000)) << "nothing was known before the first sample";
}

TEST(BrokerClockOffset, ASlowAnswerTeachesNothing)
{
    BrokerClockOffset clock;
    sample(clock, 10000, 0, BrokerClockOffset::MaxSampleWidthMs);
    EXPECT_FALSE(clock.knownAt(20000));
    sample(clock, 10000, 0, BrokerClockOffset::MaxSampleWidthMs - 1000);
    EXPECT_TRUE(clock.knownAt(20000));
    clock.learn(20000, 19999, EpochMs / 1000 + 20);
    EXPECT_EQ(clock.knownAt(30000)->low, EpochMs - 2000) << "an answer received before its request was sent is ignored";
}

// A time no broker can answer in: none, or one so far ahead that it would overflow as milliseconds.
TEST(BrokerClockOffset, AServerTimeOutsideTheYearsABrokerAnswersInTeachesNothing)
{
    for (const qint64 seconds : {qint64(0), qint64(946656000), qint64(4102444800), qint64(9223372036854775807)}) {
        BrokerClockOffset clock;
        clock.learn(10000, 10000, seconds);
        EXPECT_FALSE(clock.knownAt(20000)) << seconds;
    }
}
