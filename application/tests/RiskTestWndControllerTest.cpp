/*
 * Tests RiskTestWndController, the trade window that checks an account's risk assessment and shows
 * the broker's assessment page. The fixture builds the window over the account fixture, a
 * recording presenter behind the real InteractionHandler, a shown main window and a fake web page
 * that the factory reports back through page. Its helpers bind an account, keep only the requests
 * this window sent, deliver replies the way the trade library does, and fire page navigations
 * under the page base. A typical test binds, triggers a request, then replies to the last context
 * with the main queue drained twice. The tests cover the status and result exchange, page caching
 * and loading, command links and their results, which frames are heard, and one run on the real
 * web engine.
 */
#include "Trade/GUI_Layer/WindowController/RiskTest/RiskTestWndController.h"

#include "GUI_Layer/WindowController/WebEngineModule.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"
#include "Trade/InteractionHandler.h"
#include "Trade/TradeWindowHooks.h"

#include "FakeEngineSink.h"
#include "FakeTradeWebPage.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "RecordingInteractionPresenter.h"
#include "RecordingTradeDelegate.h"
#include "RecordingTradeView.h"
#include "RecordingTradeWindow.h"
#include "RiskAppraisalPage.h"
#include "ScopedTradeSkin.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "UrlOpenerCapture.h"
#include "WaitFor.h"

#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"

#include <QFile>
#include <QJsonObject>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace risktest {

using Window = ::RiskTestWndController;
using Sent = RecordingUserModel::SentRequest;

// The notification the window posts with a newly received risk level. NotificationSpy counts it.
const QString LevelUpdate = QString::fromLatin1(Window::RiskLevelUpdate);
// The base URL the page text is loaded under. navigate appends each link's text to it.
const QUrl Base(QString::fromLatin1(Window::PageBase));

// The fields of a request as key=value texts, without those the account fills in.
QStringList ownFields(const Sent& request)
{
    static const QStringList accountKeys{u"zjzh"_s, u"dlzh"_s, u"unique_id"_s, u"scdm"_s, u"mkcode"_s};
    QStringList fields;
    for (const auto& [key, value] : request.fields)
        if (!accountKeys.contains(key))
            fields << key + u"="_s + value;
    return fields;
}

QString codecText(const QByteArray& bytes)
{
    // Encodes raw bytes with Base64_FXCP and wraps them with riskPageData as the data the
    // ajax_html reply carries.
    return riskPageData(Base64_FXCP::encodeData(bytes));
}

// The suite takes the window's name; the window itself is ::RiskTestWndController (Window) here.
//
// A window on the broker build's customisation (HasRiskTest on) in a documents folder of its own,
// over the account fixture, the real interaction handler with a recording presenter, a shown main
// window and a fake web page.
class RiskTestWndController : public ::testing::Test
{
protected:
    RiskTestWndController()
    {
        // A shown main window with a delegate gives sheets and alerts a parent. The tests compare
        // sheetParent and alert windows against it.
        mainWindow.showWindow();
        accounts.bridge.setDelegate(&mainDelegate);
    }
    // ARealLoginReachesTheWindowThroughTheRiskSlot registers this fixture's window. Re-registering
    // with no argument on teardown keeps the slot from pointing at a destroyed window.
    ~RiskTestWndController() override { Window::registerRiskCheck(); }

    Window::Collaborators collaborators(TradeWebPage::Factory pages)
    {
        // Designated initialisers must follow Collaborators' member order. Every collaborator
        // except the page factory comes from the fixture.
        return {.center = &accounts.center,
                .users = &accounts.users,
                .alerts = &accounts.alerts,
                .customInfo = &custom,
                .interaction = &interaction,
                .bridge = &accounts.bridge,
                .pages = std::move(pages)};
    }

    // The fixture's real account logged in, active and bound to the window.
    void bind()
    {
        account = accounts.logIn(TradeAccountFixture::realAccount());
        window.setUser(account);
    }
    std::vector<Sent> sentByWindow(const RecordingUserModel& from) const
    {
        std::vector<Sent> sent;
        // Several windows can share one account, so requests are filtered by sender.
        for (const Sent& request : from.sentRequests())
            if (request.sentBy(window))
                sent.push_back(request);
        return sent;
    }
    std::vector<Sent> sent() const { return sentByWindow(*account); }
    // Returns an empty list when the window has sent nothing, so the expectation fails instead of
    // the test crashing.
    QStringList lastFields() const { return sent().empty() ? QStringList() : ownFields(sent().back()); }

