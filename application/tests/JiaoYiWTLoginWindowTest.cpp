/*
 * Tests JiaoYiWTLoginWindow, the broker login window. Each broker's server-list line fills the
 * broker, crypt, account-type and server lists. The tests also cover the ordered form checks with
 * the drawn verification code, and the parameters a login click gives the new account's
 * communication model. Further tests cover the replies to success and failure notifications, the
 * saved-account lists in the config's system section, skins, adding a broker, and a full login
 * against a local broker server. LoginWorld writes ServerList GB18030-encoded through the broker
 * list fixture and builds the window with injected timers, a seeded random source and an
 * add-broker window, then shows it. Tests drive the widgets directly and read alerts from the
 * fixture's alert recorder and the sent parameters from the last account in the user list.
 */
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindow.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Controls/NSComboboxEx.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/Controls/comboitemview.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsWindow.h"
#include "Trade/UserModel.h"
#include "Trade/commumodule.h"
#include "Trade/tools.h"

#include "BrokerListFixture.h"
#include "FakeTradeWebPage.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "WaitFor.h"

#include "support/FakeBrokerBook.h"
#include "support/FakeBrokerServer.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Window = JiaoYiWTLoginWindow;

// Brokers of the test's server.ini: crypt kinds, account types, servers; 甲 is keyed "15-67".
const QString Jia = u"甲证券"_s;
// The keys the tests use are these display names, which also open each broker's server section.
const QString Yi = u"乙证券"_s;
const QString Bing = u"丙证券"_s;
const QString Ding = u"丁证券"_s;
// The third underscore field becomes strYybid and the number after the first comma strUniqueQsid
// (102 and 131073 for 乙). 甲's crypt part gives two crypt kinds, and its "code-label" pairs give
// two account types. Empty or HT parts give one Qovan kind. 丁's malformed parts leave one crypt
// kind and one account type, and 丁 has no server section.
const QString ServerList = u"[server_list]\n"
                           "甲证券=15_67_101_1_AC|QOVAN_0-资金帐户|1-信用帐户,65537,甲证券\n"
                           "乙证券=20_1_102_1_HT_,131073,乙证券\n"
                           "丙证券=30_2_103_1__,196609,丙证券\n"
                           "丁证券=40_3_104_1_NULL|QOVAN|NUL_坏|2-x-y|3-期权帐户,262145,丁证券\n"
                           "[甲证券]\n主站=127.0.0.1:9001\n备站=127.0.0.1:9002\n"
                           "[乙证券]\n乙站=127.0.0.1:9003\n"
                           "[丙证券]\n丙站=127.0.0.1:9004\n"_s;
// Passwords typed in the form. The end-to-end test checks that none of what it types reaches the
// log.
const QString Password = u"trade-pw-135"_s;
const QString CommPassword = u"comm-pw-246"_s;
// The crypt label that shows the drawn code instead of the communication password; QovanLabel
// shows the password field instead.
const QString CodeLabel = u"验证码"_s;
const QString QovanLabel = u"Qovan加密"_s;

// The window over the broker list fixture with the brokers above, no quote user (so no broker
// service refresh unless a test sets one), fake timers, a seeded random source, the maker's
// customisation unless another is given and an add-broker window on a fake page; shown.
struct LoginWorld
{
    // With no customisation the maker build is used, which allows broker-list fetches and shows
    // the broker controls.
    explicit LoginWorld(const CustomInfo* customisation = nullptr)
    {
        // The list must be written before the window is built, because the window reads it when it
        // fills its lists.
        EXPECT_TRUE(brokers.writeServerList(Gb18030Codec::encode(ServerList)));
        window = std::make_unique<Window>(Window::Collaborators{
            .center = &accounts().center,
            .bridge = &accounts().bridge,
            .brokers = brokers.manager.get(),
            .users = &accounts().users,
            .config = &brokers.config,
            .customInfo = customisation ? customisation : maker.info.get(),
            .timers = &timers,
            .alerts = &accounts().alerts,
            .layouts = nullptr,
            .addBroker = &adding,
            .random = &random,
        });
        // Shows the window at once, so the first broker's lists are filled before any test step.
        window->showWindow();
    }

    TradeAccountFixture& accounts() { return brokers.accounts; }

    void chooseBroker(const QString& name)
    {
        // Setting the text alone is not relied on; onChangeBroker refills crypt, account-type,
        // server and saved-account lists.
        window->comboBrokerList()->setCurrentText(name);
        window->onChangeBroker();
    }
    void chooseCrypt(const QString& label)
    {
        window->comboCrypt()->setCurrentText(label);
        // The crypt handler is what clears both second secrets and switches which field is shown.
        window->cyrptComboChanged(window->comboCrypt());
    }
    void type(const QString& account, const QString& password, const QString& commPassword = QString())
    {
        window->comboUserId()->setEditText(account);
        window->passwordTextField()->setText(password);
        // An omitted communication password clears the field rather than leaving earlier text.
        window->CommPasswordTextField()->setText(commPassword);
    }

    QString system(const QString& key) const { return brokers.config.GetConfigValue("system", key, QString()); }
    void setSystem(const QString& key, const QString& value) const { brokers.config.SetConfigValue("system", key, value); }
    // The broker's saved-account list as text.
    QString savedList(const QString& brokerKey) const { return tools::Base64Decode(system(brokerKey)); }

    std::shared_ptr<UserModel> loggingIn() const
    {
        // A login click appends an account to the user list, so the last account is the one the
        // click made; with an empty list there is none.
        const QList<std::shared_ptr<UserModel>> listed = brokers.accounts.users.arrayUser();
        return listed.isEmpty() ? nullptr : listed.back();
    }
    std::optional<tradeLoginModel> loginParameters() const
    {
        const std::shared_ptr<UserModel> account = loggingIn();
        // No parameters means the click sent nothing, which the check tests use to show that a
        // login was refused.
        return account ? account->tradeCommuModel()->tradeLoginParam() : std::nullopt;
    }
    // Fills the form, presses the login button; the parameters sent, if any.
    std::optional<tradeLoginModel> logIn(const QString& account = u"10001"_s)
    {
        type(account, Password);
        window->loginBtn()->click();
        return loginParameters();
    }

