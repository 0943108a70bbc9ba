/*
 * Tests how the main window controller routes keys, menu actions and notifications to its pages,
 * the keyboard spirit and the market lists. The Keys fixture opens a window with a chosen
 * customisation file and keeps references to the controller and the single-stock recording
 * container. It also spies on sub-table switches and Escape closes, alongside the base spy. Most
 * tests build a fresh fixture for each case so calls and posts never carry over between cases.
 * They act through key clicks, direct slot calls or posted notifications, then compare the shown
 * page index, the selected tabs and buttons, the container's recorded calls and the texts written
 * to the data service. Page 0 is self stocks, 1 single stock, 2 the market page the window starts
 * on, and 3 the trade page.
 */
#include "MainWindowFixture.h"

#include "GUI_Layer/AppKit/QVTableView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "GUI_Layer/ViewController/HuShenViewController.h"
#include "GUI_Layer/ViewController/MarketContainerController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "GUI_Layer/WindowController/QVCustomTextFieldForKBSpirit.h"
#include "GUI_Layer/WindowController/QVKeyboardSpiritWindowController.h"
#include "Deep_Layer/QuoteInstanceIds.h"

#include "InputAtRest.h"
#include "QuoteListFixture.h"
#include "RecordingTradeDelegate.h"
#include "RecordingMarketList.h"
#include "WaitFor.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A main window on the market page (no self stocks in the window's store) with the real
// self-stock page over the market parts' fakes, list doubles in the market page's containers
// and a recording container on the single-stock page.
struct Keys : MainWindowFixture
{
    // The customisation file decides the menu titles. window and geGu are initialised in their
    // declaration order, so the window is open before the container is looked up.
    explicit Keys(const QString& customisation = u"dingzhi-maker.plist"_s)
        : MainWindowFixture(customisation)
        , window(open())
        , geGu(geGuContainer())
    {
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Goes through QTest to the main window, so each key passes its shortcuts and event
        // handling as real typing would.
        QTest::keyClick(controller->window(), key, modifiers);
    }
    void showGeGu()
    {
        // The base spy is cleared after the click so a test sees only the posts caused by what it
        // does next.
        click(1);
        spy.clear();
    }
    QVKeyboardSpiritWindowController* spirit() const { return window.qvKBSpriritWC(); }
    // The spirit is made once and then kept, so shown means its window is visible right now, not
    // merely that it exists.
    bool spiritShown() const { return spirit() && spirit()->window()->isVisible(); }
    // The keys that reached the list on show in the market page's container on show.
    QList<int> marketKeys() const
    {
        // Yields an empty list when the selected tab is not a market container or its table is not
        // the recording double, so a test sees no keys instead of failing on a cast.
        auto* container = qobject_cast<MarketContainerController*>(
            window.huShenViewController()->huShenTabbarController()->selectedViewController());
        auto* list = container ? qobject_cast<RecordingMarketList*>(container->currentTableVC()) : nullptr;
        return list ? list->keys : QList<int>{};
    }
    // A page's tabs and its sub-menu buttons in tab order: the self-stock page (0) or the market page.
    QVTabbarController* subPages(qint64 page) const
    {
        return page == 0 ? window.ziXuanGuViewController()->ziXuanTabbarController()
                         : window.huShenViewController()->huShenTabbarController();
    }
    QList<QVButton*> subMenuButtons(qint64 page) const
    {
        // The buttons come in tab order, so button i is expected to be selected exactly when the
        // sub-tab index is i.
        ZiXuanGuViewController* selfStock = window.ziXuanGuViewController();
        HuShenViewController* market = window.huShenViewController();
        if (page == 0)
            return {selfStock->ziXuanStock(), selfStock->recentlyStock()};
        return {market->huShenBtn(), market->banKuaiReDianBtn(), market->guZhiBtn(), market->gangGuStockBtn(),
                market->meiGuStockBtn()};
    }
    QString selectedCode() const
    {
        // Read from the last table-data delivery; it is empty when none has been posted since the
        // spy was last cleared.
        return spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap().value(u"SelectedCode"_s).toString();
    }