    // A reply to the account's last request, as the trade library delivers it.
    unsigned int lastContext() const { return TradeAccountFixture::sessionOf(*account).lastContextId(); }
    // A reply to a request (none: the last one); each request is answered once.
    void reply(const FakeEngineSink::Values& values, unsigned int context = 0, unsigned short type = 0x900)
    {
        // Context 0 stands for the latest request. Replies to an earlier request must pass its
        // saved context, as the result request does in the first test.
        if (context == 0)
            context = lastContext();
        TradeAccountFixture::deliver(*account, FakeEngineSink::reply(type, context, values));
        // The reply's work, then what it posts (the handler's dialog).
        ASSERT_TRUE(mainQueueDrained());
        ASSERT_TRUE(mainQueueDrained());
    }
    void replyLines(const QString& lines, unsigned int context = 0)
    {
        // The reply lines are GB18030-encoded, as the account's trade library delivers them in
        // l_data.
        reply({{"l_data", testsupport::Gb18030(lines.toStdString())}}, context);
    }

    // The page (or a frame inside it) navigates; the window acts once the engine's call returned.
    bool navigate(const QString& link, bool isMainFrame = true)
    {
        // proceeds reports whether the engine should go on loading the link. Command links always
        // return false.
        const bool proceeds = page->fireNavigation(QUrl(Base.toString() + link), isMainFrame);
        EXPECT_TRUE(mainQueueDrained());
        return proceeds;
    }
    void openWithPage()
    {
        bind();
        window.showRiskTestWindow();
        // Answers the page request with the default page data, so the factory has created the page
        // before the test goes on.
        replyLines(u"cmd=ajax_html\ndataid=ajax_html\ndata="_s + riskPageData());
        ASSERT_NE(page, nullptr);
    }
    QString lastScript() const { return page->scripts.isEmpty() ? QString() : page->scripts.back(); }
    const AlertRequest* lastAlert() const
    {
        // The last alert shown through the account fixture's presenter, or null if none has been
        // shown.
        return accounts.alerts.shown().isEmpty() ? nullptr : &accounts.alerts.shown().back().request;
    }

    ScopedTradeSkin skin{1};
    TemporaryDocuments documents;
    // The broker customisation, with HasRiskTest on, that the window is given through
    // collaborators.
    CustomInfo custom{fixturePath(u"dingzhi-broker.plist"_s)};
    TradeAccountFixture accounts;
    RecordingInteractionPresenter presenter;
    InteractionHandler interaction{&presenter};
    RecordingTradeWindow mainWindow{&accounts.center};
    RecordingTradeDelegate mainDelegate{mainWindow.window()};
    // The factory sets page when the window creates its page. It stays null until a page reply
    // arrives.
    FakeTradeWebPage* page = nullptr;
    // window is declared after every collaborator, so they are built before it and destroyed after
    // it.
    Window window{collaborators(FakeTradeWebPage::factory(&page))};
    std::shared_ptr<RecordingUserModel> account;
};