    const AlertRequest* lastAlert()
    {
        return accounts().alerts.shown().isEmpty() ? nullptr : &accounts().alerts.shown().back().request;
    }
    // Answers the alert up, so that the next may show.
    void dismissAlert() { accounts().alerts.answer(0); }

    void postFailure(const QVariant& failure)
    {
        // The window reacts only after the queue has run the posted notification, hence the drain.
        accounts().center.post(QString(AppNotification::wtlogin_fail), failure);
        ASSERT_TRUE(mainQueueDrained());
    }
    // A success of a new account of the list, real or simulated.
    void postSuccess(bool simulated)
    {
        const std::shared_ptr<UserModel> account = accounts().newAccount();
        // The simulated flag decides whether this window reacts at all, as the success test shows.
        account->setIsMoniUser(simulated);
        accounts().center.post(QString(AppNotification::wtlogin_success), QVariant::fromValue(account));
        ASSERT_TRUE(mainQueueDrained());
    }

    bool isIdle() const
    {
        // Idle means the button shows its plain title, is enabled, and its progress overlay is
        // hidden.
        return window->loginBtn()->text() == u"登录"_s && window->loginBtn()->isEnabled()
               && window->hoverViewForLoginBtn()->isHidden();
    }
    bool secretsCleared() const
    {
        return window->passwordTextField()->text().isEmpty() && window->CommPasswordTextField()->text().isEmpty()
               && window->jiamiYZMTextField()->text().isEmpty();
    }
    QWidget* focused() const { return window->window()->focusWidget(); }
    QWidget* accountField() const { return window->comboUserId(); }

    // Declared first, because adding and the constructor both use brokers and its accounts.
    BrokerListFixture brokers{u"WTLogin"_s};
    FakeTimerFactory timers;
    // A fixed seed, so the drawn codes repeat from run to run.
    QRandomGenerator random{184};
    WrittenCustomisation maker{false};
    // Set by the page factory when the add-broker window creates its web page.
    FakeTradeWebPage* page = nullptr;
    // The add-broker window runs on the broker fixture's own timers, not on the window's timers.
    AddQsWindow adding{AddQsWindow::Collaborators{
        .center = &accounts().center,
        .bridge = &accounts().bridge,
        .brokers = brokers.manager.get(),
        .config = &brokers.config,
        .plist = nullptr,
        .http = &brokers.client,
        .endpoints = &brokers.endpoints,
        .timers = &brokers.timers,
        .alerts = &accounts().alerts,
        .layouts = nullptr,
        .pages = FakeTradeWebPage::factory(&page),
        .screenSize = [] { return QSize(1440, 900); },
    }};
    std::unique_ptr<Window> window;
};

QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int index = 0; index < combo->count(); ++index)
        items << combo->itemText(index);
    return items;
}

QList<QLabel*> codeLabels(const Window& window)
{
    // The five code labels are direct children of the code view; their child order is their order
    // in the code.
    return window.jiamiTypeForYZMView()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

QString drawnCode(const Window& window)
{
    QString code;
    for (const QLabel* label : codeLabels(window))
        code += label->text();
    return code;
}

} // namespace

TEST(JiaoYiWTLoginWindow, TheBrokersCryptKindsAndAccountTypesFillTheirLists)
{
    struct Case
    {
        QString broker;
        QStringList crypts;
        QStringList accountTypes;
        QMap<QString, QString> codes;
        bool codeShown;
    };
    const Case cases[] = {
        {Jia, {CodeLabel, QovanLabel}, {u"资金帐户"_s, u"信用帐户"_s}, {{u"资金帐户"_s, u"0"_s}, {u"信用帐户"_s, u"1"_s}}, true},
        {Yi, {u"Qovan加密(HT)"_s}, {u"资金帐户"_s}, {{u"资金帐户"_s, u"0"_s}}, false},
        {Bing, {QovanLabel}, {u"资金帐户"_s}, {{u"资金帐户"_s, u"0"_s}}, false},
        {Ding, {QovanLabel}, {u"期权帐户"_s}, {{u"期权帐户"_s, u"3"_s}}, false},
    };
    LoginWorld world;
    // Brokers appear in the order of the server list.
    EXPECT_EQ(itemsOf(world.window->comboBrokerList()), (QStringList{Jia, Yi, Bing, Ding}));
    for (const Case& one : cases) {
        SCOPED_TRACE(one.broker.toStdString());
        world.chooseBroker(one.broker);
        EXPECT_EQ(itemsOf(world.window->comboCrypt()), one.crypts);
        EXPECT_EQ(world.window->comboCrypt()->currentText(), one.crypts.front());
        EXPECT_EQ(itemsOf(world.window->comboZhlx()), one.accountTypes);
        EXPECT_EQ(world.window->accountTypeDic(), one.codes);
        EXPECT_EQ(world.window->jiamiTypeForYZMView()->isVisible(), one.codeShown);
        EXPECT_EQ(world.window->jiamiTypeForYZMBtn()->isVisible(), one.codeShown);
        EXPECT_EQ(world.window->jiamiYZMTextField()->isVisible(), one.codeShown);
        // Only 甲 starts on the code kind, so only 甲 shows the code view and hides the
        // communication password.
        EXPECT_EQ(world.window->CommPasswordTextField()->isVisible(), !one.codeShown);
        EXPECT_EQ(world.window->jiamiPasswordLabel()->text(), one.codeShown ? CodeLabel : u"通讯密码"_s);
    }
}

