#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoView.h"

#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"
#include "Trade/GUI_Layer/Controls/JYWaitIndicator.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemView.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoViewDelegate.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserMoNiBeginView.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserShiPanBeginView.h"
#include "Trade/TradeReqType.h"
#include "Trade/commumodule.h"
#include "trade_client/CTradeResponse.h"

#include "BrokerSessionFixture.h"
#include "FakeEngineSink.h"
#include "Fixtures.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "ReconnectPrompts.h"
#include "RecordingTradeRequester.h"
#include "ScopedTradeSkin.h"
#include "ScriptedCommumodule.h"
#include "ScriptedSessionSteps.h"
#include "TemporaryDocuments.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"

#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

struct RecordingPanelDelegate : JYUserInfoViewDelegate
{
    void changeSelectedToolMenuWithType(qint64 type) override { types.append(type); }
    QList<qint64> types;
};

// The panel on the fixture's accounts, centre and bridge, with a wait indicator of its own, in a
// shown host window, loaded; the maker's customisation unless another is given.
struct Panel
{
    explicit Panel(const CustomInfo* customisation = nullptr)
        : customisation(customisation ? customisation : &maker)
    {
        view = std::make_unique<JYUserInfoView>(JYUserInfoView::Collaborators{.center = &accounts.center,
                                                                              .users = &accounts.users,
                                                                              .bridge = &accounts.bridge,
                                                                              .customInfo = this->customisation,
                                                                              .waitIndicator = &indicator},
                                                &host);
        view->setDelegate(&delegate);
        host.resize(view->size());
        host.show();
        view->didLoad();
    }

    // Logged in on the trade library's threads; the panel has taken it on the GUI thread.
    std::shared_ptr<RecordingUserModel> logIn(const testsupport::BrokerAccount& account)
    {
        std::shared_ptr<RecordingUserModel> model = accounts.logIn(account);
        EXPECT_TRUE(mainQueueDrained());
        return model;
    }
    quint64 tab() const { return view->jyPagesView()->selectedIndex(); }
    quint64 realPage() const { return view->aShiPanPagesView()->selectedIndex(); }
    quint64 simulatedPage() const { return view->aMoniPagesView()->selectedIndex(); }
    bool spinning() const { return view->jyProgressIndicator()->isAnimating(); }
    int refreshPosts() const { return spy.count(QString(AppNotification::wt_refresh_data)); }

    ScopedTradeSkin skin{1};
    TemporaryDocuments documents;
    CustomInfo maker{fixturePath(u"dingzhi-maker.plist"_s)};
    const CustomInfo* customisation;
    TradeAccountFixture accounts;
    JYWaitIndicator indicator{&accounts.timers};
    RecordingPanelDelegate delegate;
    QWidget host;
    std::unique_ptr<JYUserInfoView> view;
    NotificationSpy spy{accounts.center, {QString(AppNotification::wt_refresh_data)}};
};

constexpr quint64 AccountPage = 0;
constexpr quint64 StartPage = 1;

} // namespace

TEST(JYUserInfoView, LoadingShowsBothStartViewsOnTheRealTabAndTellsTheDelegate)
{
    Panel p;
    EXPECT_EQ(p.tab(), 0u);
    EXPECT_EQ(p.realPage(), StartPage);
    EXPECT_EQ(p.simulatedPage(), StartPage);
    EXPECT_EQ(p.view->aShiPanPagesView()->selectedView(), p.view->jyUserShiPanBeginView());
    EXPECT_EQ(p.view->aMoniPagesView()->selectedView(), p.view->jyUserMoNiBeginView());
    EXPECT_TRUE(p.view->aMoNiUserInfoItemView()->isMoniInfoItem());
    EXPECT_FALSE(p.view->aShiPanUserInfoItemView()->isMoniInfoItem());
    EXPECT_TRUE(p.accounts.bridge.isShipanTradeVisible());
    EXPECT_EQ(p.delegate.types, QList<qint64>{JYUserInfoViewDelegate::RealAccountShown});
    EXPECT_FALSE(p.view->hiddenForFrame());
    EXPECT_EQ(p.indicator.progressIndicator(), p.view->jyProgressIndicator());
    EXPECT_EQ(p.indicator.refreshBtn(), p.view->refreshButton());
    EXPECT_EQ(p.view->shipanBtn()->property(JYPagesView::TagProperty).toInt(), 0);
    EXPECT_EQ(p.view->moniBtn()->property(JYPagesView::TagProperty).toInt(), 1);
    EXPECT_FALSE(p.view->moniBtn()->isHidden());
    EXPECT_NE(p.view->shipanBtn()->text(), JYUserInfoView::MyAccountTitle);
    EXPECT_EQ(p.refreshPosts(), 0);
}

