/*
 * Tests UserManager, the list of trade accounts, through TradeAccountFixture, which supplies the
 * manager, a notification center and scripted sessions. Accounts are logged in through the
 * fixture, or login phases are fed to them with FakeEngineSink. The tests then check the list, the
 * active account, and what each scripted session was asked to do. Covered are: reuse of an account
 * whose login failed, one list entry per identity, logout before deletion and at exit, link
 * notifications reaching every account, the active account's available funds, and changes to the
 * list racing logins on delivery threads.
 */
#include "Trade/UserManager.h"

#include "Public/AppNotifications.h"
#include "Trade/TradeReqType.h"
#include "Trade/commumodule.h"

#include "FakeEngineSink.h"
#include "QStringPrinting.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Gives the account the identity of another, as its login would.
void takeIdentity(UserModel& account, const UserModel& of)
{
    // The value returned by lockUserInfo is kept until the function returns, so both setters run
    // while it is alive. Only the login account and the broker id are copied.
    const UserModel::Identity identity = of.identity();
    const auto details = account.lockUserInfo();
    account.getUserInfo().setStrLoginAccount(identity.loginAccount);
    account.getUserInfo().setStrUniqueQsid(identity.uniqueQsid);
}

} // namespace

TEST(UserManager, AnAccountWhoseLoginFailedIsUsedAgain)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> loggedIn = accounts.logIn(TradeAccountFixture::realAccount());
    // While another account is logged in, getOneUserModel hands out a second account.
    const std::shared_ptr<UserModel> failed = accounts.users.getOneUserModel();
    EXPECT_NE(failed, loggedIn);
    // A password login failing with errorcode -1 does not use the account up. The next
    // getOneUserModel returns the same one, and the count stays at two.
    TradeAccountFixture::deliver(*failed, FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin,
                                                                      {{"errorcode", "-1"}, {"errormsg", "x"}}));
    EXPECT_EQ(accounts.users.getOneUserModel(), failed);
    EXPECT_EQ(accounts.users.getUserCount(), 2);
}

TEST(UserManager, OneEntryPerIdentity)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> listed = accounts.logIn(TradeAccountFixture::realAccount());
    const std::shared_ptr<RecordingUserModel> twin = UserModel::create<RecordingUserModel>(accounts.collaborators());
    takeIdentity(*twin, *listed);
    // isUserExist goes by identity, so the unlisted twin counts as existing.
    EXPECT_TRUE(accounts.users.isUserExist(twin));
    // Adding the twin, adding the listed account again and adding null each leave the list at its
    // single listed entry.
    accounts.users.addUser(twin);
    accounts.users.addUser(listed);
    accounts.users.addUser(nullptr);
    EXPECT_EQ(accounts.users.arrayUser(), QList<std::shared_ptr<UserModel>>{listed});

    // Activating the identity activates the listed account; the twin is not in the list.
    accounts.users.setActiveUser(twin);
    EXPECT_EQ(accounts.users.getActiveUser(), listed);
    // The lookup needs both the fund account and the broker id to match. With 9188 in place of
    // 65537 it finds nothing.
    EXPECT_EQ(accounts.users.findUserByZjzh(QStringLiteral("100012345678"), QStringLiteral("65537")), listed);
    EXPECT_EQ(accounts.users.findUserByZjzh(QStringLiteral("100012345678"), QStringLiteral("9188")), nullptr);

    // Clearing the active account also clears the listed account's own active flag.
    accounts.users.setActiveUser(nullptr);
    EXPECT_EQ(accounts.users.getActiveUser(), nullptr);
    EXPECT_FALSE(listed->bActiveUser());
}

TEST(UserManager, DeletingAnAccountLogsItOutFirst)
{
    TradeAccountFixture accounts;
    // kept logs in first, so the second login is the active one.
    const std::shared_ptr<RecordingUserModel> kept = accounts.logIn(accounts.book.Accounts()[1]);
    const std::shared_ptr<RecordingUserModel> active = accounts.logIn(TradeAccountFixture::realAccount());
    ASSERT_EQ(accounts.users.getActiveUser(), active);
    // Deleting the active account leaves no active account. kept does not take its place.
    accounts.users.deleteUser(active);
    EXPECT_EQ(accounts.users.getActiveUser(), nullptr);
    EXPECT_EQ(accounts.users.arrayUser(), QList<std::shared_ptr<UserModel>>{kept});
    EXPECT_FALSE(active->isUserLogin());
    // The deleted account's last data request must be the logout, and its session must be
    // disconnected exactly once.
    const std::vector<ScriptedCommumodule::Sent> logouts = TradeAccountFixture::sessionOf(*active).dataRequests();
    ASSERT_FALSE(logouts.empty());
    EXPECT_EQ(logouts.back().name, std::to_string(TradeReqType::Logout));
    EXPECT_EQ(TradeAccountFixture::sessionOf(*active).moduleFunctions("disconnect").size(), 1u);
}

TEST(UserManager, AtExitEveryAccountIsLoggedOutAndDropped)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> first = accounts.logIn(TradeAccountFixture::realAccount());
    const std::shared_ptr<RecordingUserModel> second = accounts.logIn(TradeAccountFixture::simulatedAccount());
    // Exit empties the list, and each account's session is disconnected once.
    accounts.users.appWillExitClearAllUser();
    EXPECT_EQ(accounts.users.getUserCount(), 0);
    for (const auto& account : {first, second})
        EXPECT_EQ(TradeAccountFixture::sessionOf(*account).moduleFunctions("disconnect").size(), 1u);
}

