/*
 * Tests AGuPageContainerController through the AGuPage fixture, whose recording doubles append
 * lines of the form "role method args" to a shared log, and whose spy counts the notifications
 * that are posted. Each test drives the container with `show` (set the stock code and market, then
 * update), with button clicks, with callbacks or with key events. It then compares the exact log
 * sequence, snapshots of the pane frames, or notification counts. Animated pane moves finish only
 * when `AGuPage::runMainQueue` drains queued work, so several tests check the state both before
 * and after that drain. Local subclasses keep the per-class news-tree request apart and count the
 * diagnosis clicks that F9 triggers.
 */
#include "AGuPageFixture.h"

#include <gtest/gtest.h>

using namespace agu_page;

// Checks the state straight after construction. `startLog` holds the calls made while the page was
// built, and none of them may be a `requestData`.
TEST(AGuPageContainerController, StartsWithoutAStockInTheIntradayModeAndRequestsNothing)
{
    AGuPage p;
    EXPECT_TRUE(p.container->stockCode().isEmpty());
    // A QString tells null from empty, and the container must hold an empty, non-null code.
    EXPECT_FALSE(p.container->stockCode().isNull()) << "the empty text, not a missing one";
    EXPECT_FALSE(p.container->market().isNull());
    EXPECT_TRUE(p.container->menu().fenshiBtn->isSelected());
    EXPECT_FALSE(p.container->menu().riKBtn->isSelected());
    // On failure this prints the whole start log, one call per line.
    EXPECT_TRUE(p.startLog.filter(u"requestData"_s).isEmpty()) << p.startLog.join(u'\n').toStdString();
    EXPECT_TRUE(p.service.writes().isEmpty());
    EXPECT_EQ(p.doubles.fenshi->instanceId, AGuPageContainerController::IntradayInstanceId);
    EXPECT_TRUE(p.doubles.fenshi->crossLineEnabled && p.doubles.fenshi->showFloatBox);
    EXPECT_TRUE(p.doubles.kline->crossLineEnabled && p.doubles.kline->showFloatBox);
    // The intraday chart double is parented to the `viewForFK` outlet, and the intraday state
    // bar's view to the shared state-control outlet.
    EXPECT_EQ(p.doubles.fenshi->parentWidget(), p.outlets().viewForFK.data()) << "the intraday chart is placed";
    EXPECT_EQ(p.container->fenShiStateControlVC()->view()->parentWidget(),
              p.outlets().fenShiKLineStateControlView.data());
    // The bottom pane starts on the news list, so the related-quotes view is hidden.
    EXPECT_TRUE(p.doubles.related->view()->isHidden());
    EXPECT_FALSE(p.doubles.news->view()->isHidden());
    // The F9 monitor already exists after construction, before any stock is shown.
    EXPECT_NE(p.container->f9Event(), nullptr);
}

// Each state bar's index callback must reach only its own chart. The log must hold exactly these
// two lines, so neither call touches the other chart, and the argument pairs (1,0) and (3,3) map
// to the calls shown.
TEST(AGuPageContainerController, EachStateBarsIndicatorsActOnItsOwnChart)
{
    AGuPage p;
    ASSERT_TRUE(p.container->fenShiStateControlVC()->indexControlBlock());
    ASSERT_TRUE(p.container->kLineStateControlVC()->indexControlBlock());
    ASSERT_TRUE(p.container->kLineStateControlVC()->ex_rightControlBlock()) << "the ex-rights callback is installed";
    p.container->fenShiStateControlVC()->indexControlBlock()(1, 0);
    p.container->kLineStateControlVC()->indexControlBlock()(3, 3);
    EXPECT_EQ(p.doubles.log, QStringList({u"fenshi showIndexWithIdentifier 1"_s, u"kline setIndexViewHidden 1"_s}));
}

