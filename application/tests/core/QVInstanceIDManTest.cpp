#include "Trade/QVInstanceIDMan.h"

#include <gtest/gtest.h>

TEST(QVInstanceIDMan, HandsOutFromOneHundredThousandAndAGivenBackIdFirst)
{
    QVInstanceIDMan ids;
    EXPECT_EQ(ids.getInstanceID(), 100000);
    EXPECT_EQ(ids.getInstanceID(), 100001);
    EXPECT_EQ(ids.getInstanceID(), 100002);

    ids.unRegisterInstanceID(100001);
    EXPECT_EQ(ids.getInstanceID(), 100001);
    EXPECT_EQ(ids.getInstanceID(), 100003);
}

TEST(QVInstanceIDMan, GivenBackIdsReturnOldestFirstAndEachOnlyOnce)
{
    QVInstanceIDMan ids;
    for (int taken = 0; taken < 3; ++taken)
        ids.getInstanceID();

    ids.unRegisterInstanceID(100002);
    ids.unRegisterInstanceID(100000);
    ids.unRegisterInstanceID(100002);

    EXPECT_EQ(ids.getInstanceID(), 100002);
    EXPECT_EQ(ids.getInstanceID(), 100000);
    EXPECT_EQ(ids.getInstanceID(), 100003);
}

TEST(QVInstanceIDMan, IgnoresIdsItNeverHandedOut)
{
    QVInstanceIDMan ids;
    ids.unRegisterInstanceID(0xFFFF); // the mark of an owner that holds none
    ids.unRegisterInstanceID(100000);  // not handed out yet
    EXPECT_EQ(ids.getInstanceID(), 100000);
    EXPECT_EQ(ids.getInstanceID(), 100001);
}
