/*
 * Tests the five-level quote panel, which shows five ask rows above five bid rows with a head line
 * of latest price, change and change rate. Panel builds a skin, a configuration carrying the given
 * [system] lines, and the view over that configuration, in that order. It then sets the order
 * side, sizes the view and lets it appear. show() fills a trade data table from wudang cells and
 * hands it to the view, standing in for one quote reply. The tests cover lock badges, row texts,
 * colours against the previous close, price clicks, redundant writes, resets from other threads,
 * missing images and skin reloads.
 */
#include "Trade/GUI_Layer/View/PTWT/JYWuDangView.h"

#include "Platform/BundleImage.h"
#include "Platform/NotificationCenter.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangCellModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableView.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableViewCell.h"

#include "BundleImageFolder.h"
#include "LogCapture.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "WuDangConfig.h"
#include "WuDangReply.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using wudang::Cells;

namespace {

// The text the tests expect in any field of the panel that has no value.
const QString NoValue = u"- -"_s;

// A loaded panel of the mode, over a configuration with the [system] lines given.
struct Panel
{
    // Members are built in declaration order: skin, then setup, then view. The view takes the
    // address of setup.config, so setup must exist first. The side is set before didAppear because
    // the tests read lock badges straight after construction, before any reply.
    explicit Panel(bool buying = true, const QByteArray& systemLines = QByteArray(), qint64 skinId = JYThemesManage::WhiteSkin)
        : skin(skinId)
        , setup(systemLines)
        , view(nullptr, &setup.config)
    {
        view.setIsMai(buying);
        view.resize(230, 300);
        view.didAppear();
    }

    void show(const Cells& cells = wudang::quote())
    {
        CTradeDataTableNew table;
        wudang::fill(table, cells);
        view.setTableData(table);
    }

    // The sell table holds level 5 in row 0, so ask level 1 is row 4 (5 - 1). The buy table holds
    // level 1 in row 0.
    JYWuDangTableViewCell& ask(int level) { return *view.sellWuDangtableView()->cellAt(5 - level); }
    JYWuDangTableViewCell& bid(int level) { return *view.buyWuDangTableView()->cellAt(level - 1); }

    // Ask levels 5 down to 1, then bid levels 1 up to 5, matching the screen top to bottom and the
    // order badgesLockedAt builds.
    QStringList badges()
    {
        QStringList names;
        for (int level = 5; level >= 1; --level)
            names.append(ask(level).dangWeiImageName());
        for (int level = 1; level <= 5; ++level)
            names.append(bid(level).dangWeiImageName());
        return names;
    }

    QStringList headTexts() const
    {
        return {view.headLeftLabel()->text(), view.headMiddleLabel()->text(), view.headRightLabel()->text()};
    }

    // Adds the head's write count to every row's count, so one figure shows whether a reply
    // changed any widget.
    int writes()
    {
        int count = view.headWriteCount();
        for (int level = 1; level <= 5; ++level)
            count += ask(level).writeCount() + bid(level).writeCount();
        return count;
    }

    ScopedTradeSkin skin;
    WuDangConfig setup;
    JYWuDangView view;
};

// The ask badges from level 5 down, then the bid badges from level 1, numbered but for a lock,
// of the skin named ("White" or "Black").
QStringList badgesLockedAt(std::optional<int> askLock, std::optional<int> bidLock, const char* skin = "White")
{
    // The first arg fills %1 and %2 and the second fills %3. For example, badge("BuyLock", 1)
    // under "White" gives "JYThemes_White_WuDang_ImageView_BuyLock_BgPic1".
    const auto badge = [skin](const char* kind, int level) {
        return u"JYThemes_%1_WuDang_ImageView_%2_BgPic%3"_s.arg(QLatin1String(skin), QLatin1String(kind))
            .arg(level);
    };
    QStringList names;
    for (int level = 5; level >= 1; --level)
        names.append(badge(askLock == level ? "SellLock" : "SellNumber", level));
    for (int level = 1; level <= 5; ++level)
        names.append(badge(bidLock == level ? "BuyLock" : "BuyNumber", level));
    return names;
}

} // namespace

