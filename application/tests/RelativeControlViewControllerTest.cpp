/*
 * Tests the two-button bar of RelativeControlViewController: which button starts selected, how
 * resetSelectedBtn selects just the given button, and how it treats null or a button the bar does
 * not hold.
 */
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"

#include <gtest/gtest.h>

TEST(RelativeControlViewController, StartsOnTheNewsWithNoCurrentButton)
{
    RelativeControlViewController bar;
    EXPECT_TRUE(bar.xinWenZiXunBtn()->isSelected());
    EXPECT_FALSE(bar.guanLianBaoJiaBtn()->isSelected());
    // The news button shows as selected at start, yet no current button is recorded.
    EXPECT_EQ(bar.currentSelectedBtn(), nullptr);
    EXPECT_EQ(bar.allBtnsArr(), QList<QVButton*>({bar.xinWenZiXunBtn(), bar.guanLianBaoJiaBtn()}));
}

TEST(RelativeControlViewController, ResettingSelectsOneSwitchButtonAndRemembersIt)
{
    RelativeControlViewController bar;
    bar.resetSelectedBtn(bar.guanLianBaoJiaBtn());
    EXPECT_TRUE(bar.guanLianBaoJiaBtn()->isSelected());
    EXPECT_FALSE(bar.xinWenZiXunBtn()->isSelected());
    EXPECT_EQ(bar.currentSelectedBtn(), bar.guanLianBaoJiaBtn());

    // Null deselects both buttons but leaves the last current button recorded.
    bar.resetSelectedBtn(nullptr);
    EXPECT_FALSE(bar.guanLianBaoJiaBtn()->isSelected());
    EXPECT_FALSE(bar.xinWenZiXunBtn()->isSelected());
    EXPECT_EQ(bar.currentSelectedBtn(), bar.guanLianBaoJiaBtn());

    QVButton stranger;
    bar.resetSelectedBtn(bar.xinWenZiXunBtn());
    // A button outside the bar clears the news button's selection, while the news button stays
    // recorded as current.
    bar.resetSelectedBtn(&stranger);
    EXPECT_FALSE(bar.xinWenZiXunBtn()->isSelected());
    EXPECT_EQ(bar.currentSelectedBtn(), bar.xinWenZiXunBtn());
}
