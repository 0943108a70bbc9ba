// Placing an order from the order view: checks, prompt and confirmation, the order request, and
// the broker's acceptance, refusal and question.
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"

#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangView.h"
#include "Trade/GUI_Layer/WindowController/MoniLogin/JYMoniLoginWindowController.h"
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindow.h"
#include "Trade/UserInfoModel.h"

#include "BrokerListFixture.h"
#include "BrokerOrderView.h"
#include "BrokerSessionFixture.h"
#include "MaiMaiDesk.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace maimaidesk;
using namespace std::chrono_literals;

namespace {

const QString AfterOrder = u"refreshdata_after_weituo"_s;
const QString Prompt = u"prompt_content=本股票为风险警示股票&prompt_flag=7"_s;

// 600000 on screen after its reply, with the price and amount given.
void fillOrder(Desk& desk, const QString& price = u"7.19"_s, const QString& amount = u"300"_s,
               const Values& keys = {})
{
    desk.enterCode();
    desk.reply({}, keys);
    desk.price().setText(price);
    desk.amount().setText(amount);
}

QString holderOfShanghai(const Desk& desk)
{
    const auto details = desk.account->lockUserInfo();
    const UserInfoModel& info = desk.account->getUserInfo();
    return info.getGdzhBySetCode(info.getSetCodeByStockCode(u"600000"_s, 0x10));
}

QString shanghaiSetCode(const Desk& desk)
{
    const auto details = desk.account->lockUserInfo();
    return desk.account->getUserInfo().getSetCodeByStockCode(u"600000"_s, 0x10);
}

std::unique_ptr<CTradeResponse> orderReply(unsigned short type, const Values& keys)
{
    return FakeEngineSink::reply(type, 2, keys);
}

// A reply to an order sent, carrying that order's request as the trade library does.
std::unique_ptr<CTradeResponse> orderReply(const RecordingUserModel::SentRequest& order, const Values& keys)
{
    Values request;
    for (const auto& [key, value] : order.fields)
        request.emplace_back(gb(key), gb(value));
    return FakeEngineSink::withRequest(*orderReply(order.value(u"req_type"_s).toUShort(), keys), request);
}

// Confirms the order up, as the user does.
void confirm(Desk& desk)
{
    desk.accounts.alerts.answer(0);
}

} // namespace

TEST(JYMaiMaiView, AnInvalidCodePriceOrAmountIsShownAndNothingIsSent)
{
    const struct
    {
        const char* label;
        QString code;
        QString price;
        QString amount;
        QString reason;
        JYMaiMaiView::FieldTag focus;
    } cases[] = {
        {"a short code", u"60000"_s, u"7.19"_s, u"300"_s, u"证券代码不正确"_s, JYMaiMaiView::CodeField},
        {"no price", u"600000"_s, u""_s, u"300"_s, u"委托价格不正确"_s, JYMaiMaiView::PriceField},
        {"price 0", u"600000"_s, u"0.00"_s, u"300"_s, u"委托价格不正确"_s, JYMaiMaiView::PriceField},
        {"a negative price", u"600000"_s, u"-1"_s, u"300"_s, u"委托价格不正确"_s, JYMaiMaiView::PriceField},
        {"an exponent", u"600000"_s, u"1e3"_s, u"300"_s, u"委托价格不正确"_s, JYMaiMaiView::PriceField},
        {"no amount", u"600000"_s, u"7.19"_s, u""_s, u"委托数量不正确"_s, JYMaiMaiView::AmountField},
        {"a fractional amount", u"600000"_s, u"7.19"_s, u"150.5"_s, u"委托数量不正确"_s, JYMaiMaiView::AmountField},
        {"a negative amount", u"600000"_s, u"7.19"_s, u"-100"_s, u"委托数量不正确"_s, JYMaiMaiView::AmountField},
    };
    for (const auto& c : cases) {
        Desk desk;
        fillOrder(desk, c.price, c.amount);
        desk.code().setText(c.code);

        desk.view->outlets().okMaiMaiButton->click();

        ASSERT_NE(desk.lastAlert(), nullptr) << c.label;
        EXPECT_EQ(desk.lastAlert()->messageText, u"警告"_s) << c.label;
        EXPECT_EQ(desk.lastAlert()->informativeText, c.reason + u"，请重新输入。"_s) << c.label;
        EXPECT_EQ(desk.lastAlert()->buttons.size(), 1) << c.label;
        EXPECT_EQ(desk.view->tagOf(desk.view->window()->focusWidget()), c.focus) << c.label;
        EXPECT_TRUE(desk.sent(u"258"_s).empty()) << c.label;
    }
}

