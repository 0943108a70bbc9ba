/*
 * Tests the web content pages end to end in a real web engine, against fake loopback HTTP servers
 * whose hosts are written into an endpoints property list. WebPagesFixture builds the services
 * every page is given: one notification centre, those endpoints, and a URL opener that only
 * records what would open in the browser. Pages are shown in a window of their own so that they
 * appear and load. Helpers wait on the page title, run scripts with a bounded wait, click page
 * elements with real mouse input and find the shown context menu. The tests cover addresses,
 * reloads, the news toolbar, the script bridge, new windows, navigation filtering, context menus,
 * upload, the left pane button and how a hidden page rests.
 */
#include "GUI_Layer/ViewController/AppWebViewController.h"
#include "GUI_Layer/ViewController/QuanZiViewController.h"
#include "GUI_Layer/ViewController/XuanGuViewController.h"
#include "GUI_Layer/ViewController/ZiXunViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/WindowController/LmoMacJSModel.h"
#include "GUI_Layer/WindowController/WebPage.h"
#include "Platform/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Platform/UrlOpener.h"

#include "FakeHttpServer.h"
#include "FakeWebPagesServer.h"
#include "InputAtRest.h"
#include "LogCapture.h"
#include "NotificationSpy.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebChannel>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The web services on one loopback server, a second server for another origin, and a capture of
// what would open in the browser.
struct WebPagesFixture
{
    // Both servers listen before their addresses are read. All three hosts point at the first
    // server, so the second one is another origin.
    WebPagesFixture()
    {
        EXPECT_TRUE(http.listen());
        EXPECT_TRUE(other.listen());
        const QString path = dir.filePath(QStringLiteral("endpoints.plist"));
        PropertyList::write(QVariantMap{{QStringLiteral("StockPickingHost"), http.baseAddress()},
                                        {QStringLiteral("NewsHost"), http.baseAddress()},
                                        {QStringLiteral("CommunityHost"), http.baseAddress()}},
                            path);
        // Replaces the empty load made by the member initialiser, now that the file exists.
        endpoints = Endpoints::load(path);
    }

    WebPageServices services() { return {&center, &endpoints, &urls, QString()}; }

