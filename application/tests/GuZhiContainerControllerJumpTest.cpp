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
        auto* indices = qobject_cast<GuZhiContainerController*>(market->subPages()->viewControllers().at(2));
        ASSERT_NE(indices, nullptr);

        window.quotationTableEntrance(311);
        EXPECT_EQ(market->subPages()->selectedIndex(), 2u);
        indices->huShenZhiShuBtnClicked();
        HuShenBaseTableViewController* chosen = indices->currentTableVC();
        window.quotationTableEntrance(321);
        ASSERT_EQ(market->subPages()->selectedIndex(), 0u);

        window.quotationTableEntrance(id);
        EXPECT_EQ(market->subPages()->selectedIndex(), 2u);
        EXPECT_EQ(indices->currentTableVC(), chosen);
        EXPECT_EQ(QString::fromLatin1(chosen->metaObject()->className()), QStringLiteral("HuShenZhiShuTableViewController"));
        EXPECT_TRUE(indices->huShenZhiShuBtn()->isSelected());
    }
}