TEST(JiaoYiWTLoginWindow, EverySwitchOfTheCryptClearsBothSecondSecretsAndShowsOne)
{
    LoginWorld world;
    world.chooseBroker(Jia);
    for (const QString& label : {QovanLabel, CodeLabel, QovanLabel}) {
        // Both fields are filled before every switch, so each switch must clear them, including a
        // switch back to the kind just left.
        world.window->CommPasswordTextField()->setText(CommPassword);
        world.window->jiamiYZMTextField()->setText(u"12345"_s);
        world.chooseCrypt(label);

        SCOPED_TRACE(label.toStdString());
        EXPECT_TRUE(world.window->CommPasswordTextField()->text().isEmpty());
        EXPECT_TRUE(world.window->jiamiYZMTextField()->text().isEmpty());
        EXPECT_EQ(world.window->CommPasswordTextField()->isVisible(), label == QovanLabel);
        EXPECT_EQ(world.window->jiamiTypeForYZMView()->isVisible(), label == CodeLabel);
    }
}

TEST(JiaoYiWTLoginWindow, TheChecksRunInOrderAlertAndMoveTheFocus)
{
    enum class Code { Untouched, Redrawn };
    struct Case
    {
        QString account;
        QString password;
        QString typedCode; // "*" types the code drawn
        QString title;
        QString message;
        QWidget* (*field)(const LoginWorld&);
        Code code;
    };
    const auto account = [](const LoginWorld& world) { return world.accountField(); };
    const auto password = [](const LoginWorld& world) -> QWidget* { return world.window->passwordTextField(); };
    const auto code = [](const LoginWorld& world) -> QWidget* { return world.window->jiamiYZMTextField(); };
    const Case cases[] = {
        {u""_s, u""_s, u""_s, u"提示"_s, u"请输入账号"_s, account, Code::Untouched},
        {u"NULL"_s, Password, u"*"_s, u"提示"_s, u"请输入账号"_s, account, Code::Untouched},
        {u"10001"_s, u""_s, u"*"_s, u"提示"_s, u"请输入密码"_s, password, Code::Untouched},
        {u"10001"_s, Password, u""_s, u"提示"_s, u"请输入验证码"_s, code, Code::Redrawn},
        {u"10001"_s, Password, u"x"_s, u"警告"_s, u"验证码错误"_s, code, Code::Redrawn},
    };
    for (const Case& one : cases) {
        LoginWorld world;
        world.chooseBroker(Jia);
        ASSERT_EQ(world.window->comboCrypt()->currentText(), CodeLabel);
        const QString shown = world.window->jiamiTypeForYZMStr();
        world.type(one.account, one.password);
        // "*" stands for the code drawn at that moment, so those cases get past the code check.
        world.window->jiamiYZMTextField()->setText(one.typedCode == u"*"_s ? shown : one.typedCode);
        // The focus starts on cancel, so each case shows that the check moved it.
        world.window->aCancelButton()->setFocus();
        world.window->loginBtn()->click();

        SCOPED_TRACE(one.message.toStdString());
        ASSERT_NE(world.lastAlert(), nullptr);
        EXPECT_EQ(world.lastAlert()->messageText, one.title);
        EXPECT_EQ(world.lastAlert()->informativeText, one.message);
        EXPECT_EQ(world.focused(), one.field(world));
        EXPECT_EQ(world.window->jiamiTypeForYZMStr() != shown, one.code == Code::Redrawn);
        EXPECT_EQ(drawnCode(*world.window), world.window->jiamiTypeForYZMStr());
        if (one.code == Code::Redrawn) {
            EXPECT_TRUE(world.window->jiamiYZMTextField()->text().isEmpty());
        }
        EXPECT_TRUE(world.isIdle());
        // A refused check creates no account, so nothing is sent.
        EXPECT_EQ(world.accounts().users.getUserCount(), 0) << "nothing is sent";
    }
}

TEST(JiaoYiWTLoginWindow, ACodeTypedBeforeANewOneIsDrawnIsRejected)
{
    LoginWorld world;
    world.chooseBroker(Jia);
    const QString first = world.window->jiamiTypeForYZMStr();
    world.window->jiamiYZMTextField()->setText(first);
    // Redrawing makes the typed code stale; only the code drawn last is accepted.
    world.window->clickYZMButton();
    ASSERT_NE(world.window->jiamiTypeForYZMStr(), first);
    world.type(u"10001"_s, Password);
    world.window->loginBtn()->click();
    ASSERT_NE(world.lastAlert(), nullptr);
    EXPECT_EQ(world.lastAlert()->informativeText, u"验证码错误"_s);
    EXPECT_FALSE(world.loginParameters().has_value());

    // Answers the first alert so that the second login's outcome is not hidden behind it.
    world.dismissAlert();
    world.type(u"10001"_s, Password);
    world.window->jiamiYZMTextField()->setText(world.window->jiamiTypeForYZMStr());
    world.window->loginBtn()->click();
    EXPECT_TRUE(world.loginParameters().has_value()) << "the code drawn last is taken";
}

