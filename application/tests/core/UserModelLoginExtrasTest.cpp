// The account's branch notice decision, login report and last-login echo, over the real trade
// configuration of a broker level of their own.
#include "Trade/UserModel.h"

#include "Public/CustomInfo.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/configmanager.h"
#include "Trade/servercfgManager.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "QStringPrinting.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"
#include "WaitFor.h"
#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// 12:00 in Beijing.
qint64 noonOf(const QDate& day)
{
    // 04:00 UTC plus Beijing's eight-hour offset is 12:00. At noon the date is the same in both
    // zones, so 2024-01-05 gives the 20240105 that the tests check.
    return QDateTime(day, QTime(4, 0), Qt::UTC).toSecsSinceEpoch();
}

// An account on a broker level of its own (with the brokers of the server list, when given), the
// server's clock at noon of 2024-01-05, and the windows' slots recording what they are asked to
// show.
struct LoginExtras
{
    // Members are built in declaration order: home first, then config inside it, then the fixture.
    // The body points the fixture at config, and at the customisation and a broker list when they
    // are given, then creates the account.
    explicit LoginExtras(const QString& level, const CustomInfo* customisation = nullptr,
                         const QByteArray& serverList = QByteArray())
        : home(level)
    {
        // The notice logic reads the date from this server time, not from the local clock.
        accounts.quoteLogin.setServerTime(noonOf(QDate(2024, 1, 5)));
        accounts.config = &config;
        if (customisation)
            accounts.customInfo = customisation;
        if (!serverList.isEmpty()) {
            EXPECT_TRUE(home.writeBrokerFile(QStringLiteral("server.ini"), serverList));
            // A broker manager is built from the fixture's collaborators only when a server list
            // is given. Otherwise accounts.brokers stays as the fixture set it.
            brokers = std::make_unique<servercfgManager>(servercfgManager::Collaborators{
                TradeEngineHome::publicModule(), &accounts.bridge, &config, &accounts.http, &accounts.endpoints,
                &accounts.timers});
            accounts.brokers = brokers.get();
        }
        account = accounts.newAccount();
        // The notice hook also checks that every notice is shown for this test's account.
        TradeWindowHooks::setBranchNotice([this](const std::shared_ptr<UserModel>& shownFor, const QString& html) {
            EXPECT_EQ(shownFor, account);
            notices.append(html);
        });
        TradeWindowHooks::setLastLoginEcho([this](const QString& text) { echoes.append(text); });
    }
    // Both hooks capture this, so they are cleared before the object goes away and cannot be
    // called by a later test.
    ~LoginExtras()
    {
        TradeWindowHooks::setBranchNotice(nullptr);
        TradeWindowHooks::setLastLoginEcho(nullptr);
    }

    // The notices shown for the texts, one after the other.
    QStringList show(const QStringList& texts)
    {
        // Earlier notices are dropped, so the result covers only these texts. processEvents runs
        // notices that were posted to the event queue.
        notices.clear();
        for (const QString& text : texts)
            account->handleDeptinfoStr(text);
        QCoreApplication::processEvents();
        return notices;
    }
    // Writes an unsigned setting under "system" in this test's own configuration.
    void set(const char* key, quint32 value) { config.SetConfigValue("system", key, value); }

    TradeEngineHome home;
    // Declared before accounts, so it outlives the fixture that keeps a pointer to it.
    const configmanager config{{nullptr, nullptr, nullptr, TradeEngineHome::publicModule()}};
    TradeAccountFixture accounts;
    std::unique_ptr<servercfgManager> brokers;
    std::shared_ptr<RecordingUserModel> account;
    QStringList notices;
    QStringList echoes;
};

} // namespace

TEST(UserModel, ANoticeSeenBeforeShowsAgainOnlyWhenTheUserLetsIt)
{
    LoginExtras extras(QStringLiteral("NoticeAgain"));
    const QString notice = QStringLiteral("系统维护");
    // With ShowAgain at 0 a notice shows once. Its MD5 and the server's date are stored as the
    // last notice seen.
    extras.set("WT_TipDlg_ShowAgain", 0);
    EXPECT_EQ(extras.show({notice, notice}), QStringList{notice}) << "new, then seen";
    EXPECT_EQ(extras.config.GetConfigValue("system", "WT_LastNotiID", QString()), tools::getMd5String(notice));
    EXPECT_EQ(extras.config.GetConfigValue("system", "WT_LastNotiDate", 0u), 20240105u) << "the server's date";

    // With ShowAgain at 1 the same notice shows every time.
    extras.set("WT_TipDlg_ShowAgain", 1);
    EXPECT_EQ(extras.show({notice, notice}), (QStringList{notice, notice}));
}