    QVMainWindowController& window;
    RecordingAGuPageContainer& geGu;
    // Only these two names are recorded, so list switches and Escape closes can be checked apart
    // from the base spy's other posts.
    NotificationSpy lists{center, {AppNotification::SwitchHuSheAGuSubTableNotification,
                                   AppNotification::ShouldCloseWindowWhenESCKeyDownNotification}};
};

} // namespace

TEST(QVMainWindowController, TypedKeysWithoutCommandOpenTheKeyboardSpirit)
{
    InputAtRest input;
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
        const char* text;
    };
    // Letters, digits and paging keys open the spirit, while Control combinations and a bare
    // modifier do not. Shift+A still shows "A" in the field.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, true, "A"},
        {Qt::Key_6, Qt::NoModifier, true, "6"},
        {Qt::Key_A, Qt::ShiftModifier, true, "A"},
        {Qt::Key_PageUp, Qt::NoModifier, true, ""},
        {Qt::Key_PageDown, Qt::NoModifier, true, ""},
        {Qt::Key_Home, Qt::NoModifier, true, ""},
        {Qt::Key_A, Qt::ControlModifier, false, ""},
        {Qt::Key_PageUp, Qt::ControlModifier, false, ""},
        {Qt::Key_Shift, Qt::ShiftModifier, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        Keys k;
        k.press(c.key, c.modifiers);
        ASSERT_EQ(k.spiritShown(), c.opens);
        if (!c.opens)
            continue;
        EXPECT_EQ(k.spirit()->keyboardTextField()->text(), QString::fromLatin1(c.text));
        // Only a key with text starts a keyboard search; a paging key opens an empty field and
        // writes no search.
        const QStringList searches = k.service.writtenTexts().filter(u"id=8&"_s);
        EXPECT_EQ(searches, *c.text ? QStringList{u"id=8&instance=10070&pattern="_s + QString::fromLatin1(c.text)} : QStringList{});
    }
}

TEST(QVMainWindowController, TheSpiritSitsAtTheBottomRightOverTheStatusBar)
{
    Keys k;
    k.controller->window()->setGeometry(100, 80, 1000, 700);
    const QRect main = k.controller->window()->frameGeometry();
    const QSize size(260, 330);
    // With the window at (100,80) and 1000x700, the spirit's bottom-right corner is expected 5
    // pixels in from the frame's right edge and 30 up from its bottom, above the status bar.
    const QPoint origin = k.window.keyboardSpiritOrigin(size);
    EXPECT_EQ(origin.x() + size.width(), main.x() + main.width() - 5);
    EXPECT_EQ(origin.y() + size.height(), main.y() + main.height() - 30);

    k.window.showKeyBoardSpriritWindow();
    ASSERT_TRUE(k.spiritShown());
    QVKeyboardSpiritWindowController* first = k.spirit();
    // A second show reuses the same controller. The frame check allows 10 pixels because the shown
    // frame need not match the requested size exactly.
    k.window.showKeyBoardSpriritWindow();
    EXPECT_EQ(k.spirit(), first) << "made once, kept";
    EXPECT_NEAR(k.spirit()->window()->frameGeometry().right(), main.right() - 5, 10);
}

TEST(QVMainWindowController, AClickInTheMainWindowClosesTheSpirit)
{
    Keys k;
    k.press(Qt::Key_6);
    ASSERT_TRUE(k.spiritShown());
    // The click also empties the field, so the next typed key starts a new search.
    QTest::mouseClick(k.controller->window(), Qt::LeftButton);
    EXPECT_FALSE(k.spiritShown());
    EXPECT_TRUE(k.spirit()->keyboardTextField()->text().isEmpty());
}