TEST(JiaoYiWTLoginWindow, TheLoginCarriesTheFormToARealAccountAndShowsItsProgress)
{
    struct Case
    {
        const char* what;
        QString broker;
        std::function<void(LoginWorld&)> form;
        std::function<void(const tradeLoginModel&, const LoginWorld&)> expect;
    };
    const Case cases[] = {
        {"an empty communication password is the configured default", Bing, [](LoginWorld&) {},
         [](const tradeLoginModel& login, const LoginWorld&) { EXPECT_EQ(login.strCommPwd(), u"246135"_s); }},
        {"a typed communication password goes", Bing,
         [](LoginWorld& world) { world.window->CommPasswordTextField()->setText(CommPassword); },
         [](const tradeLoginModel& login, const LoginWorld&) {
             EXPECT_EQ(login.strCommPwd(), CommPassword);
             EXPECT_EQ(login.strCrypt(), u"QOVAN"_s);
             EXPECT_FALSE(login.bHTMode());
             EXPECT_TRUE(login.strDefCommPWD().isEmpty()) << "no default of the broker's own";
         }},
        {"typed, then hidden by switching to the code: not sent", Jia,
         [](LoginWorld& world) {
             world.chooseCrypt(QovanLabel);
             world.window->CommPasswordTextField()->setText(CommPassword);
             world.chooseCrypt(CodeLabel);
             world.window->jiamiYZMTextField()->setText(world.window->jiamiTypeForYZMStr());
         },
         [](const tradeLoginModel& login, const LoginWorld&) {
             EXPECT_EQ(login.strCommPwd(), u"246135"_s);
             EXPECT_EQ(login.strCrypt(), u"AC"_s);
         }},
        {"broker 15-67 takes its default from the configuration", Jia,
         [](LoginWorld& world) { world.chooseCrypt(QovanLabel); },
         [](const tradeLoginModel& login, const LoginWorld& world) {
             // The key is WT_DEFCOMMPWD_ followed by the broker key "15-67".
             const QString configured = world.system(u"WT_DEFCOMMPWD_15-67"_s);
             EXPECT_EQ(configured.size(), 30);
             EXPECT_EQ(login.strDefCommPWD(), configured);
             EXPECT_EQ(login.strAccType(), u"0"_s);
         }},
        {"any broker with a configured default gets it, and the general default is configured too", Bing,
         [](LoginWorld& world) {
             // Works for any broker key, and WT_DEFAULT_COMMPWD replaces the default sent for an
             // empty password.
             world.setSystem(u"WT_DEFCOMMPWD_30-2"_s, u"bing-default"_s);
             world.setSystem(u"WT_DEFAULT_COMMPWD"_s, u"135246"_s);
         },
         [](const tradeLoginModel& login, const LoginWorld&) {
             EXPECT_EQ(login.strDefCommPWD(), u"bing-default"_s);
             EXPECT_EQ(login.strCommPwd(), u"135246"_s);
         }},
        {"the second account type", Jia,
         [](LoginWorld& world) {
             world.chooseCrypt(QovanLabel);
             world.window->comboZhlx()->setCurrentText(u"信用帐户"_s);
         },
         [](const tradeLoginModel& login, const LoginWorld&) { EXPECT_EQ(login.strAccType(), u"1"_s); }},
        {"an unknown account-type label", Jia,
         [](LoginWorld& world) {
             world.chooseCrypt(QovanLabel);
             world.window->comboZhlx()->addItem(u"其他帐户"_s);
             world.window->comboZhlx()->setCurrentText(u"其他帐户"_s);
         },
         [](const tradeLoginModel& login, const LoginWorld&) { EXPECT_EQ(login.strAccType(), u"0"_s); }},
        {"an unknown crypt label", Bing,
         [](LoginWorld& world) {
             world.window->comboCrypt()->addItem(u"其他加密"_s);
             world.window->comboCrypt()->setCurrentText(u"其他加密"_s);
         },
         [](const tradeLoginModel& login, const LoginWorld&) { EXPECT_EQ(login.strCrypt(), u"QOVAN"_s); }},
        {"HT", Yi, [](LoginWorld&) {},
         [](const tradeLoginModel& login, const LoginWorld&) {
             EXPECT_EQ(login.strCrypt(), u"QOVAN"_s);
             EXPECT_TRUE(login.bHTMode());
             EXPECT_EQ(login.strUniqueQsid(), u"131073"_s);
             EXPECT_EQ(login.strYybid(), u"102"_s);
         }},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        LoginWorld world;
        world.chooseBroker(one.broker);
        world.type(u"10001"_s, Password);
        one.form(world);
        world.window->loginBtn()->click();

        const std::optional<tradeLoginModel> login = world.loginParameters();
        ASSERT_TRUE(login.has_value());
        EXPECT_EQ(login->strAccount(), u"10001"_s);
        EXPECT_EQ(login->strTradePwd(), Password);
        EXPECT_EQ(login->strBroker(), one.broker);
        // The chosen server is shown in the form but is not sent with the parameters.
        EXPECT_TRUE(login->strServer().isEmpty()) << "the server is shown only";
        EXPECT_FALSE(world.loggingIn()->isMoniUser());
        one.expect(*login, world);
    }

    // After a click that passes, the button shows the logging-in title and is disabled while the
    // overlay's gradient moves on the injected timers: 0.2 at first, 0.6 after 300 ms.
    LoginWorld world;
    world.chooseBroker(Bing);
    ASSERT_TRUE(world.logIn().has_value());
    EXPECT_EQ(world.loginParameters()->strUniqueQsid(), u"196609"_s);
    EXPECT_EQ(world.loginParameters()->strYybid(), u"103"_s);
    EXPECT_EQ(world.window->loginBtn()->text(), u"登录中..."_s);
    EXPECT_FALSE(world.window->loginBtn()->isEnabled());
    EXPECT_TRUE(world.window->hoverViewForLoginBtn()->isVisible());
    EXPECT_EQ(world.window->hoverViewForLoginBtn()->gradient().stops().at(1).first, 0.2);
    world.timers.advance(300ms);
    EXPECT_EQ(world.window->hoverViewForLoginBtn()->gradient().stops().at(1).first, 0.6);
}

TEST(JiaoYiWTLoginWindow, AFailureAlertsMovesTheFocusByItsTextAndReturnsTheFormToIdle)
{
    struct Case
    {
        QString error;
        bool toAccount;
    };
    const Case cases[] = {
        {u"交易密码错误，请核对账号"_s, false},
        {u"客户号不存在"_s, true},
        {u"资金帐户已冻结"_s, true},
        {u"连接服务器失败!"_s, false},
    };
    for (const Case& one : cases) {
        LoginWorld world;
        world.chooseBroker(Jia);
        world.chooseCrypt(CodeLabel);
        // The drawn code is typed before the click so that the check passes and the login is sent.
        world.window->jiamiYZMTextField()->setText(world.window->jiamiTypeForYZMStr());
        ASSERT_TRUE(world.logIn().has_value());
        const QString code = world.window->jiamiTypeForYZMStr();
        // Filled again after the click, so the test can see the failure clear it.
        world.window->jiamiYZMTextField()->setText(code);
        world.window->aCancelButton()->setFocus();
        world.postFailure(QVariantMap{{u"Error"_s, one.error}});

        SCOPED_TRACE(one.error.toStdString());
        ASSERT_NE(world.lastAlert(), nullptr);
        EXPECT_EQ(world.lastAlert()->messageText, u"警告"_s);
        EXPECT_EQ(world.lastAlert()->informativeText, one.error);
        EXPECT_EQ(world.accounts().alerts.shown().back().window, world.window->window());
        // Where the focus goes depends on the error text, as listed in the cases.
        EXPECT_EQ(world.focused(), one.toAccount ? world.accountField() : world.window->passwordTextField());
        EXPECT_TRUE(world.isIdle());
        EXPECT_TRUE(world.secretsCleared());
        // A failure draws a new code, so the one typed before cannot be reused.
        EXPECT_NE(world.window->jiamiTypeForYZMStr(), code) << "a new code";
        EXPECT_EQ(world.window->comboUserId()->currentText(), u"10001"_s);
    }
}

