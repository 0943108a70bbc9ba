/*
 * Tests the self-stock page's controller through two fixtures: SelfStockPage builds the page with
 * its two-tab bar over the self-stock and recently-viewed containers, and MainWindowFixture opens
 * the page inside the main window. The tests read the header through the title controller's text
 * fields, click the menu buttons and the show/hide toggle, and run processEvents after each toggle
 * before they read any geometry. Together they pin the opening state, which click resets the
 * header, how a collapse on one tab carries over to the other, the exact frames after two toggles,
 * and that refreshes and keys reach only the container on screen.
 */
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

#include "MainWindowFixture.h"
#include "QStringPrinting.h"
#include "SelfStockPageFixture.h"

#include <QCoreApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString headerName(ZiXuanGuViewController& page)
{
    return page.fenShiTitleVC()->stockNameTF()->text();
}

QString headerCode(ZiXuanGuViewController& page)
{
    return page.fenShiTitleVC()->stockCodeTF()->text();
}

// Whether the container's list area has taken the whole width.
bool isCollapsed(SelfListContainerController& container)
{
    // Only the two widths are compared, so the caller must first let the toggle's move finish, as
    // toggle does, or the widths are read partway through the move.
    return container.viewForTable()->width() == container.view()->width();
}

// Clicks the toggle and lets the container's column finish its move.
void toggle(ZiXuanGuViewController& page)
{
    page.showAndHideRightBtn()->click();
    QCoreApplication::processEvents();
}

} // namespace

TEST(ZiXuanGuViewController, OpensOnTheSelfStockContainerWithItsButtonSelected)
{
    SelfStockPage p;
    ZiXuanGuViewController& page = p.page;
    // Tab 0 is the self-stock container; the tab order and the controller IDs 0 and 1 follow the
    // order of the menu buttons checked below.
    EXPECT_EQ(p.tabs().selectedIndex(), 0u);
    EXPECT_EQ(p.tabs().selectedViewController(), page.selfStockContainerController());
    EXPECT_EQ(p.tabs().viewControllers(),
              (QList<ViewController*>{page.selfStockContainerController(), page.recentlyStockContainerController()}));
    EXPECT_EQ(page.selfStockContainerController()->controllerID(), 0);
    EXPECT_EQ(page.recentlyStockContainerController()->controllerID(), 1);
    EXPECT_TRUE(page.selfStockContainerController()->isViewLoaded());
    // Only the selected tab's view is loaded at construction.
    EXPECT_FALSE(page.recentlyStockContainerController()->isViewLoaded()) << "loaded when first shown";

    EXPECT_EQ(page.menuItems(), (QList<QVButton*>{page.ziXuanStock(), page.recentlyStock()}));
    // Each menu button has a right border only, all in the same colour; only the self-stock button
    // starts out selected.
    for (QVButton* button : page.menuItems()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->isSelected(), button == page.ziXuanStock());
        EXPECT_FALSE(button->leftBorder());
        EXPECT_TRUE(button->rightBorder());
        EXPECT_EQ(button->borderColor(), QColor(212, 221, 226));
    }
    // The tab bar draws into the page's content view, and the title controller's view sits inside
    // the header view.
    EXPECT_EQ(p.tabs().view(), page.contentView());
    EXPECT_EQ(page.fenShiTitleVC()->view()->parentWidget(), page.fenShiTitleView());
    // The toggle starts on the hide image and tooltip; after a collapse it shows switchleft, as
    // TwoTogglesRestoreTheBarAndHeaderFramesExactly checks.
    EXPECT_EQ(FamilyPageContainerController::toggleImage(page.showAndHideRightBtn()), u"switchright"_s);
    EXPECT_EQ(page.showAndHideRightBtn()->toolTip(), u"点击隐藏视图"_s);
    EXPECT_EQ(page.topView()->backgroundColor(), QColor(226, 233, 239));
}

TEST(ZiXuanGuViewController, RecentlyButtonResetsTheHeaderFirstAndTheSelfStockButtonLeavesIt)
{
    SelfStockPage p;
    ZiXuanGuViewController& page = p.page;
    // A stock in the header first, so that the reset on the next click can be seen.
    p.select(p.selfStocks(), selfListRecord(u"600000"_s, u"USHA"_s, u"浦发银行"_s));
    ASSERT_EQ(headerName(page), u"浦发银行"_s);

    page.recentlyStock()->click();
    EXPECT_EQ(p.tabs().selectedViewController(), page.recentlyStockContainerController());
    EXPECT_TRUE(page.recentlyStock()->isSelected());
    EXPECT_FALSE(page.ziXuanStock()->isSelected());
    // The recently-viewed column's five-entry placeholder leaves the reset header alone.
    EXPECT_EQ(headerName(page), u"--"_s);
    EXPECT_EQ(headerCode(page), u"--"_s);
    // The average-line label also returns to its default text along with the name and the code.
    EXPECT_EQ(page.fenShiTitleVC()->averageLineTypeTF()->text(), u"一 均线"_s);

    p.select(p.recently(), selfListRecord(u"00700"_s, u"UHKM"_s, u"腾讯控股"_s));
    EXPECT_EQ(headerName(page), u"腾讯控股"_s);
    // The self-stock button, unlike the recently-viewed one, leaves the header as it is.
    page.ziXuanStock()->click();
    EXPECT_EQ(p.tabs().selectedViewController(), page.selfStockContainerController());
    EXPECT_EQ(headerName(page), u"腾讯控股"_s) << "until the self-stock table reports its row";

    // Clicking the recently-viewed button on its own tab still resets the header.
    page.recentlyStock()->click();
    p.select(p.recently(), selfListRecord(u"00700"_s, u"UHKM"_s, u"腾讯控股"_s));
    // The handler is called while its own tab is already shown and still resets, so the reset does
    // not depend on a tab change.
    page.zuiJinLinLanBtnClicked();
    EXPECT_EQ(headerName(page), u"--"_s);
}

