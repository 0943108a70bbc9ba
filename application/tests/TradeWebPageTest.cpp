/*
 * Checks the trade web page seam in two ways. EnginePage builds a page through WebEngineModule
 * inside a shown host widget and loads inline HTML in the real engine, waiting for the view's
 * loadFinished. It is used to check that the title reaches the title handler and that a script
 * stays idle with JavaScript off. HookedPage exposes the protected engine callbacks, so the
 * navigation and alert tests call them directly with no engine load.
 */
#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"

#include "GUI_Layer/WindowController/TradeWebEnginePage.h"
#include "GUI_Layer/WindowController/WebEngineModule.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEngineView>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A page from the web module on the real engine, inside a shown host; inline pages only.
struct EnginePage
{
    // Members are built in declaration order, so module and host already exist when
    // createTradeWebPage is called with the host.
    EnginePage()
        : page(module.createTradeWebPage(&host))
    {
        host.resize(320, 240);
        host.show();
    }

    bool load(const QString& html)
    {
        // The seam's widget must be a QWebEngineView; otherwise qobject_cast gives null, the spy
        // sees nothing and load returns false after the 30 second wait.
        auto* view = qobject_cast<QWebEngineView*>(page->webWidget());
        // The spy is attached before loadHtml so that an early loadFinished cannot be missed.
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        page->loadHtml(html, QUrl());
        // True only if a loadFinished arrived within 30 seconds and its first argument, the ok
        // flag, is true.
        return waitFor([&] { return !finished.isEmpty(); }, std::chrono::seconds(30)) &&
               finished.first().first().toBool();
    }

    WebEngineModule module;
    QWidget host;
    // Returned by the module and may be null, which the first test asserts against.
    TradeWebPage* page;
};

// The engine's calls into the page, made by the test.
class HookedPage : public TradeWebEnginePage
{
public:
    using TradeWebEnginePage::acceptNavigationRequest;
    using TradeWebEnginePage::javaScriptAlert;
};

} // namespace

TEST(TradeWebPage, AnInlinePageLoadsAndItsTitleReachesTheSeam)
{
    EnginePage engine;
    ASSERT_NE(engine.page, nullptr);
    QStringList titles;
    // Every reported title is recorded, so the check holds whether the title arrives before or
    // after loadFinished.
    engine.page->setTitleHandler([&](const QString& title) { titles.append(title); });

    ASSERT_TRUE(engine.load(u"<html><head><title>风险提示</title></head><body>x</body></html>"_s));
    ASSERT_TRUE(waitFor([&] { return titles.contains(u"风险提示"_s); }, std::chrono::seconds(10)));
    EXPECT_EQ(engine.page->title(), u"风险提示"_s);
}

TEST(TradeWebPage, WithJavaScriptOffAPageScriptNeverRuns)
{
    EnginePage engine;
    // Switched off before the load, so the head script would otherwise run while the page is
    // parsed.
    engine.page->setJavaScriptEnabled(false);

    ASSERT_TRUE(engine.load(u"<html><head><title>静态</title><script>document.title='脚本'</script></head></html>"_s));
    // The static title must survive; had the script run, the title would be its value instead.
    EXPECT_EQ(engine.page->title(), u"静态"_s);
}

TEST(TradeWebPage, OnlyWebAndInlineNavigationsReachTheHookWhichDecides)
{
    HookedPage page;
    QList<QUrl> asked;
    bool hookAnswer = true;
    // Records each URL the hook is asked about and returns hookAnswer, which the loop flips, so
    // the result shows whether the page passes the hook's decision on.
    page.setNavigationHandler([&](const QUrl& url, bool) {
        asked.append(url);
        return hookAnswer;
    });
    struct Case
    {
        const char* address;
        bool reachesHook;
    };
    // Web and inline schemes reach the hook; local file, javascript, mailto and custom scheme
    // addresses are refused before it is asked.
    const Case cases[] = {
        {"https://broker.qovan.example/a", true}, {"http://broker.qovan.example/b", true},
        {"data:text/html,x", true},               {"about:blank", true},
        {"file:///etc/passwd", false},            {"javascript:alert(1)", false},
        {"mailto:a@qovan.example", false},        {"qovan://open", false},
    };
    for (const Case& c : cases) {
        const QUrl url(QString::fromLatin1(c.address));
        for (const bool answer : {true, false}) {
            asked.clear();
            hookAnswer = answer;
            // For example, https with answer false gives false, and a file address with answer
            // true also gives false.
            EXPECT_EQ(page.acceptNavigationRequest(url, QWebEnginePage::NavigationTypeLinkClicked, true),
                      c.reachesHook && answer)
                << c.address;
            EXPECT_EQ(asked, c.reachesHook ? QList<QUrl>{url} : QList<QUrl>()) << c.address;
        }
    }
}

TEST(TradeWebPage, AScriptAlertGoesToTheHook)
{
    HookedPage page;
    QStringList alerts;
    page.setPageAlertHandler([&](const QString& message) { alerts.append(message); });

    // Called with an empty page URL; the message must reach the handler unchanged and exactly
    // once.
    page.javaScriptAlert(QUrl(), u"请先完成风险测评"_s);

    EXPECT_EQ(alerts, QStringList{u"请先完成风险测评"_s});
}
