#pragma once

#include "CountingHttpClient.h"
#include "EndpointsWith.h"
#include "FakeReachabilityMonitor.h"
#include "FakeAlertPresenter.h"
#include "FakeContainerParts.h"
#include "FakeDataService.h"
#include "FakeHttpServer.h"
#include "FakeNoticeServer.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "Fixtures.h"
#include "MemorySecretStore.h"
#include "NotificationSpy.h"
#include "RecordingProcessStarter.h"
#include "RecordingSelfStock.h"
#include "RecordingAGuPageContainer.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistry.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "TemporaryDocuments.h"
#include "TradeEngineHome.h"

#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/ViewController/NavigationBarViewController.h"
#include "GUI_Layer/WindowController/QVMainWindowController.h"
#include "Platform/Endpoints.h"
#include "Platform/NetworkHttpClient.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/UserInfoManager.h"
#include "Public/UserNotificationsManager.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/UserManager.h"
#include "Trade/configmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A main window over fakes: the fake login service, data service with its own push pool,
// self-stock store (seeded or empty), timers, trade bridge, process starter and alert
// presenter, the market and self-stock pages' container parts (list doubles, and the real
// self-stock tables over the parts' own fakes), its own notification centre and
// user store, a URL capture, endpoints whose
// avatar, feedback, web page and data web service hosts are a loopback HTTP server, and an empty
// app list. The notices come from a fake notice service on a second loopback server, to a manager with its own
// defaults and the current version 2.0.9 (the canned version notice offers 9.9.9). The bridge
// works over the fixture's user store, trade accounts of its own, a fake reachability monitor and
// the tests' trade engine, whose values (the bridge's at exit) land in a broker level of the
// fixture. A test that closes the window sets selfStock to a store of its own before open().
struct MainWindowFixture
{
    // A customisation file of testing/fixtures, or one at an absolute path.
    explicit MainWindowFixture(const QString& customisation = QStringLiteral("dingzhi-maker.plist"))
        : customInfo(QDir::isAbsolutePath(customisation) ? customisation : fixturePath(customisation))
    {
        avatars.listen();
        noticeHost.listen();
        endpoints = endpointsWith({{QStringLiteral("AvatarHost"), avatars.baseAddress()},
                                   {QStringLiteral("FeedbackHost"), avatars.baseAddress()},
                                   {QStringLiteral("NoticeHost"), noticeHost.baseAddress()},
                                   {QStringLiteral("StockPickingHost"), avatars.baseAddress()},
                                   {QStringLiteral("NewsHost"), avatars.baseAddress()},
                                   {QStringLiteral("CommunityHost"), avatars.baseAddress()},
                                   {QStringLiteral("DataWebServiceHost"), avatars.baseAddress()}});
    }

    // No applications in the app list: the apps page opens nothing.
    QVMainWindowController::Collaborators collaborators()
    {
        return {&center,    &login, &service, &pool,   &selfStocks, &users,   &customInfo, &endpoints,
                &http,      &urls,  &timers,  &bridge, &starter,    &alerts,  selfStock,   &noticeManager,
                [this](int status) { exits.append(status); }, nullptr, dir.filePath(QStringLiteral("AppCenter.plist")),
                &marketParts};
    }

    QVMainWindowController& open()
    {
        controller = std::make_unique<QVMainWindowController>(collaborators());
        controller->window();
        return *controller;
    }

    void logIn(const QString& accountType, const QString& userId = QStringLiteral("10023456"))
    {
        UserEntity user;
        user.setUserName(QStringLiteral("abc"));
        user.setUserInfoDict({{QStringLiteral("accountType"), accountType},
                              {QStringLiteral("userid"), userId},
                              {QStringLiteral("account"), QStringLiteral("abc")}});
        users.setCurrentUser(user);
    }

    // The single-stock page showing 600000 in a recording A-share container, its calls cleared.
    RecordingAGuPageContainer& geGuContainer()
    {
        GeGuViewController* geGu = controller->geGuViewController();
        geGu->setParts({.containers = &containers});
        geGu->setParams(QVariantMap{{QStringLiteral("StockCode"), QStringLiteral("600000")},
                                    {QStringLiteral("Market"), QStringLiteral("USHA")}});
        geGu->updatePageControllerView();
        auto* container = dynamic_cast<RecordingAGuPageContainer*>(geGu->currentPageContainerController());
        container->calls.clear();
        return *container;
    }

    NavigationBarViewController& bar() const { return *controller->navigationBarVC(); }
    QVTabbarController& pages() const { return *controller->topLevelTabbarController(); }
    qint64 shownPage() const { return qint64(pages().selectedIndex()); }
    QString title() const { return controller->myWindowTitleTF()->text(); }
    void click(int tag) const { controller->navigationBarItemSelected(bar().buttonWithTag(tag)); }
    // Runs the work queued for the GUI thread (the bridge's callbacks hop there).
    static void runMainQueue() { QCoreApplication::processEvents(); }
    // How many times the bridge saw the application end.
    int bridgeExits() const { return appWillClose.count(QString(AppNotification::app_will_close)); }

    TemporaryDocuments documents;
    QTemporaryDir dir;
    MemorySecretStore secrets;
    UserInfoManager users{&secrets};
    CustomInfo customInfo;
    FakeQuoteLoginService login;
    FakeDataService service;
    SubscribeDataPool pool{&service};
    RecordingSelfStock selfStocks;
    FakeTimerFactory timers;
    NotificationCenter center;
    NotificationSpy spy{center,
                        {QString(AppNotification::JumpToGeGuController),
                         QString(AppNotification::DeliverQuotationTableDataNotification)}};
    FakeHttpServer avatars;
    FakeHttpServer noticeHost;
    FakeNoticeServer notices{noticeHost};
    Endpoints endpoints = Endpoints::load(QString());
    NetworkHttpClient http{&timers, std::chrono::milliseconds(3000)};
    // Counts the notice manager's answers, so a test can wait until it has dealt with them.
    CountingHttpClient noticeClient{http};
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    UserNotificationsManager noticeManager{{&noticeClient, &defaults, &endpoints, &customInfo, QStringLiteral("2.0.9")}};
    QList<QUrl> opened;
    UrlOpener urls{[this](const QUrl& url) {
        opened.append(url);
        return true;
    }};
    UserManager tradeUsers;
    TradeEngineHome tradeHome{QStringLiteral("MainWindow")};
    configmanager tradeConfig{{nullptr, nullptr, nullptr, TradeEngineHome::publicModule()}};
    FakeReachabilityMonitor reachability{center};
    TradeAndQuotaMutual bridge{{&center, &tradeUsers, &tradeConfig, &users, &reachability, [] {}}};
    NotificationSpy appWillClose{center, {QString(AppNotification::app_will_close)}};
    RecordingProcessStarter starter;
    FakeAlertPresenter alerts;
    SelfStock* selfStock = nullptr;
    QList<int> exits;
    PageContainerRegistry containers = [] {
        PageContainerRegistry registry;
        registry.add(QStringLiteral("AGuPageContainerController"),
                     PageContainerRegistry::factoryOf<RecordingAGuPageContainer>());
        return registry;
    }();
    // The market page's containers over list doubles and charts on a fake data service of their own.
    FakeContainerParts marketParts{&center};
    std::unique_ptr<QVMainWindowController> controller;
};