TEST(JYUserInfoView, ATabSwitchMakesItsAccountActiveTellsTheDelegateAndPostsOneRefresh)
{
    Panel p;
    const auto real = p.logIn(TradeAccountFixture::realAccount());
    ASSERT_EQ(p.view->aShiPanUserInfoItemView()->getNowUserModel(), real);
    p.delegate.types.clear();
    p.spy.clear();

    p.view->moniBtn()->click();
    EXPECT_EQ(p.tab(), 1u);
    EXPECT_EQ(p.accounts.users.getActiveUser(), nullptr) << "no simulated account: none active";
    EXPECT_FALSE(p.accounts.bridge.isShipanTradeVisible());
    EXPECT_EQ(p.delegate.types, QList<qint64>{JYUserInfoViewDelegate::SimulatedAccountShown});
    ASSERT_EQ(p.refreshPosts(), 1);
    EXPECT_EQ(p.spy.lastObject(QString(AppNotification::wt_refresh_data)).value<QObject*>(), p.view.get());

    p.view->moniBtn()->click();
    p.view->clickSelectToolMenuButton(nullptr);
    EXPECT_EQ(p.refreshPosts(), 1) << "the tab on show and no sender change nothing";
    EXPECT_EQ(p.delegate.types.size(), 1);

    p.view->shipanBtn()->click();
    EXPECT_EQ(p.tab(), 0u);
    EXPECT_EQ(p.accounts.users.getActiveUser(), real);
    EXPECT_TRUE(p.accounts.bridge.isShipanTradeVisible());
    EXPECT_EQ(p.delegate.types.back(), JYUserInfoViewDelegate::RealAccountShown);
    EXPECT_EQ(p.refreshPosts(), 2);

    const auto simulated = p.logIn(TradeAccountFixture::simulatedAccount());
    p.accounts.users.setActiveUser(real);
    p.view->moniBtn()->click();
    EXPECT_EQ(p.accounts.users.getActiveUser(), simulated);
    EXPECT_FALSE(p.accounts.bridge.isShipanTradeVisible());
}

TEST(JYUserInfoView, AnAccountArrivingFromATradeThreadShowsInItsOwnTabWithoutSwitchingTabs)
{
    Panel p;
    const auto simulated = p.logIn(TradeAccountFixture::simulatedAccount());
    EXPECT_EQ(p.view->aMoNiUserInfoItemView()->getNowUserModel(), simulated);
    EXPECT_EQ(p.simulatedPage(), AccountPage);
    EXPECT_EQ(p.tab(), 0u) << "the real tab stays";
    EXPECT_EQ(p.realPage(), StartPage);
    EXPECT_EQ(p.view->aShiPanUserInfoItemView()->getNowUserModel(), nullptr);
    EXPECT_TRUE(p.accounts.bridge.isShipanTradeVisible());

    const auto real = p.logIn(TradeAccountFixture::realAccount());
    EXPECT_EQ(p.view->aShiPanUserInfoItemView()->getNowUserModel(), real);
    EXPECT_EQ(p.realPage(), AccountPage);
    EXPECT_EQ(p.view->aShiPanPagesView()->selectedView(), p.view->aShiPanUserInfoItemView());

    // The handler only hops: the pages change on the GUI thread's queue.
    p.view->aShiPanPagesView()->setSelectedIndex(StartPage);
    std::thread poster([&] {
        p.accounts.center.post(QString(AppNotification::update_useritem), QVariant::fromValue(std::shared_ptr<UserModel>(real)));
        p.accounts.center.post(QString(AppNotification::update_useritem), QVariant());
    });
    poster.join();
    EXPECT_EQ(p.realPage(), StartPage);
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(p.realPage(), AccountPage);
}

