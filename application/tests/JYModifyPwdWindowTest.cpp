/*
 * Tests the password change window against a fixture of fake accounts, alerts, timers and a
 * notification center. Each test builds a PasswordWindow, which wires the window to that fixture
 * and loads it. The test then drives the window through its fields and buttons. Afterwards it
 * reads back the alerts shown, the requests the logged-in account recorded and the window's own
 * state. Broker replies are injected through the account's session, and the main queue is drained
 * after each so that posted handling has run. Logout timing is checked by advancing the fake
 * timers around Window::LogoutDelay.
 */
#include "Trade/GUI_Layer/WindowController/ModifyPwd/JYModifyPwdWindow.h"

#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemView.h"
#include "Trade/TradeLayoutRegistry.h"

#include "BrokerCustomisation.h"
#include "FakeEngineSink.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "ScriptedCommumodule.h"
#include "TemporaryDocuments.h"
#include "TradeAccountFixture.h"

#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Window = JYModifyPwdWindow;
using namespace std::chrono_literals;

// Title expected on every error alert, and also on the simple-password warning in a later test.
const QString ErrorTitle = QStringLiteral("错误");

// The tests rely on this account's stored trade password being 246810 and its communication
// password 778899: 246811 and 778898 are rejected as wrong, while those two are accepted.
testsupport::BrokerAccount accountWithBothPasswords()
{
    return testsupport::FakeBrokerBook::DemoBook().Accounts().at(1);
}

using Customisation = BrokerCustomisation;

// A password window on the fixture's accounts, loaded, with an opener.
struct PasswordWindow
{
    // A null customisation falls back to the fixture's own; a null layout registry is passed as it
    // is. The opener is attached before window() loads the window, so the views exist and the
    // opener is known by the time the constructor returns.
    explicit PasswordWindow(const CustomInfo* customisation = nullptr,
                            const TradeLayoutRegistry* layouts = nullptr)
        : window(Window::Collaborators{.center = &accounts.center,
                                       .users = &accounts.users,
                                       .alerts = &accounts.alerts,
                                       .timers = &accounts.timers,
                                       .customInfo = customisation ? customisation : accounts.customInfo,
                                       .layouts = layouts})
    {
        window.setUserInfoItemView(opener.get());
        window.window();
    }

    // QLineEdit::setText replaces each field's text and clears its undo history, so filled text
    // cannot be undone; type() below is the variant that leaves history behind.
    void fill(const QString& oldPwd, const QString& newPwd, const QString& confirmation)
    {
        window.oldPwdTextField()->setText(oldPwd);
        window.currPwdTextField()->setText(newPwd);
        window.pwdCfmTextField()->setText(confirmation);
    }
    // As the user types: the fields' undo history records it.
    void type(const QString& oldPwd, const QString& newPwd, const QString& confirmation)
    {
        window.oldPwdTextField()->insert(oldPwd);
        window.currPwdTextField()->insert(newPwd);
        window.pwdCfmTextField()->insert(confirmation);
    }
    // What undo brings back into each field, shown in clear.
    QStringList undoneFields()
    {
        // Each field is switched to Normal echo mode only while undo runs and its text is read,
        // then set back to Password; an empty entry means undo brought nothing back for that
        // field.
        QStringList undone;
        for (QLineEdit* field : {window.oldPwdTextField(), window.currPwdTextField(), window.pwdCfmTextField()}) {
            field->setEchoMode(QLineEdit::Normal);
            field->undo();
            undone << field->text();
            field->setEchoMode(QLineEdit::Password);
        }
        return undone;
    }
    QStringList fields() const
    {
        return {window.oldPwdTextField()->text(), window.currPwdTextField()->text(),
                window.pwdCfmTextField()->text()};
    }
    // Points into the fixture's record of shown alerts, or is null when none was shown.
    const AlertRequest* lastAlert() const
    {
        return accounts.alerts.shown().isEmpty() ? nullptr : &accounts.alerts.shown().back().request;
    }
    // Fills a valid change of the current kind and presses OK.
    void change(const QString& oldPwd, const QString& newPwd = QStringLiteral("qv7k2m"))
    {
        // The default new password, qv7k2m, is six characters and passes the length, simplicity
        // and confirmation checks in these tests.
        fill(oldPwd, newPwd, newPwd);
        window.okBtn()->click();
    }
    // The reply carries the context id of the session's latest request, so it answers the change
    // just sent; the queue is drained so that any handling posted to the main queue has run before
    // the test looks.
    void reply(RecordingUserModel& account, unsigned short type, const FakeEngineSink::Values& values = {})
    {
        const unsigned int context = TradeAccountFixture::sessionOf(account).lastContextId();
        TradeAccountFixture::deliver(account, FakeEngineSink::reply(type, context, values));
        ASSERT_TRUE(mainQueueDrained());
    }

