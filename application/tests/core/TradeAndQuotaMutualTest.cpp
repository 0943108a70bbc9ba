#include "Trade/TradeAndQuotaMutual.h"

#include "FakeReachabilityMonitor.h"
#include "FileBytes.h"
#include "MemorySecretStore.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "RecordingTradeDelegate.h"
#include "TemporaryDocuments.h"
#include "ScriptedCommumodule.h"
#include "SharedTradeCalendarSeed.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/UserEntity.h"
#include "Public/UserInfoManager.h"
#include "Trade/JYTradeDateManage.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/UserManager.h"
#include "Trade/configmanager.h"

#include "clientinterface/module_interface.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <memory>
#include <optional>
#include <thread>

namespace {

const QString NotReachable(AppNotification::JYNotification_Network_NotReachable);
const QString ReachableVia(AppNotification::JYNotification_Network_ReachableVia);
const QString WillClose(AppNotification::app_will_close);
const QStringList LockKeys{"WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE", "WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"};

// A bridge over a quote user store (documents and secrets), trade accounts, reachability and
// a broker level of the tests' trade engine, all of the test's own.
struct BridgeWorld
{
    // A quote user with the passport fields given; a field given no value is left out.
    void logIn(const std::optional<QString>& userId, const std::optional<QString>& accountType,
               const QString& name = QStringLiteral("abc"), const QString& password = QStringLiteral("pw"))
    {
        UserEntity user;
        user.setUserName(name);
        user.setPassword(password);
        UserEntity::UserInfo info{{QStringLiteral("account"), name}};
        if (userId)
            info.insert(QStringLiteral("userid"), *userId);
        if (accountType)
            info.insert(QStringLiteral("accountType"), *accountType);
        user.setUserInfoDict(info);
        users.setCurrentUser(user);
    }

    TemporaryDocuments documents;
    MemorySecretStore secrets;
    UserInfoManager users{&secrets};
    UserManager tradeUsers;
    TradeEngineHome home{QStringLiteral("Bridge")};
    configmanager config{{nullptr, nullptr, nullptr, TradeEngineHome::publicModule()}};
    NotificationCenter center;
    FakeReachabilityMonitor reachability{center};
    TradeAndQuotaMutual bridge{{&center, &tradeUsers, &config, &users, &reachability, [] {}}};
};

// The state of a new or reset bridge (without a quote user in the store).
void expectNoQuoteUserAndNothingVisible(TradeAndQuotaMutual& bridge)
{
    EXPECT_EQ(bridge.aQuotaUserID(), QString(""));
    EXPECT_EQ(bridge.aQuotaAccount(), QString(""));
    EXPECT_EQ(bridge.aQuotaPassword(), QString(""));
    EXPECT_TRUE(bridge.isTouristQuotaUser());
    EXPECT_FALSE(bridge.isTradeVisible());
    EXPECT_FALSE(bridge.isShipanTradeVisible());
}

} // namespace

TEST(TradeAndQuotaMutual, StartsTheTradeSkinWithNoQuoteUserAndNothingVisible)
{
    int skinsApplied = 0;
    TradeWindowHooks::setStartSkin([&] { ++skinsApplied; });
    BridgeWorld w;
    TradeWindowHooks::setStartSkin(nullptr);
    EXPECT_EQ(skinsApplied, 1);
    expectNoQuoteUserAndNothingVisible(w.bridge);
    EXPECT_FALSE(w.bridge.isInQuotaQuickTradeVisible());
}

TEST(TradeAndQuotaMutual, ItsCreationMakesTheSharedTradingDayCalendar)
{
    BridgeWorld w;
    QString firstDay;
    {
        const SharedTradeCalendarSeed seed;
        firstDay = seed.days().front();
        TradeAndQuotaMutual bridge{{&w.center, &w.tradeUsers, &w.config, &w.users, &w.reachability, nullptr}};
    }
    EXPECT_TRUE(JYTradeDateManage::shareInstance().isTradeDayWithDate(firstDay))
        << "the calendar was read while its file was there";
}

