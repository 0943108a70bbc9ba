/*
 * Checks, for each of three table ids, that a quotation jump from the main window selects the
 * market page's index tab and keeps the list chosen there. Each round opens a fresh window, shows
 * the index tab with id 311, presses the Shanghai and Shenzhen button, leaves for tab 0 with id
 * 321, then jumps with the id under test.
 */
#include "MainWindowFixture.h"

#include "GUI_Layer/ViewController/GuZhiContainerController.h"
#include "GUI_Layer/ViewController/HuShenViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include <gtest/gtest.h>

// The main window's index jumps show the market page's index tab and choose no list in it.
TEST(GuZhiContainerController, IndexJumpShowsTheListShownLast)
{
    for (const qint32 id : {311, 312, 313}) {
        SCOPED_TRACE(id);
        MainWindowFixture f;
        QVMainWindowController& window = f.open();
        HuShenViewController* market = window.huShenViewController();
        GuZhiContainerController* indices = market->guZhiContainerController();
        ASSERT_NE(indices, nullptr);

        window.quotationTableEntrance(311);
        EXPECT_EQ(market->huShenTabbarController()->selectedIndex(), 2u);
        indices->huShenZhiShuBtnClicked();
        HuShenBaseTableViewController* chosen = indices->currentTableVC();
        window.quotationTableEntrance(321);
        ASSERT_EQ(market->huShenTabbarController()->selectedIndex(), 0u);

        window.quotationTableEntrance(id);
        EXPECT_EQ(market->huShenTabbarController()->selectedIndex(), 2u);
        EXPECT_EQ(indices->currentTableVC(), chosen);
        EXPECT_EQ(chosen, indices->madeList(1)) << "the Shanghai and Shenzhen indices";
        EXPECT_TRUE(indices->huShenZhiShuBtn()->isSelected());
    }
}