// Buying takes the ask side, so WT_BUY_LOCKPRICE=1 locks ask 1. Selling takes the bid side, so
// WT_SELL_LOCKPRICE=3 locks bid 3. Values 0 and 6 lie outside levels 1 to 5 and lock nothing.
TEST(JYWuDangView, TheLockedLevelCarriesTheLockBadgeOfTheSideTheOrderTakes)
{
    struct Case
    {
        const char* label;
        bool buying;
        QByteArray lines;
        QStringList badges;
    };
    const Case cases[] = {
        {"buy, level 1", true, "WT_BUY_LOCKPRICE=1\nWT_SELL_LOCKPRICE=3\n", badgesLockedAt(1, std::nullopt)},
        {"sell, level 3", false, "WT_BUY_LOCKPRICE=1\nWT_SELL_LOCKPRICE=3\n", badgesLockedAt(std::nullopt, 3)},
        {"buy, none", true, "WT_BUY_LOCKPRICE=0\n", badgesLockedAt(std::nullopt, std::nullopt)},
        {"sell, limit price", false, "WT_SELL_LOCKPRICE=6\n", badgesLockedAt(std::nullopt, std::nullopt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Panel panel(c.buying, c.lines);
        EXPECT_EQ(panel.badges(), c.badges);
        panel.show();
        // A second reply with one changed ask price checks that badges are not rebuilt from
        // replies.
        panel.show(wudang::with(wudang::quote(), "mcjw1", 10.02));
        EXPECT_EQ(panel.badges(), c.badges) << "the marks stay through replies";
        EXPECT_FALSE(panel.ask(1).dangWeiImageView()->pixmap().isNull());
        EXPECT_FALSE(panel.bid(3).dangWeiImageView()->pixmap().isNull());
    }
}

TEST(JYWuDangView, ARowShowsItsLevelAndAnEmptyLevelNoValue)
{
    Panel panel;
    // A zero volume at bid level 2 shows no value. The head 10.50↑, +0.50, +5.00% fits a previous
    // close of 10.00: 0.50 / 10.00 = 5%.
    panel.show(wudang::with(wudang::quote(), "mrsl2", 0));
    EXPECT_EQ(panel.ask(5).maiMaiLabel()->text(), u"卖"_s);
    EXPECT_EQ(panel.ask(5).priceButton()->text(), u"10.05"_s);
    EXPECT_EQ(panel.ask(5).shouShuLabel()->text(), u"100"_s);
    EXPECT_EQ(panel.bid(1).maiMaiLabel()->text(), u"买"_s);
    EXPECT_EQ(panel.bid(1).priceButton()->text(), u"9.99"_s);
    EXPECT_EQ(panel.bid(2).shouShuLabel()->text(), NoValue);
    EXPECT_EQ(panel.headTexts(), (QStringList{u"10.50↑"_s, u"+0.50"_s, u"+5.00%"_s}));
}

TEST(JYWuDangView, PricesAreColouredAgainstThePreviousClose)
{
    Panel panel;
    // Ask 1 is set to 10.0, equal to the close, so it gets the neutral colour. Bid 2 is set to 0,
    // so it shows no value, also neutral.
    panel.show(wudang::with(wudang::with(wudang::quote(), "mcjw1", 10.0), "mrjw2", 0.0));
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    EXPECT_EQ(panel.ask(5).priceButtonTextColor(), skin.jyWuDang_Label_Red_TextColor()) << "10.05";
    EXPECT_EQ(panel.ask(5).priceButton()->titleColor(), skin.jyWuDang_Label_Red_TextColor());
    EXPECT_EQ(panel.bid(5).priceButtonTextColor(), skin.jyWuDang_Label_Green_TextColor()) << "9.95";
    EXPECT_EQ(panel.ask(1).priceButtonTextColor(), skin.laber_TextColor()) << "10.00";
    EXPECT_EQ(panel.bid(2).priceButton()->text(), NoValue);
    EXPECT_EQ(panel.bid(2).priceButtonTextColor(), skin.laber_TextColor());
    EXPECT_NE(skin.jyWuDang_Label_Red_TextColor(), skin.laber_TextColor());
}

TEST(JYWuDangView, TheHeadFollowsTheSignOfTheChange)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    struct Case
    {
        double latest;
        QColor (JYThemesManage::*color)() const;
    };
    // 10.5 is above the 10.00 close (red), 9.8 is below it (green), 10.0 equals it (neutral), and
    // 0.0 is no price (neutral). One panel serves every case, so each reply must also recolour.
    const Case cases[] = {{10.5, &JYThemesManage::jyWuDang_Label_Red_TextColor},
                          {9.8, &JYThemesManage::jyWuDang_Label_Green_TextColor},
                          {10.0, &JYThemesManage::laber_TextColor},
                          {0.0, &JYThemesManage::laber_TextColor}};
    Panel panel;
    for (const Case& c : cases) {
        panel.show(wudang::with(wudang::quote(), "st_price", c.latest));
        const QColor expected = (skin.*c.color)();
        EXPECT_EQ(panel.view.headLabelTextColor(), expected) << c.latest;
        for (const JYTextField* label : {panel.view.headLeftLabel(), panel.view.headRightLabel()})
            EXPECT_EQ(label->palette().color(QPalette::Text), expected) << c.latest;
    }
}

TEST(JYWuDangView, ClickingAPricePostsItAndClickingNoValueNothing)
{
    Panel panel;
    panel.show(wudang::with(wudang::quote(), "mrjw1", 0.0));
    // The spy starts after show(), so it counts only the clicks below. Bid 1 was zeroed and shows
    // no value, so its click must post nothing; the single post is ask 5's "10.05", made on the
    // GUI thread.
    NotificationSpy spy(NotificationCenter::sharedInstance(), {JYWuDangTableViewCell::ClickPriceNotification});

    QTest::mouseClick(panel.ask(5).priceButton(), Qt::LeftButton);
    QTest::mouseClick(panel.bid(1).priceButton(), Qt::LeftButton);

    ASSERT_EQ(spy.count(u"JYWuDangCell_ClickPrice"_s), 1);
    EXPECT_EQ(spy.lastObject(u"JYWuDangCell_ClickPrice"_s).toString(), u"10.05"_s);
    EXPECT_EQ(spy.threads().front(), qApp->thread());
}

TEST(JYWuDangView, AReplyThatChangesNothingWritesNothing)
{
    Panel panel;
    panel.show();
    const int before = panel.writes();
    const int bidBefore = panel.bid(3).writeCount();

    panel.show();
    EXPECT_EQ(panel.writes(), before);

    // Only bid 3's volume changes, so exactly one write follows across the whole panel.
    panel.show(wudang::with(wudang::quote(), "mrsl3", 9000));
    EXPECT_EQ(panel.bid(3).writeCount(), bidBefore + 1) << "the volume alone";
    EXPECT_EQ(panel.writes(), before + 1);
}

TEST(JYWuDangView, AResetFromAWorkerWaitsForTheGuiThreadAndOneOnItActsAtOnce)
{
    Panel panel;
    panel.show();
    // A reset called on a worker only queues work for the GUI thread: the model still holds the
    // quote after join, and the widgets clear once the main queue is drained.
    std::thread worker([&panel] { panel.view.resetAllData(); });
    worker.join();
    EXPECT_EQ(panel.view.getJywdModel().displayNowPrice(), u"10.50↑"_s) << "not reset on the worker";

    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(panel.headTexts(), QStringList(3, NoValue));
    EXPECT_EQ(panel.ask(5).priceButton()->text(), NoValue);
    EXPECT_EQ(panel.bid(1).shouShuLabel()->text(), NoValue);

    panel.show();
    // On the GUI thread the reset takes effect before the call returns.
    panel.view.resetAllData();
    EXPECT_EQ(panel.headTexts(), QStringList(3, NoValue));
    EXPECT_EQ(panel.bid(5).priceButton()->text(), NoValue);
}

TEST(JYWuDangView, AResetQueuedForAPanelGoneDoesNothing)
{
    auto panel = std::make_unique<Panel>();
    std::thread worker([&panel] { panel->view.resetAllData(); });
    worker.join();
    // The panel is destroyed while the worker's reset is still queued; draining must then complete
    // without touching the gone view.
    panel.reset();
    EXPECT_TRUE(mainQueueDrained());
}

TEST(JYWuDangView, WithoutItsImagesARowStillShowsItsTextsAndLooksEachBadgeUpOnce)
{
    // Badge images are looked up in an empty temporary folder, so none is found. LogCapture
    // collects the log lines, letting the test count how often a missing image is reported.
    QTemporaryDir empty;
    const BundleImageFolder folder(empty.path());
    const LogCapture log;
    Panel panel;
    panel.show();
    EXPECT_TRUE(panel.bid(1).dangWeiImageView()->pixmap().isNull());
    EXPECT_EQ(panel.bid(1).dangWeiImageName(), u"JYThemes_White_WuDang_ImageView_BuyNumber_BgPic1"_s);
    EXPECT_EQ(panel.bid(1).priceButton()->text(), u"9.99"_s);
    EXPECT_EQ(panel.bid(1).shouShuLabel()->text(), u"10"_s);
    const auto missingLogged = [&log] { return log.lines().filter(u"BuyNumber_BgPic1"_s).size(); };
    EXPECT_EQ(missingLogged(), 1);

    const int before = panel.writes();
    panel.show();
    panel.show(wudang::with(wudang::quote(), "mrsl3", 9000));
    // A repeated identical reply and a volume-only reply add one write between them, and the
    // missing image is not logged a second time.
    EXPECT_EQ(panel.writes(), before + 1) << "the volume alone, no empty image again";
    EXPECT_EQ(missingLogged(), 1);
}

TEST(JYWuDangView, ASkinReloadRecoloursTheHeadAndTheRows)
{
    Panel panel;
    panel.show();
    // The skin changes after the quote is shown, and only reloadThemes applies it. The latest
    // price 10.50 is above the close, so the head and ask 5 take the black skin's red.
    JYThemesManage::shareInstance().setJyThemes(JYThemesManage::BlackSkin);
    panel.view.reloadThemes();
    const JYThemesManage& black = JYThemesManage::shareInstance();
    EXPECT_EQ(panel.view.headLabelTextColor(), black.jyWuDang_Label_Red_TextColor());
    EXPECT_EQ(panel.view.headLeftLabel()->palette().color(QPalette::Text), black.jyWuDang_Label_Red_TextColor());
    EXPECT_EQ(panel.ask(5).priceButtonTextColor(), black.jyWuDang_Label_Red_TextColor());
    EXPECT_EQ(panel.view.jyBackgroundColor(), black.jyWuDang_View_Main_BgColor());
    EXPECT_EQ(panel.view.sellWuDangtableView()->gridColor(), black.tableView_GridColor());
}

TEST(JYWuDangView, ASkinReloadShowsTheNewSkinsBadgesOfTheLockInForce)
{
    // Buying with WT_BUY_LOCKPRICE=1 locks ask level 1. After the reload the badge names and the
    // pixmap come from the black skin.
    Panel panel(true, "WT_BUY_LOCKPRICE=1\n");
    panel.show();
    JYThemesManage::shareInstance().setJyThemes(JYThemesManage::BlackSkin);
    panel.view.reloadThemes();
    EXPECT_EQ(panel.badges(), badgesLockedAt(1, std::nullopt, "Black"));
    EXPECT_EQ(panel.ask(1).dangWeiImageView()->pixmap().toImage(),
              BundleImage::named(u"JYThemes_Black_WuDang_ImageView_SellLock_BgPic1"_s).toImage());

    // After setLockPrice(0, false), the badges change only with the next reply, and then every row
    // shows its number.
    panel.view.setLockPrice(0, false);
    panel.show();
    EXPECT_EQ(panel.badges(), badgesLockedAt(std::nullopt, std::nullopt, "Black")) << "a later lock, a later reply";
}