TEST(JYUserInfoView, ClearingShowsTheStartViewsItsKindAsks)
{
    const struct
    {
        const char* name;
        qint64 kind;
        quint64 tabBefore;
        quint64 realPage;
        quint64 simulatedPage;
        quint64 tabAfter;
    } cases[] = {
        {"logout on the real tab", QVBaseTradeView::ClearKindLogout, 0, StartPage, AccountPage, 0},
        {"logout on the simulated tab", QVBaseTradeView::ClearKindLogout, 1, AccountPage, StartPage, 1},
        {"application close", QVBaseTradeView::ClearKindAppClose, 1, StartPage, StartPage, 0},
        {"reload", QVBaseTradeView::ClearKindReload, 1, AccountPage, AccountPage, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p;
        p.logIn(TradeAccountFixture::realAccount());
        p.logIn(TradeAccountFixture::simulatedAccount());
        if (c.tabBefore == 1)
            p.view->moniBtn()->click();
        const bool flagBefore = p.accounts.bridge.isShipanTradeVisible();

        p.view->reloadClearTradeDataWithType(c.kind);
        EXPECT_EQ(p.realPage(), AccountPage) << "later, also on the GUI thread";
        EXPECT_EQ(p.simulatedPage(), AccountPage);
        ASSERT_TRUE(mainQueueDrained());
        EXPECT_EQ(p.realPage(), c.realPage);
        EXPECT_EQ(p.simulatedPage(), c.simulatedPage);
        EXPECT_EQ(p.tab(), c.tabAfter);
        EXPECT_EQ(p.accounts.bridge.isShipanTradeVisible(),
                  c.kind == QVBaseTradeView::ClearKindAppClose ? true : flagBefore);
    }
}

TEST(JYUserInfoView, ACustomisedBuildOffersOneMyAccountTabAsWideAsBoth)
{
    const CustomInfo broker(fixturePath(u"dingzhi-broker.plist"_s));
    Panel plain;
    Panel p(&broker);
    EXPECT_TRUE(p.view->moniBtn()->isHidden());
    EXPECT_EQ(p.view->shipanBtn()->text(), JYUserInfoView::MyAccountTitle);
    const QRect before = plain.view->shipanBtn()->geometry();
    EXPECT_EQ(p.view->shipanBtn()->geometry(),
              QRect(before.topLeft(), QSize(before.width() + plain.view->moniBtn()->width(), before.height())));
}

// In the platform's frame the account view's bottom rises by a row without today's profit and
// drops for the risk row; the top edge stays.
TEST(JYUserInfoView, CustomisationFlagsMoveThePagesViewsBottomEdgeOnce)
{
    const struct
    {
        const char* name;
        QVariantMap flags;
        int bottomRise;
    } cases[] = {
        {"defaults", {}, 0},
        {"ShowDRYK off", {{u"ShowDRYK"_s, false}}, 22},
        {"HasRiskTest on", {{u"HasRiskTest"_s, true}}, -24},
        {"both", {{u"ShowDRYK"_s, false}, {u"HasRiskTest"_s, true}}, -2},
    };
    Panel plain;
    const QRectF layoutFrame = FrameConversion::frame(plain.view->jyPagesView());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WrittenCustomisation written(false, c.flags);
        ASSERT_NE(written.info, nullptr);
        Panel p(written.info.get());
        const QRectF frame = FrameConversion::frame(p.view->jyPagesView());
        EXPECT_EQ(frame.y(), layoutFrame.y() + c.bottomRise);
        EXPECT_EQ(frame.y() + frame.height(), layoutFrame.y() + layoutFrame.height());
        EXPECT_EQ(p.view->aShiPanUserInfoItemView()->riskTestBtn() != nullptr, c.flags.contains(u"HasRiskTest"_s));
        p.view->reloadThemes();
        EXPECT_EQ(FrameConversion::frame(p.view->jyPagesView()), frame) << "a skin reload moves nothing";
    }
    const CustomInfo broker(fixturePath(u"dingzhi-broker.plist"_s));
    Panel p(&broker);
    EXPECT_EQ(p.view->jyPagesView()->geometry().bottom(), plain.view->jyPagesView()->geometry().bottom() + 2)
        << "the broker file: ShowDRYK off, HasRiskTest on";
}

TEST(JYUserInfoView, TheSkinColoursTheBarThePagesAndTheSpinnerAndFollowsAReload)
{
    Panel p;
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    const QColor whiteBar = skin.toolMenuView_BgColor();
    for (const qint64 theme : {1, 2}) {
        SCOPED_TRACE(theme);
        if (theme != skin.jyThemes()) {
            JYThemesManage::shareInstance().setJyThemes(theme);
            p.view->reloadThemes();
        }
        const QVBaseTradeView* bar = p.view->headToolView();
        EXPECT_EQ(bar->jyBackgroundColor(), skin.toolMenuView_BgColor());
        EXPECT_TRUE(bar->bottomBorder());
        EXPECT_FALSE(bar->topBorder());
        EXPECT_EQ(bar->borderWidth(), skin.border_Width());
        EXPECT_EQ(bar->borderColor(), skin.broder_Color());
        EXPECT_EQ(p.view->jyPagesView()->jyBackgroundColor(), skin.window_contentView_BgColor());
        EXPECT_EQ(p.view->jyProgressIndicator()->color(), skin.jyProgressIndicator_ContentColor());
        EXPECT_FALSE(p.view->refreshButton()->backgroundImage().isNull());
        EXPECT_FALSE(p.view->refreshButton()->highlightBackgroundImage().isNull());
    }
    EXPECT_NE(p.view->headToolView()->jyBackgroundColor(), whiteBar) << "the black skin's bar";
}

TEST(JYUserInfoView, RefreshAsksTheActiveAccountAgainBehindTheSpinnerAndWithoutOneDoesNothing)
{
    Panel p;
    p.view->refreshButton()->click();
    EXPECT_FALSE(p.spinning());
    EXPECT_FALSE(p.indicator.isBusy());

    const auto real = p.logIn(TradeAccountFixture::realAccount());
    const size_t before = real->sentRequests().size();
    p.view->refreshButton()->click();
    EXPECT_TRUE(p.spinning());
    EXPECT_TRUE(p.view->refreshButton()->isHidden());
    QStringList types;
    for (size_t i = before; i < real->sentRequests().size(); ++i)
        types << real->sentRequests()[i].value(u"req_type"_s);
    // Today's deals wait for the server's date, which the fixture's bridge never gives.
    EXPECT_TRUE(types.contains(u"5"_s) && types.contains(u"1537"_s)) << types.join(u' ').toStdString();

    p.accounts.center.post(QString(AppNotification::data_ready), QVariantMap{{u"reqType"_s, u"5"_s}});
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(p.indicator.isBusy()) << "the account view stops it when the funds arrive";
    EXPECT_FALSE(p.view->refreshButton()->isHidden());
}