TEST_F(RiskTestWndController, TheRiskCheckFollowsTheBrokersStatusAndResult)
{
    NotificationSpy spy(accounts.center, {LevelUpdate});
    bind();
    window.requestRiskStatus();
    // A status request goes out at once, tagged with the window's instance id.
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].value(u"req_type"_s), u"2304"_s);
    EXPECT_EQ(lastFields(), (QStringList{"req_type=2304", "cmd=risk_get_status", "dataid=RISK_AUTO"}));
    EXPECT_EQ(sent()[0].instanceId, window.getInstanceID());

    // The broker's question, then the result request; its yes button sends the follow-up.
    replyLines(u"cmd=risk_get_status\ndataid=RISK_AUTO\nshow_yesno=1\nretmsg=请先完成风险测评\n"
               u"action_yes=next_req\nnext_req=2304\nnext_cmd=risk_confirm"_s);
    ASSERT_EQ(presenter.shown().size(), 1);
    EXPECT_EQ(presenter.shown()[0].alertSize, 0u);
    EXPECT_EQ(presenter.shown()[0].dialog.title, u"风险测评提示"_s) << "the window's title when the reply has none";
    EXPECT_EQ(presenter.shown()[0].dialog.message, u"请先完成风险测评"_s);
    EXPECT_EQ(lastFields(), (QStringList{"req_type=2304", "cmd=risk_get_result", "dataid=RISK_AUTO"}));
    // The result request's context is kept, because the confirm request sent next becomes the
    // latest one.
    const unsigned int resultRequest = lastContext();
    // Answering yes sends the reply's next_req type and next_cmd, marked as coming from the
    // interaction handler.
    ASSERT_TRUE(presenter.answer(InteractionPresenter::ReturnYes));
    EXPECT_EQ(lastFields(), (QStringList{"req_type=2304", "FromInteractHandler=1", "cmd=risk_confirm"}));

    // An empty level_name publishes nothing and leaves riskLevel empty.
    replyLines(u"cmd=risk_get_result\ndataid=RISK_AUTO\nlevel_name="_s, resultRequest);
    EXPECT_EQ(spy.count(LevelUpdate), 0) << "an empty level publishes nothing";
    EXPECT_TRUE(window.riskLevel().isEmpty());
    window.requestRiskStatus();
    // A status reply with neither show_modal nor show_yesno shows no dialog.
    replyLines(u"cmd=risk_get_status\ndataid=RISK_AUTO"_s);
    EXPECT_EQ(presenter.shown().size(), 1) << "nothing to ask";
    replyLines(u"cmd=risk_get_result\ndataid=RISK_AUTO\nlevel_name=稳健型"_s);
    EXPECT_EQ(spy.count(LevelUpdate), 1);
    EXPECT_EQ(spy.lastObject(LevelUpdate).toString(), u"稳健型"_s);
    EXPECT_EQ(window.riskLevel(), u"稳健型"_s);

    window.requestRiskStatus();
    // A risk_mark reply asks the presenter for the large alert, size 1, and the window reports
    // that size.
    replyLines(u"cmd=risk_mark\nshow_modal=1\nretmsg=您的风险等级已过期"_s);
    ASSERT_EQ(presenter.shown().size(), 2);
    EXPECT_EQ(presenter.shown()[1].alertSize, 1u) << "a mark asks for the large alert";
    EXPECT_EQ(window.getAlertWndSize(), 1u);
    window.requestRiskStatus();
    // An ordinary status reply with show_modal goes back to size 0. All these dialogs go through
    // the presenter, never the account alerts.
    replyLines(u"cmd=risk_get_status\ndataid=RISK_AUTO\nshow_modal=1\nretmsg=again"_s);
    ASSERT_EQ(presenter.shown().size(), 3);
    EXPECT_EQ(presenter.shown()[2].alertSize, 0u);
    EXPECT_EQ(accounts.alerts.shown().size(), 0);
}