TEST(QVMainWindowController, FunctionKeysF5F8F9DoNothingAsKeysButTheMenuActionsAct)
{
    Keys k;
    k.showGeGu();
    // On the single-stock page these plain keys reach nothing: there is no page call, no page
    // change, no spirit and no post.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_Backspace})
        k.press(key);
    EXPECT_TRUE(k.geGu.calls.isEmpty());
    EXPECT_EQ(k.shownPage(), 1);
    EXPECT_FALSE(k.spirit());
    EXPECT_TRUE(k.spy.posts().empty());

    // The menu slots do act, each as one page call, in the order they are called.
    k.window.fenShiKLineSwitch();
    k.window.KLineCycleSwitch();
    k.window.geGuZiLiaoEntrance();
    k.window.qianFuQuanEntrance();
    k.window.houFuQuanEntrance();
    EXPECT_EQ(k.geGu.calls, QStringList({u"switchFenShiKLine"_s, u"switchKLineCycle"_s, u"geguClick profile button"_s,
                                           u"shortcutKeyToQianFuQuan"_s, u"shortcutKeyToHouFuQuan"_s}));
    // F10 reaches the same profile call as geGuZiLiaoEntrance.
    k.press(Qt::Key_F10);
    EXPECT_EQ(k.geGu.calls.constLast(), u"geguClick profile button"_s);
}

// The stock menu carries F5 and F8, so the keys reach the page through it, as its actions do.
TEST(QVMainWindowController, F5AndF8ReachTheSingleStockPageThroughTheStockMenu)
{
    Keys k;
    k.showGeGu();
    QWidget* window = k.controller->window();
    // Menu shortcuts fire only while the main window is active, so this test shows and activates
    // it first, unlike the other key tests.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    k.press(Qt::Key_F5);
    k.press(Qt::Key_F8);
    EXPECT_EQ(k.geGu.calls, QStringList({u"switchFenShiKLine"_s, u"switchKLineCycle"_s}));
    EXPECT_FALSE(k.spirit());
}

TEST(QVMainWindowController, SingleStockActionsWaitForTheSingleStockPage)
{
    Keys k;
    // Starting on the market page, none of these actions or keys reach the single-stock container,
    // and the page does not change.
    k.window.fenShiKLineSwitch();
    k.window.KLineCycleSwitch();
    k.window.geGuZiLiaoEntrance();
    k.window.qianFuQuanEntrance();
    k.window.houFuQuanEntrance();
    k.press(Qt::Key_F10);
    k.press(Qt::Key_Space);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
        k.press(key);
    EXPECT_TRUE(k.geGu.calls.isEmpty());
    EXPECT_EQ(k.shownPage(), 2);
}

TEST(QVMainWindowController, ArrowsAndSpaceReachTheSingleStockPageWhileItShows)
{
    Keys k;
    k.showGeGu();
    k.press(Qt::Key_Up);
    k.press(Qt::Key_Down);
    k.press(Qt::Key_Left);
    k.press(Qt::Key_Right);
    k.press(Qt::Key_Space);
    EXPECT_EQ(k.geGu.calls, QStringList({u"upArrowKeyDown"_s, u"downArrowKeyDown"_s, u"leftArrowKeyDown"_s,
                                           u"rightArrowKeyDown"_s, u"keyDownInMainWindow 49"_s}));
    EXPECT_FALSE(k.spirit());
}

TEST(QVMainWindowController, F12ShowsTheTradePageThroughTheBridgeAndF6TheSelfStockList)
{
    Keys k;
    k.showGeGu();
    // F6 selects the self-stock page, its first tab and its stock button.
    k.press(Qt::Key_F6);
    EXPECT_EQ(k.shownPage(), 0);
    EXPECT_EQ(k.window.ziXuanGuViewController()->ziXuanTabbarController()->selectedIndex(), 0u);
    EXPECT_TRUE(k.window.ziXuanGuViewController()->ziXuanStock()->isSelected());

    // F12 is expected to make the trade delegate record a login. The page switch happens only
    // after the main queue has run.
    RecordingTradeDelegate recorder(&k.window);
    k.bridge.setDelegate(&recorder);
    k.press(Qt::Key_F12);
    EXPECT_EQ(recorder.logins, 1);
    k.runMainQueue();
    EXPECT_EQ(k.shownPage(), 3);
}