// A lost session drops the requests, so no data would ever stop the spinner.
TEST(JYUserInfoView, RefreshOnALostSessionOnlyAsksToReconnectAndASpinWithoutDataTimesOut)
{
    Panel p;
    const auto real = p.logIn(TradeAccountFixture::realAccount());
    TradeAccountFixture::setDisconnected(*real, true);
    const size_t before = real->sentRequests().size();
    const int questions = real->reconnectQuestions();
    p.view->refreshButton()->click();
    EXPECT_EQ(real->reconnectQuestions(), questions + 1);
    EXPECT_EQ(real->sentRequests().size(), before);
    EXPECT_FALSE(p.indicator.isBusy());
    EXPECT_FALSE(p.view->refreshButton()->isHidden());

    TradeAccountFixture::setDisconnected(*real, false);
    p.view->refreshButton()->click();
    EXPECT_GT(real->sentRequests().size(), before);
    p.accounts.timers.advance(JYWaitIndicator::DefaultTimeout - std::chrono::milliseconds(1));
    EXPECT_TRUE(p.indicator.isBusy());
    p.accounts.timers.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(p.indicator.isBusy());
    EXPECT_FALSE(p.view->refreshButton()->isHidden());
}

TEST(JYUserInfoView, WhileCollapsedComingOnScreenDoesNothing)
{
    Panel p;
    const auto real = p.logIn(TradeAccountFixture::realAccount());
    const size_t before = real->sentRequests().size();
    p.view->setHiddenForFrame(true);
    p.view->didAppear();
    EXPECT_FALSE(p.view->isTradeVisible());
    EXPECT_FALSE(p.view->jyPagesView()->isTradeVisible());
    EXPECT_EQ(real->sentRequests().size(), before) << "the account view asked for nothing";

    p.view->setHiddenForFrame(false);
    p.view->didAppear();
    EXPECT_TRUE(p.view->isTradeVisible());
    EXPECT_TRUE(p.view->aShiPanUserInfoItemView()->isTradeVisible());
    EXPECT_GT(real->sentRequests().size(), before);
}

namespace {

// The screen row of an asset title; -1 when it is not shown.
int rowTitled(const JYUserInfoItemView& item, const QString& title)
{
    for (int row = 0; row < item.rowItemArray().size(); ++row) {
        if (item.cellText(row, JYUserInfoItemView::TitleKey) == title)
            return row;
    }
    return -1;
}

} // namespace

namespace {

constexpr int StatusDown = 0;
constexpr int StatusConnected = 3;
constexpr unsigned int LinkDisconnected = 0x40013;

// The real account logged in on the panel (on the link named, or on links the logins number, the
// fixture's and then this one: link 2), with its order B on its way, and the reconnect prompts.
struct PanelWithAnOrderOnItsWay
{
    explicit PanelWithAnOrderOnItsWay(unsigned int link = 0)
    {
        session.setLink(link);
        EXPECT_TRUE(ScriptedSessionSteps::completeLogin(*real, session, {}, link));
        EXPECT_TRUE(mainQueueDrained());
        ScriptedSessionSteps::sendOn(session, order, 300081, TradeReqType::BuyOrder);
    }

    // The library tells the end of a link (0: unnamed) while its status reads as given.
    void drop(int status, unsigned int link = 0)
    {
        session.setSessionStatus(status);
        FakeEngineSink::Values named;
        if (link != 0)
            named.emplace_back("link_serial", std::to_string(link));
        TradeAccountFixture::deliver(*real, FakeEngineSink::event(LinkDisconnected, named));
        EXPECT_TRUE(mainQueueDrained());
    }
    void tick(int ticks = 1)
    {
        for (int tick = 0; tick < ticks; ++tick)
            real->timerFired();
        EXPECT_TRUE(mainQueueDrained());
    }
    void refuseLogin(unsigned int link)
    {
        TradeAccountFixture::deliver(*real, FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin,
                                                                       {{"errorcode", "-1"},
                                                                        {"errormsg", "系统繁忙，请稍后再试"},
                                                                        {"link_serial", std::to_string(link)}}));
        EXPECT_TRUE(mainQueueDrained());
    }
    bool logsIn(unsigned int link)
    {
        session.setSessionStatus(StatusConnected);
        session.setLink(link);
        return ScriptedSessionSteps::completeLogin(*real, session, {ScriptedSessionSteps::orderRow("C1")}, link)
               && mainQueueDrained();
    }
    bool marked() const { return item.isLinkLost() && item.linkLostView()->isVisible() && item.showsStaleFigures(); }

