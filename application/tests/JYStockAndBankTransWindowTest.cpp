/*
 * Checks JYStockAndBankTransWindow, a form for moving money between a bank account and the
 * securities account. Replies reach the window through a fake engine sink that calls
 * OnTradeRsponceNotify off the GUI thread; the bank list is parsed there and swapped in once the
 * main queue drains. OK checks the amount and then asks for confirmation, with text from the trade
 * string table or a built-in fallback; only a confirmed answer sends the request, and the
 * passwords are wiped after it. A success goes to the notification tray and a refresh follows
 * after RefreshDelay, errors become warnings, and closing resets the form.
 */
#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/JYStockAndBankTransWindow.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/configmanager.h"
#include "Trade/notificationManager.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "FakeNotificationBackend.h"
#include "LogCapture.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"

#include "support/BrokerReplyTables.h"
#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"
#include "trade_client/TradeRequestTransforms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Window = JYStockAndBankTransWindow;
using Values = FakeEngineSink::Values;
using namespace std::chrono_literals;

// Posted once a transfer's refresh delay is over; its object is the reply's type.
const QString AfterTransfer = QStringLiteral("refreshdata_after_weituo");
// The direction titles the confirmation carries; bank to securities is the direction of a new or
// closed window.
const QString BankToQs = QStringLiteral("银行→券商");
const QString QsToBank = QStringLiteral("券商→银行");

// The trade string table of a module of its own. A module reads the system level's string.ini
// when it is loaded, so it keeps the texts after the home has put the installed file back.
const configmanager* textsModule(const QString& broker, const QString& strings)
{
    TradeEngineHome home(broker);
    EXPECT_TRUE(home.writeSystemFile(QStringLiteral("bin/trade/resource/string/string.ini"),
                                     "[string]\n" + tools::NSString2CString(strings) + "\n"));
    return new configmanager({nullptr, nullptr, nullptr, home.loadModule()});
}

const configmanager& transferTexts()
{
    // Built on first use and shared by every later caller. In the format each %@ is filled in
    // order with the bank line, the currency and the amount, &return& becomes a line break and %%
    // one percent sign, as the confirmation test expects.
    static const configmanager* const texts =
        textsModule(QStringLiteral("TransferTexts"),
                    QStringLiteral("ZHUANZHANG_CONFRIM_FORMAT=转入%@的%@%@元？&return&100%%确认\n"
                                   "ZHUANZHANG_SUCCESS=已受理，编号%@\n"
                                   "ZHUANZHANG_EMPTY_MONEY=金额不对"));
    return *texts;
}

const configmanager& textsWithoutConfirmation()
{
    static const configmanager* const texts =
        textsModule(QStringLiteral("TransferTextsShort"), QStringLiteral("ZHUANZHANG_EMPTY_MONEY=金额不对"));
    return *texts;
}

// One bank in two currencies, one whose currency reads "R", and one of an unknown currency.
const std::vector<testsupport::BrokerBank> Banks = {
    {"1001", "工商银行", "0", "6222000011112222"},
    {"1002", "工商银行", "1", "6222000033334444"},
    {"3001", "招商银行", "R", "6225000055556666"},
    {"4001", "建设银行", "5", "6227000077778888"},
};

std::unique_ptr<CTradeResponse> replyOf(unsigned short type, const Values& values = {}, const std::string& table = {})
{
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(type, 1, values);
    // The table is attached only when one is given, so a reply without it carries just its values.
    if (!table.empty())
        FakeEngineSink::attachTable(*reply, table);
    return reply;
}

// A transfer window on a logged-in account, loaded, with this test's texts and tray.
struct Transfer
{
    explicit Transfer(const configmanager* texts = &transferTexts())
        : window({.common = {.users = &accounts.users,
                             .center = &accounts.center,
                             .alerts = &accounts.alerts,
                             .timers = &accounts.timers,
                             .login = &accounts.quoteLogin,
                             .config = texts},
                  .notifications = &notifications})
    {
        // Building the window here gives every test its controls before anything is shown or sent.
        window.window();
    }