    // Declared before opener and window, which are both built from its members.
    TradeAccountFixture accounts;
    // Built through openerCollaborators, which reads accounts; that works only because accounts is
    // declared and so constructed above.
    std::unique_ptr<JYUserInfoItemView> opener = std::make_unique<JYUserInfoItemView>(openerCollaborators(), false);

    JYUserInfoItemView::Collaborators openerCollaborators()
    {
        JYUserInfoItemView::Collaborators with;
        with.center = &accounts.center;
        with.users = &accounts.users;
        return with;
    }
    // Declared last, so it is constructed after, and destroyed before, the accounts and opener it
    // refers to.
    Window window;
};

// Hidden state of the trade, fund and communication kind buttons, in that order, matching the
// hidden column of the tables below.
QList<bool> hidden(const Window& window)
{
    return {window.jymmBtn()->isHidden(), window.zjmmBtn()->isHidden(), window.txmmBtn()->isHidden()};
}

} // namespace

// Each row gives a MODPWDTYPE value and the mask, current kind, button visibility and toolbar
// count the window must settle on, with no alert. Value 8 and a missing value both fall back to 3,
// as the build without customisation does. In every row the current kind is the lowest bit of the
// mask: 6 starts on 2, the fund kind.
TEST(JYModifyPwdWindow, TheOfferedKindsFollowTheBrokerCustomisation)
{
    const TemporaryDocuments documents;
    // A customisation loaded from a broker file; its row expects a mask of 1 and no kind button
    // shown.
    const Customisation broker("dingzhi-broker.plist");
    const Customisation communication({{QStringLiteral("MODPWDTYPE"), 4}});
    const Customisation unknown({{QStringLiteral("MODPWDTYPE"), 8}});
    const Customisation fundAndCommunication({{QStringLiteral("MODPWDTYPE"), 6}});
    // Empty customisation, with no MODPWDTYPE at all.
    const Customisation unset({});
    const struct
    {
        const char* name;
        const CustomInfo* customisation;
        quint64 types;
        quint64 current;
        QList<bool> hidden;
        int shownButtons;
    } cases[] = {
        {"maker's build", nullptr, 3, 1, {false, false, true}, 2},
        {"broker's file", broker.info(), 1, 1, {true, true, true}, 1},
        {"communication only", communication.info(), 4, 4, {true, true, true}, 1},
        {"no known kind", unknown.info(), 3, 1, {false, false, true}, 2},
        {"fund and communication", fundAndCommunication.info(), 6, 2, {true, false, false}, 2},
        {"no value", unset.info(), 3, 1, {false, false, true}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per row, so no kind or alert carries over between rows.
        PasswordWindow p(c.customisation);
        EXPECT_EQ(p.window.jyModPwdTypes(), c.types);
        EXPECT_EQ(p.window.jyModPwdCurrType(), c.current);
        EXPECT_EQ(hidden(p.window), c.hidden);
        EXPECT_EQ(p.window.toolBarButtons().size(), c.shownButtons);
        // Falling back to the default mask raises no alert.
        EXPECT_TRUE(p.accounts.alerts.shown().isEmpty());
    }

    // Two kinds sit side by side in the middle of the strip.
    PasswordWindow two(fundAndCommunication.info());
    // With two buttons of width w in a strip of width S, the first starts at (S - 2w) / 2 and the
    // second right after it; for S = 300 and w = 80 that is 70 and 150.
    const int stripWidth = two.window.headToolMenuView()->width();
    EXPECT_EQ(two.window.zjmmBtn()->x(), (stripWidth - 2 * two.window.zjmmBtn()->width()) / 2);
    EXPECT_EQ(two.window.txmmBtn()->x(), two.window.zjmmBtn()->x() + two.window.zjmmBtn()->width());
    // The labels follow the current kind, which is fund for mask 6.
    EXPECT_EQ(two.window.oldPwdLabel()->text(), QStringLiteral("原资金密码:"));
    EXPECT_EQ(two.window.currPwdLabel()->text(), QStringLiteral("新资金密码:"));
}

// A layout registered under the window's name replaces its own, here one with a plain content view
// and no kind buttons. Loading it finds no kind to offer and raises one error alert with a single
// confirm button.
TEST(JYModifyPwdWindow, ALayoutWithoutKindButtonsSaysThereIsNothingToChange)
{
    TradeLayoutRegistry layouts;
    layouts.registerLayout(QStringLiteral("JYModifyPwdWindow"), [] {
        auto* window = new JYBaseWindow;
        window->setContentView(new QVBaseTradeView);
        return window;
    });
    // No customisation, so the default mask is in force; the alert comes from the missing buttons,
    // not from the mask.
    PasswordWindow p(nullptr, &layouts);

    EXPECT_TRUE(p.window.toolBarButtons().isEmpty());
    ASSERT_EQ(p.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(p.lastAlert()->messageText, ErrorTitle);
    EXPECT_EQ(p.lastAlert()->informativeText, QStringLiteral("无可修改密码"));
    EXPECT_EQ(p.lastAlert()->buttons, QStringList{QStringLiteral("确认")});
}

TEST(JYModifyPwdWindow, KindsChangeByMaskAndAKindButtonResetsTheForm)
{
    PasswordWindow p;
    // Here the first kind is added and the second dropped: from 3, adding communication (4) and
    // dropping trade (1) gives 6. The current trade kind has left the set, so the window moves to
    // fund.
    p.window.setModPwdType(Window::CommPassword, Window::TradePassword);
    EXPECT_EQ(p.window.jyModPwdTypes(), 6u);
    EXPECT_EQ(p.window.jyModPwdCurrType(), Window::FundPassword) << "the current kind left the set";
    EXPECT_TRUE(p.window.hasModPwdType(Window::CommPassword));
    EXPECT_FALSE(p.window.hasModPwdType(Window::TradePassword));
    // A mask of zero is not kept; Window::DefaultTypes takes its place.
    p.window.setJyModPwdTypes(0);
    EXPECT_EQ(p.window.jyModPwdTypes(), Window::DefaultTypes);

    // The fields are filled so that the reset shows once the kind really changes.
    p.fill(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    p.window.setJyModPwdCurrType(Window::FundPassword);
    EXPECT_EQ(p.fields(), (QStringList{"a", "b", "c"})) << "the same kind changes nothing";
    // Clicking a kind button makes that kind current, empties all three fields and relabels them.
    p.window.jymmBtn()->click();
    EXPECT_EQ(p.window.jyModPwdCurrType(), Window::TradePassword);
    EXPECT_EQ(p.fields(), (QStringList{"", "", ""}));
    EXPECT_EQ(p.window.oldPwdLabel()->text(), QStringLiteral("原交易密码:"));
    EXPECT_EQ(p.window.currPwdLabel()->text(), QStringLiteral("新交易密码:"));
}

// Each row fails one check: a missing old password, an old password unlike the stored one, a
// missing new one, one shorter than six characters, one equal to the old, a missing confirmation,
// or a mismatched confirmation. The failing click shows exactly one error alert with the caution
// image and one confirm button. The typed text is kept and no request is sent.
TEST(JYModifyPwdWindow, EachCheckShowsItsMessageKeepsTheFieldsAndSendsNothing)
{
    const struct
    {
        quint64 kind;
        const char* oldPwd;
        const char* newPwd;
        const char* confirmation;
        const char* message;
    } cases[] = {
        {Window::TradePassword, "", "qv7k2m", "qv7k2m", "请输入交易密码"},
        {Window::FundPassword, "", "qv7k2m", "qv7k2m", "请输入资金密码"},
        {Window::TradePassword, "246811", "qv7k2m", "qv7k2m", "密码输入错误，请重新输入"},
        {Window::CommPassword, "778898", "qv7k2m", "qv7k2m", "密码输入错误，请重新输入"},
        {Window::TradePassword, "246810", "", "", "密码不能为空，请输入新密码"},
        // Five characters, simple as well: the length comes first.
        {Window::TradePassword, "246810", "11111", "11111", "密码长度不能小于6位，请重新输入"},
        {Window::TradePassword, "246810", "246810", "246810", "新密码不得与原密码相同，请重新输入"},
        {Window::TradePassword, "246810", "qv7k2m", "", "请确认新密码"},
        {Window::TradePassword, "246810", "qv7k2m", "qv7k2n", "两次密码输入不一致，请重新输入"},
        // The fund password is never compared on the client.
        {Window::FundPassword, "not-stored", "", "", "密码不能为空，请输入新密码"},
    };
    const TemporaryDocuments documents;
    // Mask 7 offers all three kinds, so each row's kind can be made current.
    const Customisation allKinds({{QStringLiteral("MODPWDTYPE"), 7}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new window and login per row, so alerts and requests start empty.
        PasswordWindow p(allKinds.info());
        const auto account = p.accounts.logIn(accountWithBothPasswords());
        p.window.setJyModPwdCurrType(c.kind);
        const QStringList typed = {QString::fromUtf8(c.oldPwd), QString::fromUtf8(c.newPwd),
                                   QString::fromUtf8(c.confirmation)};
        p.fill(typed[0], typed[1], typed[2]);
        p.window.okBtn()->click();

        ASSERT_EQ(p.accounts.alerts.shown().size(), 1);
        EXPECT_EQ(p.lastAlert()->messageText, ErrorTitle);
        EXPECT_EQ(p.lastAlert()->informativeText, QString::fromUtf8(c.message));
        EXPECT_EQ(p.lastAlert()->buttons, QStringList{QStringLiteral("确认")});
        EXPECT_EQ(p.lastAlert()->imageName, JYThemesManage::shareInstance().alert_Image_CautionPic());
        // The fields keep exactly what was typed, wrong or mismatched text included.
        EXPECT_EQ(p.fields(), typed);
        EXPECT_TRUE(account->sentRequests().empty());
    }
}

// A stored password that is empty has nothing to compare the typed one with.
TEST(JYModifyPwdWindow, AnEmptyStoredPasswordAcceptsTheTypedOldOne)
{
    // The real account's stored communication password is empty, as asserted below, so any typed
    // old password passes. Here whatever is accepted with no alert and sent as ymm.
    const TemporaryDocuments documents;
    // Mask 4 makes communication the only kind and so the current one.
    const Customisation communication({{QStringLiteral("MODPWDTYPE"), 4}});
    PasswordWindow p(communication.info());
    const auto account = p.accounts.logIn(TradeAccountFixture::realAccount());
    ASSERT_TRUE(TradeAccountFixture::realAccount().commPassword.empty());

    p.change(QStringLiteral("whatever"));
    EXPECT_TRUE(p.accounts.alerts.shown().isEmpty());
    ASSERT_EQ(account->sentRequests().size(), 1u);
    EXPECT_EQ(account->sentRequests().front().value(QStringLiteral("ymm")), QStringLiteral("whatever"));
}

// req_type and mmlx depend on the kind; ymm and xmm carry the old and new passwords; zjzh carries
// the account's fund account; several keys go empty. Only a fund change fills yhzzmm and
// new_password, with the old and new passwords; for the other kinds they are expected empty.
TEST(JYModifyPwdWindow, OneRequestPerChangeWithTheKeysOfItsKind)
{
    const struct
    {
        quint64 kind;
        const char* oldPwd;
        const char* reqType;
        const char* mmlx;
    } cases[] = {
        {Window::TradePassword, "246810", "4097", "1029"},
        {Window::FundPassword, "864200", "1028", "1122"},
        {Window::CommPassword, "778899", "15", "1030"},
    };
    const TemporaryDocuments documents;
    const Customisation allKinds({{QStringLiteral("MODPWDTYPE"), 7}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reqType);
        PasswordWindow p(allKinds.info());
        const auto account = p.accounts.logIn(accountWithBothPasswords());
        p.window.setJyModPwdCurrType(c.kind);
        const QString oldPwd = QString::fromUtf8(c.oldPwd);
        p.change(oldPwd);

        const std::vector<RecordingUserModel::SentRequest> requests = account->sentRequests();
        ASSERT_EQ(requests.size(), 1u);
        const RecordingUserModel::SentRequest& sent = requests.front();
        // The request is tagged with the window as sender and with the window's instance id.
        EXPECT_TRUE(sent.sentBy(p.window));
        EXPECT_EQ(sent.instanceId, p.window.getInstanceID());
        const bool fund = c.kind == Window::FundPassword;
        const struct
        {
            const char* key;
            QString value;
        } keys[] = {
            {"req_type", QString::fromUtf8(c.reqType)},
            {"ymm", oldPwd},
            {"xmm", QStringLiteral("qv7k2m")},
            {"mkcode", QStringLiteral("")},
            {"scdm", QStringLiteral("")},
            {"xd_local_setcode", QStringLiteral("")},
            {"gdzh", QStringLiteral("")},
            {"zjzh", QString::fromStdString(accountWithBothPasswords().fundAccount)},
            {"mmlx", QString::fromUtf8(c.mmlx)},
            {"zhlx", QStringLiteral("0")},
            {"yhzzmm", fund ? oldPwd : QString()},
            {"new_password", fund ? QStringLiteral("qv7k2m") : QString()},
        };
        for (const auto& k : keys)
            EXPECT_EQ(sent.value(QString::fromUtf8(k.key)), k.value) << k.key;

        // After sending, the fields still show the typed passwords until the broker answers. The
        // window's own copies in modPwdParam and pwdNew are already empty.
        EXPECT_EQ(p.fields(), (QStringList{oldPwd, "qv7k2m", "qv7k2m"})) << "kept until the answer";
        ASSERT_NE(p.window.modPwdParam(), nullptr);
        EXPECT_TRUE(p.window.modPwdParam()->strOldPwd().isEmpty());
        EXPECT_TRUE(p.window.modPwdParam()->strNewPwd().isEmpty());
        EXPECT_TRUE(p.window.pwdNew().isEmpty());
    }
}

// A new password such as 123456 passes the other checks but draws a warning with confirm and
// cancel buttons, and nothing is sent before the warning is answered. Answer 0 confirms, so the
// request goes and the fields empty. Answer 1 cancels, so nothing is sent and the fields keep the
// typed text. Either way the held passwords are emptied.
TEST(JYModifyPwdWindow, ASimpleNewPasswordIsSentOnlyWhenTheUserConfirmsIt)
{
    const QString warning = QStringLiteral("新密码过于简单，确定继续吗？");
    const struct
    {
        const char* name;
        int answer;
        bool sent;
        QStringList fieldsAfter;
    } cases[] = {
        {"confirmed", 0, true, {"", "", ""}},
        {"cancelled", 1, false, {"246810", "123456", "123456"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordWindow p;
        const auto account = p.accounts.logIn(accountWithBothPasswords());
        p.change(QStringLiteral("246810"), QStringLiteral("123456"));
        ASSERT_EQ(p.accounts.alerts.shown().size(), 1);
        EXPECT_EQ(p.lastAlert()->messageText, ErrorTitle);
        EXPECT_EQ(p.lastAlert()->informativeText, warning);
        EXPECT_EQ(p.lastAlert()->buttons, (QStringList{QStringLiteral("确认"), QStringLiteral("取消")}));
        EXPECT_TRUE(account->sentRequests().empty()) << "not before the answer";

        p.accounts.alerts.answer(c.answer);
        EXPECT_EQ(account->sentRequests().size(), c.sent ? 1u : 0u);
        EXPECT_EQ(p.fields(), c.fieldsAfter);
        EXPECT_TRUE(p.window.modPwdParam()->strOldPwd().isEmpty());
        EXPECT_TRUE(p.window.modPwdParam()->strNewPwd().isEmpty());
        EXPECT_TRUE(p.window.pwdNew().isEmpty());
    }

    // Another alert still up: the warning waits for it, and the change goes once it is confirmed.
    PasswordWindow busy;
    const auto busyAccount = busy.accounts.logIn(accountWithBothPasswords());
    // Empty old password: an error alert goes up and is left unanswered.
    busy.change(QString());
    // The warning from this change queues behind that alert, so one alert is shown and one waits.
    busy.change(QStringLiteral("246810"), QStringLiteral("123456"));
    EXPECT_EQ(busy.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(busy.accounts.alerts.waitingCount(), 1);
    // Answering the error brings up the warning; answering that too sends the change once.
    busy.accounts.alerts.answer(0);
    EXPECT_EQ(busy.lastAlert()->informativeText, warning);
    EXPECT_TRUE(busyAccount->sentRequests().empty());
    busy.accounts.alerts.answer(0);
    EXPECT_EQ(busyAccount->sentRequests().size(), 1u);
    EXPECT_TRUE(busy.window.pwdNew().isEmpty());

    const TemporaryDocuments documents;
    // SimplePasswordCheck set to NO turns the warning off, so 111111 is sent with no alert.
    const Customisation unchecked({{QStringLiteral("SimplePasswordCheck"), QStringLiteral("NO")}});
    PasswordWindow p(unchecked.info());
    const auto account = p.accounts.logIn(accountWithBothPasswords());
    p.change(QStringLiteral("246810"), QStringLiteral("111111"));
    EXPECT_TRUE(p.accounts.alerts.shown().isEmpty());
    EXPECT_EQ(account->sentRequests().size(), 1u);
}

// A fund success (0x404) and an unlisted reply type show a prompt and keep the account logged in.
// Communication (0xF) and trade (1) successes also log out after Window::LogoutDelay. A reply with
// an error code shows its message under a warning title with the caution image, keeps the fields
// and logs nothing out.
TEST(JYModifyPwdWindow, TheBrokersAnswerIsShownAndATradeOrCommunicationChangeLogsOutLater)
{
    const struct
    {
        const char* name;
        quint64 kind;
        unsigned short replyType;
        FakeEngineSink::Values values;
        QString title;
        QString message;
        bool logout;
    } cases[] = {
        {"fund", Window::FundPassword, 0x404, {}, "提示", "修改资金密码成功！", false},
        {"communication", Window::CommPassword, 0xF, {}, "提示", "修改通讯密码成功，请重新登录", true},
        {"trade", Window::TradePassword, 1, {}, "提示", "修改交易密码成功，请重新登录", true},
        {"another type", Window::TradePassword, 0x999, {}, "提示", "修改密码成功，请牢记新密码", false},
        {"refused",
         Window::CommPassword,
         0xF,
         {{"errorcode", "-3"}, {"errormsg", testsupport::Gb18030("原密码错误")}},
         "警告",
         "原密码错误",
         false},
    };
    const TemporaryDocuments documents;
    const Customisation allKinds({{QStringLiteral("MODPWDTYPE"), 7}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordWindow p(allKinds.info());
        const auto account = p.accounts.logIn(accountWithBothPasswords());
        // The opener shows this account; it is the view that logs the account out when the delay
        // ends.
        p.opener->updateUserData(account);
        // Counts wtlogin_out notifications posted from here on.
        NotificationSpy logouts(p.accounts.center, {QString(AppNotification::wtlogin_out)});
        p.window.setJyModPwdCurrType(c.kind);
        // Shown so that the window hiding at logout can be observed.
        p.window.showWindow();
        p.change(c.kind == Window::CommPassword ? QStringLiteral("778899") : QStringLiteral("246810"));
        p.reply(*account, c.replyType, c.values);

        ASSERT_EQ(p.accounts.alerts.shown().size(), 1);
        EXPECT_EQ(p.lastAlert()->messageText, c.title);
        EXPECT_EQ(p.lastAlert()->informativeText, c.message);
        EXPECT_EQ(p.lastAlert()->buttons, QStringList{QStringLiteral("确认")});
        const bool refused = !c.values.empty();
        // The joined text is empty only if all three fields were emptied.
        EXPECT_EQ(p.fields().join(QString()).isEmpty(), !refused) << "a success empties the fields";
        EXPECT_EQ(p.lastAlert()->imageName, refused ? JYThemesManage::shareInstance().alert_Image_CautionPic()
                                                    : JYThemesManage::shareInstance().alert_Image_NormalPic());

        // One millisecond short of the delay nothing is posted; the last millisecond triggers the
        // logout in the rows that expect one.
        p.accounts.alerts.answer(0);
        p.accounts.timers.advance(Window::LogoutDelay - 1ms);
        EXPECT_EQ(logouts.count(QString(AppNotification::wtlogin_out)), 0);
        p.accounts.timers.advance(1ms);
        // The account view logs the account out and drops it.
        EXPECT_EQ(logouts.count(QString(AppNotification::wtlogin_out)), c.logout ? 1 : 0);
        // A logout also removes the account from the users list, clears the opener's account and
        // hides the window.
        EXPECT_EQ(p.accounts.users.isUserExist(account), !c.logout);
        EXPECT_EQ(p.opener->getNowUserModel() == nullptr, c.logout);
        EXPECT_EQ(p.window.jyWindow()->isVisible(), !c.logout);
    }
}

// Another part's alert is up when the broker confirms a trade password change: the account logs
// out all the same, and the answer shows on the opener's window once the other alert is answered.
TEST(JYModifyPwdWindow, AChangeAnsweredUnderAnotherAlertLogsOutAndItsAnswerShowsInTurn)
{
    const TemporaryDocuments documents;
    PasswordWindow p;
    const auto account = p.accounts.logIn(accountWithBothPasswords());
    p.opener->updateUserData(account);
    NotificationSpy logouts(p.accounts.center, {QString(AppNotification::wtlogin_out)});
    p.window.showWindow();
    p.change(QStringLiteral("246810"));
    QWidget elsewhere;
    // Another widget's sheet goes up first, so the broker's answer has to wait behind it.
    ASSERT_TRUE(p.accounts.alerts.beginSheet(&elsewhere, AlertRequest{QStringLiteral("另一提示"), QString(), {}}, {}));

    p.reply(*account, 1);
    // The success alert is queued, yet the logout timer already runs.
    EXPECT_EQ(p.accounts.alerts.waitingCount(), 1);
    p.accounts.timers.advance(Window::LogoutDelay);
    EXPECT_EQ(logouts.count(QString(AppNotification::wtlogin_out)), 1);
    EXPECT_FALSE(p.accounts.users.isUserExist(account));
    EXPECT_FALSE(p.window.jyWindow()->isVisible());

    // Once the other alert is answered, the queued success shows on the opener's window rather
    // than on this hidden one.
    ASSERT_TRUE(p.accounts.alerts.answer(0));
    ASSERT_EQ(p.accounts.alerts.shown().size(), 2);
    EXPECT_EQ(p.accounts.alerts.shown().back().window, p.opener->window());
    EXPECT_EQ(p.lastAlert()->informativeText, QStringLiteral("修改交易密码成功，请重新登录"));
    ASSERT_TRUE(p.accounts.alerts.answer(0));
    // Answering it and waiting one more delay posts no second logout.
    p.accounts.timers.advance(Window::LogoutDelay);
    EXPECT_EQ(logouts.count(QString(AppNotification::wtlogin_out)), 1) << "one logout";
}

// Stdout and log output are captured across a refused and then an accepted communication change.
// The trace keeps the reply type and error code, but neither password appears in the trace or the
// log.
TEST(JYModifyPwdWindow, NoPasswordIsLoggedOrTraced)
{
    const QString oldPwd = QStringLiteral("778899");
    const QString newPwd = QStringLiteral("Zq83wLp");
    PasswordWindow p;
    const auto account = p.accounts.logIn(accountWithBothPasswords());
    p.window.setModPwdType(Window::CommPassword, Window::CommPassword);
    p.window.setJyModPwdCurrType(Window::CommPassword);

    const LogCapture logs;
    testing::internal::CaptureStdout();
    p.change(oldPwd, newPwd);
    // Refused with error code -3; its alert is answered so the second change is not queued behind
    // it.
    p.reply(*account, 0xF, {{"errorcode", "-3"}, {"errormsg", testsupport::Gb18030("原密码错误")}});
    p.accounts.alerts.answer(0);
    p.change(oldPwd, newPwd);
    p.reply(*account, 0xF);
    const QString traced = QString::fromStdString(testing::internal::GetCapturedStdout());

    ASSERT_EQ(account->sentRequests().size(), 2u);
    EXPECT_TRUE(traced.contains(QStringLiteral("reply_type:f error_code=-3"))) << traced.toStdString();
    const QString logged = logs.lines().join(u'\n');
    for (const QString& password : {oldPwd, newPwd}) {
        EXPECT_FALSE(traced.contains(password)) << traced.toStdString();
        EXPECT_FALSE(logged.contains(password)) << logged.toStdString();
    }
}

// With no active user, the input checks still run. There is no stored password to compare with, so
// any non-empty old password passes and no second alert follows.
TEST(JYModifyPwdWindow, WithoutAnActiveAccountTheChecksRunAndNothingIsSent)
{
    PasswordWindow p;
    const auto account = p.accounts.logIn(accountWithBothPasswords());
    account->setBActiveUser(false);
    ASSERT_EQ(p.accounts.users.getActiveUser(), nullptr);

    p.change(QString());
    EXPECT_EQ(p.lastAlert()->informativeText, QStringLiteral("请输入交易密码"));
    // Answered so that a later alert would show rather than wait.
    p.accounts.alerts.answer(0);
    p.change(QStringLiteral("any-old"));
    EXPECT_EQ(p.accounts.alerts.shown().size(), 1) << "no stored password to compare with";
    for (const RecordingUserModel::SentRequest& sent : account->sentRequests())
        EXPECT_FALSE(sent.sentBy(p.window)) << "the inactive account ends its stock push, nothing more";
    EXPECT_TRUE(p.window.pwdNew().isEmpty());
}

// A disconnected account gets a reconnect question instead of the request, and the held new
// password is dropped.
TEST(JYModifyPwdWindow, ADisconnectedAccountAsksToReconnectInsteadOfSending)
{
    PasswordWindow p;
    const auto account = p.accounts.logIn(accountWithBothPasswords());
    TradeAccountFixture::setDisconnected(*account, true);

    p.change(QStringLiteral("246810"));
    EXPECT_TRUE(account->sentRequests().empty());
    EXPECT_EQ(account->reconnectQuestions(), 1);
    EXPECT_TRUE(p.window.modPwdParam()->strNewPwd().isEmpty());
}

// A trade success schedules the logout, and the opener is destroyed before the delay ends. By the
// time the timer fires, the window's opener pointer is null, and the fields were already emptied
// by the success.
TEST(JYModifyPwdWindow, AnOpenerGoneBeforeTheLogoutIsNotCalled)
{
    PasswordWindow p;
    const auto account = p.accounts.logIn(accountWithBothPasswords());
    p.change(QStringLiteral("246810"));
    p.reply(*account, 1);
    p.accounts.alerts.answer(0);
    p.opener.reset();

    p.accounts.timers.advance(Window::LogoutDelay);
    EXPECT_EQ(p.window.userInfoItemView(), nullptr);
    EXPECT_EQ(p.fields(), (QStringList{"", "", ""}));
}

// Both the ESC close notification and a logout hide the window, empty its fields and leave no
// typed text in their undo history.
TEST(JYModifyPwdWindow, TheTypedPasswordsGoWhenTheWindowCloses)
{
    const QLatin1StringView closings[] = {AppNotification::ShouldCloseWindowWhenESCKeyDownNotification,
                                          AppNotification::wtlogin_out};
    for (const QLatin1StringView closing : closings) {
        SCOPED_TRACE(closing.data());
        PasswordWindow p;
        p.window.showWindow();
        // type() is used so that the undo history holds the text the close has to wipe.
        p.type(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
        p.accounts.center.post(QString(closing));
        EXPECT_FALSE(p.window.jyWindow()->isVisible());
        EXPECT_EQ(p.fields(), (QStringList{"", "", ""}));
        EXPECT_EQ(p.undoneFields(), (QStringList{"", "", ""})) << "nothing left to bring back";
    }
}

// The warning is not a child the window takes along when it closes.
TEST(JYModifyPwdWindow, AWarningAnsweredAfterTheWindowClosedSendsNothing)
{
    PasswordWindow p;
    const auto account = p.accounts.logIn(accountWithBothPasswords());
    p.window.showWindow();
    p.change(QStringLiteral("246810"), QStringLiteral("123456"));
    ASSERT_EQ(p.lastAlert()->informativeText, QStringLiteral("新密码过于简单，确定继续吗？"));

    // The logout closes the window while the warning is still up and empties the held passwords,
    // so confirming afterwards has nothing to send.
    p.accounts.center.post(QString(AppNotification::wtlogin_out));
    ASSERT_FALSE(p.window.jyWindow()->isVisible());
    EXPECT_TRUE(p.window.modPwdParam()->strOldPwd().isEmpty());
    EXPECT_TRUE(p.window.modPwdParam()->strNewPwd().isEmpty());
    EXPECT_TRUE(p.window.pwdNew().isEmpty());

    p.accounts.alerts.answer(0);
    EXPECT_TRUE(account->sentRequests().empty());
}

// beginSheet on a child widget takes its top-level window, here host, as the sheet parent and
// shows the window over it as a window-modal top-level. Cancel hides it, forgets the parent at
// once and empties the fields. The widget is detached from host only once the main queue drains.
TEST(JYModifyPwdWindow, AsASheetItIsModalToTheOpenersWindowUntilCancelled)
{
    PasswordWindow p;
    QWidget host;
    host.resize(800, 600);
    host.show();
    // A child of host, so the test shows that the top-level window is the one taken.
    auto* inner = new QWidget(&host);

    p.window.beginSheet(inner);
    QWidget* own = p.window.jyWindow();
    EXPECT_EQ(p.window.sheetParent(), &host);
    EXPECT_EQ(own->parentWidget(), &host);
    EXPECT_EQ(own->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(own->isVisible());
    EXPECT_TRUE(own->isWindow());

    p.fill(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
    p.window.cancelBtn()->click();
    EXPECT_FALSE(own->isVisible());
    EXPECT_EQ(p.window.sheetParent(), nullptr);
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(own->parentWidget(), nullptr);
    EXPECT_EQ(p.fields(), (QStringList{"", "", ""}));
}

// Destroying the host while the sheet is up does not take the window with it. The window stays
// alive, detached and hidden, with its fields emptied as on any close.
TEST(JYModifyPwdWindow, ASheetOutlivesTheWindowItWasShownOn)
{
    PasswordWindow p;
    auto host = std::make_unique<QWidget>();
    host->show();
    p.window.beginSheet(host.get());
    p.type(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
    host.reset();

    ASSERT_NE(p.window.jyWindow(), nullptr);
    EXPECT_EQ(p.window.sheetParent(), nullptr);
    EXPECT_EQ(p.window.jyWindow()->parentWidget(), nullptr);
    EXPECT_FALSE(p.window.jyWindow()->isVisible());
    EXPECT_EQ(p.fields(), (QStringList{"", "", ""})) << "the sheet closed with its window";
}

TEST(JYModifyPwdWindow, TheSkinColoursTheStripTheKindButtonsTheFieldsAndTheActions)
{
    // Built first, under the skin in force before the scoped one.
    PasswordWindow p;
    // After the accounts' bridge, which applies the quote side's skin.
    const ScopedTradeSkin black(2);
    // upThemes reapplies the skin now in force; the checks compare against the theme manager,
    // except the corner radius of 3.
    p.window.upThemes();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // The black skin's content colour confirms that the switch took effect before anything else is
    // compared.
    ASSERT_EQ(skin.window_contentView_BgColor(), QColor(35, 37, 41));

    EXPECT_EQ(p.window.jyWindow()->titleBarColor(), skin.window_Titlebar_BgColor());
    EXPECT_EQ(p.window.jyWindow()->titleColor(), skin.window_Titlebar_TextColor());
    EXPECT_EQ(p.window.jyContentView()->jyBackgroundColor(), skin.window_contentView_BgColor());
    EXPECT_EQ(p.window.headToolMenuView()->jyBackgroundColor(), skin.toolMenuView_BgColor());
    EXPECT_TRUE(p.window.headToolMenuView()->bottomBorder());
    EXPECT_EQ(p.window.headToolMenuView()->borderColor(), skin.broder_Color());
    EXPECT_EQ(p.window.jymmBtn()->backgroundColor(), skin.button_ToolMenuSelected_BgColor());
    EXPECT_EQ(p.window.jymmBtn()->titleColor(), skin.button_ToolMenuSelected_TextColor());
    EXPECT_EQ(p.window.zjmmBtn()->backgroundColor(), skin.button_ToolMenuNoSelected_BgColor());
    EXPECT_EQ(p.window.zjmmBtn()->titleColor(), skin.button_ToolMenuNoSelected_TextColor());
    EXPECT_EQ(p.window.zjmmBtn()->borderColor(), skin.broder_Color());
    EXPECT_TRUE(p.window.zjmmBtn()->rightBorder() && p.window.zjmmBtn()->topBorder() &&
                p.window.zjmmBtn()->bottomBorder());
    EXPECT_EQ(p.window.okBtn()->backgroundColor(), skin.jyLoginWindow_Button_LoginOk_BgColor());
    EXPECT_EQ(p.window.cancelBtn()->highlightBackgroundColor(), skin.jyLoginWindow_Button_LoginOk_HighlightBgColor());
    EXPECT_EQ(p.window.okBtn()->cornerRadius(), 3);
    EXPECT_EQ(p.window.pwdCfmLabel()->palette().color(QPalette::WindowText), skin.laber_TextColor());
    EXPECT_EQ(p.window.oldPwdTextField()->palette().color(QPalette::Base), skin.textField_BgColor());
    EXPECT_EQ(p.window.pwdCfmTextField()->palette().color(QPalette::Text), skin.textField_TextColor());
    EXPECT_EQ(p.window.oldPwdTextField()->echoMode(), QLineEdit::Password);
}