TEST(QVMainWindowController, IndexKeysAndTickerClicksOpenTheirIndex)
{
    struct Case
    {
        std::function<void(Keys&)> act;
        const char* code;
        bool renewsTickers;
    };
    // Function keys and index entrances show the index without renewing the tickers. The ticker
    // buttons also send three snapshot requests.
    const Case cases[] = {
        {[](Keys& k) { k.press(Qt::Key_F3); }, "USHI1A0001", false},
        {[](Keys& k) { k.press(Qt::Key_F4); }, "USZI399001", false},
        {[](Keys& k) { k.window.shangZhengZhiShuEntrance(); }, "USHI1A0001", false},
        {[](Keys& k) { k.window.shenZhengChengZhiEntrance(); }, "USZI399001", false},
        {[](Keys& k) { k.window.shangZhengOverBtnClicked(); }, "USHI1A0001", true},
        {[](Keys& k) { k.window.shenZhengOverBtnClicked(); }, "USZI399001", true},
        {[](Keys& k) { k.window.chuangYeBanOverBtnClicked(); }, "USZI399006", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Keys k;
        k.service.clearRecords();
        c.act(k);
        EXPECT_EQ(k.shownPage(), 1);
        EXPECT_EQ(k.selectedCode(), QString::fromLatin1(c.code));
        const QString code = QString::fromLatin1(c.code);
        // The recent-stock call splits the code: the first four characters are the market and the
        // rest is the stock code, so USHI1A0001 gives "recent 1A0001 USHI toBegin".
        EXPECT_EQ(k.selfStocks.calls(), QStringList{u"recent %1 %2 toBegin"_s.arg(code.mid(4), code.left(4))});
        const qsizetype snapshots = k.service.writtenTexts().filter(u"instance=400000"_s).size();
        EXPECT_EQ(snapshots, c.renewsTickers ? 3 : 0);
    }
}

TEST(QVMainWindowController, ReturnGoesToThePageOfTheSelectedButton)
{
    Keys k;
    // On the market page, Return goes to the list on show, where the market double records it.
    k.press(Qt::Key_Return);
    EXPECT_EQ(k.marketKeys(), QList<int>{Qt::Key_Return});
    // The self-stock table, filled, opens its selected stock.
    k.marketParts.selfStock.setSelfStocks({u"USHA600000"_s});
    k.window.jumpToZiXuanGu();
    // The window is not on screen: the reload's refresh starts the table.
    k.window.ziXuanGuViewController()->refreshAllModules();
    // Answers the table's data request with one row for the stock, so Enter has a selected row to
    // open.
    QuoteRecord row;
    row.set(5, QuoteValue(u"USHA600000"_s));
    row.set(55, QuoteValue(u"示例银行"_s));
    answerDataRequests(k.marketParts.service, {row}, 0);
    k.spy.clear();
    // Enter opens the selected self-stock row: the delivered context names it, and the market list
    // still has only its one earlier key.
    k.press(Qt::Key_Enter);
    EXPECT_EQ(k.selectedCode(), u"USHA600000"_s);
    EXPECT_EQ(k.marketKeys().size(), 1);
    k.geGu.calls.clear();

    // On the single-stock page: a key the page leaves switches the chart; one it takes, nothing more.
    k.showGeGu();
    k.press(Qt::Key_Return);
    EXPECT_EQ(k.geGu.calls, QStringList({u"keyDownInMainWindow 36"_s, u"switchFenShiKLine"_s}));
    k.geGu.calls.clear();
    // Once the page reports a key as taken, the main window does nothing more with it.
    k.geGu.keyDownInMainWindowAnswer = true;
    k.press(Qt::Key_Enter);
    EXPECT_EQ(k.geGu.calls, QStringList{u"keyDownInMainWindow 76"_s});
    EXPECT_EQ(k.marketKeys().size(), 1);
    EXPECT_TRUE(k.spy.posts().empty()) << "nothing reached the self-stock table";
}

TEST(QVMainWindowController, EscapeTakenByTheSingleStockPageStopsThere)
{
    Keys k;
    k.showGeGu();
    // The page answers Escape as handled, so no close is posted and the page stays.
    k.geGu.escKeyDownAnswer = true;
    k.window.ESCKeyDown();
    EXPECT_EQ(k.geGu.calls, QStringList{u"ESCKeyDown"_s});
    EXPECT_TRUE(k.lists.posts().empty());
    EXPECT_EQ(k.shownPage(), 1);
}

TEST(QVMainWindowController, EscapeClosesTheWindowsThenGoesBack)
{
    Keys k;
    k.press(Qt::Key_6);
    ASSERT_TRUE(k.spiritShown());
    k.showGeGu();
    // The observer records which page is on show when the close is posted, proving the post
    // happens before going back.
    qint64 pageWhenPosted = -1;
    QObject owner;
    k.center.addObserver(&owner, AppNotification::ShouldCloseWindowWhenESCKeyDownNotification,
                         [&](const Notification&) { pageWhenPosted = k.shownPage(); });
    k.window.ESCKeyDown();
    EXPECT_EQ(k.geGu.calls, QStringList{u"ESCKeyDown"_s});
    EXPECT_EQ(k.lists.names(), QStringList{AppNotification::ShouldCloseWindowWhenESCKeyDownNotification});
    EXPECT_EQ(pageWhenPosted, 1) << "posted before going back";
    EXPECT_EQ(k.shownPage(), 2);
    EXPECT_FALSE(k.spiritShown());

    // The menu's back is the same operation, bound to Escape.
    QAction* back = k.window.mainMenu()->actions().value(1)->menu()->actions().value(0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->shortcut(), QKeySequence(Qt::Key_Escape));
    back->trigger();
    EXPECT_EQ(k.lists.names().size(), 2);
}

TEST(QVMainWindowController, QuotationTableIdsOpenTheirPageSubPageAndList)
{
    struct Case
    {
        std::vector<qint32> ids;
        qint64 page;
        quint64 subPage;
        const char* list;
    };
    // Each id maps to a page, a sub-tab and sometimes a list posted as a string. Ids 11 and 12
    // pick the self-stock tabs; the 3xx groups pick market tabs, and some of them post a list of
    // the same number.
    const Case cases[] = {
        {{11}, 0, 0, nullptr},
        {{12}, 0, 1, nullptr},
        {{311, 312, 313}, 2, 2, nullptr},
        {{321}, 2, 0, "321"}, {{322}, 2, 0, "322"}, {{323}, 2, 0, "323"}, {{324}, 2, 0, "324"},
        {{325}, 2, 0, "325"}, {{326}, 2, 0, "326"},
        {{331, 332, 333, 334, 335}, 2, 1, nullptr},
        {{341, 342, 343}, 2, 3, nullptr},
        {{351, 352, 353}, 2, 4, nullptr},
        {{361}, 2, 0, "361"}, {{362}, 2, 0, "362"}, {{363}, 2, 0, "363"}, {{364}, 2, 0, "364"},
        {{365}, 2, 0, "365"}, {{366}, 2, 0, "366"}, {{367}, 2, 0, "367"},
    };
    for (const Case& c : cases) {
        for (const qint32 id : c.ids) {
            SCOPED_TRACE(id);
            Keys k;
            k.showGeGu();
            k.window.quotationTableEntrance(id);
            EXPECT_EQ(k.shownPage(), c.page);
            EXPECT_EQ(k.subPages(c.page)->selectedIndex(), c.subPage);
            const QList<QVButton*> buttons = k.subMenuButtons(c.page);
            for (int button = 0; button < buttons.size(); ++button)
                EXPECT_EQ(buttons.at(button)->isSelected(), quint64(button) == c.subPage) << button;
            EXPECT_EQ(k.lists.names(), c.list ? QStringList{AppNotification::SwitchHuSheAGuSubTableNotification} : QStringList{});
            if (c.list) {
                EXPECT_EQ(k.lists.lastObject(AppNotification::SwitchHuSheAGuSubTableNotification), QString::fromLatin1(c.list));
            }
        }
    }
}

TEST(QVMainWindowController, IdsOutsideTheTableDoNothing)
{
    // Ids next to the groups, zero and negative values leave the single-stock page on show and
    // post nothing.
    for (const qint32 id : {330, 336, 360, 0, 310, 340, 368, -12}) {
        SCOPED_TRACE(id);
        Keys k;
        k.showGeGu();
        k.window.quotationTableEntrance(id);
        EXPECT_EQ(k.shownPage(), 1);
        EXPECT_TRUE(k.lists.posts().empty());
    }
}

TEST(QVMainWindowController, TheListNotificationReadsItsObjectAsAnInteger)
{
    struct Case
    {
        QVariant object;
        qint64 page;
        quint64 subPage;
        const char* list;
    };
    // No object and a map both go to the self-stock page's second tab with no list, unlike id 0,
    // which does nothing. A string or a qint64 325 opens list 325, and an int 11 opens the first
    // self-stock tab.
    const Case cases[] = {
        {QVariant(), 0, 1, nullptr},
        {QVariantMap{{u"TableID"_s, 325}}, 0, 1, nullptr},
        {u"325"_s, 2, 0, "325"},
        {QVariant::fromValue<qint64>(325), 2, 0, "325"},
        {QVariant::fromValue<int>(11), 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object.toString().toStdString());
        Keys k;
        k.showGeGu();
        k.center.post(AppNotification::jumpToQuotationTableNotification, c.object);
        EXPECT_EQ(k.shownPage(), c.page);
        EXPECT_EQ(k.subPages(c.page)->selectedIndex(), c.subPage);
        const QStringList expected = c.list ? QStringList{QString::fromLatin1(c.list)} : QStringList{};
        QStringList posted;
        for (const Notification& post : k.lists.posts())
            posted.append(post.object.toString());
        EXPECT_EQ(posted, expected);
    }
}

TEST(QVMainWindowController, QuickKeysOfTheSpiritOpenTheirViews)
{
    struct Case
    {
        const char* code;
        bool onGeGu;
        qint64 page;
        QStringList geGuCalls;
        const char* list;
    };
    // Some quick keys depend on whether the single-stock page is on show. With it on show, 05 and
    // 10 act on the page, and 35 and 30 are forwarded as quickKeyFromSuper; without it, those keys
    // leave the market page as it is. Codes such as 305, x35 and 99 change nothing.
    const Case cases[] = {
        {"1", false, 2, {}, "322"},
        {"3", false, 2, {}, "323"},
        {"61", false, 2, {}, "322"},
        {"63", false, 2, {}, "323"},
        {"60", false, 2, {}, "321"},
        {"94", true, 2, {}, nullptr},
        {"06", true, 0, {}, nullptr},
        {"03", false, 1, {}, nullptr},
        {"04", false, 1, {}, nullptr},
        {"05", true, 1, {u"switchFenShiKLine"_s}, nullptr},
        {"05", false, 2, {}, nullptr},
        {"10", true, 1, {u"geguClick profile button"_s}, nullptr},
        {"10", false, 2, {}, nullptr},
        {"35", true, 1, {u"quickKeyFromSuper 35"_s}, nullptr},
        {"30", true, 1, {u"quickKeyFromSuper 30"_s}, nullptr},
        {"35", false, 2, {}, nullptr},
        {"305", true, 1, {}, nullptr},
        {"x35", true, 1, {}, nullptr},
        {"3", true, 2, {}, "323"},
        {"99", true, 1, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.onGeGu ? " on the single-stock page" : ""));
        Keys k;
        if (c.onGeGu)
            k.showGeGu();
        k.center.post(AppNotification::AQuickKeySelectedInKBSpirite, QString::fromLatin1(c.code));
        EXPECT_EQ(k.shownPage(), c.page);
        EXPECT_EQ(k.geGu.calls, c.geGuCalls);
        if (c.list) {
            EXPECT_EQ(k.lists.lastObject(AppNotification::SwitchHuSheAGuSubTableNotification), QString::fromLatin1(c.list));
        } else {
            EXPECT_TRUE(k.lists.posts().empty());
        }
    }
    // A post with no object at all has to reach the page container without making any call.
    Keys none;
    none.showGeGu();
    none.center.post(AppNotification::AQuickKeySelectedInKBSpirite);
    EXPECT_TRUE(none.geGu.calls.isEmpty());
}

