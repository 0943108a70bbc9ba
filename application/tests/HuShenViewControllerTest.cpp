/*
 * Tests the market page over list doubles and fake charts and parts, with a local notification
 * center. MarketPage builds and shows the page, and its helpers reach the tab bar, the shown
 * container, the header and the toggle button. The tests check several things in turn: the opening
 * tab and button states, and button clicks. They also cover hiding the US button under a
 * customisation, and routing keys and refreshes to the shown container only. The rest cover the
 * right-column toggle and the header frames, the header following the charted stock, and the Hong
 * Kong feedback link. Two tests go through the main window fixture instead.
 */
#include "GUI_Layer/ViewController/HuShenViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/BanKuaiReDianContainerController.h"
#include "GUI_Layer/ViewController/GangGuContainerController.h"
#include "GUI_Layer/ViewController/GuZhiContainerController.h"
#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"
#include "GUI_Layer/ViewController/MeiGuContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"
#include "Platform/NotificationCenter.h"
#include "Public/CustomInfo.h"

#include "FakeContainerParts.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "QStringPrinting.h"
#include "RecordingIndexList.h"
#include "RecordingMarketList.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A title record of six entries whose last is the market; one test later passes only the first
// five.
const QVariantList IndexTitle{u"上证指数"_s, u"1A0001"_s, 3100.5, 0.4, 12.3, u"USHI"_s};
const QVariantList EtfTitle{u"50ETF"_s, u"510050"_s, 2.5, 1.2, 0.03, u"USHA"_s};
// The record wraps the title after the code, market and type entries, and is what the shares list
// double is asked to select.
const QVariantList EtfRecord{u"510050"_s, u"USHA"_s, u"ETFFund"_s, EtfTitle};

// The page over list doubles and real charts on the fake data service, loaded and shown
// offscreen at its layout's size.
struct MarketPage
{
    // Members initialise in declaration order, so the center exists before parts takes its
    // address, and both exist before the page is built from them.
    explicit MarketPage(const CustomInfo* custom = nullptr)
        : parts(&center)
        , page(nullptr, &center, {.parts = &parts, .customInfo = custom})
    {
        // Showing the view lays it out at its size and loads the initially selected container; the
        // geometry and collapse checks rely on this.
        page.view()->show();
    }

    QVTabbarController& tabs() { return *page.huShenTabbarController(); }
    // value() gives null for a tab out of range, and qobject_cast gives null for a controller of
    // another type, so callers get null instead of a crash.
    MarketContainerController* container(quint64 tab)
    {
        return qobject_cast<MarketContainerController*>(tabs().viewControllers().value(qsizetype(tab)));
    }
    MarketContainerController* shown()
    {
        return qobject_cast<MarketContainerController*>(tabs().selectedViewController());
    }
    // The list the container shows now: a double.
    RecordingMarketList* listOnShow() { return qobject_cast<RecordingMarketList*>(shown()->currentTableVC()); }
    QString headerName() { return page.fenShiTitleVC()->stockNameTF()->text(); }
    QString toggleImage() { return FamilyPageContainerController::toggleImage(page.showAndHideRightBtn()); }
    // A row of the important indices selected, with that title record.
    void selectIndexRow(const QVariantList& title)
    {
        auto* important = qobject_cast<RecordingIndexList*>(parts.list(u"ZhongYaoZhiShuTableViewController"_s));
        ASSERT_NE(important, nullptr);
        // Builds a record for code 1A0001 in market USHI carrying the given title, and selects it
        // as if the row were chosen.
        important->select(important->ownRecord(u"1A0001"_s, u"USHI"_s, title));
    }
    // Clicks the toggle and lets the container's column finish its move.
    void toggle()
    {
        page.showAndHideRightBtn()->click();
        // The column move finishes only once pending events are processed; without this, width and
        // flag checks would see it mid-move.
        QCoreApplication::processEvents();
    }

    NotificationCenter center;
    FakeContainerParts parts;
    HuShenViewController page;
};

// Whether the container's list area has taken the whole width.
bool isCollapsed(MarketContainerController& container)
{
    // When the table view spans the container's whole view, no width is left for the right column.
    return container.viewForTable()->width() == container.view()->width();
}

} // namespace