    Panel p;
    const std::shared_ptr<RecordingUserModel> real = p.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*real);
    JYUserInfoItemView& item = *p.view->aShiPanUserInfoItemView();
    ReconnectPrompts prompts;
    RecordingTradeRequester order;
};

// ... and its order timed out: the question whether to reconnect is up.
struct PanelWithAnOrderTimedOut : PanelWithAnOrderOnItsWay
{
    explicit PanelWithAnOrderTimedOut(unsigned int link = 0)
        : PanelWithAnOrderOnItsWay(link)
    {
        tick(commumodule::ReplyTimeoutTicks + 1);
        EXPECT_EQ(prompts.offers.size(), 1u);
    }
};

} // namespace

// A failure told marks the panel only where the shown session has lost its link, whichever kind of
// account told it; a login of the account, or its logout, clears it.
TEST(JYUserInfoView, AFailureToldMarksTheLinkLostOnlyWhereTheShownSessionLostIt)
{
    PanelWithAnOrderOnItsWay f;
    const auto fail = [&](bool simulated) {
        QVariantMap failure{{u"Error"_s, u"连接服务器失败!"_s}};
        if (simulated)
            failure.insert(u"IsMoniUser"_s, u"YES"_s);
        std::thread([&] { f.p.accounts.center.post(QString(AppNotification::wtlogin_fail), failure); }).join();
        EXPECT_TRUE(mainQueueDrained());
    };
    fail(false);
    fail(true);
    EXPECT_FALSE(f.item.isLinkLost()) << "the shown session's link is up: another login failed";
    EXPECT_FALSE(f.p.view->aMoNiUserInfoItemView()->isLinkLost()) << "no simulated account shown";

    f.drop(StatusDown);
    EXPECT_TRUE(f.marked());
    EXPECT_TRUE(f.logsIn(3));
    EXPECT_FALSE(f.item.isLinkLost());
    EXPECT_FALSE(f.item.linkLostView()->isVisible());

    f.drop(StatusDown);
    f.item.loginOutEvent();
    EXPECT_FALSE(f.item.isLinkLost());
    EXPECT_TRUE(f.item.linkLostView()->isHidden());
}

// The failure of a plain drop may be handled while the library's status still reads connected (told
// before the status changes): the panel marks the link from the session's own reading, by the next
// tick at the latest, and keeps it through the question answered "取消" and tick after tick, until a
// login. The control: the status already stopped when the failure is handled.
TEST(JYUserInfoView, APlainDropStaysMarkedUntilALoginWhateverTheStatusReadAtItsFailure)
{
    for (const bool connectedAtTheFailure : {true, false}) {
        SCOPED_TRACE(connectedAtTheFailure ? "the status read connected at the failure" : "it read stopped");
        PanelWithAnOrderOnItsWay f;
        f.drop(connectedAtTheFailure ? StatusConnected : StatusDown);
        f.session.setSessionStatus(StatusDown);
        f.tick();
        EXPECT_TRUE(f.marked());
        ASSERT_EQ(f.prompts.offers.size(), 1u);
        f.prompts.offers.back()(false);
        f.tick(11);
        EXPECT_TRUE(f.marked()) << "44 s after 取消";
        EXPECT_EQ(f.prompts.offers.size(), 1u);

        EXPECT_TRUE(f.logsIn(3));
        EXPECT_FALSE(f.item.isLinkLost());
        f.tick();
        EXPECT_FALSE(f.item.isLinkLost());
        EXPECT_TRUE(ScriptedSessionSteps::toldContract(f.order, "C1"));
    }
}

// The reconnect's login is refused (marked at once); the user then presses "重新连接" and the new
// link logs in before the next tick: the refusal, mended, is told at no tick (no question is
// offered anew, the panel is clear). The control: a tick between tells it and asks.
TEST(JYUserInfoView, ARefusalMendedBeforeTheNextTickIsToldAtNoTick)
{
    for (const bool tickBetween : {false, true}) {
        SCOPED_TRACE(tickBetween ? "a tick between" : "no tick between");
        PanelWithAnOrderOnItsWay f;
        f.drop(StatusDown);
        f.tick();
        ASSERT_EQ(f.prompts.offers.size(), 1u);
        f.prompts.offers.back()(true);
        f.session.setSessionStatus(StatusConnected);
        f.refuseLogin(3);
        EXPECT_TRUE(f.marked());
        if (tickBetween) {
            f.tick();
            EXPECT_EQ(f.prompts.offers.size(), 2u) << "the refusal asks anew";
        }

        f.item.reconnectBtn()->click();
        ASSERT_EQ(f.session.moduleFunctions("reconnect_session").size(), 2u);
        EXPECT_TRUE(f.marked()) << "until the login";
        EXPECT_TRUE(f.logsIn(4));
        EXPECT_FALSE(f.item.isLinkLost());
        f.tick();
        EXPECT_FALSE(f.item.isLinkLost());
        EXPECT_FALSE(f.item.linkLostView()->isVisible());
        EXPECT_EQ(f.prompts.offers.size(), tickBetween ? 2u : 1u);
    }
}

