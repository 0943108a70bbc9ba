/*
 * Tests the new-share subscription page: a batch-buy view at the top left, a rules text, and three
 * query tables switched from a tool bar. Page builds a skin and two logged-in accounts, real then
 * simulated, so the simulated one is active. It then builds the page over the account set and
 * shows it. Each account's view-state model stores the index of the table last shown.
 * reloadTradeData, run after the active account changes, brings that table back.
 */
#include "Trade/GUI_Layer/View/XinGu/JYXinGuShenGou.h"

#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyView.h"
#include "Trade/JYViewStateModel.h"

#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TradeAccountFixture.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// The page, shown, over two logged-in accounts: A real, B simulated (active after the login).
struct Page
{
    // The first showing builds the batch view, the rules text and the tables that the first test
    // checks.
    Page() { page.didAppear(); }

    // The index of the table last chosen while this account was active, read from its own
    // view-state model.
    qint64 remembered(RecordingUserModel& account) const
    {
        return account.getJYViewStateModel().nJYXinGuShenGou_PageView_SelectedIndex();
    }

    // The active account changes and the trade data reload, as after a switch in the account panel.
    void switchTo(const std::shared_ptr<RecordingUserModel>& account)
    {
        // Changing the active account alone does not switch the table; the reload that follows
        // applies the new account's stored index.
        accounts.users.setActiveUser(account);
        page.reloadTradeData();
    }

    QVBaseTradeView* shown() const { return page.downPagesView()->selectedView(); }

    ScopedTradeSkin skin{1};
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> a = accounts.logIn(TradeAccountFixture::realAccount());
    std::shared_ptr<RecordingUserModel> b = accounts.logIn(TradeAccountFixture::simulatedAccount());
    // Declared last, so the accounts exist and are logged in before the page is built over them.
    JYXinGuShenGou page{{&accounts.users, nullptr}};
};

} // namespace

TEST(JYXinGuShenGou, TheFirstShowingBuildsTheBatchViewTheRulesAndTheThreeTables)
{
    Page p;
    ASSERT_NE(p.page.jyXinguBatchBuyView(), nullptr);
    EXPECT_EQ(p.page.jyXinguBatchBuyView()->parentWidget(), p.page.upLeftView());
    EXPECT_EQ(p.page.jyXinguBatchBuyView()->pos(), QPoint(10, 10));
    EXPECT_EQ(p.page.jyXinguBatchBuyView()->batchTableView()->objectName(), "2304");
    const QList<QVBaseTradeView*> pages = p.page.downPagesView()->pageViews();
    ASSERT_EQ(pages.size(), 3);
    const QStringList names = {"JYXinguWeituoQuery", "JYXinguPeiHaoQuery", "JYXinguZhongQianQuery"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i]->viewName(), names[i]);
        EXPECT_NE(qobject_cast<TradeQueryTemplate*>(pages[i]), nullptr) << "the real query table";
    }
    EXPECT_EQ(p.shown(), pages[0]);
    EXPECT_EQ(p.page.downPagesView()->toolBarButtons(),
              (QList<QAbstractButton*>{p.page.jySGWTButton(), p.page.jyPHCXButton(), p.page.jyZQCXButton()}));

    const QString rules =
        "\n新股申购规则:\n\n1. T+1日公布中签率，T+2日公布中签结果。\n\n"
        "2. 摇号中签后，应依据中签结果履行资金交收义务，确保资金账户在T+2日16:00前有足够的新股认购资金。\n\n"
        "3. 投资者认购资金不足的，不足部分视为放弃认购，由此产生的后果及相关法律责任，由投资者自行承担。"
        "投资者连续12个月内累计出现3次中签但未足额缴款的情形时，自结算参与人最近一次申报其放弃认购的次日起6个月"
        "(按180个自然日计算，含次日)内不得参与网上新股申购。";
    EXPECT_EQ(p.page.xinguRuleTextView()->toPlainText(), rules);
    EXPECT_TRUE(p.page.xinguRuleTextView()->isReadOnly());
    EXPECT_EQ(p.page.xinguRuleTextView()->document()->documentMargin(), 20.0);
}