TEST(JYMaiMaiView, TheConfirmationComesFromTheStringTableOrAFallbackThatShowsTheOrder)
{
    for (const bool withFormat : {true, false}) {
        Desk desk(true, withFormat);
        desk.view->clickMaiMaiChangeBtn();
        fillOrder(desk);
        const QString holder = holderOfShanghai(desk);
        ASSERT_FALSE(holder.isEmpty());

        desk.view->onTrade();

        ASSERT_EQ(desk.accounts.alerts.shown().size(), 1);
        const AlertRequest& shown = desk.accounts.alerts.shown().front().request;
        EXPECT_EQ(shown.messageText, u"卖出委托"_s);
        EXPECT_EQ(shown.buttons, (QStringList{u"确认"_s, u"取消"_s}));
        const QString expected =
            withFormat ? u"股东账号：%1\n证券代码：600000\n卖出价格：7.19\n卖出数量：300\n确认卖出吗？"_s.arg(holder)
                       : u"操作：卖出\n证券代码：600000\n委托价格：7.19\n委托数量：300\n股东账号：%1"_s.arg(holder);
        EXPECT_EQ(shown.informativeText, expected) << (withFormat ? "format" : "fallback");
        EXPECT_EQ(desk.view->mmParam().strSetCode(), shanghaiSetCode(desk));
        EXPECT_EQ(desk.view->mmParam().nReqType(), 259);

        desk.accounts.alerts.answer(1);
        EXPECT_TRUE(desk.sent(u"259"_s).empty());
        EXPECT_EQ(desk.view->mmParam().strCode(), QString()) << "a cancelled confirmation empties the order";
        EXPECT_EQ(desk.view->mmParam().nReqType(), 0);
    }
}

TEST(JYMaiMaiView, ABuyWithAPromptShowsItFirstAndItsCancelSendsNothing)
{
    const struct
    {
        const char* label;
        bool selling;
        int promptAnswer;
        QStringList titles;
    } cases[] = {
        {"buying, prompt cancelled", false, 1, {u"提示"_s}},
        {"buying, prompt confirmed", false, 0, {u"提示"_s, u"买入委托"_s}},
        {"selling never prompts", true, -1, {u"卖出委托"_s}},
    };
    for (const auto& c : cases) {
        Desk desk;
        if (c.selling)
            desk.view->clickMaiMaiChangeBtn();
        fillOrder(desk, u"7.19"_s, u"300"_s, {{"extend_data", gb(Prompt)}});

        desk.view->onTrade();
        if (c.promptAnswer >= 0) {
            EXPECT_EQ(desk.lastAlert()->informativeText, u"本股票为风险警示股票"_s) << c.label;
            desk.accounts.alerts.answer(c.promptAnswer);
        }

        QStringList titles;
        for (const auto& shown : desk.accounts.alerts.shown())
            titles << shown.request.messageText;
        EXPECT_EQ(titles, c.titles) << c.label;
        if (c.promptAnswer == 1) {
            EXPECT_EQ(desk.view->mmParam().strCode(), u"600000"_s) << c.label << ": the prompt's cancel keeps the order";
        }
        EXPECT_TRUE(desk.sent(u"258"_s).empty() && desk.sent(u"259"_s).empty()) << c.label;
    }
}