    // On a worker thread, then the GUI thread's share.
    void reply(std::unique_ptr<CTradeResponse> response)
    {
        sink.feed(std::move(response));
        // A failed ASSERT here stops only this helper; the calling test goes on.
        ASSERT_TRUE(mainQueueDrained());
    }
    // Feeds the four-bank list and waits until it is swapped in.
    void listBanks() { reply(replyOf(Window::BankListType, {}, testsupport::BanksTable(Banks))); }
    void fill(const QString& amount, const QString& fundPassword = QString(), const QString& bankPassword = QString())
    {
        // setText clears a line edit's undo history, so fill leaves nothing for undo to bring
        // back.
        window.transferMoney()->setText(amount);
        window.password()->setText(fundPassword);
        window.bankPassword()->setText(bankPassword);
    }
    // As the user types: the fields' undo history records it.
    void type(const QString& amount, const QString& fundPassword, const QString& bankPassword)
    {
        // insert goes through the undo history, unlike setText in fill, so these tests can check
        // what undo would restore.
        window.transferMoney()->insert(amount);
        window.password()->insert(fundPassword);
        window.bankPassword()->insert(bankPassword);
    }
    QStringList fields() const
    {
        return {window.transferMoney()->text(), window.password()->text(), window.bankPassword()->text()};
    }
    // What undo brings back into each field, shown in clear.
    QStringList undoneFields() const
    {
        QStringList undone;
        for (QLineEdit* field : {window.transferMoney(), window.password(), window.bankPassword()}) {
            const QLineEdit::EchoMode echo = field->echoMode();
            // Qt limits undo in the password echo modes, so each field is switched to Normal for
            // the undo and then given back its own mode.
            field->setEchoMode(QLineEdit::Normal);
            field->undo();
            undone << field->text();
            field->setEchoMode(echo);
        }
        return undone;
    }
    QStringList items(const QComboBox* box) const
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    std::vector<RecordingUserModel::SentRequest> sentByWindow() const
    {
        std::vector<RecordingUserModel::SentRequest> sent;
        for (const auto& request : account->sentRequests()) {
            // Only requests sent from this window count; those of the account's cache and other
            // views are left out.
            if (request.sentBy(window))
                sent.push_back(request);
        }
        return sent;
    }
    QStringList typesSentByWindow() const
    {
        QStringList types;
        for (const auto& request : sentByWindow())
            types << request.value(QStringLiteral("req_type"));
        return types;
    }
    // The funds queries the account's cache sent on its own.
    int cacheFundsQueries() const
    {
        int queries = 0;
        for (const auto& request : account->sentRequests())
            queries += !request.sentBy(window) && request.value(QStringLiteral("req_type")) == QStringLiteral("5");
        return queries;
    }
    const AlertRequest* lastAlert() const
    {
        // Null when no alert has been shown yet.
        return accounts.alerts.shown().isEmpty() ? nullptr : &accounts.alerts.shown().back().request;
    }
    // Fills the form, presses OK and confirms.
    void transfer(const QString& amount, const QString& fundPassword, const QString& bankPassword)
    {
        fill(amount, fundPassword, bankPassword);
        window.okButton()->click();
        ASSERT_NE(lastAlert(), nullptr);
        // Answer 0 is the first button, the confirming one.
        accounts.alerts.answer(0);
    }
    void close() { accounts.center.post(QString(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification)); }

    // Members are built in order, so the account is logged in before the window exists and the
    // tray before the manager that takes its address.
    ScopedTradeSkin skin{1};
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    FakeNotificationBackend tray;
    notificationManager notifications{&tray};
    Window window;
    // Declared last, so it is destroyed first and its callback cannot reach a destroyed window;
    // each reply is handed to the window as a CTradeResponse.
    FakeEngineSink sink{[this](CQLBaseResponse& response) {
        return window.OnTradeRsponceNotify(static_cast<CTradeResponse*>(&response));
    }};
};