TEST(JiaoYiWTLoginWindow, FailuresOfTheSimulatedLoginAndOtherObjectsChangeNothing)
{
    // A failure marked IsMoniUser "YES", or a payload that is not a map, is not this window's; the
    // form stays busy and untouched.
    for (const QVariant& failure : {QVariant(QVariantMap{{u"Error"_s, u"账号不存在"_s}, {u"IsMoniUser"_s, u"YES"_s}}),
                                    QVariant(u"账号不存在"_s)}) {
        LoginWorld world;
        world.chooseBroker(Bing);
        ASSERT_TRUE(world.logIn().has_value());
        world.window->passwordTextField()->setText(Password);
        world.postFailure(failure);

        EXPECT_TRUE(world.accounts().alerts.shown().isEmpty());
        EXPECT_FALSE(world.isIdle());
        EXPECT_EQ(world.window->passwordTextField()->text(), Password);
    }
}

TEST(JiaoYiWTLoginWindow, ARealAccountsSuccessSavesTheAccountAndClosesAfterThreeTenths)
{
    LoginWorld world;
    world.chooseBroker(Jia);
    world.chooseCrypt(QovanLabel);
    world.window->chkSaveUser()->setChecked(true);
    ASSERT_TRUE(world.logIn(u"A1"_s).has_value());

    // A simulated success leaves the window open even a full second later.
    world.postSuccess(true);
    world.timers.advance(1s);
    EXPECT_TRUE(world.window->window()->isVisible()) << "a simulated account's success is the other window's";

    world.postSuccess(false);
    // The close comes exactly 300 ms after a real success: still visible at 299 ms, gone at 300
    // ms.
    world.timers.advance(299ms);
    EXPECT_TRUE(world.window->window()->isVisible());
    world.timers.advance(1ms);
    EXPECT_FALSE(world.window->window()->isVisible());
    EXPECT_EQ(world.window->hoverViewForLoginBtn()->gradient().stops().at(1).first, 1.0);
    // The saved entry is account A1 with type code 0 under 甲's key; "-seled" holds the preselected
    // account and WT_LASK_BROKER the broker.
    EXPECT_EQ(world.savedList(u"15-67"_s), u"A1-0;"_s);
    EXPECT_EQ(world.system(u"15-67-seled"_s), u"A1"_s);
    EXPECT_EQ(world.system(u"WT_LASK_BROKER"_s), Jia);
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_TRUE(world.isIdle()) << "closing empties the form";
    EXPECT_TRUE(world.secretsCleared());
    EXPECT_EQ(world.window->comboUserId()->currentText(), u"A1"_s);

    // Reopening selects the last broker with a saved login, whichever broker was chosen before.
    world.chooseBroker(Bing);
    world.window->showWindow();
    EXPECT_EQ(world.window->comboBrokerList()->currentText(), Jia) << "the last saved login's broker";
    EXPECT_EQ(world.window->comboUserId()->currentText(), u"A1"_s);
}

TEST(JiaoYiWTLoginWindow, TheBrokerListIsFetchedOncePerQuoteUserAndNeverInACustomisedBuild)
{
    LoginWorld world;
    // Closed first, so the quote user is set before the next opening asks for the broker list.
    world.window->close();
    world.accounts().bridge.setAQuotaUserID(u"123"_s);
    for (int opening = 0; opening < 2; ++opening) {
        world.window->showWindow();
        ASSERT_TRUE(world.brokers.settle());
        world.window->close();
    }
    // Two openings with the same quote user fetch the list once; a new user fetches again.
    EXPECT_EQ(world.brokers.listRequests(), 1);
    EXPECT_EQ(world.window->userId(), u"123"_s);
    const QString demo = QString::fromUtf8(testsupport::FakeBrokerBook::DemoBrokerName());
    EXPECT_TRUE(itemsOf(world.window->comboBrokerList()).contains(demo)) << "the answer refilled the list";

    world.accounts().bridge.setAQuotaUserID(u"456"_s);
    world.window->showWindow();
    ASSERT_TRUE(world.brokers.settle());
    EXPECT_EQ(world.brokers.listRequests(), 2);

    // In a customised build the list is never fetched, and the broker controls are hidden with the
    // first broker selected.
    WrittenCustomisation broker(true);
    LoginWorld customised(broker.info.get());
    customised.window->close();
    customised.accounts().bridge.setAQuotaUserID(u"123"_s);
    customised.window->showWindow();
    ASSERT_TRUE(customised.brokers.settle());
    EXPECT_EQ(customised.brokers.listRequests(), 0);
    EXPECT_TRUE(customised.window->brokerLabel()->isHidden());
    EXPECT_TRUE(customised.window->comboBrokerList()->isHidden());
    EXPECT_TRUE(customised.window->AddQsButton()->isHidden());
    EXPECT_EQ(customised.window->comboBrokerList()->currentText(), Jia) << "the first of the list";
}

