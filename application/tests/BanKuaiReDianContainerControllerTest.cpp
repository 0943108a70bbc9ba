/*
 * Tests BanKuaiReDianContainerController built over FakeContainerParts, with recording doubles for
 * the sector and member lists and real intraday charts on a fake data service. SectorContainer
 * owns the notification center, the parts and the controller, collects every page title the
 * controller reloads, and shows the view offscreen. Records chosen in a list double, or posted
 * straight on the center, drive the upper sector chart (instance 221), the lower member chart
 * (222) and the header. The tests read the short-form requests the fake service keeps, in order,
 * and clear them between steps to isolate what one action writes.
 */
#include "GUI_Layer/ViewController/BanKuaiReDianContainerController.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/Drawing/FenShiViewModel.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/BanKuaiReDianViewController.h"
#include "GUI_Layer/ViewController/RightChartColumn.h"
#include "GUI_Layer/ViewController/RightCustomViewForFKController.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"

#include "FakeContainerParts.h"
#include "Fixtures.h"
#include "QStringPrinting.h"
#include "RecordingMemberList.h"
#include "RecordingSectorList.h"
#include "quote/IntradayReplyBuilder.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A sector's title; the page title reload receives it whole when this sector is chosen.
const QVariantList BankTitle{u"银行"_s, u"880471"_s, 1190.2, 0.65, 7.65, u"USHI"_s};
// Records hold code, market, list key and title; QuanBuHangYeStock marks a sector list's record,
// and records of other lists or with fewer than four entries change nothing.
const QVariantList BankRecord{u"880471"_s, u"USHI"_s, u"QuanBuHangYeStock"_s, BankTitle};
const QVariantList MemberTitle{u"招商银行"_s, u"600036"_s, 33.1, 1.2, 0.39, u"USHA"_s};
// HangYeGeGuStock marks a member's record, and its title fills the header.
const QVariantList MemberRecord{u"600036"_s, u"USHA"_s, u"HangYeGeGuStock"_s, MemberTitle};

// The container over list doubles and real charts on the fake data service, loaded and shown
// offscreen at its layout's size.
struct SectorContainer
{
    // The controller gets no parent, the center, the parts and an optional customisation; every
    // title it reloads, starting with the five-dash placeholder, is appended to titles.
    explicit SectorContainer(const CustomInfo* custom = nullptr)
        : controller(nullptr, &center, &parts, custom)
    {
        controller.setReloadFSTitleBlock([this](const QVariantList& title) { titles.append(title); });
        controller.view()->show();
    }

    // qobject_cast gives null if the tab's list is not the recording double.
    RecordingSectorList* sectors(quint64 tab) const
    {
        return qobject_cast<RecordingSectorList*>(controller.sectorViewAt(tab)->quanBuHangYeTableVC());
    }
    RecordingMemberList* members(quint64 tab) const
    {
        return qobject_cast<RecordingMemberList*>(controller.sectorViewAt(tab)->hangYeGeGuTableVC());
    }
    FenshiGraphView* sectorChart() { return controller.qbhyFenShiView(); }
    FenshiGraphView* memberChart() { return controller.hyggFenShiView(); }
    FKTitleViewController* header() { return controller.indexTitleViewBKRDVC(); }
    QStringList forms() const { return parts.service.shortForms(); }

    // Declared before parts and controller, which are built with its address, so it is destroyed
    // after both.
    NotificationCenter center;
    FakeContainerParts parts{&center};
    QList<QVariantList> titles;
    // mutable so the const accessors above can call the controller's getters.
    mutable BanKuaiReDianContainerController controller;
};

// The member chart showing the record's stock with its curve taken (so it has subscribed).
void showMemberWithCurve(SectorContainer& c, const QVariantList& record)
{
    c.members(0)->select(record);
    // The curve's key is market then code, so MemberRecord gives USHA600036, and injecting it
    // leaves the chart holding data.
    const QByteArray key = (record.at(1).toString() + record.at(0).toString()).toLatin1();
    c.parts.service.injectModel(QuoteInstanceIds::SectorMemberIntraday,
                                IntradayReplyBuilder::oneMinuteCurve(key, 33.0, QuoteInstanceIds::SectorMemberIntraday, 33.1));
}

} // namespace