TEST(JYXinGuShenGou, EachAccountGetsBackTheTableItShowedLast)
{
    Page p;
    p.switchTo(p.a);
    // The third button stores index 2 in A's state and shows the third table.
    p.page.jyZQCXButton()->click();
    EXPECT_EQ(p.remembered(*p.a), 2);
    EXPECT_EQ(p.shown(), p.page.jyZQCXQuery());

    p.switchTo(p.b);
    EXPECT_EQ(p.shown(), p.page.jySGWTQuery()) << "B has shown nothing else";
    EXPECT_EQ(p.remembered(*p.b), 0);
    p.switchTo(p.a);
    EXPECT_EQ(p.shown(), p.page.jyZQCXQuery());
    p.switchTo(p.b);
    EXPECT_EQ(p.shown(), p.page.jySGWTQuery());

    p.page.jyPHCXButton()->click();
    // Stored indices 3 and 7 lie past the three tables and -1 lies before them; each one leaves
    // the table already shown, PHCX.
    for (qint64 beyond : {3, 7, -1}) {
        p.b->getJYViewStateModel().setNJYXinGuShenGou_PageView_SelectedIndex(beyond);
        p.page.reloadTradeData();
        EXPECT_EQ(p.shown(), p.page.jyPHCXQuery()) << beyond << " leaves the table shown";
    }
}

TEST(JYXinGuShenGou, WithoutAccountTheButtonsSwitchButNothingIsRemembered)
{
    Page p;
    p.switchTo(p.a);
    p.page.jyZQCXButton()->click();
    // Deactivating A leaves no active account. The reload then shows index 0, and later button
    // clicks switch tables without storing anything: A keeps 2 and B keeps 0.
    p.a->setBActiveUser(false);
    ASSERT_EQ(p.accounts.users.getActiveUser(), nullptr);
    p.page.reloadClearTradeDataWithType(QVBaseTradeView::ClearKindReload);
    EXPECT_EQ(p.shown(), p.page.jySGWTQuery()) << "index 0 without an account";
    p.page.jyPHCXButton()->click();
    EXPECT_EQ(p.shown(), p.page.jyPHCXQuery());
    EXPECT_EQ(p.remembered(*p.a), 2);
    EXPECT_EQ(p.remembered(*p.b), 0);
    // A null button changes nothing.
    p.page.clickSelectToolMenuButton(nullptr);
    EXPECT_EQ(p.shown(), p.page.jyPHCXQuery());
}

TEST(JYXinGuShenGou, TheSkinFillsTheAreasAndBordersTheRulesAndTheBatchView)
{
    Page p;
    // Both skins are applied in turn to the same page, so each reload must overwrite the colours
    // and borders of the one before.
    for (qint64 skinId : {JYThemesManage::WhiteSkin, JYThemesManage::BlackSkin}) {
        JYThemesManage::shareInstance().setJyThemes(skinId);
        p.page.reloadThemes();
        const JYThemesManage& skin = JYThemesManage::shareInstance();
        for (QVBaseTradeView* area : {p.page.upBaseView(), p.page.upLeftView(), p.page.upRightView(),
                                      p.page.upRightContentView(),
                                      static_cast<QVBaseTradeView*>(p.page.jyXinguBatchBuyView())})
            EXPECT_EQ(area->jyBackgroundColor(), skin.jyXGBatchBuyView_View_Main_BgColor()) << area->objectName().toStdString();
        EXPECT_TRUE(p.page.upRightContentView()->allBorder());
        EXPECT_TRUE(p.page.jyXinguBatchBuyView()->allBorder());
        EXPECT_EQ(p.page.downBaseToolMenuView()->jyBackgroundColor(), skin.toolMenuView_BgColor());
        EXPECT_TRUE(p.page.downBaseToolMenuView()->topBorder());
        EXPECT_EQ(p.page.downPagesView()->jyBackgroundColor(), skin.window_contentView_BgColor());
        EXPECT_EQ(p.page.xinguRuleTextView()->palette().color(QPalette::Text),
                  skin.jyXinGuShenGou_TextView_Rule_TextColor());
    }
}