TEST_F(RiskTestWndController, AnErrorReplyWarnsWithTheBrokersMessageAndChangesNothing)
{
    bind();
    window.requestRiskStatus();
    // A nonzero errorcode is handled before l_data, so the modal request inside it is never acted
    // on.
    reply({{"errorcode", "-100"},
           {"errormsg", testsupport::Gb18030("风险测评服务暂停")},
           {"l_data", "cmd=risk_get_status\ndataid=RISK_AUTO\nshow_modal=1\nretmsg=x"}});
    ASSERT_EQ(accounts.alerts.shown().size(), 1);
    // The error appears as a sheet carrying the broker's message, the caution image and one
    // button.
    EXPECT_EQ(accounts.alerts.shown()[0].kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(lastAlert()->messageText, u"警告"_s);
    EXPECT_EQ(lastAlert()->informativeText, u"风险测评服务暂停"_s);
    EXPECT_EQ(lastAlert()->imageName, JYThemesManage::shareInstance().alert_Image_CautionPic());
    EXPECT_EQ(lastAlert()->buttons, QStringList{u"确认"_s});
    EXPECT_TRUE(presenter.shown().isEmpty());
    EXPECT_EQ(sent().size(), 1u) << "no result request";
}

TEST_F(RiskTestWndController, OnlyTheBoundActiveAccountSendsAndIsHeard)
{
    // No bound account: nothing to send with.
    account = accounts.logIn(TradeAccountFixture::realAccount());
    // The account is logged in but not bound to the window, so neither call sends anything.
    window.requestRiskStatus();
    window.sendRequestWithDict({{u"req_type"_s, 2304}, {u"cmd"_s, u"x"_s}});
    EXPECT_TRUE(sent().empty());

    // Another account is active: nothing goes out, and a late reply is ignored.
    window.setUser(account);
    window.requestRiskStatus();
    ASSERT_EQ(sent().size(), 1u);
    // Logging in a second account makes it active. The bound account is no longer active, so the
    // window sends nothing for either account.
    const auto other = accounts.logIn(testsupport::FakeBrokerBook::DemoBook().Accounts().at(1));
    ASSERT_EQ(accounts.users.getActiveUser(), other);
    window.requestRiskStatus();
    window.showRiskTestWindow();
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_TRUE(sentByWindow(*other).empty());
    // A late reply for the bound account is ignored: no dialog and no result request.
    replyLines(u"cmd=risk_get_status\ndataid=RISK_AUTO\nshow_modal=1\nretmsg=x"_s);
    EXPECT_TRUE(presenter.shown().isEmpty());
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(window.webPage(), nullptr) << "no page without a request";
}

TEST_F(RiskTestWndController, ThePageIsDecodedCachedAndShownAsTextWhichLaterOpeningsReuse)
{
    // A copy from an earlier process goes when the window loads.
    const QString cache = window.cacheFilePath();
    // The cache copy sits in the LMZQ/tmp folder under the documents folder, which is fresh for
    // each test.
    ASSERT_TRUE(cache.startsWith(documents.path() + u"/LMZQ/tmp/"_s)) << cache.toStdString();
    ASSERT_TRUE(writeBytes(cache, "<html>old</html>"));
    bind();
    window.showRiskTestWindow();
    // A copy from an earlier process is deleted when the window loads, so the page is asked for
    // again.
    EXPECT_FALSE(QFile::exists(cache));
    EXPECT_TRUE(window.isSheet());
    EXPECT_EQ(window.sheetParent(), mainWindow.window());
    EXPECT_EQ(lastFields(),
              (QStringList{"req_type=2304", "cmd=ajax_html", "dataid=ajax_html", "param=html/fxpc/risk_appraisal.html"}));

    const QByteArray page1 = riskAppraisalPage();
    // The reply holds page1, then a paragraph, a second end marker and a tail. Only the bytes up
    // to the first end marker are cached, which here is exactly page1.
    replyLines(u"cmd=ajax_html\ndataid=ajax_html\ndata="_s + codecText(page1 + "<p>after</p></html>tail"));
    EXPECT_EQ(readBytes(cache), page1) << "cut just after the first end";
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->loads.size(), 1);
    EXPECT_EQ(page->loads[0].html, Gb18030Codec::decode(page1));
    // The page is loaded as text under Base with file access off and JavaScript on.
    EXPECT_EQ(page->loads[0].url, Base) << "text under a web base, never a file";
    EXPECT_FALSE(page->loads[0].localFileAccess);
    EXPECT_TRUE(page->loads[0].javaScriptEnabled);

    // Without a copy the page is asked for again. Bytes that do not decode write nothing and
    // leave the page as it is.
    ASSERT_TRUE(QFile::remove(cache));
    // Without a cached copy, asking to reload sends a new page request, which the next reply
    // answers.
    window.shouldReloadDataWithAddSucceedBlock(nullptr);
    replyLines(u"cmd=ajax_html\ndataid=ajax_html\ndata=%2B%2B!!"_s);
    EXPECT_FALSE(QFile::exists(cache));
    EXPECT_EQ(page->loads.size(), 1);
    // A page without its end marker is written whole.
    window.shouldReloadDataWithAddSucceedBlock(nullptr);
    // This reply has no dataid line and is still taken as the page. Having no end marker, it is
    // cached whole.
    replyLines(u"cmd=ajax_html\ndata="_s + codecText("<html><body>x"));
    EXPECT_EQ(readBytes(cache), QByteArray("<html><body>x"));

    // The second opening in the process loads the copy and asks nothing.
    window.onCancel();
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(window.window()->isVisible());
    const size_t requests = sent().size();
    // The reopening sends no request and loads the cached text. That makes three loads in all:
    // page1, the unterminated page and the cached copy.
    window.showRiskTestWindow();
    EXPECT_EQ(sent().size(), requests);
    ASSERT_EQ(page->loads.size(), 3);
    EXPECT_EQ(page->loads.back().html, u"<html><body>x"_s);
}