std::string passwordFieldOf(const ScriptedCommumodule::Sent& sent)
{
    const TRequestTransform* field = FindRequestTransform(TRT_KEY_PASSWORD);
    // Cuts the fund password's fixed-width field out of the packet head at the offset and width
    // the request transform table gives; both expected fields below are 16 bytes long.
    return sent.head.substr(static_cast<size_t>(field->offset), static_cast<size_t>(field->width));
}

} // namespace

TEST(JYStockAndBankTransWindow, EachLinkedBankAndCurrencyIsALineOfItsOwnSwappedInOnTheGuiThread)
{
    Transfer t;
    // Fed without draining, so the parsed list is held back until the GUI thread runs its share.
    t.sink.feed(replyOf(Window::BankListType, {}, testsupport::BanksTable(Banks)));
    EXPECT_TRUE(t.window.bankLines().allBankArray.isEmpty()) << "read on the reply thread, not yet swapped in";
    EXPECT_EQ(t.window.allBankComboBox()->count(), 0);
    ASSERT_TRUE(mainQueueDrained());

    const QStringList lines = {"工商银行(人民币)", "工商银行(港币)", "招商银行(人民币)", "建设银行()"};
    const Window::BankLines& banks = t.window.bankLines();
    EXPECT_EQ(banks.allBankArray, lines);
    for (size_t i = 0; i < Banks.size(); ++i) {
        const QString& line = lines[static_cast<qsizetype>(i)];
        EXPECT_EQ(banks.dicBankName2Code.value(line), QString::fromStdString(Banks[i].code)) << line.toStdString();
        EXPECT_EQ(banks.dicBankName2BankAcc.value(line), QString::fromStdString(Banks[i].account)) << line.toStdString();
        EXPECT_EQ(banks.allCurrencyDic.value(line), QString::fromStdString(Banks[i].currency)) << line.toStdString();
    }
    EXPECT_EQ(t.items(t.window.allBankComboBox()), lines);
    EXPECT_EQ(t.window.allBankComboBox()->currentText(), lines[0]);
    EXPECT_EQ(t.items(t.window.allCurrencyComboBox()), QStringList{"人民币"});

    t.window.allBankComboBox()->setCurrentIndex(1);
    t.window.comboBoxSelected(t.window.allBankComboBox());
    EXPECT_EQ(t.items(t.window.allCurrencyComboBox()), QStringList{"港币"});
    t.window.allBankComboBox()->setCurrentIndex(3);
    t.window.comboBoxSelected(t.window.allCurrencyComboBox());
    EXPECT_EQ(t.items(t.window.allCurrencyComboBox()), QStringList{"港币"}) << "only the bank box chooses";

    // An empty list leaves the boxes as they were.
    t.reply(replyOf(Window::BankListType, {}, testsupport::BanksTable({})));
    EXPECT_TRUE(t.window.bankLines().allBankArray.isEmpty());
    EXPECT_EQ(t.items(t.window.allBankComboBox()), lines);
}

TEST(JYStockAndBankTransWindow, EachShowingAsksForTheBanksThenTheFunds)
{
    Transfer t;
    t.window.showWindow();
    // Each showing sends two requests, the bank list and then the funds query, both under the
    // window's instance id.
    EXPECT_EQ(t.typesSentByWindow(), (QStringList{"1540", "5"}));
    for (const auto& request : t.sentByWindow())
        EXPECT_EQ(request.instanceId, t.window.getInstanceID());
    EXPECT_EQ(t.window.jyStockAndBankTransSearchView()->viewName(), "JYStockAndBankTransView");
    EXPECT_TRUE(t.window.jyStockAndBankTransSearchView()->isTradeVisible()) << "the transfer list appeared too";

    t.close();
    t.window.showWindow();
    EXPECT_EQ(t.typesSentByWindow(), (QStringList{"1540", "5", "1540", "5"}));

    t.close();
    // With the account no longer the active user, the showing sends nothing.
    t.account->setBActiveUser(false);
    t.window.showWindow();
    EXPECT_EQ(t.typesSentByWindow().size(), 4) << "no account, nothing sent";
}

