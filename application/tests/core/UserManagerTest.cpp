#include "Trade/UserManager.h"

#include "Trade/UserModel.h"

#include "RecordingUserManager.h"

#include <gtest/gtest.h>

TEST(UserManager, WithoutAccountsNetworkStateChangesNothingButIsSeenByItsRecorder)
{
    UserManager manager;
    manager.setAllUserNetworkState(true);
    {
        RecordingUserManager recorder(manager);
        manager.setAllUserNetworkState(true);
        manager.setAllUserNetworkState(false);
        EXPECT_EQ(recorder.networkStates(), QList<bool>({true, false}));
    }
    // The recorder has detached.
    manager.setAllUserNetworkState(true);
}

TEST(UserManager, OneAccountAtATimeIsActive)
{
    UserManager manager;
    EXPECT_EQ(manager.getActiveUser(), nullptr);

    const auto first = std::make_shared<UserModel>();
    const auto second = std::make_shared<UserModel>();
    manager.setActiveUser(first);
    EXPECT_EQ(manager.getActiveUser(), first);
    EXPECT_TRUE(first->bActiveUser());

    manager.setActiveUser(second);
    EXPECT_EQ(manager.getActiveUser(), second);
    EXPECT_FALSE(first->bActiveUser());
    EXPECT_TRUE(second->bActiveUser());

    manager.setActiveUser(nullptr);
    EXPECT_EQ(manager.getActiveUser(), nullptr);
    EXPECT_FALSE(second->bActiveUser());
}