TEST(JiaoYiWTLoginWindow, RefillingWithTheBrokerShownKeepsItsListsWhileItHasServers)
{
    LoginWorld world;
    world.setSystem(u"15-67"_s, tools::Base64Encode(u"A1-0;"_s));
    world.chooseBroker(Jia);
    world.window->comboZhlx()->setCurrentText(u"信用帐户"_s);
    world.chooseCrypt(QovanLabel);
    world.window->comboServerList()->setCurrentText(u"备站"_s);
    world.type(u"typed"_s, Password);

    // Refilling with the broker already shown keeps every choice and the typed form while its
    // server list is not empty.
    world.window->fillBrokerListWithSelectedName(Jia);
    EXPECT_EQ(world.window->comboServerList()->currentText(), u"备站"_s);
    EXPECT_EQ(world.window->comboZhlx()->currentText(), u"信用帐户"_s);
    EXPECT_EQ(world.window->comboCrypt()->currentText(), QovanLabel);
    EXPECT_EQ(world.window->comboUserId()->currentText(), u"typed"_s);
    EXPECT_EQ(world.window->passwordTextField()->text(), Password);

    world.window->comboServerList()->clear();
    // With the server list emptied the refill is complete: servers are listed again, the saved
    // account is preselected and the password is cleared.
    world.window->fillBrokerListWithSelectedName(Jia);
    EXPECT_EQ(itemsOf(world.window->comboServerList()), (QStringList{u"主站"_s, u"备站"_s})) << "filled again";
    EXPECT_EQ(world.window->comboUserId()->currentText(), u"A1"_s);
    EXPECT_TRUE(world.window->passwordTextField()->text().isEmpty());
}

TEST(JiaoYiWTLoginWindow, SavedAccountsAreListedOnceNewestFirstWithTheLastPreselected)
{
    LoginWorld world;
    world.chooseBroker(Jia);
    world.chooseCrypt(QovanLabel);
    world.window->chkSaveUser()->setChecked(true);
    for (const QString& account : {u"A"_s, u"B"_s, u"A"_s}) {
        world.type(account, Password);
        world.window->saveUserId();
    }
    // Saving A again moves it to the front instead of adding a second "A-0".
    EXPECT_EQ(world.savedList(u"15-67"_s), u"A-0;B-0;"_s);
    world.window->fillUserListFromProfile();
    EXPECT_EQ(itemsOf(world.window->comboUserId()), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(world.window->comboUserId()->currentText(), u"A"_s);

    world.window->comboZhlx()->setCurrentText(u"信用帐户"_s);
    world.type(u"B"_s, Password);
    world.window->saveUserId();
    // Entries are unique per account and type, so B with type 1 is added while B-0 stays; the
    // combo still lists each account once.
    EXPECT_EQ(world.savedList(u"15-67"_s), u"B-1;A-0;B-0;"_s);
    world.window->fillUserListFromProfile();
    EXPECT_EQ(itemsOf(world.window->comboUserId()), (QStringList{u"B"_s, u"A"_s})) << "an account once";
    EXPECT_EQ(world.window->comboUserId()->currentText(), u"B"_s);

    world.chooseBroker(Bing);
    // 丙 has no saved accounts, so the list and its text are empty.
    EXPECT_EQ(world.window->comboUserId()->count(), 0);
    EXPECT_TRUE(world.window->comboUserId()->currentText().isEmpty());
}

TEST(JiaoYiWTLoginWindow, ARowsDeleteButtonRemovesEveryEntryOfTheAccountAtOnce)
{
    LoginWorld world;
    world.setSystem(u"15-67"_s, tools::Base64Encode(u"A-1;B-0;A-0;"_s));
    world.setSystem(u"15-67-seled"_s, u"A"_s);
    world.chooseBroker(Jia);
    NSComboboxEx* accounts = world.window->comboUserId();
    ASSERT_EQ(accounts->currentText(), u"A"_s);

    accounts->showPopup();
    const auto row = [accounts](int index) {
        return qobject_cast<comboitemview*>(accounts->view()->indexWidget(accounts->model()->index(index, 0)));
    };
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->tfShowText()->text(), u"A"_s);
    EXPECT_EQ(row(1)->tfShowText()->text(), u"B"_s);
    // The row's delete button removes every entry of A, whatever its type, and clears the
    // preselection and the typed text.
    row(0)->deleteButton()->click();

    EXPECT_EQ(itemsOf(accounts), QStringList{u"B"_s});
    EXPECT_TRUE(accounts->currentText().isEmpty());
    EXPECT_EQ(world.savedList(u"15-67"_s), u"B-0;"_s) << "both account types of A";
    EXPECT_EQ(world.system(u"15-67-seled"_s), QString());
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->tfShowText()->text(), u"B"_s);
    accounts->hidePopup();
    ASSERT_TRUE(mainQueueDrained());

    world.window->deleteComboItem(u"B"_s);
    // Removing the last account writes an empty value instead of an encoded empty list.
    EXPECT_EQ(world.system(u"15-67"_s), QString()) << "the last one leaves an empty value";
    world.window->fillUserListFromProfile();
    EXPECT_EQ(accounts->count(), 0);
}

TEST(JiaoYiWTLoginWindow, ASuccessWithTheBoxOffRemovesTheAccountAndKeepsTheLastBroker)
{
    LoginWorld world;
    world.setSystem(u"15-67"_s, tools::Base64Encode(u"A1-0;A2-0;"_s));
    world.setSystem(u"WT_LASK_BROKER"_s, Bing);
    world.chooseBroker(Jia);
    world.chooseCrypt(QovanLabel);
    world.window->chkSaveUser()->setChecked(false);
    ASSERT_TRUE(world.logIn(u"A1"_s).has_value());
    world.postSuccess(false);
    world.timers.advance(300ms);

    // With the box off, a success removes the account from the saved list.
    EXPECT_EQ(world.savedList(u"15-67"_s), u"A2-0;"_s);
    // The last broker is written only when the account is saved.
    EXPECT_EQ(world.system(u"WT_LASK_BROKER"_s), Bing);
}