// A reconnect whose own link is lost before its login is a loss of its own: the question the yes
// answered is offered anew at the next tick, and the panel stays marked. The control: a plain drop,
// whose question comes at the next tick the same way.
TEST(JYUserInfoView, AReconnectWhoseOwnLinkIsLostAsksAgainAndStaysMarked)
{
    for (const bool reconnecting : {true, false}) {
        SCOPED_TRACE(reconnecting ? "the reconnect's own link lost" : "a plain drop");
        PanelWithAnOrderOnItsWay f;
        std::size_t offers = 0;
        if (reconnecting) {
            f.drop(StatusDown, 2);
            f.tick();
            ASSERT_EQ(f.prompts.offers.size(), 1u);
            f.prompts.offers.back()(true);
            f.session.setSessionStatus(StatusConnected);
            f.tick(2);
            offers = 1;
        }
        f.drop(StatusDown, reconnecting ? 3 : 2);
        EXPECT_TRUE(f.marked());
        f.tick();
        EXPECT_EQ(f.prompts.offers.size(), offers + 1) << "offered anew";
        EXPECT_TRUE(f.marked());
        EXPECT_TRUE(f.logsIn(4));
        EXPECT_FALSE(f.item.isLinkLost());
    }
}

// A time-out tells no failure, yet the panel marks the link lost from then until the next login,
// whatever the user answered: after "取消" its reconnect button is the way back, pressed twice it
// reconnects once, and the login's listing settles the order the time-out left in doubt.
TEST(JYUserInfoView, ATimeOutMarksTheLinkLostWhateverWasAnsweredUntilTheNextLogin)
{
    PanelWithAnOrderTimedOut f;
    ASSERT_EQ(f.prompts.offers.size(), 1u);
    f.prompts.offers.back()(false);
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_TRUE(f.item.isLinkLost());
    EXPECT_TRUE(f.item.linkLostView()->isVisible());
    EXPECT_TRUE(f.item.reconnectBtn()->isVisible());
    EXPECT_TRUE(f.item.showsStaleFigures());

    f.item.reconnectBtn()->click();
    f.item.reconnectBtn()->click();
    EXPECT_EQ(f.session.moduleFunctions("reconnect_session").size(), 1u);
    EXPECT_TRUE(f.item.isLinkLost()) << "until the login";
    EXPECT_TRUE(ScriptedSessionSteps::completeLogin(*f.real, f.session, {ScriptedSessionSteps::orderRow("C1")}));
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(f.item.isLinkLost());
    EXPECT_FALSE(f.item.linkLostView()->isVisible());
    ASSERT_EQ(f.order.count(), 2u);
    EXPECT_TRUE(ScriptedSessionSteps::toldContract(f.order, "C1"));
}

// A page's request went on the reconnect's link while it logged in, and that login outlasted the
// request's time-out: the link counts lost though its login then completes. The panel keeps its mark
// through that login, and a yes to the question left up reconnects; the next login clears it.
TEST(JYUserInfoView, ALoginOnALinkATimeOutCountedLostKeepsTheMarkAndAYesToTheQuestionLeftUpReconnects)
{
    PanelWithAnOrderTimedOut f(5);
    ASSERT_EQ(f.prompts.offers.size(), 1u);
    f.prompts.offers.back()(true);
    ASSERT_TRUE(f.session.reconnectUnderWay());

    f.session.setLink(6);  // the reconnect's link, connected and logging in
    RecordingTradeRequester page;
    const std::size_t sent = f.session.dataRequests().size();
    ScriptedSessionSteps::askThroughAccount(*f.real, page, 300092, TradeReqType::StockQuery);
    ASSERT_EQ(f.session.dataRequests().size(), sent + 1) << "it goes on the reconnect's link";
    for (int tick = 0; tick <= commumodule::ReplyTimeoutTicks; ++tick)
        f.real->timerFired();
    ASSERT_EQ(f.prompts.offers.size(), 2u) << "the time-out counted the reconnect's link lost";
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_TRUE(f.item.isLinkLost());

    TradeAccountFixture::deliver(*f.real, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {{"link_serial", "6"}}, 7));
    ASSERT_TRUE(mainQueueDrained());
    const std::vector<unsigned short> phases = f.real->receivedReplyTypes();
    EXPECT_EQ(std::count(phases.begin(), phases.end(), TradeReqType::LoginCompletion), 3) << "the login was taken";
    EXPECT_TRUE(f.session.countsLinkLost());
    EXPECT_TRUE(f.item.isLinkLost()) << "the login's link still counts lost";
    EXPECT_TRUE(f.item.linkLostView()->isVisible());
    EXPECT_TRUE(f.item.reconnectBtn()->isVisible());
    EXPECT_TRUE(f.item.showsStaleFigures());

    f.prompts.offers.back()(true);
    EXPECT_EQ(f.session.moduleFunctions("reconnect_session").size(), 2u) << "one yes reconnects";
    f.session.setLink(7);
    EXPECT_TRUE(ScriptedSessionSteps::completeLogin(*f.real, f.session, {ScriptedSessionSteps::orderRow("C1")}, 7));
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(f.item.isLinkLost());
    EXPECT_FALSE(f.item.linkLostView()->isVisible());
    EXPECT_TRUE(ScriptedSessionSteps::toldContract(f.order, "C1"));
}