TEST(QVMainWindowController, OpeningAStockPutsItFirstAndHandsTheSingleStockPageItsList)
{
    Keys k;
    // One recent stock exists beforehand, so the check below shows the opened stock is put in
    // front of it.
    k.selfStocks.setRecentStocks({{{u"StockCode"_s, u"000001"_s}, {u"Market"_s, u"USZA"_s}}});
    k.window.jumpToGeGuControllerWithStockCode(u"600000"_s, u"USHA"_s);
    // Exactly these two posts, in this order.
    ASSERT_EQ(k.spy.names(), QStringList({AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification}));
    const QVariantMap context = k.spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(context.value(u"requesttype"_s), QVariant::fromValue<quint32>(4));
    // The metatype check makes the quint32 storage itself part of the test, beyond the value
    // comparison.
    EXPECT_EQ(context.value(u"requesttype"_s).metaType(), QMetaType::fromType<quint32>());
    EXPECT_EQ(context.value(u"TableID"_s), 12);
    EXPECT_EQ(context.value(u"SelectedCode"_s), u"USHA600000"_s);
    EXPECT_EQ(context.value(u"sortorder"_s), u"D"_s);
    EXPECT_EQ(k.selfStocks.getRecentlyScanStockWithMarket().first().value(u"StockCode"_s), u"600000"_s);
    EXPECT_EQ(k.shownPage(), 1);
    EXPECT_TRUE(k.bar().GeGuBtn()->isSelected());

    // Already on the page: the container is left alone, the context still goes.
    const qint64 lastIndex = k.pages().lastIndex();
    k.spy.clear();
    k.window.jumpToGeGuControllerWithStockCode(u"000001"_s, u"USZA"_s);
    EXPECT_EQ(k.pages().lastIndex(), lastIndex);
    EXPECT_EQ(k.spy.names().size(), 2);
    EXPECT_EQ(k.selectedCode(), u"USZA000001"_s);
}