TEST(JiaoYiWTLoginWindow, TurningTheSaveBoxOnInTheMorvBuildShowsTheNotice)
{
    struct Case
    {
        QString build;
        bool on;
        bool notice;
    };
    const Case cases[] = {{u"MORV"_s, true, true}, {u"MORV"_s, false, false}, {u"TESTQS"_s, true, false}};
    for (const Case& one : cases) {
        WrittenCustomisation build(true, {{u"QSNAME"_s, one.build}});
        LoginWorld world(build.info.get());
        // Starts from the opposite state, so the click leaves the box in the case's state.
        world.window->chkSaveUser()->setChecked(!one.on);
        world.window->chkSaveUser()->click();

        SCOPED_TRACE(one.build.toStdString() + (one.on ? " on" : " off"));
        ASSERT_EQ(world.accounts().alerts.shown().size(), one.notice ? 1 : 0);
        if (one.notice) {
            EXPECT_EQ(world.lastAlert()->messageText, u"警告"_s);
            EXPECT_EQ(world.lastAlert()->informativeText,
                      u"记住账号后，账号信息等加密保存在客户端安装目录下，敬请知悉，注意保护信息安全。"_s);
        }
    }
}

TEST(JiaoYiWTLoginWindow, TheCodeIsFiveDigitsEachInItsFifthInItsOwnColourOnLabelsMadeOnce)
{
    LoginWorld world;
    world.chooseBroker(Jia);
    const QList<QLabel*> labels = codeLabels(*world.window);
    ASSERT_EQ(labels.size(), 5);
    for (const QSize area : {QSize(100, 26), QSize(250, 40), QSize(40, 8)}) {
        world.window->jiamiTypeForYZMView()->resize(area);
        for (int draw = 0; draw < 20; ++draw) {
            world.window->clickYZMButton();
            SCOPED_TRACE(area.width());
            // Redrawing reuses the same five labels and does not create new ones.
            ASSERT_EQ(codeLabels(*world.window), labels) << "the same five labels";
            const QString code = world.window->jiamiTypeForYZMStr();
            ASSERT_EQ(code.size(), 5);
            EXPECT_EQ(drawnCode(*world.window), code);
            // Each label sits in its own fifth, shifted by 1. For width 100 a fifth is 20, so
            // label 2 starts at x 41 to 60. For height 8 the limit max(1, 0) forces y 0.
            const int fifth = area.width() / 5;
            for (int k = 0; k < 5; ++k) {
                EXPECT_TRUE(code[k].isDigit());
                const QRect frame = labels[k]->geometry();
                EXPECT_GE(frame.x(), k * fifth + 1);
                EXPECT_LT(frame.x(), (k + 1) * fifth + 1);
                EXPECT_LT(frame.y(), std::max(1, area.height() / 10));
                const QColor color = labels[k]->palette().color(QPalette::WindowText);
                // No colour component may reach full intensity, so the digits are never pure
                // white.
                for (const float component : {color.redF(), color.greenF(), color.blueF()})
                    EXPECT_LE(component, 254.0f / 255.0f + 1e-6f);
            }
        }
    }
    // Hiding the code view leaves the drawn code and its labels unchanged.
    world.window->updateYZMWithHidden(true);
    EXPECT_TRUE(world.window->jiamiTypeForYZMView()->isHidden());
    EXPECT_EQ(drawnCode(*world.window), world.window->jiamiTypeForYZMStr()) << "hiding keeps the code";
}

TEST(JiaoYiWTLoginWindow, TheSkinDrawsTheFormAndFollowsItsChanges)
{
    const ScopedTradeSkin white{JYThemesManage::WhiteSkin};
    LoginWorld world;
    const Window& window = *world.window;
    const std::pair<const QLineEdit*, QString> placeholders[] = {
        {window.comboUserId()->lineEdit(), u"请输入交易帐户"_s},
        {window.passwordTextField(), u"请输入交易密码"_s},
        {window.jiamiYZMTextField(), u"请输入验证码"_s},
        {window.CommPasswordTextField(), u"没有可不填"_s},
    };
    const QComboBox* const combos[] = {window.comboBrokerList(), window.comboServerList(), window.comboZhlx(),
                                       window.comboUserId(), window.comboCrypt()};
    const QLineEdit* const secrets[] = {window.passwordTextField(), window.CommPasswordTextField(),
                                        window.jiamiYZMTextField()};
    for (const qint64 skinId : {JYThemesManage::BlackSkin, JYThemesManage::WhiteSkin}) {
        JYThemesManage::shareInstance().setJyThemes(skinId);
        // The password field has the focus before the reload, so the check below shows that the
        // reload moves the focus to the account.
        window.passwordTextField()->setFocus();
        world.accounts().center.post(QString(AppNotification::JYNotification_UserReloadThemes));

        SCOPED_TRACE(skinId);
        const JYThemesManage& skin = JYThemesManage::shareInstance();
        // The black skin draws fields without frames; every other skin draws them.
        const bool bezel = skinId != JYThemesManage::BlackSkin;
        for (const QComboBox* combo : combos) {
            EXPECT_EQ(combo->hasFrame(), bezel) << combo->objectName().toStdString();
            EXPECT_EQ(combo->palette().color(QPalette::Base), skin.textField_BgColor());
        }
        for (const QLineEdit* field : secrets) {
            EXPECT_EQ(field->hasFrame(), bezel) << field->objectName().toStdString();
            EXPECT_EQ(field->palette().color(QPalette::Base), skin.textField_BgColor());
            EXPECT_EQ(field->palette().color(QPalette::Text), skin.textField_TextColor());
        }
        for (const auto& [field, placeholder] : placeholders)
            EXPECT_EQ(field->placeholderText(), placeholder);
        EXPECT_EQ(window.loginBtn()->backgroundColor(), skin.jyLoginWindow_Button_LoginOk_BgColor());
        EXPECT_EQ(window.AddQsButton()->titleColor(), skin.jyLoginWindow_Button_Add_TextColor());
        EXPECT_EQ(window.userIDLabel()->palette().color(QPalette::WindowText), skin.laber_TextColor());
        EXPECT_EQ(world.focused(), world.accountField());
    }
}