TEST(BanKuaiReDianContainerController, LoadsFourTabsOnAllSectorsWithEmptyChartsAndAPlaceholderHeader)
{
    SectorContainer c;
    BanKuaiReDianContainerController& bk = c.controller;

    ASSERT_NE(bk.banKuaiTabbarController(), nullptr);
    EXPECT_EQ(bk.banKuaiTabbarController()->viewControllers().size(), 4);
    EXPECT_EQ(bk.banKuaiTabbarController()->selectedIndex(), 0u);
    EXPECT_TRUE(bk.quanBuBanKuaiBtn()->isSelected());
    EXPECT_EQ(bk.toolBarItems().size(), 4);
    // The all-sectors tab appeared once and lists block 61478.
    EXPECT_EQ(c.sectors(0)->appearances, 1);
    EXPECT_EQ(c.sectors(0)->blockID(), 61478);

    // The upper chart is instance 221 and the lower 222; both start without a code, and nothing
    // reaches the service before a record arrives.
    EXPECT_EQ(c.sectorChart()->instanceId(), 221);
    EXPECT_EQ(c.memberChart()->instanceId(), 222);
    EXPECT_TRUE(c.sectorChart()->stockCode().isEmpty());
    EXPECT_TRUE(c.memberChart()->stockCode().isEmpty());
    EXPECT_EQ(bk.rightColumn().kLineView(), nullptr);
    EXPECT_EQ(bk.rightColumn().indexTitleView(), nullptr);
    EXPECT_TRUE(c.parts.service.writes().isEmpty());

    // The title reload got only the five-dash placeholder, which the header also shows, inside the
    // right column's index title view.
    EXPECT_EQ(c.titles, QList<QVariantList>{QVariantList(5, u"-"_s)});
    ASSERT_NE(c.header(), nullptr);
    EXPECT_EQ(c.header()->dataArray(), QVariantList(5, u"-"_s));
    EXPECT_EQ(c.header()->view()->parentWidget(), bk.rightColumn().rightCustomViewForFKVC()->indexTitleView());
    // The header bar has top and bottom borders, no left one, 1 wide.
    QVBaseView* bar = c.header()->fkTitleView();
    EXPECT_FALSE(bar->leftBorder());
    EXPECT_TRUE(bar->topBorder());
    EXPECT_TRUE(bar->bottomBorder());
    EXPECT_DOUBLE_EQ(bar->borderWidth(), 1.0);
    EXPECT_EQ(bar->borderColor(), QColor(212, 221, 226));
    EXPECT_TRUE(bk.topView()->topBorder());
    EXPECT_EQ(bk.topView()->borderColor(), QColor(226, 233, 239));
}

TEST(BanKuaiReDianContainerController, ASectorRecordMovesTheUpperChartAndNamesTheSectorInThePageTitle)
{
    SectorContainer c;
    c.sectors(0)->select(BankRecord);

    // Choosing a sector writes three forms in order: delete 880471 from 20011, ask for it under
    // 442, then load its chart under 221; the lower chart stays empty.
    EXPECT_EQ(c.forms(), (QStringList{u"id=10101&instance=20011&action=delete&codelist=880471"_s,
                                      u"id=1&instance=442&codelist=880471"_s, u"id=3&instance=221&code=880471"_s}));
    EXPECT_EQ(c.sectorChart()->market(), u"USHI"_s);
    EXPECT_TRUE(c.memberChart()->stockCode().isEmpty());
    EXPECT_EQ(c.titles.last(), BankTitle);
    EXPECT_EQ(c.header()->dataArray(), QVariantList(5, u"-"_s)) << "the header names member stocks only";
}

