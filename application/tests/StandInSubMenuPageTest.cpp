/*
 * Checks that the ZiXuanGu view controller keeps exactly one of its two buttons selected, and that
 * clicking a button shows its page in the tab bar. It also checks that a key passed to
 * keyDownFromSuper is recorded by name.
 */
#include "StandInCallRecorder.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "Platform/NotificationCenter.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

TEST(StandInSubMenuPage, SelectsOneButtonAndPassesKeysOnWhileRecordingThem)
{
    NotificationCenter center;
    ZiXuanGuViewController selfStocks(nullptr, &center);
    EXPECT_EQ(selfStocks.ziXuanTabbarController()->viewControllers().size(), 2);
    EXPECT_TRUE(selfStocks.ziXuanStock()->isSelected());
    selfStocks.setSelectedItem(selfStocks.recentlyStock());
    EXPECT_TRUE(selfStocks.recentlyStock()->isSelected());
    EXPECT_FALSE(selfStocks.ziXuanStock()->isSelected());

    // A click shows the button's sub-page.
    selfStocks.ziXuanStock()->click();
    EXPECT_EQ(selfStocks.ziXuanTabbarController()->selectedIndex(), 0u);
    EXPECT_TRUE(selfStocks.ziXuanStock()->isSelected());
    EXPECT_FALSE(selfStocks.recentlyStock()->isSelected());

    // Recording starts here from the controller's calls list; after one key press the list must
    // hold that call's name and nothing else.
    StandInCallRecorder calls(selfStocks.calls);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    selfStocks.keyDownFromSuper(&key);
    EXPECT_EQ(calls.calls(), QStringList{"keyDownFromSuper"});
}