TEST(JYStockAndBankTransWindow, OnlyAPositiveAmountOfAtMostTwoDecimalsIsConfirmed)
{
    const struct
    {
        const char* amount;
        bool accepted;
    } cases[] = {
        {"", false}, {"1.234", false}, {" ", false}, {"100", true}, {" 8 ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Each case gets a fresh window, so exactly one alert is expected: the refusal or, for an
        // accepted amount, the confirmation.
        Transfer t;
        t.listBanks();
        t.fill(QString::fromUtf8(c.amount), "864200", "1357");
        t.window.okButton()->click();

        ASSERT_EQ(t.accounts.alerts.shown().size(), 1);
        const AlertRequest& alert = *t.lastAlert();
        if (c.accepted) {
            EXPECT_EQ(alert.messageText, BankToQs);
            continue;
        }
        EXPECT_EQ(alert.messageText, "提示");
        EXPECT_EQ(alert.informativeText, "金额不对");
        EXPECT_EQ(alert.imageName, JYThemesManage::shareInstance().alert_Image_CautionPic());
        EXPECT_EQ(alert.buttons, QStringList{"确认"});
        EXPECT_EQ(t.fields(), (QStringList{QString::fromUtf8(c.amount), "864200", "1357"}));
        EXPECT_FALSE(t.window.pendingTransfer().has_value());
        // Answering the refusal must still send nothing.
        t.accounts.alerts.answer(0);
        EXPECT_TRUE(t.sentByWindow().empty());
    }
}

TEST(JYStockAndBankTransWindow, TheConfirmationNamesLineCurrencyAndAmountUnderTheDirection)
{
    const struct
    {
        const char* name;
        const configmanager* texts;
        bool switched;
        QString title;
        QString message;
    } cases[] = {
        {"configured", &transferTexts(), false, BankToQs, "转入工商银行(人民币)的人民币100元？\n100%确认"},
        {"configured, other way", &transferTexts(), true, QsToBank, "转入工商银行(人民币)的人民币100元？\n100%确认"},
        {"no format", &textsWithoutConfirmation(), false, BankToQs,
         "转账方向：银行→券商\n银行：工商银行(人民币)\n币种：人民币\n转账金额：100\n您确认转账吗？"},
        {"no format, other way", &textsWithoutConfirmation(), true, QsToBank,
         "转账方向：券商→银行\n银行：工商银行(人民币)\n币种：人民币\n转账金额：100\n您确认转账吗？"},
    };
    // Only the title follows the direction for the configured text, while the fallback also names
    // the direction on its first line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transfer t(c.texts);
        t.listBanks();
        if (c.switched)
            t.window.bankOrQsChangeBtn()->click();
        t.fill("100", "864200", "1357");
        t.window.okButton()->click();

        ASSERT_EQ(t.accounts.alerts.shown().size(), 1);
        const AlertRequest& alert = *t.lastAlert();
        EXPECT_EQ(alert.messageText, c.title);
        EXPECT_EQ(alert.informativeText, c.message);
        EXPECT_EQ(alert.imageName, JYThemesManage::shareInstance().alert_Image_NormalPic());
        EXPECT_EQ(alert.buttons, (QStringList{"确认", "取消"}));
        EXPECT_TRUE(t.sentByWindow().empty()) << "not before the answer";

        // Answer 1 is the second button, the cancelling one.
        t.accounts.alerts.answer(1);
        EXPECT_TRUE(t.sentByWindow().empty());
        EXPECT_EQ(t.fields(), (QStringList{"100", "864200", "1357"})) << "cancelling keeps the form";
        EXPECT_FALSE(t.window.pendingTransfer().has_value());
    }
}