TEST(UserModel, AFlaggedHeaderDecidesWhateverTheSettingsSay)
{
    LoginExtras extras(QStringLiteral("NoticeFlags"));
    extras.set("WT_TipDlg_ShowAgain", 0);
    extras.set("WT_TipDlg_ShowToday", 0);
    // A "0#" header hides the notice and a "1#" header forces it, whatever either setting says.
    // Only the text after the first CRLF is shown.
    EXPECT_TRUE(extras.show({QStringLiteral("0#new\r\nhidden"), QStringLiteral("0#new\r\nhidden")}).isEmpty());
    const QString forced = QStringLiteral("1#forced\r\nshown");
    EXPECT_EQ(extras.show({forced, forced, forced}), QStringList(3, QStringLiteral("shown")));
}

TEST(UserModel, ANoticeShowsOnceADayWhenTheUserAsksSo)
{
    LoginExtras extras(QStringLiteral("NoticeDaily"));
    extras.set("WT_TipDlg_ShowToday", 0);
    const QString notice = QStringLiteral("每日提示");
    EXPECT_EQ(extras.show({notice, notice}), QStringList{notice});
    // Moving the server's clock one day forward lets the same notice show once more.
    extras.accounts.quoteLogin.setServerTime(noonOf(QDate(2024, 1, 6)));
    EXPECT_EQ(extras.show({notice, notice}), QStringList{notice});
}

TEST(UserModel, AnEmptyNoticeIsIgnoredAndTheBodyIsHtml)
{
    LoginExtras extras(QStringLiteral("NoticeText"));
    // "NUL", "NULL", a null text and an empty text all show nothing, and none is stored as the
    // last notice.
    EXPECT_TRUE(extras.show({QStringLiteral("NUL"), QStringLiteral("NULL"), QString(), QString("")}).isEmpty());
    EXPECT_EQ(extras.config.GetConfigValue("system", "WT_LastNotiID", QString("")), QString(""));
    // The first line is dropped. The tab and the space before "a" together give five &nbsp;, and
    // the CRLF becomes "</br>".
    EXPECT_EQ(extras.show({QStringLiteral("head\r\n\t a\r\nb")}), QStringList{QString("&nbsp;").repeated(5) + "a</br>b"});
}

TEST(UserModel, TheLoginCompletionsNoticeShows)
{
    LoginExtras extras(QStringLiteral("NoticeCompletion"));
    const tradeLoginModel login = TradeAccountFixture::loginOf(TradeAccountFixture::realAccount());
    extras.account->tradeLogin(&login);
    // The completion's yybnotice arrives in GB18030 and is shown decoded.
    TradeAccountFixture::deliver(*extras.account,
                                 FakeEngineSink::unsolicited(TradeReqType::LoginCompletion,
                                                             {{"yybnotice", testsupport::Gb18030("开户提示")}}));
    QCoreApplication::processEvents();
    EXPECT_EQ(extras.notices, QStringList{QStringLiteral("开户提示")});
}

TEST(UserModel, ANoticeHeldFromTheConnectionShowsAfterAFailedLogin)
{
    LoginExtras extras(QStringLiteral("NoticeHeld"));
    const tradeLoginModel login = TradeAccountFixture::loginOf(TradeAccountFixture::realAccount());
    extras.account->tradeLogin(&login);
    // A notice the session holds from the connection is still shown when the completion fails with
    // -2.
    TradeAccountFixture::sessionOf(*extras.account).setYybNotice(QStringLiteral("暂停交易"));
    TradeAccountFixture::deliver(*extras.account,
                                 FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {{"errorcode", "-2"}}));
    QCoreApplication::processEvents();
    EXPECT_EQ(extras.notices, QStringList{QStringLiteral("暂停交易")});
    EXPECT_FALSE(extras.account->isUserLogin());
}