TEST(QVMainWindowController, OpeningAStockWithoutMarketChangesNothing)
{
    Keys k;
    // An empty market or an empty code changes nothing: there are no posts, no recent-list calls,
    // and the market page stays.
    k.window.jumpToGeGuControllerWithStockCode(u"600000"_s, QString());
    k.window.jumpToGeGuControllerWithStockCode(QString(), u"USHA"_s);
    EXPECT_TRUE(k.spy.posts().empty());
    EXPECT_TRUE(k.selfStocks.calls().isEmpty());
    EXPECT_EQ(k.shownPage(), 2);
}

TEST(QVMainWindowController, TheThumbnailContextWithoutSelfStocksIsTheAShareList)
{
    Keys k;
    // Showing the single-stock page without self stocks delivers the A-share list context, with
    // request type 1 stored as quint32, table 321 and no selected code.
    k.click(1);
    const QVariantMap context = k.spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(context.value(u"requesttype"_s), QVariant::fromValue<quint32>(1));
    EXPECT_EQ(context.value(u"requesttype"_s).metaType(), QMetaType::fromType<quint32>());
    EXPECT_EQ(context.value(u"TableID"_s), 321);
    EXPECT_EQ(context.value(u"blockid"_s), 14);
    EXPECT_EQ(context.value(u"sortid"_s), 199112);
    EXPECT_FALSE(context.contains(u"SelectedCode"_s));
}