TEST(JYStockAndBankTransWindow, ATransferCarriesTheKeysThePeerReads)
{
    // The trade password of the fixture's account, expected in gdmm as the last field sent.
    const std::string tradePassword = TradeAccountFixture::realAccount().tradePassword;
    const struct
    {
        const char* name;
        bool switched;
        const char* line;
        const char* fundPassword;
        QStringList keys;
        std::string passwordField;
    } cases[] = {
        {"bank to securities",
         false,
         nullptr,
         "864200",
         {"req_type=11", "mkcode=1", "hbdm=1", "stockcode=1002", "yhdm=1002", "yhzh=6222000033334444", "yhzzje=250.5",
          "wtje=250.5", "yhzzmm=1357", "zzmm1=1357", "password=864200", "zzmm2=864200"},
         std::string("864200") + std::string(10, '\0')},
        {"securities to bank, no fund password",
         true,
         nullptr,
         "",
         {"req_type=12", "mkcode=1", "hbdm=1", "stockcode=1002", "yhdm=1002", "yhzh=6222000033334444",
          "yhzzje=250.5", "wtje=250.5", "yhzzmm=1357", "zzmm1=1357", "zzmm2="},
         std::string(4, '\xFF') + std::string(12, '\0')},
        {"a typed line of no bank",
         false,
         "某银行(人民币)",
         "864200",
         {"req_type=11", "mkcode=", "hbdm=", "stockcode=", "yhdm=", "yhzh=", "yhzzje=250.5", "wtje=250.5",
          "yhzzmm=1357", "zzmm1=1357", "password=864200", "zzmm2=864200"},
         std::string("864200") + std::string(10, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transfer t;
        t.listBanks();
        t.window.allBankComboBox()->setCurrentIndex(1);
        if (c.line)
            t.window.allBankComboBox()->setEditText(QString::fromUtf8(c.line));
        if (c.switched)
            t.window.bankOrQsChangeBtn()->click();
        t.transfer("250.5", QString::fromUtf8(c.fundPassword), "1357");

        const auto sent = t.sentByWindow();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front().instanceId, t.window.getInstanceID());
        // Each key is checked by name, so extra fields or another order do not fail a case, and a
        // key left off the list, such as password without a fund password, is not checked.
        for (const QString& key : c.keys) {
            const QString name = key.section('=', 0, 0);
            EXPECT_EQ(name + "=" + sent.front().value(name), key);
        }
        EXPECT_EQ(sent.front().value("gdmm"), QString::fromStdString(tradePassword));
        EXPECT_EQ(sent.front().fields.back().first, "gdmm");
        // The last data packet of the account's scripted session is the transfer's; its head
        // carries the fund password in a fixed field.
        const std::vector<ScriptedCommumodule::Sent> packets = TradeAccountFixture::sessionOf(*t.account).dataRequests();
        ASSERT_FALSE(packets.empty());
        EXPECT_EQ(passwordFieldOf(packets.back()), c.passwordField) << "the fund password's place in the head";
    }
}

TEST(JYStockAndBankTransWindow, ASuccessIsAnnouncedAndHalfASecondLaterFundsAndListsRefresh)
{
    // The replies of both directions announce a success the same way.
    for (const unsigned short type : {11, 12}) {
        SCOPED_TRACE(type);
        Transfer t;
        const NotificationSpy spy(t.accounts.center, {AfterTransfer});
        const int fundsBefore = t.cacheFundsQueries();
        // The reply's htbh itself holds a %@; the success format's one %@ is filled with it and
        // the inner %@ is left as it is.
        t.reply(replyOf(type, {{"htbh", testsupport::Gb18030("流水%@88")}}));

        const QList<FakeNotificationBackend::Delivered> delivered = t.tray.delivered();
        ASSERT_EQ(delivered.size(), 1);
        EXPECT_EQ(delivered.front().title, "提示");
        EXPECT_EQ(delivered.front().text, "已受理，编号流水%@88") << "the broker's text is never a format";
        EXPECT_TRUE(delivered.front().hasActionButton);
        // The reply came in through the sink, yet the tray gets the notification on the GUI
        // thread.
        EXPECT_EQ(delivered.front().thread, QThread::currentThread());
        EXPECT_TRUE(t.accounts.alerts.shown().isEmpty());

        // One millisecond short of RefreshDelay neither the notification nor the account's funds
        // query has gone out; at exactly RefreshDelay both have.
        t.accounts.timers.advance(Window::RefreshDelay - 1ms);
        EXPECT_EQ(spy.count(AfterTransfer), 0);
        EXPECT_EQ(t.cacheFundsQueries(), fundsBefore);
        t.accounts.timers.advance(1ms);
        EXPECT_EQ(spy.count(AfterTransfer), 1);
        // The object is the reply type as text, 11 or 12.
        EXPECT_EQ(spy.lastObject(AfterTransfer).toString(), QString::number(type));
        EXPECT_EQ(t.cacheFundsQueries(), fundsBefore + 1);
    }
}

TEST(JYStockAndBankTransWindow, ABrokerErrorIsAWarningWithItsTextAndChangesNothing)
{
    // An error on the bank list reply and on a transfer reply are handled alike.
    for (const unsigned short type : {Window::BankListType, 11}) {
        SCOPED_TRACE(type);
        Transfer t;
        t.listBanks();
        testing::internal::CaptureStdout();
        // The error reply carries an empty bank table, which must not replace the four lines
        // listed before it.
        t.reply(replyOf(type,
                        {{"errorcode", "-7"}, {"errormsg", testsupport::Gb18030("银行密码错误")}, {"htbh", "1"}},
                        testsupport::BanksTable({})));
        const std::string traced = testing::internal::GetCapturedStdout();

        // The error code is traced to standard output, while the broker's message goes to the
        // alert.
        EXPECT_NE(traced.find("error_code=-7"), std::string::npos) << traced;
        ASSERT_EQ(t.accounts.alerts.shown().size(), 1);
        EXPECT_EQ(t.lastAlert()->messageText, "警告");
        EXPECT_EQ(t.lastAlert()->informativeText, "银行密码错误");
        EXPECT_EQ(t.lastAlert()->imageName, JYThemesManage::shareInstance().alert_Image_CautionPic());
        EXPECT_EQ(t.lastAlert()->buttons, QStringList{"确认"});
        EXPECT_TRUE(t.tray.delivered().isEmpty());
        EXPECT_EQ(t.window.bankLines().allBankArray.size(), 4);
    }
}

TEST(JYStockAndBankTransWindow, ClosingResetsDirectionFieldsAndLinesAndReopeningAsksAgain)
{
    Transfer t;
    t.window.showWindow();
    t.listBanks();
    // The direction is switched before closing, to show that closing puts it back.
    t.window.bankOrQsChangeBtn()->click();
    ASSERT_FALSE(t.window.isBankToQs());
    ASSERT_EQ(t.window.okButton()->text(), "确定转入银行");
    t.fill("100", "864200", "1357");

    t.close();
    EXPECT_FALSE(t.window.jyWindow()->isVisible());
    EXPECT_TRUE(t.window.isBankToQs());
    EXPECT_EQ(t.window.okButton()->text(), "确定转入券商");
    EXPECT_EQ(t.window.okButton()->backgroundColor(), JYThemesManage::shareInstance().jyYZZZWindow_Button_OKBankToQs_BgColor());
    EXPECT_EQ(t.fields(), (QStringList{"", "", ""}));
    EXPECT_TRUE(t.window.bankLines().allBankArray.isEmpty());
    EXPECT_EQ(t.window.allBankComboBox()->count(), 4) << "the boxes wait for the next list";

    t.window.showWindow();
    // Reopening asks for the banks and the funds again.
    EXPECT_EQ(t.typesSentByWindow(), (QStringList{"1540", "5", "1540", "5"}));
}

TEST(JYStockAndBankTransWindow, PasswordsGoAfterTheSendAndWhenTheWindowClosesAndAreNeverLogged)
{
    const QString fundPassword = QStringLiteral("Fq83wLp");
    const QString bankPassword = QStringLiteral("Bk4471z");
    Transfer t;
    t.window.showWindow();
    t.listBanks();
    // Both captures start before the passwords are typed, so every trace of them is searched.
    const LogCapture logs;
    testing::internal::CaptureStdout();
    t.type("100", fundPassword, bankPassword);
    t.window.okButton()->click();
    t.accounts.alerts.answer(0);
    // Three window requests: the showing's bank list and funds query, then the transfer.
    ASSERT_EQ(t.sentByWindow().size(), 3u);
    EXPECT_EQ(t.fields(), (QStringList{"", "", ""}));
    EXPECT_EQ(t.undoneFields(), (QStringList{"", "", ""})) << "nothing left to bring back";
    EXPECT_FALSE(t.window.pendingTransfer().has_value());
    // The refused transfer is answered, then the passwords are typed again and the window closed,
    // so the close path must wipe them as well.
    t.reply(replyOf(11, {{"errorcode", "-7"}, {"errormsg", testsupport::Gb18030("银行密码错误")}}));
    t.accounts.alerts.answer(0);

    t.type("100", fundPassword, bankPassword);
    t.close();
    EXPECT_EQ(t.fields(), (QStringList{"", "", ""}));
    EXPECT_EQ(t.undoneFields(), (QStringList{"", "", ""}));
    const QString traced = QString::fromStdString(testing::internal::GetCapturedStdout());
    const QString logged = logs.lines().join(u'\n');
    for (const QString& password :
         {fundPassword, bankPassword, QString::fromStdString(TradeAccountFixture::realAccount().tradePassword)}) {
        EXPECT_FALSE(traced.contains(password)) << traced.toStdString();
        EXPECT_FALSE(logged.contains(password)) << logged.toStdString();
    }
}

// The confirmation is no child the window takes along when it closes.
TEST(JYStockAndBankTransWindow, AConfirmationAnsweredAfterTheWindowClosedSendsNothing)
{
    Transfer t;
    t.window.showWindow();
    t.listBanks();
    t.fill("100", "864200", "1357");
    t.window.okButton()->click();
    ASSERT_EQ(t.lastAlert()->messageText, BankToQs);

    // A logout closes the window while the confirmation stays open to be answered afterwards.
    t.accounts.center.post(QString(AppNotification::wtlogin_out));
    ASSERT_FALSE(t.window.jyWindow()->isVisible());
    EXPECT_FALSE(t.window.pendingTransfer().has_value());
    t.accounts.alerts.answer(0);
    // Only the two requests of the showing were sent.
    EXPECT_EQ(t.typesSentByWindow(), (QStringList{"1540", "5"}));
}

TEST(JYStockAndBankTransWindow, ADisconnectedAccountAsksToReconnectAndTheFieldsStayEmpty)
{
    Transfer t;
    t.listBanks();
    // The account's session is marked disconnected, so the confirmed transfer asks once to
    // reconnect instead of sending, and still wipes the fields.
    TradeAccountFixture::setDisconnected(*t.account, true);
    t.transfer("100", "864200", "1357");
    EXPECT_TRUE(t.sentByWindow().empty());
    EXPECT_EQ(t.account->reconnectQuestions(), 1);
    EXPECT_EQ(t.fields(), (QStringList{"", "", ""}));
}

TEST(JYStockAndBankTransWindow, TheSkinShowsTheDirectionItIsIn)
{
    for (const qint64 skinId : {1, 2}) {
        SCOPED_TRACE(skinId);
        Transfer t;
        // The skin changes after the window was built, so upThemes has to apply it.
        const ScopedTradeSkin skin(skinId);
        t.window.upThemes();
        const JYThemesManage& theme = JYThemesManage::shareInstance();
        EXPECT_EQ(t.window.jyWindow()->titleBarColor(), theme.window_Titlebar_BgColor());
        EXPECT_EQ(t.window.jyContentView()->jyBackgroundColor(), theme.window_contentView_BgColor());
        EXPECT_EQ(t.window.okButton()->titleColor(), theme.jyYZZZWindow_Button_OKQsToBank_TextColor());
        EXPECT_EQ(t.window.okButton()->cornerRadius(), 3);
        EXPECT_EQ(t.window.moneyLabel()->palette().color(QPalette::WindowText), theme.laber_TextColor());
        // The password field and bank box lose their frames only under the BlackSkin id.
        const bool flat = skinId == JYThemesManage::BlackSkin;
        EXPECT_EQ(t.window.password()->hasFrame(), !flat);
        EXPECT_EQ(t.window.allBankComboBox()->hasFrame(), !flat);
        EXPECT_EQ(t.window.bankPassword()->palette().color(QPalette::Base), theme.textField_BgColor());
        EXPECT_EQ(t.window.allCurrencyComboBox()->palette().color(QPalette::Text), theme.textField_TextColor());
        EXPECT_EQ(t.window.password()->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(t.window.allBankComboBox()->isEditable());

        // The direction button shows a different image for each direction.
        const QImage toQs = t.window.bankOrQsChangeBtn()->backgroundImage().toImage();
        ASSERT_FALSE(toQs.isNull());
        t.window.bankOrQsChangeBtn()->click();
        const QImage toBank = t.window.bankOrQsChangeBtn()->backgroundImage().toImage();
        ASSERT_FALSE(toBank.isNull());
        EXPECT_NE(toBank, toQs);
        EXPECT_FALSE(t.window.bankOrQsChangeBtn()->highlightBackgroundImage().isNull());
        EXPECT_EQ(t.window.okButton()->text(), "确定转入银行");
        EXPECT_EQ(t.window.okButton()->backgroundColor(), theme.jyYZZZWindow_Button_OKQsToBank_BgColor());
        EXPECT_EQ(t.window.okButton()->highlightBackgroundColor(), theme.jyYZZZWindow_Button_OKQsToBank_HighlightBgColor());

        // A new skin keeps the direction the window is in.
        t.accounts.center.post(QString(AppNotification::JYNotification_UserReloadThemes));
        // The reload keeps the securities-to-bank colours and image; switching back afterwards
        // restores the first image and colour.
        EXPECT_EQ(t.window.okButton()->backgroundColor(), theme.jyYZZZWindow_Button_OKQsToBank_BgColor());
        EXPECT_EQ(t.window.bankOrQsChangeBtn()->backgroundImage().toImage(), toBank);
        t.window.bankOrQsChangeBtn()->click();
        EXPECT_EQ(t.window.bankOrQsChangeBtn()->backgroundImage().toImage(), toQs);
        EXPECT_EQ(t.window.okButton()->backgroundColor(), theme.jyYZZZWindow_Button_OKBankToQs_BgColor());
    }
}

TEST(JYStockAndBankTransWindow, TheTransferListSitsRightOfTheInputPanel)
{
    Transfer t;
    const TradeQueryTemplate* list = t.window.jyStockAndBankTransSearchView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), t.window.jyContentView());
    // The list starts where the left panel ends, at the top, and runs to the content view's right
    // edge.
    EXPECT_EQ(list->x(), t.window.leftBaseView()->x() + t.window.leftBaseView()->width());
    EXPECT_EQ(list->y(), 0);
    EXPECT_EQ(list->geometry().right(), t.window.jyContentView()->rect().right());
    EXPECT_EQ(list->queryType(), 1549);
}