TEST(AGuPageContainerController, APageUpdateCancelsResetsAndRequestsEveryChildInOrder)
{
    AGuPage p;
    p.show(u"600000"_s, u"USHA"_s);
    // News lines are removed because their position is checked separately below.
    const QStringList log = without(p.doubles.log, u"news "_s);
    QStringList expected = UpdateCalls;
    // After the shared update prefix, the intraday chart cancels its push, is removed, and
    // requests code and market; then the top panel refreshes its self-stock button.
    expected << u"fenshi deleteOrder"_s << u"fenshi remove"_s << u"fenshi requestData 600000 USHA"_s
             << u"top changeUpdateSelfStockButtonState"_s;
    EXPECT_EQ(log, expected);
    // The news table request comes last, and only because the news list is visible.
    EXPECT_EQ(p.doubles.log.constLast(), u"news requestForNewsTable 600000 USHA"_s) << "the news list is visible";
    EXPECT_TRUE(p.doubles.top->updateSelfStockBtn()->isEnabled());
    EXPECT_TRUE(p.container->shouldReloadGuanLianBaoJiaTable());
}

TEST(AGuPageContainerController, AKLineModeReloadsTheCandlestickChartWithTheStoredCycle)
{
    AGuPage p;
    // Stores cycle 16 for the single-stock environment and switches to the daily-K button. The spy
    // is then cleared, so only notifications posted by `show` are counted.
    p.cycles.setCycle(EnvironmentVariablesManager::SingleStock, 16);
    p.container->setSelectedItem(p.container->menu().riKBtn);
    p.spy.clear();
    p.show(u"600000"_s, u"USHA"_s);
    const QStringList log = without(p.doubles.log, u"news "_s);
    QStringList expected = UpdateCalls;
    // In K-line mode the candlestick chart is asked for the stored cycle 16 and then orders its
    // push, in place of the intraday requests.
    expected << u"kline requestData 600000 USHA 16"_s << u"kline order"_s << u"top changeUpdateSelfStockButtonState"_s;
    EXPECT_EQ(log, expected) << "the intraday chart is not requested";
    EXPECT_EQ(p.doubles.kline->stockCode, u"600000"_s);
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1);
}

TEST(AGuPageContainerController, TheNewsListIsReloadedOnlyWhileItIsVisible)
{
    AGuPage p;
    // Selecting the related-quotes button hides the news list, so the update must skip the news
    // table.
    p.container->guanLianBaoJiaBtnSelected(p.bar().guanLianBaoJiaBtn());
    p.doubles.log.clear();
    p.show(u"600000"_s, u"USHA"_s);
    EXPECT_FALSE(p.doubles.log.contains(u"news requestForNewsTable 600000 USHA"_s));
    // The link code is the market followed by the code: "USHA" + "600000" gives "USHA600000".
    EXPECT_TRUE(p.doubles.log.contains(u"related requestForSuoShuBanKuaiWithLinkCode USHA600000"_s))
        << "visible related quotes follow the stock";
}

namespace {

// Classes of their own, so that no other test has asked for their news trees in this process.
class NewsTreeAGuContainer : public AGuPageContainerController
{
    Q_OBJECT

public:
    using AGuPageContainerController::AGuPageContainerController;
};

// A second distinct class, because the tree request is remembered per class. This one must ask
// again even after NewsTreeAGuContainer has asked.
class OtherNewsTreeAGuContainer : public AGuPageContainerController
{
    Q_OBJECT

public:
    using AGuPageContainerController::AGuPageContainerController;
};

// The news calls of a container of class Container on the page's doubles, over two updates.
template <typename Container>
QStringList newsCallsOverTwoUpdates(AGuPage& p)
{
    // Clears the log so that only this container's calls are counted.
    p.doubles.log.clear();
    auto container = std::make_unique<Container>(p.parts(), nullptr, &p.center);
    // The view is shown because the news table is requested only while it is visible.
    container->view()->show();
    // Two updates with different codes should give two table requests but at most one tree
    // request.
    for (const QString& code : {u"600000"_s, u"600036"_s}) {
        container->setParams(QVariantMap{{u"StockCode"_s, code}, {u"Market"_s, u"USHA"_s}});
        container->updatePageControllerView();
    }
    QStringList news;
    // Keeps only the news request lines; every other call is ignored.
    for (const QString& line : p.doubles.log)
        if (line.startsWith(u"news requestFor"_s))
            news.append(line);
    return news;
}

} // namespace

