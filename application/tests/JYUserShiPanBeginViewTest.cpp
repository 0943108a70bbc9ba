/*
 * Tests the real-broker start view, whose single button is titled to match what it opens. With no
 * broker configured, or only the simulated one, it opens the add-broker window; otherwise it opens
 * the broker login window, each as a sheet on the host. Once the add-broker window reports a
 * broker through its succeed block, the view retitles the button and opens the login sheet with
 * that broker selected. On appearance the view asks the broker service for the list once per quote
 * user ID, while a customised build shows its own hint, hides the account-opening area and asks
 * for nothing. The hints, account-opening link and skin colours are checked too.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserShiPanBeginView.h"

#include "Platform/Gb18030Codec.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsWindow.h"
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindow.h"

#include "BrokerListFixture.h"
#include "FakeTradeWebPage.h"
#include "Fixtures.h"
#include "MainQueueDrain.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TemporaryDocuments.h"
#include "UrlOpenerCapture.h"

#include "support/FakeBrokerBook.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using View = JYUserShiPanBeginView;

// The demo broker's name comes from the fake broker book, so the tests and the fake service agree
// on it.
const QString DemoName = QString::fromUtf8(testsupport::FakeBrokerBook::DemoBrokerName());
// One server list entry for the demo broker, in the same name=fields,number,name layout the other
// entries use; tests encode it as GB18030 before writing it.
const QString DemoServerList = u"[server_list]\n"_s + DemoName + u"=7012_1_1_1__,65537,"_s + DemoName + u"\n"_s;

// The start view over the broker list fixture (an empty server list unless a test writes one,
// the broker service on loopback), the real add-broker window on a fake page and the real broker
// login window, in a shown host window; the maker's customisation unless another is given.
struct StartWorld
{
    // Without an argument the view takes the maker customisation; the login window below is always
    // given the maker one.
    explicit StartWorld(const CustomInfo* customisation = nullptr)
    {
        // An empty server list, so no broker is configured until a test writes one.
        EXPECT_TRUE(brokers.writeServerList("[server_list]\n"));
        const CustomInfo* custom = customisation ? customisation : &maker;
        // Built in the body rather than as a member initializer because the customisation depends
        // on the argument; every member it points to already exists by then.
        view = std::make_unique<View>(View::Collaborators{.users = &accounts().users,
                                                          .bridge = &accounts().bridge,
                                                          .brokers = brokers.manager.get(),
                                                          .customInfo = custom,
                                                          .endpoints = &brokers.endpoints,
                                                          .loginWindow = &login,
                                                          .addBroker = &adding},
                                      &host);
        // The host is sized and shown so the sheets have a visible parent.
        host.resize(300, 400);
        host.show();
    }

    TradeAccountFixture& accounts() { return brokers.accounts; }
    // Comes on screen and waits for what it asked of the broker service.
    void appear()
    {
        view->didAppear();
        ASSERT_TRUE(brokers.settle());
        ASSERT_TRUE(mainQueueDrained());
    }
    QString title() const { return view->aShowLoginQsWindowButton()->text(); }
    // True only when the window has loaded and shows as a visible sheet on this host; for an
    // unloaded window the && stops before the other checks are asked.
    static bool sheetOn(QVBaseTradeWindow& window, QWidget* host)
    {
        return window.isWindowLoaded() && window.isSheet() && window.sheetParent() == host
               && window.window()->isVisible();
    }

    ScopedTradeSkin skin{1};
    TemporaryDocuments documents;
    CustomInfo maker{fixturePath(u"dingzhi-maker.plist"_s)};
    BrokerListFixture brokers{u"ShiPanBegin"_s};
    // Starts null; its address goes to the fake page factory handed to the add-broker window.
    FakeTradeWebPage* page = nullptr;
    AddQsWindow adding{AddQsWindow::Collaborators{.center = &accounts().center,
                                                  .bridge = &accounts().bridge,
                                                  .brokers = brokers.manager.get(),
                                                  .config = &brokers.config,
                                                  .http = &brokers.client,
                                                  .endpoints = &brokers.endpoints,
                                                  .timers = &brokers.timers,
                                                  .alerts = &accounts().alerts,
                                                  .pages = FakeTradeWebPage::factory(&page),
                                                  .screenSize = [] { return QSize(1440, 900); }}};
    JiaoYiWTLoginWindow login{JiaoYiWTLoginWindow::Collaborators{.center = &accounts().center,
                                                                 .bridge = &accounts().bridge,
                                                                 .brokers = brokers.manager.get(),
                                                                 .users = &accounts().users,
                                                                 .config = &brokers.config,
                                                                 .customInfo = &maker,
                                                                 .timers = &brokers.timers,
                                                                 .alerts = &accounts().alerts,
                                                                 .addBroker = &adding}};
    QWidget host;
    // Declared last, so the view is destroyed before every collaborator it points to.
    std::unique_ptr<View> view;
};

} // namespace

TEST(JYUserShiPanBeginView, WithoutABrokerTheButtonAddsOneAndTheLoginSheetFollows)
{
    StartWorld w;
    w.view->didLoad();
    // With the empty server list the button is titled for adding a broker, and its click opens the
    // add-broker sheet instead of the login window.
    w.view->setShowLoginQsWindowButtonTitle();
    EXPECT_EQ(w.title(), u"添加开户券商"_s);

    w.view->aShowLoginQsWindowButton()->click();
    EXPECT_TRUE(StartWorld::sheetOn(w.adding, &w.host));
    EXPECT_FALSE(w.login.isWindowLoaded() && w.login.window()->isVisible());
    // The click must have set the block before the test calls it.
    ASSERT_TRUE(w.adding.aAddSucceedBlock());

    // The add-broker window has written a broker and calls its opener's block.
    ASSERT_TRUE(w.brokers.writeServerList(Gb18030Codec::encode(DemoServerList)));
    w.adding.aAddSucceedBlock()(DemoName);
    // The block retitles the button for login and opens the login sheet, whose broker list now
    // holds the demo broker.
    EXPECT_EQ(w.title(), u"立即登录"_s);
    EXPECT_TRUE(StartWorld::sheetOn(w.login, &w.host));
    EXPECT_EQ(w.login.comboBrokerList()->currentText(), DemoName) << "its lists refilled";
}

TEST(JYUserShiPanBeginView, WithABrokerTheButtonOpensTheLoginSheet)
{
    StartWorld w;
    // With a broker written before didLoad, the title is for login at once and the click goes
    // straight to the login sheet.
    ASSERT_TRUE(w.brokers.writeServerList(Gb18030Codec::encode(DemoServerList)));
    w.view->didLoad();
    w.view->setShowLoginQsWindowButtonTitle();
    EXPECT_EQ(w.title(), u"立即登录"_s);
    w.view->aShowLoginQsWindowButton()->click();
    EXPECT_TRUE(StartWorld::sheetOn(w.login, &w.host));
    EXPECT_FALSE(w.adding.isWindowLoaded() && w.adding.window()->isVisible());
}

TEST(JYUserShiPanBeginView, TheBrokerListIsAskedForOncePerQuoteUser)
{
    StartWorld w;
    // The service lists no brokers, and the first appearance has no quote user ID, so nothing is
    // asked.
    w.brokers.service.setBrokers({});
    w.appear();
    EXPECT_EQ(w.brokers.listRequests(), 0) << "no quote user yet";

    w.accounts().bridge.setAQuotaUserID(u"7"_s);
    // Quote user "7" brings one request; with no brokers returned, the title stays on adding.
    w.appear();
    EXPECT_EQ(w.brokers.listRequests(), 1);
    EXPECT_EQ(w.view->aQuotaUserID(), u"7"_s);
    EXPECT_EQ(w.title(), u"添加开户券商"_s) << "only the simulated broker is listed";

    w.view->didDisappear();
    // Disappearing and reappearing under the same ID asks for nothing more.
    w.appear();
    EXPECT_EQ(w.brokers.listRequests(), 1) << "the same quote user";

    w.brokers.service.setBrokers({FakeBrokerService::demoBroker(BrokerListFixture::TradePort)});
    // A new ID, "8", with the demo broker on the service brings a second request, and the returned
    // broker turns the title to login.
    w.accounts().bridge.setAQuotaUserID(u"8"_s);
    w.appear();
    EXPECT_EQ(w.brokers.listRequests(), 2);
    EXPECT_EQ(w.title(), u"立即登录"_s) << "the user's broker was added";
}

TEST(JYUserShiPanBeginView, ACustomisedBuildShowsItsHintHidesAccountOpeningAndAsksForNoList)
{
    const TemporaryDocuments documents;
    const CustomInfo broker(fixturePath(u"dingzhi-broker.plist"_s));
    // The world gives the view the broker customisation instead of the maker's.
    StartWorld w(&broker);
    w.accounts().bridge.setAQuotaUserID(u"7"_s);
    w.view->didLoad();
    // Even with quote user "7" set, this appearance sends no list request.
    w.appear();
    EXPECT_EQ(w.view->aAddQsTipTF()->text(), u"请使用临民证券资金账号登录"_s);
    // The account-opening area is hidden in the customised build but shown under the maker's.
    EXPECT_TRUE(w.view->dowmBaseView()->isHidden());
    EXPECT_EQ(w.brokers.listRequests(), 0);
    EXPECT_EQ(w.title(), u"添加开户券商"_s) << "titled from the configured brokers at once";
}

TEST(JYUserShiPanBeginView, HintsAccountOpeningAndSkin)
{
    StartWorld w;
    w.view->didLoad();
    EXPECT_EQ(w.view->aAddQsTipTF()->text(), u"已经在某证券公司开立股票账户，交易前请添加开户券商。"_s);
    EXPECT_EQ(w.view->aKaihuTipTF()->text(), u"从未在任何一家证券公司开户，立马享受Lumeo开户服务。"_s);
    EXPECT_FALSE(w.view->dowmBaseView()->isHidden());

    const UrlOpenerCapture opened;
    // The account-opening button opens a fixed page on the activity host.
    w.view->aKaihuButton()->click();
    EXPECT_EQ(opened.urls(),
              QList<QUrl>{QUrl(w.brokers.endpoints.activityHost() + u"/html/khb/luodiye/pc20150806/"_s)});

    // Each pass switches the skin, reloads the view's theme and compares its colours with the
    // shared theme's values for that skin.
    for (const qint64 skinNumber : {1, 2}) {
        const ScopedTradeSkin skin(skinNumber);
        w.view->reloadThemes();
        const JYThemesManage& theme = JYThemesManage::shareInstance();
        EXPECT_EQ(w.view->jyBackgroundColor(), theme.window_contentView_BgColor());
        EXPECT_EQ(w.view->aKaihuTipTF()->palette().color(QPalette::WindowText),
                  theme.jyXinGuShenGou_TextView_Rule_TextColor());
        for (WTButton* button : {w.view->aShowLoginQsWindowButton(), w.view->aKaihuButton()}) {
            EXPECT_EQ(button->titleColor(), theme.jyUserView_Button_BeginView_TextColor());
            EXPECT_EQ(button->backgroundColor(), theme.jyUserView_Button_BeginViewDef_BgColor());
            EXPECT_EQ(button->highlightBackgroundColor(), theme.jyUserView_Button_BeginViewDef_HighlightBgColor());
            // Both buttons keep a corner radius of 3 on both skins.
            EXPECT_EQ(button->cornerRadius(), 3.0);
        }
    }
}
