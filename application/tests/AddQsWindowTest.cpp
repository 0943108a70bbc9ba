/*
 * Tests the add-broker window against a fixture world: a fake web page records its loads and fires
 * titles and navigations, and a fake broker service on one loopback server answers the list and
 * detail requests that an add makes. Each test gets a window built from collaborators that point
 * into that world. It drives the window by following /ao/mac.html action links through follow(),
 * advances the fake timers and settles the world so requests finish. It then checks the broker
 * manager, the server file, the alerts shown, the window's geometry and the block that the opener
 * handed in. One test runs the same links on the real web engine against a served page.
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsWindow.h"

#include "Platform/Gb18030Codec.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemeFrame.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/tools.h"
#include "GUI_Layer/WindowController/WebEngineModule.h"

#include "BrokerListFixture.h"
#include "FakeAddBrokerPage.h"
#include "FakeTradeWebPage.h"
#include "FileBytes.h"
#include "QStringPrinting.h"
#include "RecordingTradeView.h"
#include "RecordingTradeWindow.h"
#include "ScopedTradeSkin.h"
#include "UrlOpenerCapture.h"
#include "WaitFor.h"

#include "support/FakeBrokerBook.h"

#include <QPropertyAnimation>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testsupport::FakeBrokerBook;

namespace addqstest {

// Quote user id set on the bridge before showing. The page address carries it as userid=7, and the
// list request's userid query must equal it.
const QString UserId = u"7"_s;
// The demo broker's name and id from the fake broker book: adds send the id, and checks look the
// broker up in the manager by its name.
const QString DemoName = QString::fromUtf8(FakeBrokerBook::DemoBrokerName());
const QString DemoQsid = QString::fromLatin1(FakeBrokerBook::DemoBrokerId());

// The suite takes the window's name; the window itself is ::AddQsWindow (Window) here.
//
// The window over the broker list fixture: the broker service and the trade web service on one
// loopback server, an empty broker list, quote user 7, a 1440 × 900 screen and a fake web page.
class AddQsWindow : public ::testing::Test
{
protected:
    using Window = ::AddQsWindow;

    // Writes a server file holding only the section header, so every test starts with no
    // configured broker.
    AddQsWindow() { EXPECT_TRUE(world.writeServerList("[server_list]\n")); }

    // The fixture's world, with pages from the given factory.
    Window::Collaborators collaborators(TradeWebPage::Factory pages)
    {
        // Every pointer refers to a member of world, which the fixture declares before window, so
        // world outlives the window.
        Window::Collaborators with;
        with.center = &world.accounts.center;
        with.bridge = &world.accounts.bridge;
        with.brokers = world.manager.get();
        with.config = &world.config;
        with.http = &world.client;
        with.endpoints = &world.endpoints;
        with.timers = &world.timers;
        with.alerts = &world.accounts.alerts;
        with.pages = std::move(pages);
        // A fixed screen makes centring predictable: a 400 × 300 frame lands at x = (1440 − 400) /
        // 2 = 520, y = (900 − 300) / 2 = 300.
        with.screenSize = [] { return QSize(1440, 900); };
        return with;
    }

    // The factory is given &page, and the tests expect page to be non-null once the window has
    // built its web page. Until then it stays null.
    std::unique_ptr<Window> make() { return std::make_unique<Window>(collaborators(FakeTradeWebPage::factory(&page))); }

    // Shown plainly, for quote user 7: the page loads.
    void showWithUser()
    {
        // The user id must be on the bridge before showWindow, because the page is asked for when
        // the window shows; without a user nothing loads.
        world.accounts.bridge.setAQuotaUserID(UserId);
        window->showWindow();
    }

    QString base() const { return world.http.baseAddress(); }

    // The page follows a link of its own host (or of the given one) in its main frame, or in a
    // frame inside it; the hook's answer.
    bool follow(const QString& query, const QString& host = QString(), bool isMainFrame = true)
    {
        // The link is built on the fixture's own base address unless a host is given. The return
        // value is the window's answer to the navigation: true lets it go on, false stops it
        // (close, frame and add answer false).
        return page->fireNavigation(QUrl((host.isEmpty() ? base() : host) + u"/ao/mac.html?"_s + query), isMainFrame);
    }

    // Follows an add link, then settles so the list request and any detail request finish before
    // the caller checks. A failed ASSERT here ends only this helper, not the calling test.
    void add(const QString& qsid, const QString& yybrid)
    {
        follow(u"action=add&qsid=%1&yybrid=%2"_s.arg(qsid, yybrid));
        ASSERT_TRUE(world.settle());
    }

    // The opener's block, which records the name and the servers written by then.
    Window::AddSucceedBlock recordingBlock()
    {
        // Records the name together with the servers the manager already lists for it at call
        // time, so a test can tell whether the servers were written before the block ran.
        return [this](const QString& name) {
            added.append(name);
            serversWhenAdded.append(world.manager->getServerListByBroker(name));
        };
    }

    // Closing hides the window, so a shown window must be both loaded and visible.
    bool windowShown() const { return window->isWindowLoaded() && window->window()->isVisible(); }
    // Once every request, retry and animation had its time: no request, alert or new frame, and
    // the window still open.
    void expectNothingDone()
    {
        // Settle, then let a second of fake time pass so any retry (they come 100 ms apart) or
        // deferred step fires, then settle again before checking that nothing happened.
        ASSERT_TRUE(world.settle());
        world.timers.advance(1s);
        ASSERT_TRUE(world.settle());
        EXPECT_EQ(world.client.requested(), 0);
        EXPECT_TRUE(world.accounts.alerts.shown().isEmpty());
        EXPECT_EQ(window->window()->findChild<QPropertyAnimation*>(), nullptr);
        EXPECT_TRUE(windowShown());
    }
    // Points into the alerts' shown list, so the pointer is only good until another alert is
    // shown. It is null when no alert has been shown.
    const AlertRequest* lastAlert() const
    {
        const auto& shown = world.accounts.alerts.shown();
        return shown.isEmpty() ? nullptr : &shown.back().request;
    }
    QString windowTitle() const { return window->jyWindow()->frameView()->titleString(); }

    // Members are initialised in declaration order, so world exists before make() on the window
    // line takes pointers into it. It is also destroyed after the window.
    BrokerListFixture world{u"AddQs"_s};
    UrlOpenerCapture browser;
    FakeTradeWebPage* page = nullptr;
    // Built but not shown. Tests call showWithUser, or window(), to build the widget and its page.
    std::unique_ptr<Window> window = make();
    // added and serversWhenAdded grow together, one entry per call of the recording block.
    QStringList added;
    QList<QStringList> serversWhenAdded;
};

// Skin 1 must give theme=white and skin 2 theme=black. Each case builds a fresh window under its
// skin, because the theme goes into the address of the first load.
TEST_F(AddQsWindow, ThePageIsAskedForWithTheQuoteUserProductVersionAndTheSkinsTheme)
{
    struct Case
    {
        qint64 skin;
        QString theme;
    };
    for (const Case& test : {Case{1, u"white"_s}, Case{2, u"black"_s}}) {
        SCOPED_TRACE(test.skin);
        ScopedTradeSkin skin(test.skin);
        // Cleared before make so the check below sees the new window's page, not the one left from
        // the previous case.
        page = nullptr;
        window = make();
        showWithUser();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->loads.size(), 1);
        EXPECT_EQ(page->loads.back().url.toString(),
                  base() + u"/ao/mac.html?userid=7&version=%1&theme=%2"_s.arg(tools::getTradeProductAndVersion(), test.theme));
        // An empty html means the load is of the address itself, not of inline content.
        EXPECT_TRUE(page->loads.back().html.isEmpty());
        EXPECT_EQ(window->userId(), UserId);
        EXPECT_FALSE(window->aAddSucceedBlock()) << "shown plainly: no block";
    }
}

// As a sheet, the load waits for the opener's block. A block handed in before the window is built
// is dropped, so the first call leaves no block.
TEST_F(AddQsWindow, AsASheetThePageLoadsOnlyWhenTheOpenerHandsItsBlock)
{
    RecordingTradeWindow opener(&world.accounts.center);
    opener.showWindow();
    window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
    EXPECT_FALSE(window->aAddSucceedBlock()) << "dropped before the window is built";

    world.accounts.bridge.setAQuotaUserID(UserId);
    window->beginSheet(opener.window());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(window->isSheet());
    EXPECT_TRUE(page->loads.isEmpty());
    // Only now, with the window built and showing as a sheet, does the block take and one load
    // start.
    window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
    EXPECT_EQ(page->loads.size(), 1);
    EXPECT_TRUE(window->aAddSucceedBlock());

    // Closing a sheet also ends the sheet, not only hides the window.
    EXPECT_FALSE(follow(u"action=close"_s)) << "close stops its own load";
    EXPECT_FALSE(windowShown());
    EXPECT_FALSE(window->isSheet());
}

// An empty id, "NULL" and "NUL" all count as no user: no load starts. The block is still kept and
// can be called; each of the three rounds adds one "held".
TEST_F(AddQsWindow, WithoutAQuoteUserIdNothingLoadsAndTheBlockStaysHeld)
{
    // Builds the window first, so the blocks below are kept rather than dropped as in the sheet
    // test.
    window->window();
    for (const QString& none : {u""_s, u"NULL"_s, u"NUL"_s}) {
        SCOPED_TRACE(none.toStdString());
        world.accounts.bridge.setAQuotaUserID(none);
        window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->loads.isEmpty());
        ASSERT_TRUE(window->aAddSucceedBlock());
        window->aAddSucceedBlock()(u"held"_s);
    }
    EXPECT_EQ(added, QStringList({u"held"_s, u"held"_s, u"held"_s}));

    // Without a user there is nothing to ask the broker list for, so an add sends no request at
    // all.
    follow(u"action=add&qsid=%1&yybrid=1"_s.arg(DemoQsid));
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.client.requested(), 0) << "no user to ask the broker list for";
}

TEST_F(AddQsWindow, ThePageTitleBecomesTheWindowTitleAndOrdinaryNavigationsGoOn)
{
    showWithUser();
    page->fireTitle(u"添加券商"_s);
    EXPECT_EQ(windowTitle(), u"添加券商"_s);
    // A plain navigation to the page itself, with no action, goes on.
    EXPECT_TRUE(page->fireNavigation(QUrl(base() + u"/ao/mac.html?userid=7"_s), true));
    EXPECT_TRUE(follow(u"action=remove"_s));
    EXPECT_TRUE(windowShown());
}

TEST_F(AddQsWindow, CloseClosesTheWindowAndRemoveOrUnknownWordsChangeNothing)
{
    showWithUser();
    const QRect before = window->window()->geometry();
    // Unknown words, a bare "action" and "CLOSE" are each let through and acted on in no way.
    // Matching is case-sensitive, so only the lower-case close below closes.
    for (const QString& query : {u"action=remove"_s, u"action=refresh&qsid=1"_s, u"action=CLOSE"_s, u"action"_s}) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_TRUE(follow(query));
    }
    ASSERT_TRUE(world.settle());
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(window->window()->geometry(), before);
    EXPECT_EQ(world.client.requested(), 0);
    EXPECT_TRUE(world.accounts.alerts.shown().isEmpty());
    EXPECT_EQ(window->window()->findChild<QPropertyAnimation*>(), nullptr);
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList());

    // The lower-case close is stopped (false) and hides the window.
    EXPECT_FALSE(follow(u"action=close"_s));
    EXPECT_FALSE(windowShown());
}

// A page of another host could otherwise write the trade configuration.
TEST_F(AddQsWindow, ActionLinksOfDocumentsOnAnotherHostDoNothing)
{
    showWithUser();
    // A loopback address on a port other than the server's, one below it (for example 8080 gives
    // 8079), or port 2 when the server sits on port 1. Same host, different port still counts as
    // another host.
    const QString otherPort = u"http://127.0.0.1:%1"_s.arg(world.http.port() == 1 ? 2 : world.http.port() - 1);
    for (const QString& host : {u"http://evil.example"_s, otherPort}) {
        SCOPED_TRACE(host.toStdString());
        follow(u"action=add&qsid=%1&yybrid=1"_s.arg(DemoQsid), host);
        follow(u"action=showalert&content=x&afteraction=upapp"_s, host);
        follow(u"action=frame&width=400&height=300"_s, host);
        follow(u"action=close"_s, host);
    }
    expectNothingDone();
}

// A frame inside the page (another site's, say), or a site the main frame was led to, could
// otherwise write the trade configuration through the page's own links.
TEST_F(AddQsWindow, OnlyTheMainFrameShowingThePageIsHeard)
{
    // A link from an inner frame (isMainFrame false) is stopped and not acted on. Once the main
    // frame has been led to another site, even links addressed to the page's own host are stopped
    // until the main frame shows the page again.
    showWithUser();
    const QString add = u"action=add&qsid=%1&yybrid=1"_s.arg(DemoQsid);
    const QString links[] = {add, u"action=showalert&content=x&afteraction=close"_s,
                             u"action=frame&width=400&height=300"_s, u"action=close"_s};
    for (const QString& link : links)
        EXPECT_FALSE(follow(link, QString(), false)) << link.toStdString() << ": a frame's link neither acts nor loads";
    // A plain load inside an inner frame, with no action, is let through.
    EXPECT_TRUE(page->fireNavigation(QUrl(u"http://elsewhere.example/ad.html"_s), false)) << "a frame may load";
    EXPECT_TRUE(follow(u"userid=7"_s)) << "and the page's main frame too";
    // The main frame leaves the page; from here the window no longer treats its links as the
    // page's.
    EXPECT_TRUE(page->fireNavigation(QUrl(u"http://elsewhere.example/"_s), true)) << "led away";
    for (const QString& link : links)
        EXPECT_FALSE(follow(link)) << link.toStdString() << ": the site led to is not the page";
    expectNothingDone();

    // Returning the main frame to the page address restores the links: the add below writes the
    // demo broker.
    EXPECT_TRUE(follow(u"userid=7"_s)) << "back on the page";
    EXPECT_FALSE(follow(add));
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{DemoName}) << "the page is heard again";
}

TEST_F(AddQsWindow, FrameCentresTheWindowOnTheScreenWithinItsSize)
{
    // Each frame request is clamped to the 1440 × 900 screen and centred. A width of 4000 becomes
    // 1440 at x = 0; a height of 90000 becomes 900 at y = 0.
    showWithUser();
    struct Case
    {
        QString width;
        QString height;
        QRect frame;
    };
    const Case cases[] = {
        {u"400"_s, u"300"_s, QRect(520, 300, 400, 300)},
        {u"4000"_s, u"300"_s, QRect(0, 300, 1440, 300)},
        {u"600"_s, u"90000"_s, QRect(420, 0, 600, 900)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE((test.width + u" x "_s + test.height).toStdString());
        EXPECT_FALSE(follow(u"action=frame&width=%1&height=%2"_s.arg(test.width, test.height))) << "the page stays";
        // The window moves by animation, so the test waits for the geometry to arrive and then for
        // the animation child to go.
        EXPECT_TRUE(waitFor([&] { return window->window()->geometry() == test.frame; }))
            << window->window()->geometry().x() << "," << window->window()->geometry().y() << " "
            << window->window()->geometry().width() << "x" << window->window()->geometry().height();
        EXPECT_TRUE(waitFor([&] { return !window->window()->findChild<QPropertyAnimation*>(); }));
    }

    const QRect settled = window->window()->geometry();
    // A zero, negative, non-numeric or missing size starts no animation and leaves the geometry as
    // it was.
    for (const QString& query : {u"action=frame&width=0&height=300"_s, u"action=frame&width=400&height=-300"_s,
                                 u"action=frame&width=-1&height=-1"_s, u"action=frame&width=wide&height=300"_s,
                                 u"action=frame"_s}) {
        SCOPED_TRACE(query.toStdString());
        follow(query);
        EXPECT_EQ(window->window()->findChild<QPropertyAnimation*>(), nullptr) << "the window is left as it is";
        EXPECT_EQ(window->window()->geometry(), settled);
    }
}

TEST_F(AddQsWindow, ShowalertShowsTheDecodedTextAndThenClosesOrOpensTheDownloadPage)
{
    showWithUser();
    // The content is percent-encoded UTF-8 and must arrive decoded as the informative text. The
    // alert has a fixed title, one confirm button and the theme's normal image.
    follow(u"action=showalert&content=%E5%88%B8%E5%95%86%E5%B7%B2%E6%B7%BB%E5%8A%A0&afteraction=close"_s);
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(world.accounts.alerts.shown().back().window, window->window());
    EXPECT_EQ(lastAlert()->messageText, u"提示"_s);
    EXPECT_EQ(lastAlert()->informativeText, u"券商已添加"_s);
    EXPECT_EQ(lastAlert()->buttons, QStringList{u"确认"_s}) << "no cancel button";
    EXPECT_EQ(lastAlert()->imageName, JYThemesManage::shareInstance().alert_Image_NormalPic());
    EXPECT_TRUE(windowShown());
    ASSERT_TRUE(world.accounts.alerts.answer(0));
    EXPECT_FALSE(windowShown()) << "closed after the alert";

    showWithUser();
    // A cut-off UTF-8 sequence decodes to an empty message. afteraction=upapp opens the update
    // address in the browser and leaves the window open.
    follow(u"action=showalert&content=%E5%88&afteraction=upapp"_s);
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->informativeText, u""_s) << "bad UTF-8 gives an empty message";
    ASSERT_TRUE(world.accounts.alerts.answer(0));
    EXPECT_EQ(browser.urls(), QList<QUrl>{QUrl(world.endpoints.updateAddress())});
    EXPECT_TRUE(windowShown());

    // Any other afteraction only shows the alert. The count of three covers the close, upapp and
    // later alerts, and the browser still holds only one address.
    follow(u"action=showalert&content=hi&afteraction=later"_s);
    ASSERT_TRUE(world.accounts.alerts.answer(0));
    EXPECT_EQ(world.accounts.alerts.shown().size(), 3);
    EXPECT_EQ(browser.urls().size(), 1);
    EXPECT_TRUE(windowShown());
}

TEST_F(AddQsWindow, AnAddWithoutABrokerIdSendsNothing)
{
    showWithUser();
    // An empty qsid, a missing one and one holding '=' each send no request.
    for (const QString& query : {u"action=add&qsid=&yybrid=1"_s, u"action=add&yybrid=1"_s, u"action=add&qsid=6=6&yybrid=1"_s})
        follow(query);
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.client.requested(), 0);
}

// A branch the list lacks is asked for again 100 ms apart until four list requests in all have
// gone out. The requests go out at 0, 100, 200 and 300 ms; after that nothing more is sent,
// nothing is written and the block is not called.
TEST_F(AddQsWindow, AMissingBranchIsAskedForFourTimesATenthOfASecondApartThenTheAddEnds)
{
    showWithUser();
    window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
    add(DemoQsid, u"404"_s);
    ASSERT_EQ(world.listRequests(), 1);
    const FakeHttpRequest first = world.service.requestsOf(u"wt_query_yyb_user"_s).front();
    EXPECT_EQ(first.queryValue(u"userid"_s), UserId);
    EXPECT_EQ(first.queryValue(u"app"_s), u"mac"_s);
    for (int count = 2; count <= 4; ++count) {
        SCOPED_TRACE(count);
        // At 99 ms no new request has gone out; the extra 1 ms reaching 100 ms sends the next one.
        world.timers.advance(99ms);
        ASSERT_TRUE(world.settle());
        EXPECT_EQ(world.listRequests(), count - 1);
        world.timers.advance(1ms);
        ASSERT_TRUE(world.settle());
        EXPECT_EQ(world.listRequests(), count);
    }
    world.timers.advance(2s);
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.listRequests(), 4);
    EXPECT_EQ(world.detailRequests(), 0);
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList());
}

TEST_F(AddQsWindow, AFoundBranchIsWrittenThenItsServersInOrderThenTheBlockHearsItsName)
{
    FakeListedBroker demo = FakeBrokerService::demoBroker(BrokerListFixture::TradePort);
    demo.servers = {{u"甲站"_s, u"127.0.0.1"_s, u"QOVAN,17666|SSL,443"_s},
                    {u"乙站"_s, u"127.0.0.2"_s, u"SSL,443|QOVAN,17667"_s},
                    {u"丙站"_s, u"localhost"_s, u"QOVAN,17668"_s}};
    world.service.setBrokers({demo});
    showWithUser();
    window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
    add(DemoQsid, u"1"_s);

    EXPECT_EQ(world.listRequests(), 1);
    ASSERT_EQ(world.detailRequests(), 1);
    const FakeHttpRequest detail = world.service.requestsOf(u"wt_query_detail"_s).front();
    EXPECT_EQ(detail.queryValue(u"qsid"_s), DemoQsid);
    EXPECT_EQ(detail.queryValue(u"yybrid"_s), u"1"_s);
    EXPECT_EQ(detail.queryValue(u"app"_s), u"mac"_s);
    ASSERT_EQ(added, QStringList{DemoName});
    EXPECT_EQ(serversWhenAdded, QList<QStringList>{QStringList({u"甲站"_s, u"乙站"_s, u"丙站"_s})})
        << "every server is written, in order, before the block";
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{DemoName});
    // The stored key joins qsid and branch id with '-', so branch 1 gives the demo id followed by
    // "-1".
    EXPECT_EQ(world.manager->getQsidAndYybridByName(DemoName), DemoQsid + u"-1"_s);
    EXPECT_EQ(world.manager->getBrokerIdByName(DemoName), u"65537"_s);
    EXPECT_EQ(world.manager->getAuthTypeByName(DemoName), u"交易密码|动态口令|"_s);
    // The server file on disk must hold each server's host:port after '='.
    const QByteArray onDisk = readBytes(world.home.brokerFolder() + "server.ini");
    for (const char* address : {"=127.0.0.1:17666", "=127.0.0.2:17667", "=localhost:17668"})
        EXPECT_TRUE(onDisk.contains(address)) << address;
    EXPECT_EQ(window->model().serverArray().size(), 3);
    EXPECT_TRUE(window->aAddSucceedBlock()) << "the block stays held";
}

// A branch whose detail lists no servers still writes the broker and calls the block, with an
// empty server list at that moment.
TEST_F(AddQsWindow, ABranchWithoutServersStillCallsTheBlock)
{
    FakeListedBroker demo = FakeBrokerService::demoBroker(BrokerListFixture::TradePort);
    demo.servers = {};
    world.service.setBrokers({demo});
    showWithUser();
    window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
    add(DemoQsid, u"1"_s);

    EXPECT_EQ(world.detailRequests(), 1);
    EXPECT_EQ(added, QStringList{DemoName});
    EXPECT_EQ(serversWhenAdded, QList<QStringList>{QStringList()});
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{DemoName});
}

TEST_F(AddQsWindow, AnEmptyBranchIdFindsTheBranchListedWithoutOne)
{
    FakeListedBroker demo = FakeBrokerService::demoBroker(BrokerListFixture::TradePort);
    // A listed branch id of "NULL" matches an add link without yybrid; the detail request then
    // sends an empty yybrid.
    demo.yybrid = u"NULL"_s;
    world.service.setBrokers({demo});
    showWithUser();
    window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
    follow(u"action=add&qsid=%1"_s.arg(DemoQsid));
    ASSERT_TRUE(world.settle());

    EXPECT_EQ(world.listRequests(), 1);
    ASSERT_EQ(world.detailRequests(), 1);
    EXPECT_EQ(world.service.requestsOf(u"wt_query_detail"_s).front().queryValue(u"yybrid"_s), u""_s);
    EXPECT_EQ(added, QStringList{DemoName});
    // Re-reads the configuration from disk, so the key check below sees the written file: qsid
    // followed by '-' and nothing after it.
    world.manager->reInitServerInfo();
    EXPECT_EQ(world.manager->getQsidAndYybridByName(DemoName), DemoQsid + u"-"_s);
}

TEST_F(AddQsWindow, ABrokerAlreadyConfiguredIsWrittenAgainUnderItsName)
{
    // The file is written GB18030-encoded with the demo broker already configured. Re-adding
    // replaces that entry's value under the same name instead of adding a second one.
    ASSERT_TRUE(world.writeServerList(Gb18030Codec::encode(u"[server_list]\n%1=%2_1_1_0__,65537,%1\n"_s.arg(DemoName, DemoQsid))));
    ASSERT_EQ(world.manager->getBrokerNameListArray(), QStringList{DemoName});
    showWithUser();
    window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
    add(DemoQsid, u"1"_s);

    EXPECT_EQ(added, QStringList{DemoName});
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{DemoName}) << "once, under its name";
    EXPECT_EQ(world.manager->getAuthTypeByName(DemoName), u"交易密码|动态口令|"_s) << "the value replaced";
    EXPECT_EQ(world.manager->getServerListByBroker(DemoName), QStringList{u"演示主站"_s});
}

// The broker list's own check keeps service data from re-splitting the configuration.
TEST_F(AddQsWindow, ABrokerWithSeparatorsWritesNothingAndARefusedServerIsSkipped)
{
    struct Case
    {
        QString qsName;
        QString yybid;
        QString version;
    };
    // A comma in the name, an underscore in the branch's yybid, or a newline with a section header
    // in the version each stop the add before the detail request, writing nothing and calling no
    // block.
    const Case refused[] = {{u"演示,证券"_s, u"1"_s, u"1"_s}, {DemoName, u"1_2"_s, u"1"_s}, {DemoName, u"1"_s, u"1\n[x]"_s}};
    for (const Case& test : refused) {
        SCOPED_TRACE(test.qsName.toStdString() + " " + test.yybid.toStdString() + " " + test.version.toStdString());
        FakeListedBroker broker = FakeBrokerService::demoBroker(BrokerListFixture::TradePort);
        broker.qsName = test.qsName;
        broker.yybid = test.yybid;
        broker.version = test.version;
        world.service.setBrokers({broker});
        showWithUser();
        window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
        add(DemoQsid, u"1"_s);
        EXPECT_EQ(world.detailRequests(), 0);
        EXPECT_TRUE(added.isEmpty());
        EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList());
    }

    FakeListedBroker demo = FakeBrokerService::demoBroker(BrokerListFixture::TradePort);
    // Servers with '=' in the name, a comma in the address or the out-of-range port 99999 are
    // skipped one by one. The rest, 甲站 and 戊站, are written in order.
    demo.servers = {{u"甲站"_s, u"127.0.0.1"_s, u"QOVAN,17666"_s},
                    {u"乙=站"_s, u"127.0.0.1"_s, u"QOVAN,17667"_s},
                    {u"丙站"_s, u"127.0.0.1,x"_s, u"QOVAN,17668"_s},
                    {u"丁站"_s, u"127.0.0.1"_s, u"QOVAN,99999"_s},
                    {u"戊站"_s, u"127.0.0.1"_s, u"QOVAN,17669"_s}};
    world.service.setBrokers({demo});
    add(DemoQsid, u"1"_s);
    EXPECT_EQ(added, QStringList{DemoName});
    EXPECT_EQ(world.manager->getServerListByBroker(DemoName), QStringList({u"甲站"_s, u"戊站"_s}));
    const QByteArray onDisk = readBytes(world.home.brokerFolder() + "server.ini");
    for (const char* refusedText : {"17667", "17668", "99999"})
        EXPECT_FALSE(onDisk.contains(refusedText)) << refusedText;
}

TEST_F(AddQsWindow, AFailedListRequestChangesNothing)
{
    // The list request fails: no retry follows, even after 2 s, no alert is shown and the page is
    // not reloaded.
    world.service.setListFails(true);
    showWithUser();
    window->shouldReloadDataWithAddSucceedBlock(recordingBlock());
    const qsizetype loads = page->loads.size();
    add(DemoQsid, u"1"_s);
    world.timers.advance(2s);
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.listRequests(), 1) << "no retry";
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(world.accounts.alerts.shown().isEmpty());
    EXPECT_EQ(page->loads.size(), loads) << "the page stays";
}

TEST_F(AddQsWindow, TheDebugSwitchEmptiesTheWebCacheWhenTheWindowLoads)
{
    // The debug switch is read when the window is built: without it the cache is never cleared.
    window->window();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->httpCacheClears, 0);

    // With debug/clean_debug_url_cache set to yes, a newly built window clears the page's HTTP
    // cache exactly once.
    world.config.SetConfigValue(u"debug"_s, u"clean_debug_url_cache"_s, u"yes"_s);
    page = nullptr;
    window = make();
    window->window();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->httpCacheClears, 1);
}

TEST_F(AddQsWindow, TheWindowWearsTheSkinAndFollowsItsChange)
{
    ScopedTradeSkin white(1);
    showWithUser();
    JYThemesManage& skin = JYThemesManage::shareInstance();
    EXPECT_EQ(window->jyWindow()->titleBarColor(), skin.window_Titlebar_BgColor());
    EXPECT_EQ(window->jyWindow()->titleColor(), skin.window_Titlebar_TextColor());
    ASSERT_NE(window->jyContentView(), nullptr);
    EXPECT_EQ(window->jyContentView()->jyBackgroundColor(), skin.window_contentView_BgColor());

    // Switching the theme alone changes nothing on screen; the reload-themes notification makes
    // the window take the new colours.
    skin.setJyThemes(2);
    const QColor black = skin.window_Titlebar_BgColor();
    world.accounts.center.post(QString(AppNotification::JYNotification_UserReloadThemes), QVariant());
    EXPECT_EQ(window->jyWindow()->titleBarColor(), black);
    EXPECT_EQ(window->jyContentView()->jyBackgroundColor(), skin.window_contentView_BgColor());
}

TEST_F(AddQsWindow, WithoutAWebEngineTheViewStaysEmpty)
{
    // This factory yields no page. The window still builds its broker list and records the user
    // id, and its web page stays null.
    Window bare(collaborators(FakeTradeWebPage::factory(nullptr, true)));
    world.accounts.bridge.setAQuotaUserID(UserId);
    bare.showWindow();
    EXPECT_EQ(bare.webPage(), nullptr);
    ASSERT_NE(bare.webBrokerList(), nullptr);
    EXPECT_EQ(bare.userId(), UserId);
}

// The run command's page on the real engine: its links reach the window from the main frame,
// which stays on the page.
TEST_F(AddQsWindow, TheServedPageDrivesTheWindowOnTheWebEngine)
{
    // The fake add-broker page is served from the fixture's HTTP server and loaded into a real
    // engine page. Each wait allows up to 30 s for the engine.
    FakeAddBrokerPage served(world.http);
    WebEngineModule module;
    Window engine(collaborators([&module](QWidget* parent) { return module.createTradeWebPage(parent); }));
    world.accounts.bridge.setAQuotaUserID(UserId);
    engine.showWindow();
    engine.shouldReloadDataWithAddSucceedBlock(recordingBlock());
    ASSERT_NE(engine.webPage(), nullptr);
    const auto title = [&engine] { return engine.jyWindow()->frameView()->titleString(); };
    ASSERT_TRUE(waitFor([&] { return title() == u"添加券商"_s; }, 30s)) << title().toStdString();
    // Clicks an element of the served page by id through script, so its link goes through the
    // window's navigation hook as a user's click would.
    const auto click = [&engine](const char* id) {
        engine.webPage()->runScript(u"document.getElementById('%1').click()"_s.arg(QLatin1String(id)), nullptr);
    };

    click("add");
    ASSERT_TRUE(waitFor([&] { return !added.isEmpty(); }, 30s));
    EXPECT_EQ(added, QStringList{DemoName});
    EXPECT_EQ(world.manager->getServerListByBroker(DemoName), QStringList{u"演示主站"_s});

    click("frame");
    // The expected frame is the served page's size centred on the 1440 × 900 screen.
    const QRect frame((1440 - FakeAddBrokerPage::FrameWidth) / 2, (900 - FakeAddBrokerPage::FrameHeight) / 2,
                      FakeAddBrokerPage::FrameWidth, FakeAddBrokerPage::FrameHeight);
    EXPECT_TRUE(waitFor([&] { return engine.window()->geometry() == frame; }, 30s));

    click("close");
    EXPECT_TRUE(waitFor([&] { return !engine.window()->isVisible(); }, 30s));
    EXPECT_EQ(title(), u"添加券商"_s) << "the page stayed";
}

} // namespace addqstest
