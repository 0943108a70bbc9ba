#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/BlockPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuZhiShuPanKouContainerController.h"

#include <gtest/gtest.h>

TEST(RightColumnHolderController, HoldsATopSlotAboveABottomSlotUnderEachFamilyName)
{
    GangGuZhiShuPanKouContainerController indices;
    BlockPanKouContainerViewController sectors(nullptr, 300);
    EXPECT_STREQ(indices.metaObject()->className(), "GangGuZhiShuPanKouContainerController");
    EXPECT_STREQ(sectors.metaObject()->className(), "BlockPanKouContainerViewController");

    sectors.view()->resize(280, 800);
    sectors.view()->show();
    EXPECT_EQ(sectors.rightTopView()->geometry(), QRect(0, 0, 280, 300));
    EXPECT_EQ(sectors.rightBottomView()->geometry(), QRect(0, 300, 280, 500));
}