TEST(BanKuaiReDianContainerController, AMemberRecordMovesTheLowerChartAndReloadsTheHeader)
{
    SectorContainer c;
    c.members(0)->select(MemberRecord);

    // A member writes the same three forms with 444 and 222 in place of 442 and 221, and fills the
    // header's name, code and average-line text from its title.
    EXPECT_EQ(c.forms(), (QStringList{u"id=10101&instance=20011&action=delete&codelist=600036"_s,
                                      u"id=1&instance=444&codelist=600036"_s, u"id=3&instance=222&code=600036"_s}));
    EXPECT_TRUE(c.sectorChart()->stockCode().isEmpty());
    EXPECT_EQ(c.header()->stockNameTF()->text(), u"招商银行"_s);
    EXPECT_EQ(c.header()->stockCodeTF()->text(), u"600036"_s);
    EXPECT_EQ(c.header()->averageLineTypeTF()->text(), u"一 均线"_s);
    EXPECT_EQ(c.titles.size(), 1) << "the page's title keeps naming the sector";
}

// The stock is the whole key: the same code in another market is another stock.
TEST(BanKuaiReDianContainerController, TheFirstMemberOfANewSectorSwitchesTheLowerChartOnlyToAnotherStock)
{
    const struct {
        const char* what;
        QVariantList record;
        bool switches;
    } cases[] = {
        {"the stock shown", MemberRecord, false},
        {"same code, other market", {u"600036"_s, u"USZA"_s, u"HangYeGeGuStock"_s, QVariantList{u"同码"_s}}, true},
        {"another stock", {u"601398"_s, u"USHA"_s, u"HangYeGeGuStock"_s, QVariantList{u"工商银行"_s}}, true},
        {"a sector record", {u"880472"_s, u"USHI"_s, u"QuanBuHangYeStock"_s, BankTitle}, false},
        {"three entries", {u"601398"_s, u"USHA"_s, u"HangYeGeGuStock"_s}, false},
    };
    // Each case starts from MemberRecord shown with the service's records cleared, so any later
    // write means the lower chart switched stocks.
    for (const auto& each : cases) {
        SectorContainer c;
        c.members(0)->select(MemberRecord);
        c.parts.service.clearRecords();
        c.members(0)->announceFirstRow(each.record);

        EXPECT_EQ(!c.parts.service.writes().isEmpty(), each.switches) << each.what;
        // Without a switch the chart and header keep 600036, USHA and MemberTitle, which covers
        // the sector record and the three-entry record too.
        const QString code = each.switches ? each.record.at(0).toString() : u"600036"_s;
        const QString market = each.switches ? each.record.at(1).toString() : u"USHA"_s;
        EXPECT_EQ(c.memberChart()->stockCode(), code) << each.what;
        EXPECT_EQ(c.memberChart()->market(), market) << each.what;
        EXPECT_EQ(c.header()->dataArray(), each.switches ? each.record.at(3).toList() : MemberTitle) << each.what;
        EXPECT_TRUE(c.sectorChart()->stockCode().isEmpty()) << each.what;
    }
}

TEST(BanKuaiReDianContainerController, RecordsOfOtherListsOrMalformedOnesChangeNothing)
{
    const struct {
        const char* what;
        QVariant object;
    } cases[] = {
        {"an index list's key", QVariantList{u"000001"_s, u"USHI"_s, u"HuShenZhiShuStock"_s, BankTitle}},
        {"an A-share list's key", QVariantList{u"600036"_s, u"USHA"_s, u"HuShenAGuStock"_s, MemberTitle}},
        {"three entries", QVariantList{u"880471"_s, u"USHI"_s, u"QuanBuHangYeStock"_s}},
        {"not an array", u"880471"_s},
        {"nothing", QVariant()},
    };
    for (const auto& each : cases) {
        SectorContainer c;
        // Each foreign or malformed object posted straight on the center must leave both charts,
        // the header and the titles as they started.
        c.center.post(AppNotification::theSelectRowDidChangedNotification, each.object);
        EXPECT_TRUE(c.parts.service.writes().isEmpty()) << each.what;
        EXPECT_TRUE(c.sectorChart()->stockCode().isEmpty()) << each.what;
        EXPECT_TRUE(c.memberChart()->stockCode().isEmpty()) << each.what;
        EXPECT_EQ(c.titles.size(), 1) << each.what << ": only the placeholder";
        EXPECT_EQ(c.header()->dataArray(), QVariantList(5, u"-"_s)) << each.what;
    }
}

