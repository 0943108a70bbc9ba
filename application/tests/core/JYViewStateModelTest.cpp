/*
 * Tests JYViewStateModel's starting state and resetViewStateModel. A new model has
 * bJYMaiMaiView_isMairu set, every page index at 0 and nine range entries. A reset restores the
 * known range entries and flags but keeps range keys it does not know.
 */
#include "Trade/JYViewStateModel.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

TEST(JYViewStateModel, ANewModelIsInBuyModeOnTheFirstEntriesAndTodaysRanges)
{
    const JYViewStateModel state;
    EXPECT_TRUE(state.bJYMaiMaiView_isMairu());
    EXPECT_EQ(state.nJiaoYiViewController_MainView_SelectedIndex(), 0);
    EXPECT_EQ(state.nJYOtherFromPTWTView_PageView_SelectedIndex(), 0);
    EXPECT_EQ(state.nJYXinGuShenGou_PageView_SelectedIndex(), 0);
    // The range map is filled on construction, so each known view already has an entry before any
    // query view writes one.
    EXPECT_EQ(state.aTradeQueryTemplate_RangeDate().size(), 9);
    EXPECT_EQ(state.aTradeQueryTemplate_RangeDate().value(QStringLiteral("JYChiCangView")), QStringLiteral("今天"));
}

TEST(JYViewStateModel, AResetBringsBackTheKnownViewsAndLeavesOthers)
{
    JYViewStateModel state;
    // On a non-const model, aTradeQueryTemplate_RangeDate hands back the map itself, so these
    // inserts change the model's own state.
    state.aTradeQueryTemplate_RangeDate().insert(QStringLiteral("JYChiCangView"), QStringLiteral("一个月"));
    state.aTradeQueryTemplate_RangeDate().insert(QStringLiteral("OtherQuery"), QStringLiteral("三个月"));
    state.setBJYMaiMaiView_isMairu(false);
    state.setNJYXinGuShenGou_PageView_SelectedIndex(2);
    state.resetViewStateModel();
    EXPECT_EQ(state.aTradeQueryTemplate_RangeDate().value(QStringLiteral("JYChiCangView")), QStringLiteral("今天"));
    // A key outside the known set survives the reset. So resetViewStateModel overwrites the known
    // entries rather than clearing the map.
    EXPECT_EQ(state.aTradeQueryTemplate_RangeDate().value(QStringLiteral("OtherQuery")), QStringLiteral("三个月"));
    EXPECT_TRUE(state.bJYMaiMaiView_isMairu());
    EXPECT_EQ(state.nJYXinGuShenGou_PageView_SelectedIndex(), 0);
}