// The keys and their order are the requester's (OrderTicketRequester's tests); the view gives it
// what is on screen.
TEST(JYMaiMaiView, AConfirmedOrderCarriesWhatIsOnScreenAndEmptiesTheCode)
{
    for (const bool withFlag : {false, true}) {
        Desk desk;
        fillOrder(desk, u"7.19"_s, u"300"_s, withFlag ? Values{{"extend_data", gb(Prompt)}} : Values{});
        desk.view->onTrade();
        if (withFlag)
            confirm(desk);

        confirm(desk);

        const auto sent = desk.sent(u"258"_s);
        ASSERT_EQ(sent.size(), 1u);
        const RecordingUserModel::SentRequest& order = sent.front();
        EXPECT_EQ(order.value(u"zqdm"_s), u"600000"_s);
        EXPECT_EQ(order.value(u"scdm"_s), shanghaiSetCode(desk));
        EXPECT_EQ(order.value(u"mkcode"_s), shanghaiSetCode(desk));
        EXPECT_EQ(order.value(u"wtsl"_s), u"300"_s);
        EXPECT_EQ(order.value(u"wtjg"_s), u"7.19"_s);
        EXPECT_EQ(order.value(u"gdzh"_s), holderOfShanghai(desk));
        EXPECT_EQ(order.value(u"interact"_s), u"1"_s);
        EXPECT_EQ(order.value(u"prompt_flag"_s), withFlag ? u"7"_s : QString());
        EXPECT_FALSE(order.needPush);
        EXPECT_EQ(desk.code().text(), QString());
    }
}

// Broker data never serve as a format: a contract number with specifiers shows as it is.
TEST(JYMaiMaiView, AnAcceptedOrderResetsAnnouncesAndRefreshesHalfASecondLater)
{
    const struct
    {
        unsigned short type;
        const char* contract;
        QString text;
    } cases[] = {
        {258, "H1001", u"买入委托已提交，合同号：H1001"_s},
        {259, "H1001", u"卖出委托已提交，合同号：H1001"_s},
        {258, "%s%@%d&return&", u"买入委托已提交，合同号：%s%@%d&return&"_s},
    };
    for (const auto& c : cases) {
        Desk desk;
        NotificationSpy refreshes(desk.accounts.center, {AfterOrder});
        fillOrder(desk);
        const std::size_t before = desk.account->sentRequests().size();

        desk.deliver(orderReply(c.type, {{"htbh", c.contract}}));

        EXPECT_EQ(desk.price().text(), QString()) << "reset";
        EXPECT_TRUE(desk.view->dicStockInfo().isEmpty());
        ASSERT_EQ(desk.desktop.delivered().size(), 1);
        EXPECT_EQ(desk.desktop.delivered().front().title, u"提示"_s);
        EXPECT_EQ(desk.desktop.delivered().front().text, c.text);
        EXPECT_EQ(desk.view->tagOf(desk.view->window()->focusWidget()), JYMaiMaiView::CodeField);
        EXPECT_EQ(refreshes.count(AfterOrder), 0);

        desk.accounts.timers.advance(499ms);
        EXPECT_EQ(refreshes.count(AfterOrder), 0);
        EXPECT_EQ(desk.account->sentRequests().size(), before) << "the cache waits too";
        desk.accounts.timers.advance(1ms);
        EXPECT_EQ(refreshes.lastObject(AfterOrder), QVariant(QString::number(c.type)));
        QStringList refreshed;
        const auto sent = desk.account->sentRequests();
        for (std::size_t i = before; i < sent.size(); ++i)
            refreshed << sent[i].value(u"req_type"_s);
        EXPECT_TRUE(refreshed.contains(u"5"_s) && refreshed.contains(u"1537"_s)) << "the cache asks for funds and holdings";
    }
}