TEST(HuShenViewController, OpensOnTheIndexContainerWithOnlyItsButtonSelected)
{
    MarketPage m;
    HuShenViewController& page = m.page;

    EXPECT_EQ(m.tabs().selectedIndex(), quint64(HuShenViewController::GuZhiTab));
    EXPECT_EQ(m.shown(), page.guZhiContainerController());
    // The toolbar order differs from the tab order checked below, so buttons and tabs are matched
    // by name, not by position.
    const QList<QVButton*> menu{page.guZhiBtn(), page.huShenBtn(), page.banKuaiReDianBtn(), page.gangGuStockBtn(),
                                page.meiGuStockBtn()};
    EXPECT_EQ(page.toolBarItems(), menu);
    for (QVButton* button : menu) {
        EXPECT_EQ(button->isSelected(), button == page.guZhiBtn()) << button->text().toStdString();
        // Only the BanKuaiReDian button carries a left border, while every button has a right one.
        EXPECT_EQ(button->leftBorder(), button == page.banKuaiReDianBtn()) << button->text().toStdString();
        EXPECT_TRUE(button->rightBorder()) << button->text().toStdString();
        EXPECT_FALSE(button->isHidden()) << button->text().toStdString();
    }

    const QList<ViewController*> expected{page.huShenAStockContainerController(),
                                          page.banKuaiReDianContainerController(), page.guZhiContainerController(),
                                          page.gangGuContainerController(), page.meiGuContainerController()};
    EXPECT_EQ(m.tabs().viewControllers(), expected);
    // Each container's controllerID equals its tab index, 0 to 4, and only the index tab, shown at
    // start, has loaded its view.
    for (quint64 tab = 0; tab < 5; ++tab) {
        auto* container = static_cast<QVBaseViewController*>(expected.at(qsizetype(tab)));
        EXPECT_EQ(container->controllerID(), qint64(tab));
        EXPECT_EQ(container->isViewLoaded(), tab == HuShenViewController::GuZhiTab) << "loaded when first shown";
    }
    EXPECT_EQ(m.tabs().view(), page.contentView());
    EXPECT_EQ(page.fenShiTitleVC()->view()->parentWidget(), page.fenShiTitleView());
    EXPECT_EQ(m.toggleImage(), u"switchright"_s);
    EXPECT_EQ(page.showAndHideRightBtn()->toolTip(), u"点击隐藏视图"_s);
    // No toggle has happened yet, so the header has not moved.
    EXPECT_EQ(page.deltaX(), 0.0);
}

TEST(HuShenViewController, EachButtonShowsItsContainerAndSelectsItself)
{
    MarketPage m;
    HuShenViewController& page = m.page;
    const struct {
        QVButton* button;
        HuShenViewController::Tab tab;
    } cases[] = {{page.meiGuStockBtn(), HuShenViewController::MeiGuTab},
                 {page.huShenBtn(), HuShenViewController::HuShenTab},
                 {page.gangGuStockBtn(), HuShenViewController::GangGuTab},
                 {page.banKuaiReDianBtn(), HuShenViewController::BanKuaiReDianTab},
                 {page.guZhiBtn(), HuShenViewController::GuZhiTab}};
    // The cases start away from the opening tab, so every click changes the selection, and the
    // last returns to the index tab.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button->text().toStdString());
        each.button->click();
        EXPECT_EQ(m.tabs().selectedIndex(), quint64(each.tab));
        for (QVButton* button : page.toolBarItems())
            EXPECT_EQ(button->isSelected(), button == each.button);
    }

    // Anything that is not a menu button leaves them all unselected.
    page.setSelectedItem(page.topView());
    for (QVButton* button : page.toolBarItems())
        EXPECT_FALSE(button->isSelected());
}