    // Counts by path alone; the stock picking address carries a query, yet its requests count
    // under /stockpick.
    int requestsOf(const QString& path) const
    {
        int count = 0;
        for (const FakeHttpRequest& request : http.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // The pages take real clicks (clickUntil).
    InputAtRest input;
    // Members are built in declaration order, so each server is up before the pages object that
    // takes it by reference.
    FakeHttpServer http;
    FakeWebPagesServer pages{http};
    FakeHttpServer other;
    FakeWebPagesServer otherPages{other};
    QTemporaryDir dir;
    // An empty load first, replaced in the constructor.
    Endpoints endpoints = Endpoints::load(QString());
    NotificationCenter center;
    // Every URL handed to the opener, in the order it came.
    QList<QUrl> opened;
    // Records each URL and answers true, as if it had opened.
    UrlOpener urls{[this](const QUrl& url) {
        opened.append(url);
        return true;
    }};
};

// The page's view in a window of its own, shown (so that it appears).
QWidget* showPage(WebContentViewController& page)
{
    QWidget* view = page.view();
    view->resize(800, 600);
    // Shown without a parent, the view becomes its own top-level window.
    view->show();
    return view;
}

bool titleBecomes(WebContentViewController& page, const QString& title)
{
    // Waits up to 30 seconds and then reports the title actually shown, so a slow engine can be
    // told from a wrong page.
    const bool reached = waitFor([&] { return page.webView()->title() == title; }, 30s);
    if (!reached)
        ADD_FAILURE() << "the web engine did not show \"" << title.toStdString() << "\"; it shows \""
                      << page.webView()->title().toStdString() << "\"";
    return reached;
}

bool loadAndWait(WebContentViewController& page, const QString& address, const QString& title)
{
    // The load's boolean result is not checked; success is judged only by the title.
    page.loadWebViewWithURL(address);
    return titleBecomes(page, title);
}

// A loaded machine starves the renderer, which answers late: the wait is the bound on a loopback
// answer.
QVariant runScript(WebPage* page, const QString& script)
{
    // Shared with the callback, which may still come after a failed wait.
    struct Outcome
    {
        // Set by the callback only, so it stays false after a timeout.
        bool done = false;
        QVariant result;
    };
    // The shared_ptr keeps Outcome alive for a callback that comes after this function has
    // returned.
    const auto outcome = std::make_shared<Outcome>();
    page->runJavaScript(script, [outcome](const QVariant& value) {
        outcome->result = value;
        outcome->done = true;
    });
    // Uses waitFor's default bound; on a timeout the result returned is an empty QVariant.
    EXPECT_TRUE(waitFor([&] { return outcome->done; })) << "the script did not finish: " << script.toStdString();
    return outcome->result;
}

// Real presses of the mouse button on a page element, as a user gesture, until the condition
// holds: the engine takes input only once its first frame is up, which the page's load does not
// tell. False after five tries.
bool clickUntil(WebContentViewController& page, const QString& id, const std::function<bool()>& condition,
                Qt::MouseButton button = Qt::LeftButton)
{
    // Asks the page for the centre of the element's bounding box. A missing element makes the
    // script throw, which leaves no two-item list and returns false below.
    const QVariantList box = runScript(page.webPage(), QStringLiteral("(function () { var r = document.getElementById('%1')"
                                                                      ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                                                      "r.y + r.height / 2]; })()")
                                                           .arg(id))
                                 .toList();
    // Mouse events go to the focus proxy, the widget the engine takes its input on.
    QWidget* target = page.webView()->focusProxy();
    if (box.size() != 2 || !target)
        return false;
    // Truncated to whole pixels, and used as widget coordinates unchanged.
    const QPoint point(box.at(0).toInt(), box.at(1).toInt());
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A move before each click puts the pointer over the element first.
        QTest::mouseMove(target, point);
        QTest::mouseClick(target, button, {}, point);
        // Each try waits two seconds, so a miss costs about ten in all.
        if (waitFor(condition, 2s))
            return true;
    }
    return false;
}

QMenu* shownMenu()
{
    // A shown QMenu is a top-level widget, so the first visible one is the context menu.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

} // namespace

TEST(XuanGuViewController, AddressesOfThePagesAndNewsButtonsAreTheHostsWithTheirFixedPaths)
{
    WebPagesFixture f;
    const QString base = f.http.baseAddress();
    XuanGuViewController stockPicking(f.services());
    QuanZiViewController community(f.services());
    ZiXunViewController news(f.services());
    // Every host resolves to the first server here, so each address is its base plus a fixed path
    // and query.
    const std::pair<QString, QString> cases[] = {
        {stockPicking.address(), base + QStringLiteral("/stockpick?qs=return_stock&app=mac")},
        {community.address(), base + QStringLiteral("/circle/15192?app=mac")},
        {news.addressOf(0), base + QStringLiteral("/clientinfo/index.html")},
        {news.addressOf(1), base + QStringLiteral("/clientinfo/finance.html")},
        {news.addressOf(2), base + QStringLiteral("/clientinfo/news.html")},
        {news.addressOf(3), base + QStringLiteral("/clientinfo/24hourscroll.html")},
        {news.addressOf(4), base + QStringLiteral("/clientinfo/market.html")},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(address, expected);
}

TEST(XuanGuViewController, StockPickingAndCommunityLoadAfreshOnEveryAppearance)
{
    WebPagesFixture f;
    XuanGuViewController stockPicking(f.services());
    QuanZiViewController community(f.services());
    // Each case pairs a page with the path it requests and the title its loaded page shows.
    const std::tuple<WebContentViewController*, QString, QString> cases[] = {
        {&stockPicking, QStringLiteral("/stockpick"), QStringLiteral("选股")},
        {&community, QStringLiteral("/circle/15192"), QStringLiteral("圈子")},
    };
    for (const auto& [page, path, title] : cases) {
        SCOPED_TRACE(path.toStdString());
        QWidget* view = showPage(*page);
        // Showing the page loads its own address.
        ASSERT_TRUE(titleBecomes(*page, title));
        // Moves the page off its own address to a bridge page, so the next appearance has to load
        // the address again.
        ASSERT_TRUE(loadAndWait(*page, f.http.baseAddress() + QLatin1String(FakeWebPagesServer::BridgePath),
                                QStringLiteral("bridge:undefined")));

        // Hiding and showing again is a new appearance.
        view->hide();
        view->show();
        ASSERT_TRUE(titleBecomes(*page, title)) << "the service starts afresh";
        // Two requests, one for the first show and one for the reappearance.
        EXPECT_EQ(f.requestsOf(path), 2);
        view->hide();
    }
}

TEST(ZiXunViewController, LoadsTheIndexOnceAndEachButtonSelectsItsPageAndReloadsIt)
{
    WebPagesFixture f;
    ZiXunViewController news(f.services());
    QWidget* view = showPage(news);
    ASSERT_TRUE(titleBecomes(news, QStringLiteral("资讯 index")));
    const QList<QVButton*> buttons = news.toolBarItems();
    ASSERT_EQ(buttons.size(), 5);
    // The first button starts selected, matching the index page that loaded.
    EXPECT_TRUE(buttons.at(0)->isSelected());

    // Unlike the two pages above, a reappearance loads nothing here.
    view->hide();
    view->show();
    EXPECT_EQ(f.requestsOf(QStringLiteral("/clientinfo/index.html")), 1) << "the index loads once, with the view";

    buttons.at(1)->click();
    ASSERT_TRUE(titleBecomes(news, QStringLiteral("资讯 finance")));
    // After the press exactly one button, the second, is selected.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons.at(i)->isSelected(), i == 1) << i;
    // Waits on the request count, since the title does not change when the same page loads again.
    buttons.at(1)->click();
    EXPECT_TRUE(waitFor([&] { return f.requestsOf(QStringLiteral("/clientinfo/finance.html")) == 2; }, 30s))
        << "pressing the selected button loads its page again";
    EXPECT_EQ(news.topView()->backgroundColor(), QColor(226, 233, 239));
    EXPECT_EQ(buttons.at(0)->textColorDefault(), QColor(30, 50, 65));
    EXPECT_EQ(buttons.at(0)->backgroundColorSelected(), QColor(248, 249, 251));
}

TEST(ZiXunViewController, TheBridgeOpensWebLinksFromTheNewsHostsMainFrameOnly)
{
    WebPagesFixture f;
    ZiXunViewController news(f.services());
    showPage(news);
    ASSERT_TRUE(titleBecomes(news, QStringLiteral("资讯 index")));

    // On the news host's own bridge page the bridge object exists.
    ASSERT_TRUE(loadAndWait(news, f.http.baseAddress() + QLatin1String(FakeWebPagesServer::BridgePath),
                            QStringLiteral("bridge:object")));
    // Of the four links only the two https ones are opened, in call order; the file and custom
    // scheme links are dropped.
    runScript(news.webPage(), QStringLiteral("go('https://news.qovan.example/a'); go('file:///etc/passwd');"
                                             "go('qovantest://launch'); go('https://news.qovan.example/b');"));
    ASSERT_TRUE(waitFor([&] { return f.opened.size() == 2; }, 10s));
    EXPECT_EQ(f.opened, (QList<QUrl>{QUrl(QStringLiteral("https://news.qovan.example/a")),
                                     QUrl(QStringLiteral("https://news.qovan.example/b"))}));

    // A main frame of another origin.
    ASSERT_TRUE(loadAndWait(news, f.other.baseAddress() + QLatin1String(FakeWebPagesServer::BridgePath),
                            QStringLiteral("bridge:undefined")));
    // Looks the model up under its global name in the page's web channel, so it can be called
    // directly, not through a page script.
    auto* model = qobject_cast<LmoMacJSModel*>(
        news.webPage()->webChannel()->registeredObjects().value(QString::fromLatin1(LmoMacJSModel::GlobalName)));
    ASSERT_NE(model, nullptr);
    model->jumpToLink(QStringLiteral("https://news.qovan.example/c"));
    EXPECT_EQ(f.opened.size(), 2) << "the model refuses while the page is on another site";

    // Sub-frames, of the news host or of another origin, under the news host's page.
    for (const FakeHttpServer* child : {&f.http, &f.other}) {
        news.loadWebViewWithURL(f.http.baseAddress() + QLatin1String(FakeWebPagesServer::FramesPath) +
                                QStringLiteral("?child=") +
                                QString::fromLatin1(QUrl::toPercentEncoding(child->baseAddress() +
                                                                            QLatin1String(FakeWebPagesServer::ChildPath))));
        // Waits for the child page's report, which it writes into the title.
        ASSERT_TRUE(waitFor([&] { return news.webView()->title().startsWith(QStringLiteral("child:")); }, 30s))
            << news.webView()->title().toStdString();
        // Both values the child reports are undefined, for a same-origin frame and for a foreign
        // one alike.
        EXPECT_EQ(news.webView()->title(), QStringLiteral("child:undefined,undefined"))
            << news.webView()->title().toStdString();
    }
}

TEST(WebContentViewController, NewWindowsGoToTheBrowserAndTheViewKeepsItsPage)
{
    WebPagesFixture f;
    XuanGuViewController page(f.services());
    showPage(page);
    ASSERT_TRUE(titleBecomes(page, QStringLiteral("选股")));
    // A page on the news host with an openWindow script and a blank-target link.
    ASSERT_TRUE(loadAndWait(page, f.http.baseAddress() + QLatin1String(FakeWebPagesServer::NewWindowPath),
                            QStringLiteral("new window")));
    const QUrl before = page.webPage()->url();

    // Of the three script-opened windows, only the https address reaches the opener.
    runScript(page.webPage(), QStringLiteral("openWindow('file:///etc/passwd'); openWindow('qovantest://launch');"
                                             "openWindow('https://www.qovan.example/w');"));
    // The first open arrives before the click, so the link's target is the second entry.
    ASSERT_TRUE(waitFor([&] { return !f.opened.isEmpty(); }, 10s));
    // The click on the blank-target link opens its target as a second entry.
    ASSERT_TRUE(clickUntil(page, QStringLiteral("blank"), [&] { return f.opened.size() == 2; }));

    EXPECT_EQ(f.opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.qovan.example/w")),
                                     QUrl(QString::fromLatin1(FakeWebPagesServer::BlankTarget))}));
    // The view stays on its page and no second web view is made for the new windows.
    EXPECT_EQ(page.webPage()->url(), before);
    EXPECT_EQ(page.view()->findChildren<QWebEngineView*>().size(), 1);
}