// Two separate pages make sure the once-per-class rule does not depend on the page or its doubles.
TEST(AGuPageContainerController, TheNewsTreeIsAskedForOncePerProcessAndClassAndTheTableOnEveryUpdate)
{
    AGuPage first;
    AGuPage second;
    const QStringList firstCalls = newsCallsOverTwoUpdates<NewsTreeAGuContainer>(first);
    const QStringList secondCalls = newsCallsOverTwoUpdates<NewsTreeAGuContainer>(second);
    const QStringList otherClassCalls = newsCallsOverTwoUpdates<OtherNewsTreeAGuContainer>(second);

    const QStringList tables{u"news requestForNewsTable 600000 USHA"_s, u"news requestForNewsTable 600036 USHA"_s};
    EXPECT_EQ(firstCalls, QStringList{u"news requestForNewsTree"_s} + tables);
    // `second` is a new page, yet its container of an already-used class still skips the tree
    // request.
    EXPECT_EQ(secondCalls, tables) << "a second container of the class asks for no tree";
    EXPECT_EQ(otherClassCalls, QStringList{u"news requestForNewsTree"_s} + tables) << "another class asks once";
}

TEST(AGuPageContainerController, TheOpenURLBlockGoesToTheNewsListOnly)
{
    AGuPage p;
    // Runs the shared check from the family_page helpers.
    family_page::expectTheOpenURLBlockGoesToTheNewsListOnly(p);
}

TEST(AGuPageContainerController, TheForumButtonOpensTheStocksForumPageInTheForumWindow)
{
    AGuPage p;
    // The code holds a space and an ampersand to check query encoding: "60 00&1" becomes
    // "60%2000%261" in the URL.
    p.show(u"60 00&1"_s, u"USHA"_s);
    // Clears the spy so that only notifications from the forum presses are counted.
    p.spy.clear();
    p.doubles.top->pressForumButton();
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1);
    ASSERT_NE(p.web, nullptr);
    EXPECT_EQ(p.container->aGuWebViewWC(), p.web);
    EXPECT_TRUE(p.web->window()->isVisible());
    EXPECT_EQ(p.web->requested, QStringList{p.http.baseAddress() + u"/group/theory/stock/?code=60%2000%261"_s});

    // After the window is closed, a second press must reuse the same window, show it again and add
    // a second request.
    p.web->close();
    RecordingWebWindow* first = p.web;
    p.doubles.top->pressForumButton();
    EXPECT_EQ(p.web, first) << "one window, reused";
    EXPECT_TRUE(first->window()->isVisible());
    EXPECT_EQ(first->requested.size(), 2);
    // Each press posts closeHistoryFSNotification once, which gives a total of 2.
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 2);
}

TEST(AGuPageContainerController, LeavingTheScreenCancelsChartsPanelsAndVisibleRelatedQuotes)
{
    AGuPage p;
    // With related quotes hidden, cancelling sends them no `deleteOrder`.
    p.container->deleteOrderAGuVC();
    EXPECT_FALSE(p.doubles.log.contains(u"related deleteOrder"_s)) << "hidden related quotes hold no pushes";
    // Makes related quotes visible so that hiding the view must also cancel them.
    p.container->guanLianBaoJiaBtnSelected(p.bar().guanLianBaoJiaBtn());
    p.doubles.log.clear();
    p.container->view()->hide();
    // Hiding cancels and removes the charts, top panel and ticks in this order. Related quotes
    // only get a `deleteOrder`, with no `remove`.
    EXPECT_EQ(p.doubles.log, QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"kline deleteOrder"_s,
                                          u"kline remove"_s, u"top deleteOrder"_s, u"top remove"_s,
                                          u"ticks deleteOrder"_s, u"ticks remove"_s, u"related deleteOrder"_s}));
}

