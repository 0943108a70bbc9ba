#include "StandInCallRecorder.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/ViewController/BanKuaiReDianContainerController.h"
#include "GUI_Layer/ViewController/GuZhiContainerController.h"
#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"
#include "GUI_Layer/ViewController/HuShenViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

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

TEST(HuShenViewController, FirstSubPageIsTheAShareAndFundContainerOnTheMarketPagesCentre)
{
    NotificationCenter center;
    HuShenViewController market(nullptr, &center);
    const QList<ViewController*> pages = market.huShenTabbarController()->viewControllers();
    auto* container = qobject_cast<HuShenAStockContainerController*>(pages.value(0));
    ASSERT_NE(container, nullptr);
    for (int i : {3, 4})
        EXPECT_EQ(qobject_cast<MarketContainerController*>(pages.value(i)), nullptr) << i;

    center.post(QString(AppNotification::SwitchHuSheAGuSubTableNotification), QStringLiteral("322"));
    ASSERT_NE(container->currentTableVC(), nullptr);
    EXPECT_STREQ(container->currentTableVC()->metaObject()->className(), "HuShiAGuTableViewController");
}

TEST(HuShenViewController, HotSectorsAndIndexSubPagesAreTheirContainers)
{
    NotificationCenter center;
    HuShenViewController market(nullptr, &center);
    const QList<ViewController*> pages = market.huShenTabbarController()->viewControllers();
    EXPECT_NE(qobject_cast<BanKuaiReDianContainerController*>(pages.value(1)), nullptr);
    EXPECT_NE(qobject_cast<GuZhiContainerController*>(pages.value(2)), nullptr);
}