TEST(BanKuaiReDianContainerController, OnlyACustomisedBuildCanHideTheOtherSectorButtons)
{
    const struct {
        const char* what;
        bool broker;
        QVariantMap flags;
        bool onlyAllSectors;
    } cases[] = {
        {"customised, key absent", true, {}, true},
        {"customised, key YES", true, {{u"HIDEOTHERBLOCKFROMHOTBLOCK"_s, true}}, true},
        {"customised, key NO", true, {{u"HIDEOTHERBLOCKFROMHOTBLOCK"_s, false}}, false},
        {"not customised, key YES", false, {{u"HIDEOTHERBLOCKFROMHOTBLOCK"_s, true}}, false},
    };
    // The buttons hide only when a customised build leaves the key absent or sets it true; a build
    // not customised shows them even with the key true. Hidden buttons also leave the toolbar, yet
    // all four tabs are built.
    for (const auto& each : cases) {
        const WrittenCustomisation custom(each.broker, each.flags);
        // The test stops here if the customisation could not be written.
        ASSERT_TRUE(custom.info);
        SectorContainer c(custom.info.get());
        BanKuaiReDianContainerController& bk = c.controller;
        const QList<QVButton*> others{bk.gaiNianBanKuaiBtn(), bk.hangYeBanKuaiBtn(), bk.daPanFengXiangBtn()};

        EXPECT_FALSE(bk.quanBuBanKuaiBtn()->isHidden()) << each.what;
        for (QVButton* other : others)
            EXPECT_EQ(other->isHidden(), each.onlyAllSectors) << each.what;
        const QList<QWidget*> all{bk.quanBuBanKuaiBtn(), others[0], others[1], others[2]};
        EXPECT_EQ(bk.toolBarItems(), each.onlyAllSectors ? all.mid(0, 1) : all) << each.what;
        EXPECT_EQ(bk.banKuaiTabbarController()->viewControllers().size(), 4) << each.what << ": every tab built";
    }
}

TEST(BanKuaiReDianContainerController, ButtonsShowTheirTabsWhichTakeKeysAndRefreshes)
{
    const struct {
        const char* button;
        std::function<QVButton*(BanKuaiReDianContainerController&)> of;
        quint64 tab;
        qint64 blockID;
    } cases[] = {
        {"concept", &BanKuaiReDianContainerController::gaiNianBanKuaiBtn, 1, 52830},
        {"industry", &BanKuaiReDianContainerController::hangYeBanKuaiBtn, 2, 52831},
        {"market direction", &BanKuaiReDianContainerController::daPanFengXiangBtn, 3, 54152},
        {"all", &BanKuaiReDianContainerController::quanBuBanKuaiBtn, 0, 61478},
    };
    for (const auto& each : cases) {
        SectorContainer c;
        // Tab 0 is shown from the start, so the industry tab is chosen first to make the
        // all-sectors click a real switch.
        if (each.tab == 0)
            c.controller.hangYeBanKuaiBtnClicked();
        each.of(c.controller)->click();
        ASSERT_EQ(c.controller.banKuaiTabbarController()->selectedIndex(), each.tab) << each.button;
        EXPECT_TRUE(each.of(c.controller)->isSelected()) << each.button;
        EXPECT_EQ(c.sectors(each.tab)->blockID(), each.blockID) << each.button;

        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // The first Down goes to the sector list; once the member list reports focus the second
        // goes to it, so each list gets exactly one key.
        c.controller.keyDownFromSuper(&down);
        c.members(each.tab)->focus = true;
        c.controller.keyDownFromSuper(&down);
        // Refresh reaches only the shown tab's lists: tab 2 is checked for tab 0, and tab 0 for
        // the others.
        c.controller.refreshAllModules();
        EXPECT_EQ(c.sectors(each.tab)->keys, QList<int>{Qt::Key_Down}) << each.button;
        EXPECT_EQ(c.members(each.tab)->keys, QList<int>{Qt::Key_Down}) << each.button;
        EXPECT_EQ(c.sectors(each.tab)->refreshes, 1) << each.button;
        EXPECT_EQ(c.members(each.tab)->refreshes, 1) << each.button;
        const quint64 other = each.tab == 0 ? 2 : 0;
        EXPECT_EQ(c.sectors(other)->refreshes, 0) << each.button;
        EXPECT_TRUE(c.parts.service.writes().isEmpty()) << each.button << ": charts without a code send nothing";
    }
}