TEST(AGuPageContainerController, BothThemesPaintThePanesWhiteButTheTopBarAndPassTheThemeOn)
{
    // Runs the shared theme check with this page type.
    family_page::expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn<AGuPage>();
}

TEST(AGuPageContainerController, TheSelfStockListChangeRefreshesTheSelfStockButton)
{
    AGuPage p;
    p.container->actionForSelfStockUpdate();
    // The self-stock list change produces exactly this one call and nothing else.
    EXPECT_EQ(p.doubles.log, QStringList{u"top changeUpdateSelfStockButtonState"_s});
}

TEST(AGuPageContainerController, TheProgramsRegistryMakesTheAShareContainer)
{
    // Runs the shared check that the registry builds this class from its name string.
    family_page::expectTheProgramsRegistryMakes<AGuPageContainerController>(u"AGuPageContainerController"_s);
}

TEST(AGuPageContainerController, TheWebViewComesOnFirstUseAndSendsNewWindowsToTheBrowser)
{
    AGuPage p;
    // The web view is built lazily, so the double does not exist until the first call.
    EXPECT_EQ(p.doubles.webView, nullptr) << "not at start-up";
    EmbeddedWebView* web = p.container->webViewForGeGu();
    ASSERT_NE(p.doubles.webView, nullptr);
    EXPECT_EQ(web, p.doubles.webView);
    // A second call returns the same instance and builds no new one.
    EXPECT_EQ(p.container->webViewForGeGu(), web) << "made once";
    EXPECT_EQ(p.doubles.webView->parentWidget(), p.outlets().viewForWebView.data());
    UrlOpenerCapture browser;
    // Of the two new-window requests, only the http URL must reach the captured opener; the file
    // URL is dropped.
    p.doubles.webView->raiseNewWindow(QUrl(u"http://127.0.0.1:9/f10/600000"_s));
    p.doubles.webView->raiseNewWindow(QUrl(u"file:///etc/passwd"_s));
    EXPECT_EQ(browser.urls(), QList<QUrl>{QUrl(u"http://127.0.0.1:9/f10/600000"_s)});
}

// ---- Panes

TEST(AGuPageContainerController, TheBottomToggleTwiceReturnsEveryPane)
{
    AGuPage p;
    // Keeps the starting frames so that two toggles can be compared against them. "switchdown" is
    // the image shown while the bottom pane is open.
    const PageContainerPaneFrames start = p.frames();
    ASSERT_EQ(p.bottomToggle(), u"switchdown"_s);
    p.bar().ziXunControlBtn()->click();
    // Closing gives the bottom pane zero height, and the chart area takes the space: a 621-tall
    // area from y 49.
    EXPECT_EQ(p.frames().chartArea, QRectF(0, 49, 740, 621));
    EXPECT_EQ(p.frames().bottomPane, QRectF(0, 0, 740, 0));
    EXPECT_EQ(p.bottomToggle(), u"switchup"_s);
    EXPECT_EQ(p.bar().ziXunControlBtn()->toolTip(), u"展开底部栏"_s);
    EXPECT_FALSE(p.bar().xinWenZiXunBtn()->isSelected()) << "no selection while closed";
    // The second click must restore every frame exactly and select the news button again.
    p.bar().ziXunControlBtn()->click();
    EXPECT_EQ(p.frames(), start);
    EXPECT_EQ(p.bottomToggle(), u"switchdown"_s);
    EXPECT_TRUE(p.bar().xinWenZiXunBtn()->isSelected());
}

