#include "GUI_Layer/WindowController/WebLinkPolicy.h"

#include "GUI_Layer/WindowController/LmoMacJSModel.h"
#include "Platform/UrlOpener.h"

#include "LogCapture.h"
#include "UrlOpenerCapture.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

struct LinkCase
{
    const char* address;
    bool opens;
};

// Page-supplied addresses: only the web ones may reach the browser.
constexpr LinkCase LinkCases[] = {
    {"http://news.qovan.example/a/1.html", true},
    {"https://group.qovan.example/group/theory/stock/?code=600000", true},
    {"  https://news.qovan.example/padded  ", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"data:text/html,<script>alert(1)</script>", false},
    {"qovan://trade?order=buy", false},
    {"vbscript:msgbox", false},
    {"ftp://files.qovan.example/x", false},
    {"http:nohost", false},
    {"not an address", false},
    {"", false},
};

QList<QUrl> expectedOpened()
{
    QList<QUrl> urls;
    for (const auto& link : LinkCases) {
        if (link.opens)
            urls.append(QUrl(QString::fromUtf8(link.address).trimmed()));
    }
    return urls;
}

} // namespace

TEST(WebLinkPolicy, JumpToLinkOpensOnlyWebAddresses)
{
    UrlOpener opener;
    UrlOpenerCapture capture(opener);
    const WebLinkPolicy policy(&opener);

    for (const auto& link : LinkCases)
        EXPECT_EQ(policy.jumpToLink(QString::fromUtf8(link.address)), link.opens) << link.address;

    EXPECT_EQ(capture.urls(), expectedOpened());
}

TEST(WebLinkPolicy, NewWindowRequestsGoToTheBrowserOnlyForWebAddresses)
{
    UrlOpener opener;
    UrlOpenerCapture capture(opener);
    const WebLinkPolicy policy(&opener);

    for (const auto& link : LinkCases)
        policy.openNewWindow(QUrl(QString::fromUtf8(link.address).trimmed()));

    EXPECT_EQ(capture.urls(), expectedOpened());
}

TEST(WebLinkPolicy, ARefusedLinkIsLoggedWithoutItsQuery)
{
    UrlOpener opener;
    UrlOpenerCapture capture(opener);
    LogCapture log;

    EXPECT_FALSE(WebLinkPolicy(&opener).jumpToLink(QStringLiteral("qovan://login/start?token=s3cret")));

    EXPECT_TRUE(log.contains(QStringLiteral("refused to open")));
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(capture.urls().isEmpty());
}

TEST(WebLinkPolicy, DefaultsToTheSharedOpener)
{
    UrlOpenerCapture capture;

    EXPECT_TRUE(WebLinkPolicy().openNewWindow(QUrl(QStringLiteral("https://news.qovan.example/b"))));

    EXPECT_EQ(capture.urls(), QList<QUrl>{QUrl(QStringLiteral("https://news.qovan.example/b"))});
}

TEST(LmoMacJSModel, JumpToLinkGoesThroughItsPolicy)
{
    UrlOpener opener;
    UrlOpenerCapture capture(opener);
    LmoMacJSModel model{WebLinkPolicy(&opener)};

    model.jumpToLink(QStringLiteral("https://news.qovan.example/c"));
    model.jumpToLink(QStringLiteral("file:///home/user/.ssh/id_rsa"));
    model.jumpToLink(QStringLiteral("javascript:void(0)"));

    EXPECT_EQ(capture.urls(), QList<QUrl>{QUrl(QStringLiteral("https://news.qovan.example/c"))});
    EXPECT_EQ(model.jsContext(), nullptr);
}

TEST(LmoMacJSModel, OriginsAreSchemeHostAndAnyPortButTheDefault)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://news.qovan.example/clientinfo/index.html?x=1", "http://news.qovan.example"},
        {"http://news.qovan.example:80/a", "http://news.qovan.example"},
        {"https://news.qovan.example:443/a", "https://news.qovan.example"},
        {"http://127.0.0.1:18601/a", "http://127.0.0.1:18601"},
        {"https://news.qovan.example:8443", "https://news.qovan.example:8443"},
        {"data:text/html,<p>x</p>", ""},
        {"about:blank", ""},
    };
    for (const auto& [url, origin] : cases)
        EXPECT_EQ(LmoMacJSModel::originOf(QUrl(QString::fromLatin1(url))), QString::fromLatin1(origin)) << url;
}

TEST(LmoMacJSModel, ARestrictedModelWithoutItsPageRefusesEveryCall)
{
    UrlOpener opener;
    UrlOpenerCapture capture(opener);
    LogCapture log;
    LmoMacJSModel model{WebLinkPolicy(&opener)};
    model.setAllowedOrigin(QStringLiteral("http://news.qovan.example"));

    model.jumpToLink(QStringLiteral("https://news.qovan.example/c"));

    EXPECT_TRUE(capture.urls().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("bridge call refused")));
}