TEST(BanKuaiReDianContainerController, ListsOfATabNotOnShowStillMoveTheCharts)
{
    SectorContainer c;
    // The market direction tab is shown and then left, and its sector list still moves the upper
    // chart after the all-sectors tab is back.
    c.controller.daPanFengXiangBtnClicked();
    c.controller.quanBuBanKuaiBtnClicked();
    c.sectors(3)->select(BankRecord);
    EXPECT_EQ(c.sectorChart()->stockCode(), u"880471"_s) << "both charts follow whichever list posted last";
}

TEST(BanKuaiReDianContainerController, RefreshAsksBothChartsAgainOnceTheyHoldACode)
{
    SectorContainer c;
    c.sectors(0)->select(BankRecord);
    c.members(0)->select(MemberRecord);
    c.parts.service.clearRecords();
    // With both charts holding a code and the records cleared, a refresh writes the sector chart's
    // 221 form before the member chart's 222.
    c.controller.refreshAllModules();
    const QStringList forms = c.forms();
    const qsizetype sector = forms.indexOf(u"id=3&instance=221&code=880471"_s);
    const qsizetype member = forms.indexOf(u"id=3&instance=222&code=600036"_s);
    ASSERT_GE(sector, 0);
    EXPECT_GT(member, sector) << "the sector's chart first";
}

// A chart whose curve is still on its way is cancelled and taken off the service too, so the
// curve arriving later cannot subscribe it off screen.
TEST(BanKuaiReDianContainerController, LeavingCancelsAndUnregistersEveryChartHoldingACode)
{
    SectorContainer c;
    c.sectors(0)->select(BankRecord);
    showMemberWithCurve(c, MemberRecord);
    // The sector chart has no curve yet while the member chart has one, so hiding covers a chart
    // both with and without data.
    ASSERT_FALSE(c.sectorChart()->fenShiHasData());
    ASSERT_TRUE(c.memberChart()->fenShiHasData());
    c.parts.service.clearRecords();

    // Hiding deletes both codes from 20011 and takes both charts off the service, so a late sector
    // curve for USHI880471 writes nothing.
    c.controller.view()->hide();
    EXPECT_EQ(c.forms(), (QStringList{u"id=10101&instance=20011&action=delete&codelist=880471"_s,
                                      u"id=10101&instance=20011&action=delete&codelist=600036"_s}));
    EXPECT_FALSE(c.parts.service.keeps(c.sectorChart()));
    EXPECT_FALSE(c.parts.service.keeps(c.memberChart()));
    EXPECT_TRUE(c.parts.lateCurveWritesNothing(QuoteInstanceIds::SectorIntraday, "USHI880471"))
        << "the late curve reaches no chart";
}

TEST(BanKuaiReDianContainerController, LeavingWithEmptyChartsSendsNothing)
{
    SectorContainer c;
    // With no codes, hiding writes nothing but still tells the all-sectors list once that it
    // disappeared.
    c.controller.view()->hide();
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
    EXPECT_EQ(c.sectors(0)->disappearances, 1);
}