TEST(AGuPageContainerController, TheRelatedQuotesButtonOpensThePaneOnThemAndTheNewsButtonTurnsBack)
{
    AGuPage p;
    p.container->showOrHideRelativeNewsView();
    p.show(u"600000"_s, u"USHA"_s);
    p.doubles.log.clear();
    // The related-quotes button opens the bottom pane at 147 high, shows related quotes, hides
    // news, and requests them once with the link code.
    p.bar().guanLianBaoJiaBtn()->click();
    EXPECT_EQ(p.frames().bottomPane.height(), 147);
    EXPECT_FALSE(p.doubles.related->view()->isHidden());
    EXPECT_TRUE(p.doubles.news->view()->isHidden());
    EXPECT_EQ(p.doubles.log, QStringList{u"related requestForSuoShuBanKuaiWithLinkCode USHA600000"_s});
    EXPECT_EQ(p.bar().currentSelectedBtn(), p.bar().guanLianBaoJiaBtn());

    p.doubles.log.clear();
    // Going back to news first cancels the related pushes, which is the first log line, and then
    // reloads the news table.
    p.bar().xinWenZiXunBtn()->click();
    EXPECT_EQ(p.doubles.log.value(0), u"related deleteOrder"_s);
    EXPECT_TRUE(p.doubles.log.contains(u"news requestForNewsTable 600000 USHA"_s));
    EXPECT_TRUE(p.doubles.related->view()->isHidden());
    EXPECT_FALSE(p.doubles.news->view()->isHidden());
}

TEST(AGuPageContainerController, TheStatisticsTableCollapsesAbove359AndExpandsOtherwise)
{
    struct Case
    {
        int top;
        double topAfter;
        const char* toolTip;
    };
    // The boundary cases: a 360-high top slot collapses to 246, and a 359-high one expands to 473.
    // The bottom slot takes up the difference, gaining 114 (360 − 246) or losing 114 (359 − 473).
    for (const Case c : {Case{360, 246, "点击查看更多数据"}, Case{359, 473, "点击收起面板"}}) {
        // The fixture argument sets the starting top-slot height.
        AGuPage p(c.top);
        const PageContainerPaneFrames before = p.frames();
        p.doubles.top->clickStatistics();
        const PageContainerPaneFrames after = p.frames();
        EXPECT_EQ(after.topSlot.height(), c.topAfter) << c.top;
        EXPECT_EQ(after.bottomSlot.height() - before.bottomSlot.height(), c.top - c.topAfter) << c.top;
        EXPECT_EQ(p.doubles.top->statisticsTable()->toolTip(), QString::fromUtf8(c.toolTip));
        // Frames are already moved when the click returns, but the animation flag stays set until
        // the main queue runs.
        EXPECT_TRUE(p.container->isDuringAnimation());
        EXPECT_FALSE(p.doubles.log.contains(u"ticks scrollDealDetailsToLastRow"_s));
        AGuPage::runMainQueue();
        EXPECT_FALSE(p.container->isDuringAnimation());
        // The tick list scrolls to its last row exactly once, and only when the animation
        // completes.
        EXPECT_EQ(p.doubles.log.count(u"ticks scrollDealDetailsToLastRow"_s), 1) << "on completion";
    }
}

TEST(AGuPageContainerController, AfterAStatisticsClickTheTickListStillFollowsThePagesHeight)
{
    AGuPage p;
    p.doubles.top->clickStatistics();
    AGuPage::runMainQueue();
    const PageContainerPaneFrames clicked = p.frames();
    // Resizing to 1000×800 adds 100 pixels of height. Posted layout requests are flushed so that
    // the frames reflect the new size.
    p.container->view()->resize(1000, 800);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(p.frames().topSlot.height(), clicked.topSlot.height());
    // The clicked top-slot height is kept, and the bottom slot takes the whole 100 extra pixels.
    EXPECT_EQ(p.frames().bottomSlot.height(), clicked.bottomSlot.height() + 100);
}

