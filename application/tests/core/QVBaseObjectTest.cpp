#include "Trade/GUI_Layer/Base/QVBaseObject.h"

#include "FreshInstanceIds.h"

#include <gtest/gtest.h>

TEST(QVBaseObject, TakesItsIdAtCreationAndKeepsIt)
{
    const FreshInstanceIds fresh;
    QVBaseObject owner;
    EXPECT_EQ(owner.getInstanceID(), 100000);
    EXPECT_EQ(owner.getInstanceID(), 100000);
    EXPECT_EQ(QVBaseObject().getInstanceID(), 100001);
}

TEST(QVBaseObject, NeverGivesItsIdBackWhileOtherOwnersDo)
{
    const FreshInstanceIds fresh;
    { QVBaseObject gone; }
    EXPECT_EQ(QVBaseObject().getInstanceID(), 100001);

    // A view or window gives its id back; the next owner takes that one.
    QVInstanceIDMan::shareInstance().unRegisterInstanceID(100001);
    EXPECT_EQ(QVBaseObject().getInstanceID(), 100001);
}

TEST(QVBaseObject, IgnoresEveryReply)
{
    QVBaseObject owner;
    EXPECT_EQ(owner.OnTradeRsponceNotify(nullptr), 1);
}