TEST(JYMaiMaiView, ARefusedOrderWarnsAndTheBrokersQuestionMaySendItAgain)
{
    const QString interaction = u"interact_jk=1&show_modal=1&show_yesno=1&retmsg=[x]再试?&next_flag=F9"_s;
    const struct
    {
        const char* label;
        QString extendData;
        QString warning;
        QString yesText;
        bool resends;
    } cases[] = {
        {"try again", interaction + u"&action_yes=try_again&yes_text=继续&no_text=放弃"_s, u"[x]再试?"_s, u"继续"_s, true},
        {"another action", interaction + u"&action_yes=close"_s, u"[x]再试?"_s, u"确定"_s, false},
        {"no interaction", {}, u"资金不足"_s, {}, false},
    };
    for (const auto& c : cases) {
        Desk desk;
        fillOrder(desk);
        desk.view->onTrade();
        confirm(desk);
        ASSERT_EQ(desk.sent(u"258"_s).size(), 1u) << c.label;
        Values keys{{"errorcode", "-1"}, {"errormsg", gb(u"资金不足"_s)}};
        if (!c.extendData.isEmpty())
            keys.emplace_back("extend_data", gb(c.extendData));

        desk.deliver(orderReply(desk.sent(u"258"_s).front(), keys));

        ASSERT_NE(desk.lastAlert(), nullptr) << c.label;
        EXPECT_EQ(desk.lastAlert()->messageText, u"警告"_s) << c.label;
        EXPECT_EQ(desk.lastAlert()->informativeText, c.warning) << c.label;
        if (c.yesText.isEmpty()) {
            EXPECT_EQ(desk.view->tagOf(desk.view->window()->focusWidget()), JYMaiMaiView::CodeField) << c.label;
            EXPECT_EQ(desk.view->mmParam().strCode(), QString()) << c.label << ": reset";
            desk.accounts.alerts.answer(0);
            EXPECT_EQ(desk.accounts.alerts.shown().size(), 2) << c.label << ": no question follows";
            continue;
        }
        EXPECT_EQ(desk.view->mmParam().strCode(), u"600000"_s) << c.label << ": kept for the question";
        desk.accounts.alerts.answer(0);
        ASSERT_EQ(desk.accounts.alerts.shown().size(), 3) << c.label;
        const AlertRequest& question = desk.lastAlert()[0];
        EXPECT_EQ(question.messageText, u"委托确认"_s) << c.label;
        EXPECT_EQ(question.informativeText, u"再试?"_s) << c.label;
        EXPECT_EQ(question.buttons.front(), c.yesText) << c.label;

        desk.accounts.alerts.answer(0);

        const auto sent = desk.sent(u"258"_s);
        ASSERT_EQ(sent.size(), c.resends ? 2u : 1u) << c.label;
        if (c.resends) {
            EXPECT_EQ(sent.back().value(u"confirm"_s), u"1"_s);
            EXPECT_EQ(sent.back().value(u"flag"_s), u"F9"_s);
            EXPECT_EQ(sent.back().value(u"zqdm"_s), u"600000"_s) << "the same order";
            EXPECT_EQ(sent.back().value(u"wtsl"_s), u"300"_s);
        }
        EXPECT_EQ(desk.view->mmParam().strCode(), QString()) << c.label << ": reset";
        EXPECT_EQ(desk.code().text(), QString()) << c.label;
    }
}

// The question belongs to the refused order: once the view holds no order, or another one, its
// yes must not send what is on screen with the refused order's flag.
TEST(JYMaiMaiView, ALateRefusalAsksNothingAboutAnOrderTheViewNoLongerHolds)
{
    const Values keys{{"errorcode", "-1"},
                      {"extend_data", gb(u"interact_jk=1&show_modal=1&show_yesno=1&retmsg=[x]再试?&next_flag=F9"
                                         u"&action_yes=try_again"_s)}};
    for (const bool placedAnother : {false, true}) {
        Desk desk;
        fillOrder(desk);
        desk.view->onTrade();
        confirm(desk);
        const auto refused = desk.sent(u"258"_s).front();
        if (placedAnother) {
            fillOrder(desk, u"7.20"_s, u"200"_s);
            desk.view->onTrade();
            confirm(desk);
        } else {
            desk.enterCode(u"600036"_s);
        }
        const std::size_t ordersBefore = desk.sent(u"258"_s).size();

        desk.deliver(orderReply(refused, keys));

        ASSERT_NE(desk.lastAlert(), nullptr);
        EXPECT_EQ(desk.lastAlert()->messageText, u"警告"_s);
        const qsizetype alerts = desk.accounts.alerts.shown().size();
        desk.accounts.alerts.answer(0);
        EXPECT_EQ(desk.accounts.alerts.shown().size(), alerts) << placedAnother << ": no question follows";
        EXPECT_EQ(desk.sent(u"258"_s).size(), ordersBefore) << placedAnother;
    }
}

