#include "StandInCallRecorder.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/ViewController/HuShenViewController.h"
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "Platform/NotificationCenter.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

TEST(StandInSubMenuPage, SelectsOneButtonAndPassesKeysOnWhileRecordingThem)
{
    NotificationCenter center;
    HuShenViewController market(nullptr, &center);
    QList<QVButton*> buttons{market.huShenBtn(), market.banKuaiReDianBtn(), market.guZhiBtn(),
                             market.gangGuStockBtn(), market.meiGuStockBtn()};
    EXPECT_EQ(market.huShenTabbarController()->viewControllers().size(), 5);
    for (int chosen = 0; chosen < buttons.size(); ++chosen) {
        market.setSelectedItem(buttons.at(chosen));
        for (int i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons.at(i)->isSelected(), i == chosen) << chosen << " " << i;
    }
    // A click shows the button's sub-page.
    market.gangGuStockBtn()->click();
    EXPECT_EQ(market.huShenTabbarController()->selectedIndex(), 3u);
    EXPECT_TRUE(market.gangGuStockBtn()->isSelected());

    StandInCallRecorder calls(market.calls);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    market.keyDownFromSuper(&key);
    EXPECT_EQ(calls.calls(), QStringList{"keyDownFromSuper"});

    ZiXuanGuViewController selfStocks(nullptr, &center);
    EXPECT_EQ(selfStocks.ziXuanTabbarController()->viewControllers().size(), 2);
    selfStocks.setSelectedItem(selfStocks.recentlyStock());
    EXPECT_TRUE(selfStocks.recentlyStock()->isSelected());
    EXPECT_FALSE(selfStocks.ziXuanStock()->isSelected());
}