TEST_F(RiskTestWndController, APageCommandGoesToTheServerAndItsResultToThePageFunction)
{
    const struct
    {
        const char* link;
        QStringList fields;
        const char* function;
    } cases[] = {
        {"action=risk_query|key*value^page.done", {"req_type=2304", "cmd=risk_query", "key=value", "dataid=FromJS"}, "page.done"},
        {"action=risk_query^fn", {"req_type=2304", "cmd=risk_query", "dataid=FromJS"}, "fn"},
        {"action=risk_query|keyvalue^fn", {"req_type=2304", "cmd=risk_query", "dataid=FromJS"}, "fn"},
        {"action=risk_query|*value^fn", {"req_type=2304", "cmd=risk_query", "dataid=FromJS"}, "fn"},
        {"action=risk_query|key*^fn", {"req_type=2304", "cmd=risk_query", "dataid=FromJS"}, "fn"},
        {"action=risk_query", {"req_type=2304", "cmd=risk_query", "dataid=FromJS"}, ""},
    };
    openWithPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const size_t before = sent().size();
        // Each command sends exactly one request and stores the function named after ^, or an
        // empty one.
        EXPECT_FALSE(navigate(QString::fromLatin1(c.link))) << "a command never navigates";
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(lastFields(), c.fields);
        EXPECT_EQ(window.javascriptFunc(), QString::fromLatin1(c.function));
    }
    const size_t commands = sent().size();
    // An empty command sends nothing and also never navigates.
    EXPECT_FALSE(navigate(u"action=^fn"_s));
    EXPECT_EQ(sent().size(), commands) << "no command, no request";

    NotificationSpy spy(accounts.center, {LevelUpdate});
    navigate(u"action=risk_assess^page.done"_s);
    const QString lines = u"cmd=risk_assess\ndataid=FromJS\nretcode=1\nlevel_name=积极型"_s;
    // The reply lines become a JSON object passed to the stored function. The function is cleared
    // afterwards, and an assessment reply publishes its level_name.
    replyLines(lines);
    const QJsonObject result{{u"cmd"_s, u"risk_assess"_s}, {u"dataid"_s, u"FromJS"_s}, {u"retcode"_s, u"1"_s},
                             {u"level_name"_s, u"积极型"_s}};
    EXPECT_EQ(lastScript(), RiskPageReader::scriptCall(u"page.done"_s, QJsonValue(result)));
    EXPECT_TRUE(window.javascriptFunc().isEmpty());
    EXPECT_EQ(spy.count(LevelUpdate), 1) << "an assessment publishes its level";
    EXPECT_EQ(spy.lastObject(LevelUpdate).toString(), u"积极型"_s);
}

TEST_F(RiskTestWndController, AFailedCommandSaysSoAndThenTheWindowCloses)
{
    const struct
    {
        const char* lines;
        QString message;
    } cases[] = {
        {"cmd=risk_query\ndataid=FromJS\nretcode=0\nretmsg=会话已过期", u"会话已过期\n网页即将关闭"_s},
        {"cmd=risk_query\ndataid=FromJS\nretcode=-1\nretmsg=NULL", u"操作失败\n网页即将关闭"_s},
        {"cmd=risk_query\ndataid=FromJS", u"操作失败\n网页即将关闭"_s},
    };
    openWithPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        window.showRiskTestWindow();
        navigate(u"action=risk_query^fn"_s);
        const qsizetype scripts = page->scripts.size();
        replyLines(QString::fromUtf8(c.lines));
        ASSERT_NE(lastAlert(), nullptr);
        EXPECT_EQ(accounts.alerts.shown().back().kind, FakeAlertPresenter::Kind::Modal);
        EXPECT_EQ(lastAlert()->messageText, u"提示"_s);
        EXPECT_EQ(lastAlert()->informativeText, c.message);
        EXPECT_EQ(lastAlert()->style, AlertRequest::Style::Informational);
        // A failed command runs no page function.
        EXPECT_EQ(page->scripts.size(), scripts);
        EXPECT_TRUE(window.window()->isVisible());
        // The window stays visible until the alert is answered and closes only then.
        ASSERT_TRUE(accounts.alerts.answer(0));
        EXPECT_FALSE(window.window()->isVisible());
    }
}

