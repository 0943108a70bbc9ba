#include "Trade/HeldInstanceID.h"

#include "FreshInstanceIds.h"

#include <gtest/gtest.h>

TEST(HeldInstanceID, HoldsItsIdUntilItGivesItBackOnce)
{
    const FreshInstanceIds fresh;
    HeldInstanceID held;
    EXPECT_FALSE(held.isHeld());
    EXPECT_EQ(held.get(), 100000);
    EXPECT_EQ(held.get(), 100001) << "none held: a fresh id at each call";

    held.take();
    EXPECT_EQ(held.get(), 100002);
    EXPECT_EQ(held.get(), 100002);
    held.giveBack();
    held.giveBack();
    EXPECT_FALSE(held.isHeld());
    EXPECT_EQ(QVInstanceIDMan::shareInstance().getInstanceID(), 100002);
    EXPECT_EQ(QVInstanceIDMan::shareInstance().getInstanceID(), 100003) << "given back once";
}
