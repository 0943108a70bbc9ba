#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"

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
    EnginePage()
        : page(module.createTradeWebPage(&host))
    {
        host.resize(320, 240);
        host.show();
    }

    bool load(const QString& html)
    {
        auto* view = qobject_cast<QWebEngineView*>(page->webWidget());
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        page->loadHtml(html, QUrl());
        return waitFor([&] { return !finished.isEmpty(); }, std::chrono::seconds(30)) &&
               finished.first().first().toBool();
    }

    WebEngineModule module;
    QWidget host;
    TradeWebPage* page;
};

} // namespace

TEST(TradeWebPage, AnInlinePageLoadsAndItsTitleReachesTheSeam)
{
    EnginePage engine;
    ASSERT_NE(engine.page, nullptr);
    QStringList titles;
    engine.page->setTitleHandler([&](const QString& title) { titles.append(title); });

    ASSERT_TRUE(engine.load(u"<html><head><title>风险提示</title></head><body>x</body></html>"_s));
    ASSERT_TRUE(waitFor([&] { return titles.contains(u"风险提示"_s); }, std::chrono::seconds(10)));
    EXPECT_EQ(engine.page->title(), u"风险提示"_s);
}

TEST(TradeWebPage, WithJavaScriptOffAPageScriptNeverRuns)
{
    EnginePage engine;
    engine.page->setJavaScriptEnabled(false);

    ASSERT_TRUE(engine.load(u"<html><head><title>静态</title><script>document.title='脚本'</script></head></html>"_s));
    EXPECT_EQ(engine.page->title(), u"静态"_s);
}