TEST(ZiXuanGuViewController, MainWindowJumpToTheRecentlyViewedTableKeepsTheHeader)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    ZiXuanGuViewController* page = window.ziXuanGuViewController();
    window.jumpToZiXuanGu();
    // The header is filled by hand so the two jumps below can show that they keep it.
    page->fenShiTitleVC()->reloadTitleView({u"浦发银行"_s, u"600000"_s, 10.5, 5.0, 0.5, u"USHA"_s});

    // Entrance 12 opens tab 1 on shown page 0 and selects the recently-viewed button without
    // touching the header; entrance 11 goes back to tab 0.
    window.quotationTableEntrance(12);
    EXPECT_EQ(f.shownPage(), 0);
    EXPECT_EQ(page->ziXuanTabbarController()->selectedIndex(), 1u);
    EXPECT_TRUE(page->recentlyStock()->isSelected());
    EXPECT_FALSE(page->ziXuanStock()->isSelected());
    EXPECT_EQ(headerName(*page), u"浦发银行"_s);

    window.quotationTableEntrance(11);
    EXPECT_EQ(page->ziXuanTabbarController()->selectedIndex(), 0u);
    EXPECT_TRUE(page->ziXuanStock()->isSelected());
    EXPECT_EQ(headerName(*page), u"浦发银行"_s);
}

TEST(ZiXuanGuViewController, ACollapseOnTheSelfStockTabShowsTheRecentlyViewedTabCollapsed)
{
    SelfStockPage p;
    // One toggle collapses the self-stock tab and marks the recently-viewed container as owing a
    // change; showing that tab applies the collapse and clears the mark.
    toggle(p.page);
    EXPECT_TRUE(isCollapsed(p.selfStocks()));
    EXPECT_TRUE(p.recently().shouldChangeRightViewState());
    p.page.zuiJinLinLanBtnClicked();
    QCoreApplication::processEvents();
    EXPECT_TRUE(isCollapsed(p.recently()));
    EXPECT_FALSE(p.recently().shouldChangeRightViewState());

    // Collapsed and restored again before switching: as it was.
    SelfStockPage again;
    toggle(again.page);
    toggle(again.page);
    again.page.zuiJinLinLanBtnClicked();
    QCoreApplication::processEvents();
    EXPECT_FALSE(isCollapsed(again.recently()));
}

TEST(ZiXuanGuViewController, TwoTogglesRestoreTheBarAndHeaderFramesExactly)
{
    SelfStockPage p;
    QVBaseView* bar = p.page.topView();
    QVBaseView* header = p.page.fenShiTitleView();
    const QRect barBefore = bar->geometry();
    const QRect headerBefore = header->geometry();
    // The header's width is the distance of the move: with a header 300 wide, the bar grows 300 to
    // the right and the header slides 300 to the right over the space it gave up.
    const int width = headerBefore.width();

    toggle(p.page);
    EXPECT_EQ(bar->geometry(), barBefore.adjusted(0, 0, width, 0));
    EXPECT_EQ(header->geometry(), headerBefore.translated(width, 0));
    EXPECT_EQ(FamilyPageContainerController::toggleImage(p.page.showAndHideRightBtn()), u"switchleft"_s);
    toggle(p.page);
    EXPECT_EQ(bar->geometry(), barBefore);
    EXPECT_EQ(header->geometry(), headerBefore);
    EXPECT_FALSE(isCollapsed(p.selfStocks()));
}

TEST(ZiXuanGuViewController, KeysAndRefreshesGoToTheContainerOnShow)
{
    const QStringList keys{u"USHA600000"_s};
    // One self-stock key and one recently-viewed entry; answer gives the table a reply for the
    // keys.
    SelfStockPage p(keys, {recentEntry(u"USZA000001"_s)});
    p.answer(keys);
    // Visiting both tabs loads both containers, and clearRecords then drops the requests those
    // visits made, leaving only the refresh's requests.
    p.page.zuiJinLinLanBtnClicked();
    p.page.quanBuZiXuanBtnClicked();
    p.parts.service.clearRecords();

    p.page.setShouldRefresh(true);
    // The refresh clears the flag and asks only for the shown self-stock container's code list.
    p.page.refreshAllModules();
    EXPECT_FALSE(p.page.shouldRefresh());
    const QStringList requested = p.parts.service.shortForms();
    EXPECT_FALSE(requested.filter(u"codelist=600000"_s).isEmpty());
    EXPECT_TRUE(requested.filter(u"000001"_s).isEmpty()) << "the recently-viewed container is off screen";

    p.answer(keys);
    // A fresh answer comes first so the table has its row; Return then sends the selected row's
    // full key, market prefix included, under SelectedCode.
    NotificationSpy spy(p.center, {AppNotification::DeliverQuotationTableDataNotification});
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    p.page.keyDownFromSuper(&enter);
    EXPECT_EQ(spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap().value(u"SelectedCode"_s),
              QVariant(u"USHA600000"_s));
}