TEST(AGuPageContainerController, AToggleBeforeTheAnimationCompletedChangesNothing)
{
    AGuPage p;
    p.doubles.top->clickStatistics();
    const PageContainerPaneFrames moved = p.frames();
    p.spy.clear();
    // Both this second statistics click and the right toggle come during the animation, so neither
    // may move a pane.
    p.doubles.top->clickStatistics();
    p.outlets().showAndHideRightBtn->click();
    EXPECT_EQ(p.frames(), moved);
    EXPECT_EQ(p.rightToggle(), u"switchright"_s);
    EXPECT_EQ(p.spy.count(AppNotification::FocusDidChangedBetweenViews), 1) << "the focus notice still goes";
    // The focus notice is still posted once, carrying "RecordingTopPanel" as its object.
    EXPECT_EQ(p.spy.lastObject(AppNotification::FocusDidChangedBetweenViews).toString(), u"RecordingTopPanel"_s);

    AGuPage::runMainQueue();
    p.outlets().showAndHideRightBtn->click();
    // Once the animation is over, the toggle hides the right column by moving it to x 1000. The
    // chart area grows from 740 to 1000, and the 260 it gains is reported as a right delta of
    // −260.
    EXPECT_EQ(p.frames().rightColumn.x(), 1000);
    EXPECT_EQ(p.frames().chartArea.width(), 1000);
    EXPECT_EQ(p.rightToggle(), u"switchleft"_s);
    EXPECT_EQ(p.outlets().showAndHideRightBtn->toolTip(), u"展开右侧栏"_s);
    EXPECT_EQ(p.container->rightDeltaX(), -260);
    EXPECT_EQ(p.doubles.log.constLast(), u"header showPriceTitle"_s) << "the header follows the column";
}

TEST(AGuPageContainerController, AWebPageTakesEveryPaneBelowTheChartsAndTheWayBackRestoresThem)
{
    AGuPage p;
    const PageContainerPaneFrames start = p.frames();
    // Selecting a web page menu item and applying the frame change hides the right toggle, slides
    // the column out (animated), and hides the state strip. It also pushes the switch bar above
    // the visible area and empties the bottom pane, so the chart area fills 1000×670.
    p.container->setSelectedItem(p.container->menu().geguZiliaoBtn);
    p.container->changeFrameFromFK();
    const PageContainerPaneFrames web = p.frames();
    EXPECT_TRUE(p.outlets().showAndHideRightBtn->isHidden());
    EXPECT_EQ(web.rightColumn.x(), 1000) << "the column goes";
    EXPECT_TRUE(p.container->isDuringAnimation()) << "and animates";
    EXPECT_TRUE(web.stateStripHidden);
    EXPECT_TRUE(p.outlets().fenShiKLineStateControlView->isHidden());
    EXPECT_LT(web.switchBar.y() + web.switchBar.height(), 1) << "the switch bar is below the visible area";
    EXPECT_EQ(web.bottomPane.height(), 0);
    EXPECT_EQ(web.chartArea, QRectF(0, 0, 1000, 670));

    AGuPage::runMainQueue();
    // The animation has finished, and a second web-page frame change must leave every pane where
    // it is.
    p.container->changeFrameFromFK();
    EXPECT_EQ(p.frames(), web) << "another web page moves no pane";

    // Returning to the intraday chart restores the starting frames and both toggle images.
    p.container->fenshiClick(p.container->menu().fenshiBtn);
    EXPECT_EQ(p.frames(), start);
    EXPECT_FALSE(p.outlets().showAndHideRightBtn->isHidden());
    EXPECT_EQ(p.rightToggle(), u"switchright"_s);
    EXPECT_EQ(p.bottomToggle(), u"switchdown"_s);
}

TEST(AGuPageContainerController, AColumnTheUserHidBeforeAWebPageStaysHiddenAfterIt)
{
    AGuPage p;
    p.outlets().showAndHideRightBtn->click();
    AGuPage::runMainQueue();
    const PageContainerPaneFrames hidden = p.frames();
    // The column is already hidden, so the web page has nothing to slide and no animation starts.
    p.container->setSelectedItem(p.container->menu().zhenGuBtn);
    p.container->changeFrameFromFK();
    EXPECT_FALSE(p.container->isDuringAnimation()) << "a column that stays put does not animate";
    p.container->fenshiClick(p.container->menu().fenshiBtn);
    EXPECT_FALSE(p.container->isDuringAnimation());
    // The way back keeps the column hidden, as the user left it, with the toggle visible and
    // showing "switchleft".
    EXPECT_EQ(p.frames(), hidden);
    EXPECT_FALSE(p.outlets().showAndHideRightBtn->isHidden());
    EXPECT_EQ(p.rightToggle(), u"switchleft"_s);
}