TEST(JiaoYiWTLoginWindow, CancelAndCloseEmptyTheSecretsAndFocusTheAccount)
{
    LoginWorld world;
    world.chooseBroker(Bing);
    world.type(u"10001"_s, Password, CommPassword);
    // Cancel hides the window, empties the three secrets and returns the form to idle, keeping the
    // typed account.
    world.window->aCancelButton()->click();
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(world.window->window()->isVisible());
    EXPECT_TRUE(world.secretsCleared());
    EXPECT_TRUE(world.isIdle());
    EXPECT_EQ(world.window->comboUserId()->currentText(), u"10001"_s);
}

TEST(JiaoYiWTLoginWindow, TheAddedBrokerIsSelectedOnlyWhileTheWindowIsASheet)
{
    const QString demo = QString::fromUtf8(testsupport::FakeBrokerBook::DemoBrokerName());
    for (const bool asSheet : {true, false}) {
        LoginWorld world;
        world.window->close();
        QWidget mainWindow;
        mainWindow.resize(800, 600);
        mainWindow.show();
        if (asSheet)
            world.window->beginSheet(&mainWindow);
        else
            world.window->showWindow();
        // Only now, so that the window's own refresh does not run.
        world.accounts().bridge.setAQuotaUserID(u"7"_s);
        world.window->AddQsButton()->click();

        SCOPED_TRACE(asSheet);
        ASSERT_NE(world.page, nullptr);
        // In both cases the add-broker window opens as a sheet over the login window.
        EXPECT_TRUE(world.adding.isSheet());
        EXPECT_EQ(world.adding.window()->parentWidget(), world.window->window());
        // A navigation to the add action with the demo broker's id makes the add-broker window add
        // that broker.
        world.page->fireNavigation(QUrl(world.brokers.http.baseAddress() + u"/ao/mac.html?action=add&qsid=%1&yybrid=1"_s.arg(
                                            QString::fromLatin1(testsupport::FakeBrokerBook::DemoBrokerId()))),
                                   true);
        ASSERT_TRUE(world.brokers.settle());
        ASSERT_TRUE(world.brokers.manager->getBrokerNameListArray().contains(demo)) << "the broker was added";
        // The broker is added to the manager either way, but the login list is refreshed and the
        // broker selected only when the login window was a sheet.
        EXPECT_EQ(world.window->comboBrokerList()->currentText(), asSheet ? demo : Jia);
        EXPECT_EQ(itemsOf(world.window->comboBrokerList()).contains(demo), asSheet);
    }
}

TEST(JiaoYiWTLoginWindow, EndToEndADemoAccountLogsInAtTheFakeTradeServerOrIsRefused)
{
    const QString demo = QString::fromUtf8(testsupport::FakeBrokerBook::DemoBrokerName());
    const testsupport::BrokerAccount account = TradeAccountFixture::realAccount();
    for (const bool rightPassword : {true, false}) {
        SCOPED_TRACE(rightPassword);
        testsupport::FakeBrokerServer server;
        ASSERT_TRUE(server.Start());
        LoginWorld world;
        // A one-broker list whose only server is the local broker server's port.
        ASSERT_TRUE(world.brokers.writeServerList(Gb18030Codec::encode(
            u"[server_list]\n%1=%2_1_1_1_QOVAN_,65537,%1\n[%1]\nS1=127.0.0.1:%3\n"_s.arg(
                demo, QString::fromLatin1(testsupport::FakeBrokerBook::DemoBrokerId()), QString::number(server.port())))));
        // Accounts on real sessions that read the test's server.ini.
        world.accounts().users.setAccountFactory([&world] {
            UserModel::Collaborators with = world.accounts().collaborators();
            // Without a session, each account builds its own session from the test's server.ini,
            // opened on the broker level below.
            with.session = nullptr;
            std::shared_ptr<RecordingUserModel> real = UserModel::create<RecordingUserModel>(with);
            world.brokers.home.openBrokerLevelOn(real->tradeCommuModel()->getModule());
            return real;
        });
        NotificationSpy logins(world.accounts().center,
                               {QString(AppNotification::wtlogin_success), QString(AppNotification::wtlogin_fail)});
        world.window->fillBrokerListWithSelectedName(demo);
        ASSERT_EQ(world.window->comboBrokerList()->currentText(), demo);
        world.window->chkSaveUser()->setChecked(true);
        const QString password = rightPassword ? QString::fromStdString(account.tradePassword) : u"wrong-pw"_s;
        LogCapture logged;
        world.type(QString::fromStdString(account.account), password);
        world.window->loginBtn()->click();
        // Waits for either outcome notification; the drain and the 300 ms advance then let the
        // close timer run.
        ASSERT_TRUE(waitFor([&] { return logins.posts().size() >= 1; }));
        ASSERT_TRUE(mainQueueDrained());
        world.timers.advance(300ms);

        if (rightPassword) {
            EXPECT_EQ(logins.names().front(), QString(AppNotification::wtlogin_success));
            EXPECT_FALSE(world.window->window()->isVisible());
            // The successful account is saved under the demo broker's key and the broker becomes
            // the last broker.
            EXPECT_EQ(world.savedList(u"9188-1"_s), QString::fromStdString(account.account) + u"-0;"_s);
            EXPECT_EQ(world.system(u"WT_LASK_BROKER"_s), demo);
        } else {
            ASSERT_EQ(logins.names().front(), QString(AppNotification::wtlogin_fail));
            const QString error = logins.lastObject(QString(AppNotification::wtlogin_fail)).toMap().value(u"Error"_s).toString();
            ASSERT_NE(world.lastAlert(), nullptr);
            // The alert shows the Error text carried by the failure notification.
            EXPECT_EQ(world.lastAlert()->informativeText, error);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(world.isIdle());
            EXPECT_TRUE(world.secretsCleared());
            EXPECT_TRUE(world.window->window()->isVisible());
            EXPECT_EQ(world.system(u"9188-1"_s), QString()) << "nothing saved";
        }
        // Checks the log for the typed password and for the default communication password sent
        // with it.
        EXPECT_FALSE(logged.contains(password)) << "no secret is logged";
        EXPECT_FALSE(logged.contains(u"246135"_s));
    }
}