TEST(QVMainWindowController, TheSpiritsChoiceOpensTheStockThroughTheWindow)
{
    Keys k;
    k.press(Qt::Key_6);
    // Feeds a search answer to the keyboard-search instance so that Return in the field picks that
    // stock. The window then opens it and hides the spirit.
    k.service.injectText(QuoteInstanceIds::KeyboardSearch, QByteArray("600000|PF|USHA"));
    QTest::keyClick(k.spirit()->keyboardTextField(), Qt::Key_Return);
    EXPECT_EQ(k.shownPage(), 1);
    EXPECT_EQ(k.selectedCode(), u"USHA600000"_s);
    EXPECT_FALSE(k.spiritShown());
}

TEST(QVMainWindowController, EscapeAfterTheSpiritsChoiceGoesBack)
{
    Keys k;
    QWidget* main = k.controller->window();
    k.controller->showWindow();
    // Each step waits for the expected window to become active, because activation is asynchronous
    // and keys follow the active window.
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == main; }));
    k.press(Qt::Key_6);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == k.spirit()->window(); }));
    k.service.injectText(QuoteInstanceIds::KeyboardSearch, QByteArray("600000|PF|USHA"));
    QTest::keyClick(k.spirit()->keyboardTextField(), Qt::Key_Return);
    ASSERT_EQ(k.shownPage(), 1);

    // The main window is active again, so its menu's Escape goes back.
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == main; }));
    QTest::keyClick(main, Qt::Key_Escape);
    EXPECT_EQ(k.shownPage(), 2);
    EXPECT_FALSE(k.spiritShown());
}