TEST(TradeAndQuotaMutual, TheQuoteUserIdIsTheLastRealOneTheStoreGave)
{
    BridgeWorld w;
    w.bridge.setAQuotaUserID(QStringLiteral("777"));
    w.bridge.setIsTouristQuotaUser(false);
    EXPECT_EQ(w.bridge.aQuotaUserID(), QStringLiteral("777")) << "no quote user";
    EXPECT_TRUE(w.bridge.isTouristQuotaUser()) << "no quote user";

    struct Step
    {
        std::optional<QString> userId;
        QString kept;
    };
    // Quote users in turn, and the id kept after each.
    const Step steps[] = {
        {QStringLiteral("NULL"), QStringLiteral("777")},
        {QStringLiteral("NUL"), QStringLiteral("777")},
        {QString(""), QStringLiteral("777")},
        {std::nullopt, QStringLiteral("777")},
        {QStringLiteral("10023456"), QStringLiteral("10023456")},
        {QStringLiteral("NULL"), QStringLiteral("10023456")},
        {QStringLiteral("10023457"), QStringLiteral("10023457")},
    };
    for (const Step& step : steps) {
        w.logIn(step.userId, QStringLiteral("register"));
        EXPECT_EQ(w.bridge.aQuotaUserID(), step.kept)
            << step.userId.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST(TradeAndQuotaMutual, OnlyARegisteredQuoteUserIsNoTourist)
{
    struct Case
    {
        std::optional<QString> accountType;
        bool tourist;
    };
    const Case cases[] = {
        {QStringLiteral("register"), false}, {QStringLiteral("tourist"), true}, {QStringLiteral("Register"), true},
        {QStringLiteral("NULL"), true},      {QString(""), true},               {std::nullopt, true},
    };
    for (const Case& c : cases) {
        BridgeWorld w;
        w.bridge.setIsTouristQuotaUser(!c.tourist);
        w.logIn(QStringLiteral("10023456"), c.accountType);
        EXPECT_EQ(w.bridge.isTouristQuotaUser(), c.tourist)
            << c.accountType.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST(TradeAndQuotaMutual, TheQuoteAccountAndPasswordFollowTheQuoteUserEvenWhenEmpty)
{
    BridgeWorld w;
    w.bridge.setAQuotaAccount(QStringLiteral("kept"));
    w.bridge.setAQuotaPassword(QStringLiteral("secret"));
    EXPECT_EQ(w.bridge.aQuotaAccount(), QStringLiteral("kept")) << "no quote user";
    EXPECT_EQ(w.bridge.aQuotaPassword(), QStringLiteral("secret")) << "no quote user";
    w.logIn(QStringLiteral("10023456"), QStringLiteral("register"), QStringLiteral("abc"), QStringLiteral("pw"));
    EXPECT_EQ(w.bridge.aQuotaAccount(), QStringLiteral("abc"));
    EXPECT_EQ(w.bridge.aQuotaPassword(), QStringLiteral("pw"));
    w.logIn(QStringLiteral("10023456"), QStringLiteral("tourist"), QString(""), QString(""));
    EXPECT_EQ(w.bridge.aQuotaAccount(), QString(""));
    EXPECT_EQ(w.bridge.aQuotaPassword(), QString(""));
}

TEST(TradeAndQuotaMutual, ResetForgetsTheQuoteUserAndHidesTheTradePagesButNotTheQuickTrade)
{
    BridgeWorld w;
    w.bridge.setAQuotaUserID(QStringLiteral("10023456"));
    w.bridge.setAQuotaAccount(QStringLiteral("abc"));
    w.bridge.setAQuotaPassword(QStringLiteral("pw"));
    w.bridge.setIsTouristQuotaUser(false);
    w.bridge.setIsTradeVisible(true);
    w.bridge.setIsShipanTradeVisible(true);
    w.bridge.setIsInQuotaQuickTradeVisible(true);
    w.bridge.resetTradeAndQuotaMutual();
    expectNoQuoteUserAndNothingVisible(w.bridge);
    EXPECT_TRUE(w.bridge.isInQuotaQuickTradeVisible());
}

TEST(TradeAndQuotaMutual, TradeClickAndLogOutCallTheDelegateBackWhileItLives)
{
    BridgeWorld w;
    w.bridge.onClickTrade();
    w.bridge.onlogOutUser();
    auto delegate = std::make_unique<RecordingTradeDelegate>();
    w.bridge.setDelegate(delegate.get());
    EXPECT_EQ(w.bridge.delegate(), delegate.get());
    w.bridge.onClickTrade();
    EXPECT_EQ(delegate->logins, 1);
    EXPECT_EQ(delegate->exits, 0);
    w.bridge.onlogOutUser();
    EXPECT_EQ(delegate->logins, 1);
    EXPECT_EQ(delegate->exits, 1);
    // Held weakly: a destroyed delegate is none.
    delegate.reset();
    EXPECT_EQ(w.bridge.delegate(), nullptr);
    w.bridge.onClickTrade();
    // An object that is no delegate counts as none.
    QObject plain;
    w.bridge.setDelegate(&plain);
    EXPECT_EQ(w.bridge.delegate(), nullptr);
    w.bridge.onClickTrade();
}

TEST(TradeAndQuotaMutual, AReachabilityChangeTellsTheTradeSessionsTheMonitorsStatus)
{
    struct Case
    {
        ReachabilityMonitor::Status status;
        QString posted;
    };
    const Case cases[] = {
        {ReachabilityMonitor::NotReachable, NotReachable},
        {ReachabilityMonitor::ReachableViaLocalNetwork, ReachableVia},
        {ReachabilityMonitor::ReachableViaWideAreaNetwork, ReachableVia},
    };
    BridgeWorld w;
    w.reachability.startNotifier();
    for (const Case& c : cases) {
        NotificationSpy spy(w.center, {NotReachable, ReachableVia});
        w.reachability.setStatus(c.status);
        w.reachability.fire();
        EXPECT_EQ(spy.names(), QStringList{c.posted}) << int(c.status);
        EXPECT_FALSE(spy.lastObject(c.posted).isValid());
    }
}

TEST(TradeAndQuotaMutual, TheReachabilityPostRunsOnTheThreadThatDeliveredTheChange)
{
    BridgeWorld w;
    QObject owner;
    std::thread::id heard;
    w.center.addObserver(&owner, ReachableVia, [&heard](const Notification&) { heard = std::this_thread::get_id(); });
    std::thread::id delivering;
    std::thread change([&] {
        delivering = std::this_thread::get_id();
        w.center.post(QString(ReachabilityMonitor::ChangedNotification));
    });
    change.join();
    EXPECT_EQ(heard, delivering);
}

TEST(TradeAndQuotaMutual, ExitUnlocksTheOrderPanelsThenAnnouncesItOnce)
{
    BridgeWorld w;
    ASSERT_TRUE(w.home.writeBrokerFile(QStringLiteral("qovan.ini"),
                                       "[system]\nWT_BUY_LOCKPRICE=1\nWT_SELL_LOCKPRICE=1\n"
                                       "WT_Buy_LOCKAMOUNT=1\nWT_Sell_LOCKAMOUNT=1\n"));
    w.bridge.setAQuotaAccount(QStringLiteral("abc"));
    w.bridge.setIsTradeVisible(true);

    // What holds when "app_will_close" goes out.
    QStringList locksAtClose;
    QByteArray fileAtClose;
    QString accountAtClose;
    bool tradeVisibleAtClose = true;
    QObject owner;
    w.center.addObserver(&owner, WillClose, [&](const Notification&) {
        for (const QString& key : LockKeys)
            locksAtClose.append(QString::number(w.config.GetConfigValue(QStringLiteral("system"), key, 9u)));
        fileAtClose = readBytes(w.home.brokerFolder() + QStringLiteral("qovan.ini"));
        accountAtClose = w.bridge.aQuotaAccount();
        tradeVisibleAtClose = w.bridge.isTradeVisible();
    });
    NotificationSpy spy(w.center, {WillClose});
    w.bridge.onAppWillExit();

    EXPECT_EQ(spy.count(WillClose), 1);
    EXPECT_FALSE(spy.lastObject(WillClose).isValid());
    EXPECT_EQ(locksAtClose, QStringList({"0", "0", "0", "0"}));
    for (const QString& key : LockKeys)
        EXPECT_TRUE(fileAtClose.contains(key.toLatin1() + "=0")) << key.toStdString() << "\n"
                                                                 << fileAtClose.constData();
    EXPECT_EQ(accountAtClose, QString(""));
    EXPECT_FALSE(tradeVisibleAtClose);
}

TEST(TradeAndQuotaMutual, ExitLogsTheTradeAccountsOutBeforeAnnouncingIt)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    BridgeWorld w;
    TradeAndQuotaMutual bridge{{&w.center, &accounts.users, &w.config, &w.users, &w.reachability, [] {}}};
    int listedAtClose = -1;
    bool loggedInAtClose = true;
    QObject owner;
    w.center.addObserver(&owner, WillClose, [&](const Notification&) {
        listedAtClose = accounts.users.getUserCount();
        loggedInAtClose = account->isUserLogin();
    });
    bridge.onAppWillExit();
    EXPECT_EQ(listedAtClose, 0);
    EXPECT_FALSE(loggedInAtClose);
    EXPECT_EQ(TradeAccountFixture::sessionOf(*account).moduleFunctions("disconnect").size(), 1u);
}

TEST(TradeAndQuotaMutual, ExitSavesWhatTheTradeModuleHolds)
{
    // Held by the system level, which takes values while no broker level is open; the exit's lock
    // writes go to the broker level's file, so only the save can write this one.
    const QByteArray held = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    void* const module = TradeEngineHome::publicModule();
    ASSERT_EQ(module_interface::SetConfigValue(module, "BridgeExit", "held", held.constData(), 0), 0);
    const QString systemFile = TradeEngineHome::baseFolder() + QStringLiteral("config/trade/communal/qovan.ini");
    ASSERT_FALSE(readBytes(systemFile).contains("held=" + held));
    BridgeWorld w;
    w.bridge.onAppWillExit();
    EXPECT_TRUE(readBytes(systemFile).contains("held=" + held));
}
