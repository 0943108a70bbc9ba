#include "GUI_Layer/ViewController/YingYongViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVTableView.h"
#include "GUI_Layer/ViewController/AppCenterTableviewController.h"
#include "GUI_Layer/ViewController/AppWebViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Platform/UrlOpener.h"

#include "FakeHttpServer.h"
#include "FakeWebPagesServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace {

using namespace std::chrono_literals;

// The apps page over an app list of two loopback applications, one entry without an address,
// one with an empty address and one that is not a web address.
struct AppsPageFixture
{
    AppsPageFixture()
    {
        EXPECT_TRUE(http.listen());
        const auto entry = [](const QString& name, const QVariant& url) {
            QVariantMap map{{QStringLiteral("YingYongName"), name}, {QStringLiteral("YingYongImageName"), QStringLiteral("app_live")}};
            if (url.isValid())
                map.insert(QStringLiteral("YingYongURL"), url);
            return map;
        };
        PropertyList::write(QVariantList{entry(QStringLiteral("日历"), calendar()), entry(QStringLiteral("新股"), ipo()),
                                         entry(QStringLiteral("无址"), QVariant()), entry(QStringLiteral("空址"), QString()),
                                         entry(QStringLiteral("文件"), QStringLiteral("file:///etc/passwd"))},
                            appCenter);
    }

    QString calendar() const { return http.baseAddress() + QStringLiteral("/apps/calendar"); }
    QString ipo() const { return http.baseAddress() + QStringLiteral("/apps/ipo"); }
    int requestsOf(const QString& path) const
    {
        int count = 0;
        for (const FakeHttpRequest& request : http.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    WebPageServices services(const QString& list) { return {&center, nullptr, &urls, list}; }
    void select(YingYongViewController& page, int row)
    {
        page.appCenterTableviewController()->thumbnailTable()->selectRow(row);
    }
    bool shows(YingYongViewController& page, const QString& title)
    {
        return waitFor([&] { return page.webVC()->webView()->title() == title; }, 30s);
    }

    FakeHttpServer http;
    FakeWebPagesServer pages{http};
    QTemporaryDir dir;
    QString appCenter = dir.filePath(QStringLiteral("AppCenter.plist"));
    NotificationCenter center;
    UrlOpener urls{[](const QUrl&) { return true; }};
};

} // namespace

TEST(YingYongViewController, TheFirstApplicationOpensAtOnceAndOnlyWebAddressesReplaceIt)
{
    AppsPageFixture f;
    YingYongViewController page(f.services(f.appCenter));
    page.view()->resize(1000, 600);
    page.view()->show();

    ASSERT_NE(page.contentView()->findChild<QWebEngineView*>(), nullptr) << "the first entry opened without a click";
    EXPECT_EQ(page.webVC()->url(), f.calendar());
    ASSERT_TRUE(f.shows(page, QStringLiteral("应用 calendar"))) << "the web engine did not load the application";

    f.select(page, 0);
    f.select(page, 1);
    ASSERT_TRUE(f.shows(page, QStringLiteral("应用 ipo")));
    for (int row : {2, 3, 4})
        f.select(page, row);
    EXPECT_EQ(page.webVC()->url(), f.ipo()) << "entries without a web address keep the application";
    EXPECT_EQ(f.requestsOf(QStringLiteral("/apps/calendar")), 1);
    EXPECT_EQ(f.requestsOf(QStringLiteral("/apps/ipo")), 1);

    page.switchWebVcBlock()(QVariant(42));
    page.switchWebVcBlock()(QVariant(QStringList{f.calendar()}));
    EXPECT_EQ(page.webVC()->url(), f.ipo()) << "the block takes texts only";
    page.switchWebVcBlock()(QVariant(f.calendar()));
    EXPECT_EQ(page.webVC()->url(), f.calendar());
}

TEST(YingYongViewController, WithoutTheAppListNothingOpens)
{
    AppsPageFixture f;
    YingYongViewController page(f.services(f.dir.filePath(QStringLiteral("missing.plist"))));
    page.view();

    EXPECT_EQ(page.appCenterTableviewController()->thumbnailTable()->model()->rowCount(), 0);
    EXPECT_EQ(page.contentView()->findChild<QWebEngineView*>(), nullptr);
}

TEST(YingYongViewController, TheNotificationFromAnySenderHidesAndShowsTheListRestoringTheFrames)
{
    AppsPageFixture f;
    YingYongViewController page(f.services(f.appCenter));
    page.view()->resize(1000, 600);
    const QRect left = page.leftView()->geometry();
    const QRect content = page.contentView()->geometry();
    ASSERT_EQ(left, QRect(0, 0, YingYongViewController::LeftWidth, 600));
    EXPECT_EQ(page.leftDeltaX(), YingYongViewController::LeftWidth);
    EXPECT_EQ(page.contentView()->borderWidth(), 2);

    f.center.post(QString::fromLatin1(AppWebViewController::LeftViewStateChange), QVariant(QStringLiteral("elsewhere")));
    EXPECT_EQ(page.leftView()->geometry(), left.translated(-left.width(), 0));
    EXPECT_EQ(page.contentView()->geometry(), QRect(0, 0, 1000, 600));
    EXPECT_EQ(page.leftDeltaX(), -YingYongViewController::LeftWidth);
    EXPECT_EQ(page.webVC()->showAndHideLeftImage(), QStringLiteral("switchright"));

    page.webVC()->showAndHideLeftClick();
    EXPECT_EQ(page.leftView()->geometry(), left);
    EXPECT_EQ(page.contentView()->geometry(), content);
    EXPECT_EQ(page.webVC()->showAndHideLeftImage(), QStringLiteral("switchleft"));
}