TEST_F(RiskTestWndController, PageLinksCloseAlertOrProceed)
{
    UrlOpenerCapture browser;
    openWithPage();
    for (const char* link : {"action=closeDialog", "action=risk_go_back"}) {
        window.showRiskTestWindow();
        // closeDialog and risk_go_back both hide the window without navigating.
        EXPECT_FALSE(navigate(QString::fromLatin1(link)));
        EXPECT_FALSE(window.window()->isVisible()) << link;
    }
    window.showRiskTestWindow();
    const size_t requests = sent().size();
    // A plain relative link with no action proceeds and sends nothing. An empty URL is refused.
    EXPECT_TRUE(navigate(u"next.html?a=1"_s)) << "a link without an action proceeds";
    EXPECT_FALSE(page->fireNavigation(QUrl()));
    EXPECT_EQ(sent().size(), requests);

    navigate(u"action=risk_ask_alert"_s);
    // risk_ask_alert with no text after ^ shows no alert.
    EXPECT_TRUE(accounts.alerts.shown().isEmpty()) << "no text, no alert";
    // The text after ^ is percent-decoded into the informative text of a sheet alert with one
    // button and the normal image.
    navigate(u"action=risk_ask_alert^%E8%AF%B7%E5%A6%A5%E5%96%84%E4%BF%9D%E7%AE%A1"_s);
    ASSERT_EQ(accounts.alerts.shown().size(), 1);
    EXPECT_EQ(accounts.alerts.shown()[0].kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(lastAlert()->messageText, u"提示信息"_s);
    EXPECT_EQ(lastAlert()->informativeText, u"请妥善保管"_s);
    EXPECT_EQ(lastAlert()->buttons, QStringList{u"确定"_s});
    EXPECT_EQ(lastAlert()->imageName, JYThemesManage::shareInstance().alert_Image_NormalPic());
    ASSERT_TRUE(accounts.alerts.answer(0));

    // An alert raised by the page's own script is shown modal under its own fixed title.
    page->firePageAlert(u"请选择一项"_s);
    EXPECT_EQ(accounts.alerts.shown().back().kind, FakeAlertPresenter::Kind::Modal);
    EXPECT_EQ(lastAlert()->messageText, u"风险测评提示信息"_s);
    EXPECT_EQ(lastAlert()->informativeText, u"请选择一项"_s);
    ASSERT_TRUE(accounts.alerts.answer(0));

    // New windows leave for the browser, web addresses only.
    page->fireNewWindow(QUrl(u"https://broker.qovan.example/rules"_s));
    page->fireNewWindow(QUrl(u"file:///etc/passwd"_s));
    page->fireNewWindow(QUrl(u"javascript:alert(1)"_s));
    EXPECT_EQ(browser.urls(), QList<QUrl>{QUrl(u"https://broker.qovan.example/rules"_s)});

    // The back button runs history.back() in the page.
    window.onBtnBack();
    EXPECT_EQ(lastScript(), u"history.back()"_s);
}

// A site the assessment page led to could otherwise send commands through the trade session.
TEST_F(RiskTestWndController, OnlyTheAssessmentPageSendsCommands)
{
    openWithPage();
    // An address under the page base keeps the assessment page current, so commands are still
    // heard.
    EXPECT_TRUE(navigate(u"next.html?a=1"_s)) << "the page's own addresses keep it";
    EXPECT_FALSE(navigate(u"action=risk_query^fn"_s));
    const size_t commands = sent().size();
    ASSERT_GT(commands, 0u);

    // A subframe loading another site does not replace the page, so the next command is still
    // sent.
    EXPECT_TRUE(page->fireNavigation(QUrl(u"https://elsewhere.example/"_s), false)) << "a frame is not the page";
    EXPECT_FALSE(navigate(u"action=risk_query^fn"_s));
    EXPECT_EQ(sent().size(), commands + 1);

    // Once the main frame has left for another site, commands and closeDialog are dropped. They
    // still never navigate, and the window stays open.
    EXPECT_TRUE(page->fireNavigation(QUrl(u"https://elsewhere.example/"_s)));
    EXPECT_FALSE(navigate(u"action=risk_query^fn"_s)) << "still never navigates";
    EXPECT_FALSE(navigate(u"action=closeDialog"_s));
    EXPECT_EQ(sent().size(), commands + 1);
    EXPECT_TRUE(window.window()->isVisible());

    // Showing the window again reloads the assessment page, so its commands count again.
    window.showRiskTestWindow();
    navigate(u"action=risk_query^fn"_s);
    EXPECT_EQ(sent().size(), commands + 2) << "the page shown again is heard again";
}

// A frame the assessment page embeds (another site's, say) could otherwise send commands through
// the trade session, close the window or run page functions while the page is shown.
TEST_F(RiskTestWndController, AFrameInsideTheAssessmentPageIsNeverHeard)
{
    openWithPage();
    const size_t commands = sent().size();
    const int scripts = int(page->scripts.size());
    // Every kind of action link from a subframe is ignored. No request, script or alert results,
    // and the window stays open.
    for (const QString& link : {u"action=risk_query^fn"_s, u"action=closeDialog"_s, u"action=decode|5L2g^fn"_s,
                                u"action=encode|x^fn"_s, u"action=askAlert|hi"_s}) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_FALSE(navigate(link, false)) << "nor does it navigate";
    }
    EXPECT_EQ(sent().size(), commands);
    EXPECT_EQ(page->scripts.size(), scripts);
    EXPECT_TRUE(accounts.alerts.shown().isEmpty());
    EXPECT_TRUE(window.window()->isVisible());

    // The same command from the main frame is still sent.
    EXPECT_FALSE(navigate(u"action=risk_query^fn"_s));
    EXPECT_EQ(sent().size(), commands + 1) << "the page itself is still heard";
}