TEST(WebContentViewController, LoadsOnlyWebAddressesAndRefusesOtherNavigations)
{
    WebPagesFixture f;
    XuanGuViewController page(f.services());
    showPage(page);
    ASSERT_TRUE(titleBecomes(page, QStringLiteral("选股")));
    LogCapture log;

    // Both refused loads return false at once.
    EXPECT_FALSE(page.loadWebViewWithURL(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(page.loadWebViewWithURL(QStringLiteral("qovantest://launch?secret=1")));
    ASSERT_TRUE(loadAndWait(page, f.http.baseAddress() + QLatin1String(FakeWebPagesServer::NewWindowPath),
                            QStringLiteral("new window")));
    const QUrl before = page.webPage()->url();
    // Unknown schemes are disallowed in the engine's settings, so a link with one goes nowhere.
    EXPECT_EQ(page.webPage()->settings()->unknownUrlSchemePolicy(), QWebEngineSettings::DisallowUnknownUrlSchemes);
    // The page takes clicks once the link with a target opens; the custom scheme's link goes nowhere.
    ASSERT_TRUE(clickUntil(page, QStringLiteral("blank"), [&] { return !f.opened.isEmpty(); }));
    // The condition holds at once, so this is a single click, and its result is not needed.
    clickUntil(page, QStringLiteral("scheme"), [] { return true; });
    // A trivial script makes a round trip to the renderer before the url is compared.
    runScript(page.webPage(), QStringLiteral("1"));

    EXPECT_EQ(page.webPage()->url(), before);
    // The refused address's query text never reaches the captured log.
    EXPECT_FALSE(log.contains(QStringLiteral("secret")));
    // Only the blank link's target was opened; the custom scheme link added nothing.
    EXPECT_EQ(f.opened, QList<QUrl>{QUrl(QString::fromLatin1(FakeWebPagesServer::BlankTarget))});
}

TEST(WebPage, NavigatesToWebAddressesAndInlineContentOnly)
{
    // http, https, data and about addresses are navigable; file, javascript, custom scheme, ftp
    // and mailto ones are not.
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:9/a", true},    {"https://news.qovan.example/", true}, {"data:text/html,<p>x</p>", true},
        {"about:blank", true},             {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
        {"qovantest://launch", false},     {"ftp://127.0.0.1/x", false},          {"mailto:a@qovan.example", false},
    };
    for (const auto& [address, navigable] : cases)
        EXPECT_EQ(WebPage::isNavigable(QUrl(QString::fromLatin1(address))), navigable) << address;
}

TEST(ZiXunViewController, ContextMenusLackBackAndForwardOnTheNewsPageAndTheAppContainerOnly)
{
    WebPagesFixture f;
    XuanGuViewController stockPicking(f.services());
    QuanZiViewController community(f.services());
    ZiXunViewController news(f.services());
    AppWebViewController app(f.services());
    // The flag says whether the menu keeps back and forward: the XuanGu and QuanZi pages do, the
    // ZiXun and AppWebViewController pages do not.
    const std::tuple<WebContentViewController*, bool> cases[] = {
        {&stockPicking, true}, {&community, true}, {&news, false}, {&app, false}};
    for (const auto& [page, keeps] : cases) {
        SCOPED_TRACE(page->metaObject()->className());
        QWidget* view = showPage(*page);
        ASSERT_TRUE(loadAndWait(*page, f.http.baseAddress() + QLatin1String(FakeWebPagesServer::NewWindowPath),
                                QStringLiteral("new window")));

        // A right click on the link opens the engine's context menu.
        ASSERT_TRUE(clickUntil(*page, QStringLiteral("blank"), [] { return shownMenu() != nullptr; }, Qt::RightButton))
            << "no context menu";
        QMenu* menu = shownMenu();
        const QList<QAction*> actions = menu->actions();
        // Back and forward are the page's own actions, so membership is checked by pointer.
        EXPECT_EQ(actions.contains(page->webPage()->action(QWebEnginePage::Back)), keeps);
        EXPECT_EQ(actions.contains(page->webPage()->action(QWebEnginePage::Forward)), keeps);
        // The menu keeps other entries when back and forward are gone.
        EXPECT_FALSE(actions.isEmpty());
        // Closed and hidden before the next case, so shownMenu finds only the new menu.
        menu->close();
        view->hide();
    }
}

TEST(QuanZiViewController, UploadHandsTheChosenPathsInOrder)
{
    WebPagesFixture f;
    QuanZiViewController community(f.services());
    showPage(community);
    ASSERT_TRUE(titleBecomes(community, QStringLiteral("圈子")));
    ASSERT_TRUE(loadAndWait(community, f.http.baseAddress() + QLatin1String(FakeWebPagesServer::UploadPath),
                            QStringLiteral("upload")));
    QTemporaryDir files;
    QStringList chosen;
    // Written in the order b then a, so the expected b.txt,a.txt keeps the chooser's order, not
    // name order.
    for (const QString& name : {QStringLiteral("b.txt"), QStringLiteral("a.txt")}) {
        QFile file(files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        chosen.append(file.fileName());
    }
    QList<bool> asked;
    QStringList answer = chosen;
    // Replaces the file dialog with a function. It checks that it opens over the web view, records
    // whether many files may be picked, and returns the current answer.
    community.webPage()->setFileChooser([&](QWidget* over, bool multiple) {
        EXPECT_EQ(over, community.webView());
        asked.append(multiple);
        return answer;
    });

    ASSERT_TRUE(clickUntil(community, QStringLiteral("file"), [&] { return !asked.isEmpty(); }));
    // files() on the upload page lists the chosen names; the script runs again until they match.
    EXPECT_TRUE(waitFor([&] { return runScript(community.webPage(), QStringLiteral("files()")).toString() == "b.txt,a.txt"; },
                        10s));
    // An empty answer is a cancel.
    answer.clear();
    ASSERT_TRUE(clickUntil(community, QStringLiteral("file"), [&] { return asked.size() == 2; }))
        << "a cancelled chooser answers nothing";
    // Both requests allowed multiple files.
    EXPECT_EQ(asked, (QList<bool>{true, true}));
}

TEST(AppWebViewController, TheButtonPostsTheStateChangeAndAlternatesImageAndTip)
{
    WebPagesFixture f;
    // Records each post of the left pane state change on the fixture's notification centre.
    NotificationSpy spy(f.center, {QString::fromLatin1(AppWebViewController::LeftViewStateChange)});
    AppWebViewController app(f.services());
    // view() builds the page's controls without showing them.
    app.view();
    EXPECT_EQ(app.topView()->backgroundColor(), QColor(226, 233, 239));
    EXPECT_EQ(app.showAndHideLeftImage(), QStringLiteral("switchleft"));

    // A click posts once but leaves the image alone; only leftViewHiddenChange switches it.
    app.showAndHideLeftBtn()->click();
    EXPECT_EQ(spy.count(QString::fromLatin1(AppWebViewController::LeftViewStateChange)), 1);
    EXPECT_EQ(app.showAndHideLeftImage(), QStringLiteral("switchleft")) << "the apps page answers the notification";

    // Each call flips the state, starting from switchleft, so the image and tooltip alternate.
    const std::pair<const char*, const char*> states[] = {{"switchright", "展开左侧栏"}, {"switchleft", "收起左侧栏"},
                                                          {"switchright", "展开左侧栏"}};
    for (const auto& [image, tip] : states) {
        app.leftViewHiddenChange();
        EXPECT_EQ(app.showAndHideLeftImage(), QString::fromLatin1(image));
        EXPECT_EQ(app.showAndHideLeftBtn()->toolTip(), QString::fromUtf8(tip));
    }
}

TEST(WebContentViewController, MakesItsWebViewWhenFirstShownAndRestsItsPageWhileHidden)
{
    WebPagesFixture f;
    XuanGuViewController stockPicking(f.services());
    ZiXunViewController news(f.services());
    // view() makes the container but no web view yet; that waits for the first appearance.
    QWidget* loaded = stockPicking.view();
    EXPECT_TRUE(loaded->findChildren<QWebEngineView*>().isEmpty()) << "no web view before the page shows";
    // A page with an address of its own is discarded and loads it again; any other is frozen and
    // comes back as it was, unloaded.
    struct Case
    {
        WebContentViewController* page;
        QString path;
        QString title;
        QWebEnginePage::LifecycleState rested;
        int loads;
    };
    const Case cases[] = {
        {&stockPicking, QStringLiteral("/stockpick"), QStringLiteral("选股"), QWebEnginePage::LifecycleState::Discarded, 2},
        {&news, QStringLiteral("/clientinfo/index.html"), QStringLiteral("资讯 index"),
         QWebEnginePage::LifecycleState::Frozen, 1},
    };
    for (const Case& c : cases) {
        WebContentViewController* const page = c.page;
        SCOPED_TRACE(c.path.toStdString());
        QWidget* view = showPage(*page);
        EXPECT_EQ(view->findChildren<QWebEngineView*>().size(), 1);
        ASSERT_TRUE(titleBecomes(*page, c.title));
        // The mark tells whether the same document outlived the rest.
        runScript(page->webPage(), QStringLiteral("window.mark = 'kept'"));

        view->hide();
        // The lifecycle state may change after the hide returns, so it is waited on.
        EXPECT_TRUE(waitFor([&] { return page->webPage()->lifecycleState() == c.rested; }));

        // The spy starts before the show, so the fresh load's loadFinished is caught.
        QSignalSpy finished(page->webPage(), &QWebEnginePage::loadFinished);
        view->show();
        // Showing makes the page Active at once, before any load.
        EXPECT_EQ(page->webPage()->lifecycleState(), QWebEnginePage::LifecycleState::Active);
        ASSERT_TRUE(waitFor([&] { return f.requestsOf(c.path) == c.loads; }, 30s));
        // A page that loads afresh is asked once its new document has loaded, so that no script
        // waits behind the load in a starved renderer.
        if (c.loads > 1) {
            ASSERT_TRUE(waitFor(
                [&] {
                    // Needs one successful loadFinished and no load still running.
                    return !page->webPage()->isLoading()
                        && std::any_of(finished.cbegin(), finished.cend(), [](const QList<QVariant>& load) { return load.value(0).toBool(); });
                },
                30s));
        }
        // The title is read by script, which shows the renderer answers.
        EXPECT_TRUE(waitFor(
            [&] { return runScript(page->webPage(), QStringLiteral("document.title")).toString() == c.title; }, 30s))
            << "the page works";
        // A frozen page keeps its script state, while a discarded one lost it, so the mark reads
        // undefined.
        EXPECT_EQ(runScript(page->webPage(), QStringLiteral("String(window.mark)")).toString(),
                  c.loads == 1 ? QStringLiteral("kept") : QStringLiteral("undefined"));
        // Still the expected count after all the waits, so no extra load ran.
        EXPECT_EQ(f.requestsOf(c.path), c.loads);
        view->hide();
    }
}