TEST(JYMaiMaiView, WithoutAnAccountTheOrderButtonOpensTheRightLoginSheet)
{
    for (const bool realTrading : {true, false}) {
        Desk desk(false);
        BrokerListFixture brokers(u"MaiMaiLogin"_s);
        JiaoYiWTLoginWindow brokerLogin({.center = &desk.accounts.center,
                                         .bridge = &desk.accounts.bridge,
                                         .brokers = brokers.manager.get(),
                                         .users = &desk.accounts.users,
                                         .config = &desk.config,
                                         .customInfo = &desk.custom,
                                         .timers = &desk.accounts.timers,
                                         .alerts = &desk.accounts.alerts});
        JYMoniLoginWindowController simulatedLogin({.center = &desk.accounts.center,
                                                    .quoteLogin = &desk.accounts.quoteLogin,
                                                    .bridge = &desk.accounts.bridge,
                                                    .brokers = brokers.manager.get(),
                                                    .users = &desk.accounts.users,
                                                    .config = &desk.config,
                                                    .http = &brokers.client,
                                                    .endpoints = &brokers.endpoints,
                                                    .timers = &desk.accounts.timers,
                                                    .alerts = &desk.accounts.alerts});
        JYMaiMaiView view({.users = &desk.accounts.users,
                           .config = &desk.config,
                           .customInfo = &desk.custom,
                           .dataService = &desk.data,
                           .alerts = &desk.accounts.alerts,
                           .bridge = &desk.accounts.bridge,
                           .brokerLogin = &brokerLogin,
                           .simulatedLogin = &simulatedLogin});
        view.show();
        desk.accounts.bridge.setIsShipanTradeVisible(realTrading);
        view.outlets().stockCodeTextField->setText(u"600000"_s);

        view.onTrade();

        EXPECT_EQ(brokerLogin.isSheet(), realTrading);
        EXPECT_EQ(simulatedLogin.isSheet(), !realTrading);
        QVBaseTradeWindow& opened = realTrading ? static_cast<QVBaseTradeWindow&>(brokerLogin) : simulatedLogin;
        EXPECT_EQ(opened.sheetParent(), view.window());
        EXPECT_TRUE(desk.account->sentRequests().empty());
        EXPECT_TRUE(desk.accounts.alerts.shown().isEmpty()) << "no check, no confirmation";
        opened.jyWindowShouldClose();
    }
}

// The fake trade server's demo book answers the stock query and accepts the order.
TEST(JYMaiMaiView, EndToEndADemoAccountBuysAtTheFakeTradeServer)
{
    BrokerSessionFixture broker;
    ASSERT_TRUE(broker.logIn(testsupport::FakeBrokerBook::DemoBook().Accounts().front()));
    ASSERT_TRUE(waitFor([&] { return broker.account->isUserLogin(); }));
    NotificationSpy refreshes(broker.center, {AfterOrder});
    BrokerOrderView desk(broker);
    JYMaiMaiView& view = desk.view;
    FakeNotificationBackend& desktop = desk.desktop;

    QTest::keyClicks(view.outlets().stockCodeTextField, u"600000"_s);
    ASSERT_TRUE(waitFor([&] { return view.outlets().stockNameLabel->text() == u"浦发银行"_s; }));
    EXPECT_FALSE(view.jyWuDangView()->getJywdModel().sellPrice(1).isEmpty()) << "the panel has the book's levels";
    EXPECT_FALSE(view.outlets().jiaGeTextField->text().isEmpty());
    view.outlets().jiaGeTextField->setText(u"7.19"_s);  // on the exchange's tick, which the broker checks
    view.outlets().shuliangTextField->setText(u"100"_s);

    view.outlets().okMaiMaiButton->click();
    ASSERT_EQ(broker.accounts.alerts.shown().size(), 1);
    broker.accounts.alerts.answer(0);

    ASSERT_TRUE(waitFor([&] { return desktop.delivered().size() == 1; }));
    EXPECT_TRUE(desktop.delivered().front().text.startsWith(u"买入委托已提交，合同号："_s));
    EXPECT_GT(desktop.delivered().front().text.size(), QString(u"买入委托已提交，合同号："_s).size())
        << "with the book's contract number";
    ASSERT_TRUE(mainQueueDrained());
    broker.accounts.timers.advance(500ms);
    EXPECT_EQ(refreshes.lastObject(AfterOrder), QVariant(u"258"_s));
}