namespace {

using namespace std::chrono_literals;

// The panel, shown and loaded with the maker's customisation, on the account of a real session
// against the fake trade server.
struct BrokerPanel
{
    explicit BrokerPanel(testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook())
        : broker(std::move(book))
    {
        host.resize(panel.size());
        host.show();
        panel.didLoad();
    }

    JYUserInfoItemView& item() const { return *panel.aShiPanUserInfoItemView(); }
    int row(const QString& title) const { return rowTitled(item(), title); }
    QString value(const QString& title) const { return item().cellText(row(title), JYUserInfoItemView::ValueKey); }
    QColor colour(const QString& title) const { return item().cellColor(row(title), JYUserInfoItemView::ValueKey); }

    // Logged in and shown with the figures of its first funds and holdings.
    bool logInAndFill()
    {
        if (!broker.logIn(TradeAccountFixture::realAccount())
            || !waitFor([&] { return item().getNowUserModel() == broker.account; }))
            return false;
        broker.account->getCacheDataObject().requestFundsAndHoldings();
        return waitFor([&] { return announced(u"5"_s) && announced(u"1537"_s); }) && mainQueueDrained();
    }
    // The server refuses every new link, then the link drops and a reconnect fails.
    bool loseTheLink()
    {
        broker.server.SetToken(std::string(29, '\x5A'));
        broker.server.CloseConnections();
        if (!waitFor([&] { return !broker.session.isSessionConnected(); }))
            return false;
        const int failures = broker.failures.count(u"wtlogin_fail"_s);
        broker.session.reconnectSession();
        // The failure told may be the dropped link's, handled late: the reconnect has failed once
        // it is no longer under way.
        return waitFor([&] {
                   return broker.failures.count(u"wtlogin_fail"_s) > failures && !broker.session.reconnectUnderWay();
               })
               && mainQueueDrained();
    }
    // The server takes links again; the panel's reconnect logs the account in again.
    bool reconnect()
    {
        broker.server.SetToken(std::string());
        item().reconnectBtn()->click();
        return waitFor([&] { return !item().isLinkLost(); });
    }
    // A "data_ready" of the reply type, not of a failure, since the spy was last cleared.
    bool announced(const QString& reqType) const
    {
        const std::vector<Notification> posts = broker.ready.posts();
        return std::any_of(posts.begin(), posts.end(), [&](const Notification& post) {
            const QVariantMap notice = post.object.toMap();
            return notice.value(u"reqType"_s) == reqType && !notice.contains(u"error"_s);
        });
    }

    ScopedTradeSkin skin{1};
    TemporaryDocuments documents;
    BrokerSessionFixture broker;
    CustomInfo maker{fixturePath(u"dingzhi-maker.plist"_s)};
    JYWaitIndicator indicator{&broker.accounts.timers};
    QWidget host;
    JYUserInfoView panel{{.center = &broker.center,
                          .users = &broker.accounts.users,
                          .bridge = &broker.accounts.bridge,
                          .customInfo = &maker,
                          .waitIndicator = &indicator},
                         &host};
};

QString money(double amount)
{
    return QString::number(amount, 'f', 2);
}

// The demo book after the user moved money from the bank into the demo account.
testsupport::FakeBrokerBook demoBookAfterTransferIn(double amount)
{
    testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook();
    const testsupport::BrokerAccount& account = book.Accounts().front();
    testsupport::BrokerRequest transfer;
    transfer.type = 11;
    transfer.account = account.account;
    transfer.fields = {{"password", account.fundPassword},
                       {"yhzzmm", account.bankPassword},
                       {"yhdm", "1001"},
                       {"yhzzje", money(amount).toStdString()}};
    std::vector<testsupport::TradeReply> pushes;
    EXPECT_EQ(book.Answer(transfer, pushes).errorCode, 0);
    return book;
}

testsupport::BrokerFunds fundsOf(const testsupport::FakeBrokerBook& book)
{
    return book.Ledger(TradeAccountFixture::realAccount().account)->Funds(book.Prices());
}

} // namespace