TEST_F(RiskTestWndController, PageTextsReachThePageFunctionAsJsonOnly)
{
    openWithPage();
    // Builds a decode link: the codec-encoded text after & and the target function after ^.
    const auto decodeLink = [](const QByteArray& text, const char* function) {
        return u"action=decode_base64_url&"_s + codecText(text) + u"^"_s + QString::fromLatin1(function);
    };
    const struct
    {
        QString link;
        std::optional<QString> script;
    } cases[] = {
        {decodeLink("1);alert(2", "fn"), RiskPageReader::scriptCall(u"fn"_s, QJsonValue(u"1);alert(2"_s))},
        {decodeLink("{\"a\":1}", "page.show"),
         RiskPageReader::scriptCall(u"page.show"_s, QJsonValue(QJsonObject{{u"a"_s, 1}}))},
        {decodeLink(Gb18030Codec::encode(u"稳健"_s), "fn"), RiskPageReader::scriptCall(u"fn"_s, QJsonValue(u"稳健"_s))},
        {decodeLink("x", "f();alert(1)//"), std::nullopt},
        {u"action=decode_base64_url&!!!^fn"_s, u"fn"_s},
        {u"action=encode_base64_url&%B7%E7%CF%D5^cb"_s,
         RiskPageReader::scriptCall(u"cb"_s, QJsonValue(Base64_FXCP::stringByEncodingData(u"风险"_s.toUtf8())))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        const qsizetype before = page->scripts.size();
        EXPECT_FALSE(navigate(c.link));
        // One script runs only when a script is expected. The stored function is empty after every
        // case.
        EXPECT_EQ(page->scripts.size(), before + (c.script ? 1 : 0));
        if (c.script) {
            EXPECT_EQ(lastScript(), *c.script);
        }
        EXPECT_TRUE(window.javascriptFunc().isEmpty());
    }

    // A command's result never reaches a function name that is not one.
    navigate(u"action=risk_query^f();alert(1)//"_s);
    // A command stores even an invalid function name. Its reply then runs nothing and clears the
    // name.
    EXPECT_EQ(window.javascriptFunc(), u"f();alert(1)//"_s);
    const qsizetype before = page->scripts.size();
    replyLines(u"cmd=risk_query\ndataid=FromJS\nretcode=1"_s);
    EXPECT_EQ(page->scripts.size(), before);
    EXPECT_TRUE(window.javascriptFunc().isEmpty());
}

TEST_F(RiskTestWndController, AnswersTheInteractionHandler)
{
    bind();
    EXPECT_EQ(window.defaultTitle(), u"风险测评提示"_s);
    EXPECT_EQ(window.getAlertWndSize(), 0u);

    // Menu id 0 and negative ids are ignored: no alert, and the window is not shown.
    window.jumpToMenuID(0);
    window.jumpToMenuID(-5);
    EXPECT_TRUE(accounts.alerts.shown().isEmpty());
    EXPECT_FALSE(window.isWindowLoaded() && window.window()->isVisible());
    window.jumpToMenuID(12);
    ASSERT_EQ(accounts.alerts.shown().size(), 1);
    EXPECT_EQ(accounts.alerts.shown()[0].window, mainWindow.window());
    EXPECT_EQ(lastAlert()->messageText, u"提示"_s);
    // Any other unknown positive id gets a notice, parented to the main window, that names the id.
    EXPECT_EQ(lastAlert()->informativeText, u"\t暂不支持功能［12］\r\n"_s);
    EXPECT_EQ(lastAlert()->imageName, JYThemesManage::shareInstance().alert_Image_NormalPic());
    ASSERT_TRUE(accounts.alerts.answer(0));
    // The risk menu id opens the window as a sheet on the main window.
    window.jumpToMenuID(Window::RiskTestMenuId);
    EXPECT_TRUE(window.window()->isVisible());
    EXPECT_EQ(window.sheetParent(), mainWindow.window());

    const size_t before = sent().size();
    // A dictionary without req_type sends nothing. With req_type, the fields are sent in the given
    // order.
    window.sendRequestWithDict({{u"cmd"_s, u"risk_confirm"_s}});
    EXPECT_EQ(sent().size(), before) << "no type, no request";
    window.sendRequestWithDict({{u"req_type"_s, 2304}, {u"cmd"_s, u"risk_confirm"_s}});
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(lastFields(), (QStringList{"req_type=2304", "cmd=risk_confirm"}));
}

TEST_F(RiskTestWndController, ARealLoginReachesTheWindowThroughTheRiskSlot)
{
    // The account fixture sees the broker customisation, so a real login starts the risk check.
    accounts.customInfo = &custom;
    // The window the program links fills the slot when it starts.
    const std::shared_ptr<RecordingUserModel> other = accounts.newAccount();
    // With nothing registered, the risk slot reaches the shared instance, which takes the account.
    TradeWindowHooks::startRiskCheck(other);
    EXPECT_EQ(Window::shareInstance().user(), other);

    // Once this window is registered, the login binds the account to it and, after the queue
    // drains, sends the status request.
    Window::registerRiskCheck(&window);
    account = accounts.logIn(TradeAccountFixture::realAccount());
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(window.user(), account);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(lastFields(), (QStringList{"req_type=2304", "cmd=risk_get_status", "dataid=RISK_AUTO"}));
}

TEST_F(RiskTestWndController, WearsTheSkin)
{
    window.showWindow();
    JYThemesManage& themes = JYThemesManage::shareInstance();
    EXPECT_EQ(window.jyWindow()->titleBarColor(), themes.window_Titlebar_BgColor());
    EXPECT_EQ(window.jyWindow()->titleColor(), themes.window_Titlebar_TextColor());
    EXPECT_EQ(window.jyContentView()->jyBackgroundColor(), themes.window_contentView_BgColor());
    EXPECT_EQ(window.backBtn()->text(), u"返回"_s);
    EXPECT_EQ(window.closeBtn()->text(), u"关闭"_s);
    // Switching themes changes nothing until the reload notification is posted. After it, the
    // window's colors follow the new theme.
    themes.setJyThemes(2);
    accounts.center.post(QString(AppNotification::JYNotification_UserReloadThemes));
    EXPECT_EQ(window.jyWindow()->titleBarColor(), themes.window_Titlebar_BgColor());
    EXPECT_EQ(window.jyContentView()->jyBackgroundColor(), themes.window_contentView_BgColor());
    // The close button hides the window.
    window.closeBtn()->click();
    EXPECT_FALSE(window.window()->isVisible());
}

// The real engine: the page's own script navigates to a command link, which the window takes;
// the result reaches the page's function as an object; a built-in is never called.
TEST_F(RiskTestWndController, OnTheRealEngineAPagesCommandLinkIsTakenAndOnlyItsOwnFunctionsRun)
{
    WebEngineModule module;
    Window engineWindow(collaborators([&module](QWidget* parent) { return module.createTradeWebPage(parent); }));
    bind();
    engineWindow.setUser(account);
    ASSERT_NE(engineWindow.window(), nullptr);
    // A cached copy is written first, so showing the window loads it without a page request. Its
    // onload navigates to a command link.
    ASSERT_TRUE(writeBytes(engineWindow.cacheFilePath(),
                           "<html><head><title>start</title><script>"
                           "function done(r) { document.title = 'done:' + r.retcode + ':' + r.cmd; }"
                           "</script></head><body onload=\"location.href='action=risk_query|k*v^done'\"></body></html>"));
    engineWindow.showWindow();
    const auto engineSent = [&] {
        std::vector<Sent> sentHere;
        for (const Sent& request : account->sentRequests())
            if (request.sentBy(engineWindow))
                sentHere.push_back(request);
        return sentHere;
    };
    // The real engine loads asynchronously, so the test waits up to 30 seconds for the command
    // request.
    ASSERT_TRUE(waitFor([&] { return !engineSent().empty(); }, 30s));
    EXPECT_EQ(ownFields(engineSent().back()), (QStringList{"req_type=2304", "cmd=risk_query", "k=v", "dataid=FromJS"}));
    EXPECT_EQ(engineWindow.javascriptFunc(), u"done"_s);

    // The reply goes to the account's latest context, which is the engine window's command. done
    // receives it as an object and writes retcode and cmd into the title.
    replyLines(u"cmd=risk_query\ndataid=FromJS\nretcode=1"_s);
    TradeWebPage* shown = engineWindow.webPage();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown->title() == u"done:1:risk_query"_s; }, 30s)) << shown->title().toStdString();

    QVariant title;
    // After a scriptCall naming eval, the title must still read as done set it. The last
    // expectation checks this.
    shown->runScript(*RiskPageReader::scriptCall(u"eval"_s, QJsonValue(u"document.title = 'pwned'"_s)), nullptr);
    shown->runScript(u"document.title"_s, [&](const QVariant& result) { title = result; });
    ASSERT_TRUE(waitFor([&] { return title.isValid(); }, 30s));
    EXPECT_EQ(title.toString(), u"done:1:risk_query"_s);
}

} // namespace risktest