// Against the fake trade server: letters never enter the code field, and a code with letters, an
// amount past 64 bits or a price past single precision is refused at the ticket with its reason;
// the broker's log holds only the valid order that follows.
TEST(JYMaiMaiView, TheTicketRefusesLettersAHugeAmountAndAPricePastRangeAndSendsNothing)
{
    BrokerSessionFixture broker;
    ASSERT_TRUE(broker.logIn(testsupport::FakeBrokerBook::DemoBook().Accounts().front()));
    ASSERT_TRUE(waitFor([&] { return broker.account->isUserLogin(); }));
    BrokerOrderView desk(broker);
    JYMaiMaiView& view = desk.view;
    const JYMaiMaiViewLayout::Outlets& form = view.outlets();
    FakeAlertPresenter& alerts = broker.accounts.alerts;

    QTest::keyClicks(form.stockCodeTextField, u"6a0b0c0D0e0"_s);
    EXPECT_EQ(form.stockCodeTextField->text(), u"600000"_s) << "the letters are refused";
    ASSERT_TRUE(waitFor([&] { return !form.jiaGeTextField->text().isEmpty(); }));
    const QString price = form.jiaGeTextField->text();

    qsizetype shown = alerts.shown().size();
    const auto refused = [&](const char* what, const QString& reason) {
        SCOPED_TRACE(what);
        ASSERT_EQ(alerts.shown().size(), ++shown);
        EXPECT_EQ(alerts.shown().back().request.messageText, u"警告"_s);
        EXPECT_EQ(alerts.shown().back().request.informativeText, reason + u"，请重新输入。"_s);
        alerts.answer(0);
    };
    const struct
    {
        const char* what;
        QString code;
        QString price;
        QString amount;
        QString reason;
    } cases[] = {
        {"letters in the code", u"60000a"_s, price, u"100"_s, u"证券代码不正确"_s},
        {"a signed code", u"-60000"_s, price, u"100"_s, u"证券代码不正确"_s},
        {"an amount past 64 bits", u"600000"_s, price, u"18446744073709551617"_s, u"委托数量不正确"_s},
        {"an amount past the signed range", u"600000"_s, price, u"9223372036854775808"_s, u"委托数量不正确"_s},
        {"a price past single precision", u"600000"_s, u"1e39"_s, u"100"_s, u"委托价格不正确"_s},
        {"a long price past single precision", u"600000"_s, QStringLiteral("1") + QString(39, u'0'), u"100"_s,
         u"委托价格不正确"_s},
    };
    for (const auto& c : cases) {
        form.stockCodeTextField->setText(c.code);
        form.jiaGeTextField->setText(c.price);
        form.shuliangTextField->setText(c.amount);
        form.okMaiMaiButton->click();
        refused(c.what, c.reason);
    }

    form.jiaGeTextField->clear();
    form.jiaGeTextField->insert(u"1e39"_s);
    ASSERT_EQ(form.jiaGeTextField->text(), u"1e39"_s) << "pasted: a number the price formatter lets in";
    EXPECT_EQ(form.allMoneyLabel->text(), u"- -"_s) << "no total for it";
    form.jiaGeAddButton->click();
    EXPECT_EQ(form.jiaGeTextField->text(), u"1e39"_s) << "never stepped into inf";
    refused("the stepper on 1e39", u"委托价格不正确"_s);

    ASSERT_TRUE(waitFor([&] { return form.stockNameLabel->text() == u"浦发银行"_s; })) << "the code's query answered";
    form.jiaGeTextField->setText(price);
    form.shuliangTextField->setText(u"100"_s);
    form.okMaiMaiButton->click();
    ASSERT_EQ(alerts.shown().size(), shown + 1) << "the confirmation";
    alerts.answer(0);
    const auto orders = [&] {
        std::vector<std::string> sent;
        for (const testsupport::BrokerPacket& packet : broker.server.Packets()) {
            if (packet.type == 258 || packet.type == 259)
                sent.push_back(packet.fields.count("wtsl") ? packet.fields.at("wtsl") : std::string());
        }
        return sent;
    };
    ASSERT_TRUE(waitFor([&] { return !orders().empty(); }));
    EXPECT_EQ(orders(), std::vector<std::string>{"100"}) << "only the valid order reached the broker";
}
