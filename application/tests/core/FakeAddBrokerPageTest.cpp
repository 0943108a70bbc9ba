#include "FakeAddBrokerPage.h"

#include "FakeBrokerService.h"
#include "FakeHttpServer.h"
#include "LoopbackGet.h"
#include "QStringPrinting.h"

#include "Trade/GUI_Layer/WindowController/AddQs/AddQsLink.h"

#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The action links of a page answer, resolved against the server.
QList<QUrl> actionLinksOf(const QByteArray& answer, const QString& base)
{
    const QRegularExpression href(u"href=\"([^\"]*)\""_s);
    QList<QUrl> links;
    for (const QRegularExpressionMatch& match : href.globalMatch(QString::fromUtf8(answerBody(answer))))
        links.append(QUrl(base).resolved(QUrl(match.captured(1).replace(u"&amp;"_s, u"&"_s))));
    return links;
}

} // namespace

TEST(FakeAddBrokerPage, ItsLinksAreTheWindowsActionsOnItsOwnServerNamingTheListedDemoBroker)
{
    FakeHttpServer http;
    FakeBrokerService brokers(http);
    FakeAddBrokerPage page(http);
    ASSERT_TRUE(http.listen());

    const QByteArray answer = loopbackGet(http.port(), "/ao/mac.html?userid=7&version=QovanStock1.0.0&theme=black");
    ASSERT_TRUE(answer.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(answerBody(answer).contains("<title>添加券商</title>"));
    EXPECT_TRUE(answerBody(answer).contains("#1e1e1e")) << "the black theme";
    const QList<QUrl> links = actionLinksOf(answer, http.baseAddress());
    ASSERT_EQ(links.size(), 4);

    constexpr QSize Screen{1440, 900};
    QList<AddQsLink::Action> actions;
    for (const QUrl& link : links) {
        const AddQsLink read(link, http.baseAddress(), Screen);
        actions.append(read.action());
        if (read.action() == AddQsLink::Action::Add) {
            const FakeListedBroker demo = FakeBrokerService::demoBroker();
            EXPECT_EQ(read.qsid(), demo.qsid);
            EXPECT_EQ(read.yybrid(), demo.yybrid);
        }
        if (read.action() == AddQsLink::Action::Frame) {
            EXPECT_EQ(read.frame().size(), QSize(FakeAddBrokerPage::FrameWidth, FakeAddBrokerPage::FrameHeight));
        }
        if (read.action() == AddQsLink::Action::ShowAlert) {
            EXPECT_EQ(read.message(), FakeAddBrokerPage::AlertText);
            EXPECT_EQ(read.afterAction(), AddQsLink::AfterAction::Close);
        }
        const QByteArray acted = loopbackGet(http.port(), link.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded).toUtf8());
        EXPECT_TRUE(acted.startsWith("HTTP/1.1 200"));
        EXPECT_FALSE(answerBody(acted).contains("添加券商")) << "an action gets an empty page";
    }
    EXPECT_EQ(actions, (QList<AddQsLink::Action>{AddQsLink::Action::Add, AddQsLink::Action::Frame,
                                                  AddQsLink::Action::ShowAlert, AddQsLink::Action::Close}));

    const QByteArray list = loopbackGet(http.port(), "/wt?reqtype=wt_query_yyb_user&userid=7&app=mac");
    EXPECT_TRUE(list.contains("qsid=\"" + FakeBrokerService::demoBroker().qsid.toUtf8() + "\""))
        << "the broker service lists the broker the page adds";
}

TEST(FakeAddBrokerPage, TheUserIdIsShownAsTextAndTheWhiteThemeIsTheDefault)
{
    FakeHttpServer http;
    FakeAddBrokerPage page(http);
    ASSERT_TRUE(http.listen());
    const QByteArray body = answerBody(loopbackGet(http.port(), "/ao/mac.html?userid=%3Cb%3E&theme=white"));
    EXPECT_TRUE(body.contains("&lt;b&gt;"));
    EXPECT_FALSE(body.contains("<b>"));
    EXPECT_TRUE(body.contains("#ffffff"));
}