// The button is hidden only in a customised build whose flag is absent or true; uncustomised
// builds ignore the flag.
TEST(HuShenViewController, UsButtonIsHiddenOnlyInACustomisedBuildThatDoesNotShowIt)
{
    const struct {
        const char* what;
        bool broker;
        QVariantMap flags;
        bool hidden;
    } cases[] = {
        {"not customised, key absent", false, {}, false},
        {"not customised, key YES", false, {{u"HIDEMG"_s, true}}, false},
        {"customised, key absent", true, {}, true},
        {"customised, key YES", true, {{u"HIDEMG"_s, true}}, true},
        {"customised, key NO", true, {{u"HIDEMG"_s, false}}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // A fresh customisation and page per case, because the page reads the customisation once
        // when it is built.
        const WrittenCustomisation custom(each.broker, each.flags);
        ASSERT_TRUE(custom.info);
        MarketPage m(custom.info.get());
        EXPECT_EQ(m.page.meiGuStockBtn()->isHidden(), each.hidden);
        // A hidden button still stays in the toolbar list, so the count is 5 in every case.
        EXPECT_EQ(m.page.toolBarItems().size(), 5);
        // The US container stays at its tab either way.
        m.page.meiGuStockBtnClicked();
        EXPECT_EQ(m.tabs().selectedViewController(), m.page.meiGuContainerController());
    }
}

// The main window's jump to the US lists shows the US container even without its button.
TEST(HuShenViewController, UsJumpShowsTheUsContainerWhenItsButtonIsHidden)
{
    // Customised with no flags, which per the table above hides the US button.
    const WrittenCustomisation custom(true);
    ASSERT_TRUE(custom.info);
    MainWindowFixture f(custom.documents.path() + u"/dingzhi.plist"_s);
    QVMainWindowController& window = f.open();
    HuShenViewController* market = window.huShenViewController();
    ASSERT_TRUE(market->meiGuStockBtn()->isHidden());

    f.click(1);
    window.jumpToMeiGuQuatoTable();
    EXPECT_EQ(f.shownPage(), 2);
    EXPECT_EQ(market->huShenTabbarController()->selectedViewController(), market->meiGuContainerController());
    // The jump selects the US button even though it is hidden, and deselects the index button.
    EXPECT_TRUE(market->meiGuStockBtn()->isSelected());
    EXPECT_FALSE(market->guZhiBtn()->isSelected());
}

TEST(HuShenViewController, KeysAndRefreshesGoToTheContainerOnShow)
{
    MarketPage m;
    RecordingMarketList* indices = m.listOnShow();
    ASSERT_NE(indices, nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Keys the page receives go to the list of the container on show, here the index list.
    m.page.keyDownFromSuper(&down);
    EXPECT_EQ(indices->keys, QList<int>{Qt::Key_Down});

    m.page.huShenBtnClicked();
    RecordingMarketList* shares = m.listOnShow();
    ASSERT_NE(shares, nullptr);
    // Counts are taken after switching, because showing the shares container may already have
    // refreshed it.
    const int sharesRefreshed = shares->refreshes;
    const int indicesRefreshed = indices->refreshes;
    m.page.setShouldRefresh(true);
    // The refresh clears the page's flag and reaches only the shown container; the hidden index
    // list's count must not change.
    m.page.refreshAllModules();
    EXPECT_FALSE(m.page.shouldRefresh());
    EXPECT_EQ(shares->refreshes, sharesRefreshed + 1);
    EXPECT_EQ(indices->refreshes, indicesRefreshed);
    m.page.keyDownFromSuper(&down);
    EXPECT_EQ(shares->keys, QList<int>{Qt::Key_Down});
    // After the switch the index list gets no further keys, so its count stays at one.
    EXPECT_EQ(indices->keys.size(), 1);
}

TEST(HuShenViewController, ToggleFlipsEveryPendingFlagAndCollapsesTheShownContainerAtOnce)
{
    MarketPage m;
    MarketContainerController* indices = m.shown();
    m.toggle();
    // The shown container collapses at once, so its pending flag stays false while the other four
    // are marked to change when shown.
    EXPECT_TRUE(isCollapsed(*indices));
    EXPECT_FALSE(indices->shouldChangeRightViewState());
    // Tabs 0, 1, 3 and 4 are all the containers except the index one at tab 2.
    for (quint64 tab : {0, 1, 3, 4})
        EXPECT_TRUE(m.container(tab)->shouldChangeRightViewState()) << tab;
    EXPECT_EQ(m.toggleImage(), u"switchleft"_s);
    EXPECT_EQ(m.page.showAndHideRightBtn()->toolTip(), u"点击显示视图"_s);

    // A second toggle flips the pending flags back to false rather than applying them.
    m.toggle();
    EXPECT_FALSE(isCollapsed(*indices));
    for (quint64 tab : {0, 1, 3, 4})
        EXPECT_FALSE(m.container(tab)->shouldChangeRightViewState()) << tab;
    EXPECT_EQ(m.toggleImage(), u"switchright"_s);
    EXPECT_EQ(m.page.showAndHideRightBtn()->toolTip(), u"点击隐藏视图"_s);
}

TEST(HuShenViewController, ContainerShownAfterACollapseComesUpCollapsed)
{
    // A new page per tab keeps one case's toggle state from leaking into the next.
    for (const quint64 tab : {HuShenViewController::GangGuTab, HuShenViewController::HuShenTab,
                              HuShenViewController::BanKuaiReDianTab, HuShenViewController::MeiGuTab}) {
        SCOPED_TRACE(tab);
        MarketPage m;
        m.toggle();
        m.tabs().setSelectedIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(isCollapsed(*m.shown()));
        EXPECT_FALSE(m.shown()->shouldChangeRightViewState());

        // Collapsed and restored again before switching: as it was.
        MarketPage again;
        again.toggle();
        again.toggle();
        again.tabs().setSelectedIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_FALSE(isCollapsed(*again.shown()));
    }
}

TEST(HuShenViewController, TwoTogglesRestoreTheBarAndHeaderFramesExactly)
{
    MarketPage m;
    QVBaseView* bar = m.page.topView();
    QVBaseView* header = m.page.fenShiTitleView();
    // The layout narrowed the header before the first click: that width is the distance.
    header->setGeometry(header->geometry().adjusted(80, 0, 0, 0));
    const QRect barBefore = bar->geometry();
    const QRect headerBefore = header->geometry();
    const int width = headerBefore.width();

    m.toggle();
    // Collapsing sets deltaX to minus the header's width W: the bar widens by W and the header
    // shifts right by W, so with W of 300 the bar's right edge gains 300.
    EXPECT_EQ(m.page.deltaX(), -width);
    EXPECT_EQ(bar->geometry(), barBefore.adjusted(0, 0, width, 0));
    EXPECT_EQ(header->geometry(), headerBefore.translated(width, 0));
    m.toggle();
    EXPECT_EQ(bar->geometry(), barBefore);
    EXPECT_EQ(header->geometry(), headerBefore);
    // Restoring flips deltaX to +W and puts both frames back exactly.
    EXPECT_EQ(m.page.deltaX(), width);
}

// A container still finishing its column move skips the second click; the header moves anyway.
TEST(HuShenViewController, HeaderMovesEvenWhenTheContainerSkipsItsToggle)
{
    MarketPage m;
    const QRect headerBefore = m.page.fenShiTitleView()->geometry();
    // No events run between the clicks, so the container is still moving when the second arrives
    // and ignores it, while the header moves back.
    m.page.showAndHideRightBtn()->click();
    m.page.showAndHideRightBtn()->click();
    EXPECT_EQ(m.page.fenShiTitleView()->geometry(), headerBefore);
    EXPECT_TRUE(isCollapsed(*m.shown()));
}

TEST(HuShenViewController, HeaderFollowsTheStockTheChartsShow)
{
    MarketPage m;
    m.selectIndexRow(IndexTitle);
    // The header takes its name from the first entry of the selected title.
    EXPECT_EQ(m.headerName(), u"上证指数"_s);

    // The A-share container's column hands over its five-entry placeholder when it loads.
    m.page.huShenBtnClicked();
    EXPECT_EQ(m.headerName(), u"上证指数"_s);
    // select returns false when the double rejects the record; the assertion stops the test before
    // the header checks.
    ASSERT_TRUE(m.listOnShow()->select(EtfRecord));
    EXPECT_EQ(m.headerName(), u"50ETF"_s);
    EXPECT_EQ(m.page.fenShiTitleVC()->stockCodeTF()->text(), u"510050"_s);

    m.page.guZhiBtnClicked();
    // Returning to the index container leaves the header on the last charted stock until a new row
    // is chosen.
    EXPECT_EQ(m.headerName(), u"50ETF"_s);
    // mid(0, 5) drops the market entry, leaving a five-entry title.
    m.selectIndexRow(QVariantList(IndexTitle.mid(0, 5)));
    EXPECT_EQ(m.headerName(), u"上证指数"_s) << "a title short of its market still names the stock the charts show";
}

// The Hong Kong container's feedback link goes to the main window's opener, at the window's
// feedback host.
TEST(HuShenViewController, HongKongFeedbackLinkOpensThroughTheMainWindowsOpener)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    window.jumpToHongKongQuotaTable();
    GangGuContainerController* hongKong = window.huShenViewController()->gangGuContainerController();
    ASSERT_EQ(window.huShenViewController()->huShenTabbarController()->selectedViewController(), hongKong);

    // The link is built at the fixture's feedback host; emitting linkActivated stands for a click,
    // and the fixture records every URL the opener receives.
    const QUrl feedback(f.avatars.baseAddress() + u"/liuyan/new/wen"_s);
    emit hongKong->tipsTextField()->linkActivated(feedback.toString());
    EXPECT_EQ(f.opened, QList<QUrl>{feedback});
}