// The broker goes away and the reconnect fails: the panel keeps the account with its last figures,
// greyed, says the link is lost and offers to reconnect; once the account logs in again it is
// shown as before, with fresh figures.
TEST(JYUserInfoView, AFailedReconnectShowsTheAccountDisconnectedUntilItLogsInAgain)
{
    BrokerPanel p;
    JYUserInfoItemView& item = p.item();
    ASSERT_TRUE(p.logInAndFill());
    const QString balance = p.value(u"资金余额"_s);
    ASSERT_NE(balance, u"--"_s);
    const QColor normal = p.colour(u"资金余额"_s);
    EXPECT_FALSE(item.linkLostView()->isVisible());

    ASSERT_TRUE(p.loseTheLink());
    EXPECT_TRUE(item.isLinkLost());
    EXPECT_TRUE(item.linkLostView()->isVisible());
    EXPECT_EQ(item.linkLostLabel()->text(), u"交易连接已断开"_s);
    EXPECT_TRUE(item.reconnectBtn()->isVisible());
    EXPECT_EQ(p.panel.aShiPanPagesView()->selectedIndex(), AccountPage) << "the account stays, marked";
    EXPECT_EQ(p.value(u"资金余额"_s), balance);
    EXPECT_EQ(p.colour(u"资金余额"_s), JYThemesManage::shareInstance().textField_PlaceholderTextColor());
    EXPECT_NE(p.colour(u"资金余额"_s), normal);

    ASSERT_TRUE(p.reconnect());
    EXPECT_TRUE(p.broker.account->isUserLogin());
    EXPECT_FALSE(item.linkLostView()->isVisible());
    EXPECT_EQ(item.getNowUserModel(), p.broker.account);
    ASSERT_TRUE(waitFor([&] { return !item.showsStaleFigures(); }));
    EXPECT_EQ(p.colour(u"资金余额"_s), normal);
}

// The user moved money in, then the server went down and came back with its book afresh. After
// the re-login the panel keeps its figures greyed until the fresh funds and holdings both came,
// then shows the broker's figures, not those from before the loss.
TEST(JYUserInfoView, AfterAReloginThePanelShowsTheBrokersFiguresOnceFreshFundsAndHoldingsCame)
{
    const testsupport::FakeBrokerBook moved = demoBookAfterTransferIn(1000);
    const testsupport::FakeBrokerBook restarted = testsupport::FakeBrokerBook::DemoBook();
    const testsupport::BrokerFunds before = fundsOf(moved);
    const testsupport::BrokerFunds after = fundsOf(restarted);
    ASSERT_EQ(money(before.balance - after.balance), u"1000.00"_s);
    BrokerPanel p(moved);
    JYUserInfoItemView& item = p.item();
    ASSERT_TRUE(p.logInAndFill());
    EXPECT_EQ(p.value(u"资金余额"_s), money(before.balance));
    EXPECT_EQ(p.value(u"可用金额"_s), money(before.available));
    EXPECT_FALSE(item.showsStaleFigures());
    EXPECT_TRUE(item.tbZiChanData()->toolTip().isEmpty());
    const QColor normal = p.colour(u"资金余额"_s);

    ASSERT_TRUE(p.loseTheLink());
    p.broker.server.ReplaceBook(restarted);
    // Its answers are held until the test lets them go, one kind after the other.
    p.broker.server.DelayReplies(TradeReqType::Funds, 1h);
    p.broker.server.DelayReplies(TradeReqType::Holdings, 1h);
    p.broker.ready.clear();
    ASSERT_TRUE(p.reconnect());
    EXPECT_FALSE(item.linkLostView()->isVisible()) << "the link is back";
    EXPECT_TRUE(item.showsStaleFigures()) << "its figures are not";
    EXPECT_EQ(item.tbZiChanData()->toolTip(), u"资产数据为连接断开前所得，尚未更新"_s);
    EXPECT_EQ(p.value(u"资金余额"_s), money(before.balance));
    EXPECT_EQ(p.colour(u"资金余额"_s), JYThemesManage::shareInstance().textField_PlaceholderTextColor());

    p.broker.server.DelayReplies(TradeReqType::Funds, 0ms);
    ASSERT_TRUE(waitFor([&] { return p.announced(u"5"_s); }));
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(p.value(u"资金余额"_s), money(after.balance));
    EXPECT_TRUE(item.showsStaleFigures()) << "fresh funds, but no fresh holdings yet";
    EXPECT_EQ(p.colour(u"资金余额"_s), JYThemesManage::shareInstance().textField_PlaceholderTextColor());

    p.broker.server.DelayReplies(TradeReqType::Holdings, 0ms);
    ASSERT_TRUE(waitFor([&] { return !item.showsStaleFigures(); }));
    EXPECT_TRUE(p.announced(u"1537"_s));
    EXPECT_EQ(p.value(u"资金余额"_s), money(after.balance));
    EXPECT_EQ(p.value(u"可用金额"_s), money(after.available));
    EXPECT_EQ(p.colour(u"资金余额"_s), normal);
    EXPECT_TRUE(item.tbZiChanData()->toolTip().isEmpty());
}