TEST(AGuPageContainerController, AStripAskedForTheStateItHasStaysPut)
{
    AGuPage p;
    // Hiding the title strip leaves it 0 high at y 474, and the chart slot takes the full 474.
    p.container->setViewForFKTitleHidden(true);
    const PageContainerPaneFrames once = p.frames();
    EXPECT_EQ(once.titleStrip, QRectF(0, 474, 740, 0));
    EXPECT_EQ(once.chartSlot, QRectF(0, 0, 740, 474));
    EXPECT_TRUE(p.outlets().viewForFKTitle->isHidden());
    // A second request for the same state must change no frame.
    p.container->setViewForFKTitleHidden(true);
    EXPECT_EQ(p.frames(), once);
}

TEST(AGuPageContainerController, TheLeftToggleFollowsThePageHostsLeftPane)
{
    AGuPage p;
    // The left toggle only posts its notice. The image changes on each `leftViewHiddenChange`
    // call, alternating between the two states.
    p.outlets().showAndHideLeftBtn->click();
    EXPECT_EQ(p.spy.count(AppNotification::GeGuViewControllerLeftViewStateChange), 1);
    p.container->leftViewHiddenChange();
    EXPECT_EQ(FamilyPageContainerController::toggleImage(p.outlets().showAndHideLeftBtn), u"switchright"_s);
    EXPECT_EQ(p.outlets().showAndHideLeftBtn->toolTip(), u"展开左侧栏"_s);
    p.container->leftViewHiddenChange();
    EXPECT_EQ(FamilyPageContainerController::toggleImage(p.outlets().showAndHideLeftBtn), u"switchleft"_s);
}

// ---- F9

namespace {

// Counts the diagnosis clicks F9 makes.
class DiagnosisCountingContainer : public AGuPageContainerController
{
public:
    // The `clicks` counter belongs to the test and must outlive this container. The second base
    // argument is always null here.
    DiagnosisCountingContainer(Parts parts, NotificationCenter* center, int* clicks)
        : AGuPageContainerController(std::move(parts), nullptr, center)
        , m_clicks(clicks)
    {
    }

    // Replaces the base diagnosis handler without calling it. Only a click whose sender is the
    // menu's diagnosis button is counted.
    void zhenGuClick(QObject* sender) override
    {
        if (sender == menu().zhenGuBtn)
            ++*m_clicks;
    }

private:
    int* m_clicks;
};

class KeyCountingWidget : public QWidget
{
public:
    // Counts every key press that reaches the widget. Each press is accepted, so it goes no
    // further.
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

} // namespace

TEST(AGuPageContainerController, F9AnywhereOpensTheDiagnosisWhileTheContainerLivesAndReachesItsReceiver)
{
    AGuPage p;
    int clicks = 0;
    auto container = std::make_unique<DiagnosisCountingContainer>(p.parts(), &p.center, &clicks);
    // Builds the container's view before any key event is sent.
    container->view();
    KeyCountingWidget other;
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    // F9 is sent to an unrelated widget, yet it must still cause one diagnosis click while the
    // widget receives the press.
    QApplication::sendEvent(&other, &f9);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other.presses, 1) << "the event goes on";
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // Any other key, such as F8, triggers no diagnosis.
    QApplication::sendEvent(&other, &f8);
    EXPECT_EQ(clicks, 1);

    // A QPointer becomes null when its object is destroyed, which shows the monitor is deleted
    // with the container.
    const QPointer<QObject> monitor = container->f9Event();
    container.reset();
    EXPECT_TRUE(monitor.isNull()) << "the monitor is removed with the container";
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(&other, &again);
    EXPECT_EQ(clicks, 1) << "the monitor went with the container";
    // After that, F9 causes no click, but the widget has received all three presses.
    EXPECT_EQ(other.presses, 3);
}

#include "AGuPageContainerControllerTest.moc"