TEST(UserModel, TheLoginReportGoesOnceWithEveryFieldEncodedAndNoPassword)
{
    const testsupport::BrokerAccount demo = TradeAccountFixture::realAccount();
    const QByteArray broker = QByteArray::fromStdString(demo.broker);
    // The server list maps the broker to "77_1_1_1__,65537,…". The report's qsid of 77 is the
    // first field of that entry.
    LoginExtras extras(QStringLiteral("LoginReport"), nullptr,
                       "[server_list]\n" + broker + "=77_1_1_1__,65537," + broker + "\n");
    const LogCapture log;
    const std::shared_ptr<RecordingUserModel> account = extras.accounts.logIn(demo);
    QCoreApplication::processEvents();
    // The report is sent after the login returns, so the test polls until exactly one request
    // exists.
    ASSERT_TRUE(waitFor([&] { return extras.accounts.services.requestCount() == 1; }));

    const FakeHttpRequest report = extras.accounts.services.requests().front();
    EXPECT_EQ(report.path, QStringLiteral("/update/"));
    EXPECT_EQ(report.queryValue("p"), QStringLiteral("upload_userinfo"));
    EXPECT_EQ(report.queryValue("v"), QStringLiteral("20240105"));
    EXPECT_EQ(report.queryValue("qsid"), QStringLiteral("77"));
    const QString mac = tools::getMacAddr().value_or(QString());
    // The userinfo value joins the fields with no separator between them. It carries the login
    // account, the MAC and the fund account, but no password.
    EXPECT_EQ(report.queryValue("userinfo"),
              "userid=quote-userversion=mac_" + tools::getTradeProductAndVersion() + "qsid=77dlzh="
                  + QString::fromStdString(demo.account) + "ip=mac=" + mac + ";callway=0loginmode=0zjzh="
                  + QString::fromStdString(demo.fundAccount) + "dumpState=0type=mac");
    // Empty secrets are skipped, because an empty string is found in any text.
    for (const std::string& secret : {demo.tradePassword, demo.commPassword}) {
        if (!secret.empty()) {
            EXPECT_FALSE(report.query.contains(QString::fromStdString(secret))) << secret;
            EXPECT_FALSE(log.contains(QString::fromStdString(secret))) << "traced: " << secret;
        }
    }

    // A second completion for the same account sends no second report.
    TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(account->loginReports(), 1) << "a second completion reports nothing";
    EXPECT_EQ(extras.accounts.services.requestCount(), 1);
}

TEST(UserModel, TheLastLoginEchoFillsTheStringTablesTemplate)
{
    const CustomInfo flagged(fixturePath(QStringLiteral("dingzhi-broker.plist")));
    const CustomInfo maker(fixturePath(QStringLiteral("dingzhi-maker.plist")));
    // The test runs once per customisation. The maker build shows no echo. The broker build fills
    // the string table's template from login_time and login_ip and leaves the login way empty.
    for (const CustomInfo* customisation : {&flagged, &maker}) {
        LoginExtras extras(QStringLiteral("LastLogin"), customisation);
        const tradeLoginModel login = TradeAccountFixture::loginOf(TradeAccountFixture::realAccount());
        extras.account->tradeLogin(&login);
        TradeAccountFixture::deliver(
            *extras.account, FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin,
                                                         {{"extend_data", testsupport::Gb18030(
                                                                              "login_time=2024-01-04 09:30&login_ip=10.0.0.8&x")}}));
        QCoreApplication::processEvents();
        if (customisation == &maker) {
            EXPECT_TRUE(extras.echoes.isEmpty()) << "the build shows no echo";
            continue;
        }
        EXPECT_EQ(extras.echoes, QStringList{QStringLiteral("上次登录时间：2024-01-04 09:30\n上次登录地址：10.0.0.8\n登录方式：")});
    }
}

TEST(UserModel, TheLastLoginEchoNeedsFields)
{
    LoginExtras extras(QStringLiteral("LastLoginEmpty"));
    // A null text, "NULL" and a text with no pairs are each handed straight to
    // _handleLastLoginInfo, and none of them produces an echo.
    for (const QString& extendData : {QString(), QStringLiteral("NULL"), QStringLiteral("no pairs")})
        extras.account->_handleLastLoginInfo(extendData);
    QCoreApplication::processEvents();
    EXPECT_TRUE(extras.echoes.isEmpty());
}