TEST(QVMainWindowController, TheApplicationMenuSendsItsActionsAndTakesTheBrokerTitles)
{
    Keys k;
    QStringList titles;
    // Collects each top menu's title followed by its item texts, skipping separators. The first
    // menu is titled with the application name.
    for (QAction* menu : k.window.mainMenu()->actions()) {
        titles.append(menu->text());
        for (QAction* item : menu->menu()->actions())
            if (!item->isSeparator())
                titles.append(item->text());
    }
    EXPECT_EQ(titles, QStringList({QCoreApplication::applicationName(), u"退出"_s, u"行情"_s, u"返回"_s, u"上海A股"_s, u"深圳A股"_s, u"上证指数"_s, u"深证成指"_s, u"自选股"_s,
                                   u"个股"_s, u"分时/K线切换"_s, u"K线周期切换"_s, u"个股资料"_s, u"前复权"_s, u"后复权"_s}));
    // Triggering the second menu's action at index 3, separators counted, has to switch the
    // A-share sub-table to list 323.
    QAction* shenZhen = k.window.mainMenu()->actions().value(1)->menu()->actions().value(3);
    shenZhen->trigger();
    EXPECT_EQ(k.lists.lastObject(AppNotification::SwitchHuSheAGuSubTableNotification), u"323"_s);

    // A different customisation file renames the second menu and the third menu's first item, so
    // these titles come from the file.
    Keys broker(u"dingzhi-menu.plist"_s);
    QMenuBar* menu = broker.window.mainMenu();
    EXPECT_EQ(menu->actions().value(1)->text(), u"报价"_s);
    EXPECT_EQ(menu->actions().value(2)->menu()->actions().value(0)->text(), u"分时与K线"_s);
}