// 222 is also the self-stock chart's snapshot id: its replies reach the member chart, which
// keeps only those of the stock it holds.
TEST(BanKuaiReDianContainerController, AReplyUnder222ForAnotherStockLeavesTheMemberChartAsItWas)
{
    SectorContainer c;
    showMemberWithCurve(c, MemberRecord);
    ASSERT_NE(c.memberChart()->viewModel()->dataModel(), nullptr);
    ASSERT_EQ(c.memberChart()->viewModel()->dataModel()->arrBody().size(), 1);
    // The member chart holds one day for 600036; a curve for USZA000001 and a snapshot for
    // USHA600000 then arrive under 222.
    const std::size_t curves = c.memberChart()->curvesMArray().size();
    c.parts.service.clearRecords();

    IntradayReplyBuilder other;
    other.aShareAxis();
    other.stockKey("USZA000001").previousClose(10.45).head(QuoteInstanceIds::SectorMemberIntraday, 0);
    other.minutes(9, 30, 5, 10.5, 2000, 21000);
    c.parts.service.injectModel(QuoteInstanceIds::SectorMemberIntraday,
                                std::make_shared<PCDBFileDataModel>(other.build()));
    QuoteRecord snapshot;
    snapshot.set(5, QuoteValue(u"USHA600000"_s));
    snapshot.set(8, QuoteValue(7.2));
    c.parts.service.injectRecords(QuoteInstanceIds::SectorMemberIntraday, {snapshot});

    EXPECT_TRUE(c.parts.service.writes().isEmpty()) << "no subscription for the other stock";
    EXPECT_EQ(c.memberChart()->viewModel()->dataModel()->arrBody().size(), 1) << "the day shown stays";
    EXPECT_EQ(c.memberChart()->curvesMArray().size(), curves);
    EXPECT_EQ(c.memberChart()->stockCode(), u"600036"_s);
    // Neither reply writes anything, the day and curves stay, and zuiGao stays unset despite the
    // other stock's 7.2.
    EXPECT_FALSE(c.memberChart()->zuiGao().has_value());
}

TEST(BanKuaiReDianContainerController, TwoTogglesRestoreTheFramesAndLeaveTheMenuBar)
{
    SectorContainer c;
    const QRect listBefore = c.controller.viewForTable()->geometry();
    const QRect rightBefore = c.controller.rightView()->geometry();
    const QRect menuBefore = c.controller.topView()->geometry();

    // The first toggle widens the table view by the right view's width and leaves the menu bar's
    // frame; events are processed after each toggle before the second restores both frames.
    c.controller.showAndHideRightView();
    EXPECT_EQ(c.controller.viewForTable()->geometry(), listBefore.adjusted(0, 0, rightBefore.width(), 0));
    EXPECT_EQ(c.controller.topView()->geometry(), menuBefore);
    QCoreApplication::processEvents();
    c.controller.showAndHideRightView();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.controller.viewForTable()->geometry(), listBefore);
    EXPECT_EQ(c.controller.rightView()->geometry(), rightBefore);
}

TEST(BanKuaiReDianContainerController, DarkThemeKeepsTheContainersOwnBackgroundsWhite)
{
    QVThemeManager& themes = QVThemeManager::sharedInstance();
    const quint64 before = themes.themeType();
    // Black is set only while the container is built and put back at once, so later tests keep the
    // old theme; the three container areas must still be white and both charts still get plot
    // items.
    themes.setThemeType(QVThemeManager::Black);
    SectorContainer c;
    themes.setThemeType(before);

    for (QVBaseView* area : {c.controller.topView(), c.controller.viewForTable(), c.controller.rightView()})
        EXPECT_EQ(area->backgroundColor(), QColor(255, 255, 255));
    ASSERT_NE(c.sectorChart()->plotItem(), nullptr) << "shown charts carry their plot items";
    ASSERT_NE(c.memberChart()->plotItem(), nullptr);
}