// The quote login's wake and the bridge's reachability reach the accounts by notification.
TEST(UserManager, TheTradeLinkNotificationsReachEveryAccount)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> first = accounts.logIn(TradeAccountFixture::realAccount());
    const std::shared_ptr<RecordingUserModel> second = accounts.logIn(TradeAccountFixture::simulatedAccount());
    // fresh has never logged in, yet it must still follow the link notifications.
    const std::shared_ptr<RecordingUserModel> fresh = accounts.newAccount();
    // NotReachable sets the lost-connection flag on every account's session, and ReachableVia
    // clears it again.
    accounts.center.post(QString(AppNotification::JYNotification_Network_NotReachable));
    for (const auto& account : {first, second, fresh})
        EXPECT_TRUE(account->tradeCommuModel()->isLostSocketConnection());
    accounts.center.post(QString(AppNotification::JYNotification_Network_ReachableVia));
    for (const auto& account : {first, second, fresh})
        EXPECT_FALSE(account->tradeCommuModel()->isLostSocketConnection());
}

TEST(UserManager, AvailableFundsAreThoseOfTheActiveAccount)
{
    TradeAccountFixture accounts;
    // With no active account the funds are an empty string, not a null one.
    EXPECT_EQ(accounts.users.getActiveUserStrKyje(), QStringLiteral(""));
    EXPECT_FALSE(accounts.users.getActiveUserStrKyje().isNull());
    accounts.logIn(TradeAccountFixture::realAccount());
    EXPECT_FALSE(accounts.users.getActiveUserStrKyje().isEmpty());
    // Once logged in, the value is the active account's own strKyje.
    EXPECT_EQ(accounts.users.getActiveUserStrKyje(), accounts.users.getActiveUser()->getUserInfo().zichanData().strKyje());
}

// Logins of several accounts complete on delivery threads while the GUI thread reads and
// changes the list: nothing is lost and one identity ends active.
TEST(UserManager, LoginsOnDeliveryThreadsAndListChangesOnTheGuiThreadDoNotRace)
{
    TradeAccountFixture accounts;
    constexpr int Accounts = 6;
    std::vector<std::shared_ptr<RecordingUserModel>> logins;
    // Each account logs in under its own login account, "50000" to "50005", so the six identities
    // differ.
    for (int i = 0; i < Accounts; ++i) {
        const std::shared_ptr<RecordingUserModel> account = UserModel::create<RecordingUserModel>(accounts.collaborators());
        tradeLoginModel login = TradeAccountFixture::loginOf(TradeAccountFixture::realAccount());
        login.setStrAccount(QStringLiteral("5000%1").arg(i));
        account->tradeLogin(&login);
        logins.push_back(account);
    }
    std::vector<std::unique_ptr<FakeEngineSink>> sinks;
    for (const auto& account : logins) {
        commumodule* session = account->tradeCommuModel();
        // Each sink hands a password-login phase to its account's session response handler on
        // another thread. wait() below blocks until they are delivered.
        sinks.push_back(std::make_unique<FakeEngineSink>(
            [session](CQLBaseResponse& response) { return session->responceHandle().OnRspNotify(response); }));
        sinks.back()->feedLater(FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin, {{"gdxm", "h"}}));
    }
    // For 200 rounds the test thread reads the list, adds a throwaway account and deletes it,
    // while the phases arrive.
    for (int round = 0; round < 200; ++round) {
        for (const std::shared_ptr<UserModel>& listed : accounts.users.arrayUser())
            accounts.users.isUserExist(listed);
        const std::shared_ptr<RecordingUserModel> extra = UserModel::create<RecordingUserModel>(accounts.collaborators());
        accounts.users.addUser(extra);
        accounts.users.getActiveUser();
        accounts.users.findUserByZjzh(QStringLiteral("880001"), QStringLiteral("65537"));
        accounts.users.deleteUser(extra);
    }
    for (auto& sink : sinks)
        sink->wait();
    // Only the six logins remain. Every extra account was deleted, and every login joined the list
    // at its password phase.
    EXPECT_EQ(accounts.users.getUserCount(), Accounts);
    int active = 0;
    for (const auto& account : logins) {
        EXPECT_TRUE(accounts.users.arrayUser().contains(account));
        active += account->bActiveUser() ? 1 : 0;
    }
    // All six complete their password phase, yet exactly one ends active.
    EXPECT_EQ(active, 1);
}

// An account made outside the list joins it at its first login phase, by the identity of its
// login, even while a fresh account (no identity yet) is listed.
TEST(UserManager, AnAccountLoggingInIsKnownByItsIdentityFromTheFirstPhase)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> fresh = accounts.newAccount();
    const std::shared_ptr<RecordingUserModel> other = UserModel::create<RecordingUserModel>(accounts.collaborators());
    const tradeLoginModel login = TradeAccountFixture::loginOf(TradeAccountFixture::realAccount());
    other->tradeLogin(&login);
    TradeAccountFixture::deliver(*other, FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin, {{"gdxm", "h"}}));
    // other joins after fresh, which holds no identity yet, and the password phase makes other the
    // active account.
    EXPECT_EQ(accounts.users.arrayUser(), (QList<std::shared_ptr<UserModel>>{fresh, other}));
    EXPECT_TRUE(other->bActiveUser());
    EXPECT_FALSE(fresh->bActiveUser());
    EXPECT_EQ(accounts.users.getActiveUser(), other);
}
