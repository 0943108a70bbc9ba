/*
 * Drives the account summary view through its public methods, posted notifications and clicked
 * buttons, and checks the asset table, labels, colours, requests and windows it produces. Each
 * test builds an AccountView, which wires the view to a logged-in fixture account, a notification
 * centre, alerts, endpoints and a wait indicator. Figures reach the view in one of two ways:
 * written straight into the account's model and followed by a "data_ready"-style notice, or sent
 * as built trade replies through the account's own session and cache. Every cross-thread post or
 * delivery is followed by draining the main queue, so that whatever it queued for the GUI thread
 * runs before the rows are read.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemView.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"
#include "Trade/GUI_Layer/Controls/JYWaitIndicator.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/WindowController/ModifyPwd/JYModifyPwdWindow.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/RiskTestWndController.h"
#include "Trade/GUI_Layer/WindowController/StockAndBankSearch/JYStockAndBankSearchWindow.h"
#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/JYStockAndBankTransWindow.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserInfoModel.h"
#include "Trade/ZichanDataModel.h"

#include "EndpointsWith.h"
#include "FakeEngineSink.h"
#include "FakeTradeWebPage.h"
#include "Fixtures.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "RecordingTradeDelegate.h"
#include "RecordingTradeView.h"
#include "RecordingTradeWindow.h"
#include "ScopedTradeSkin.h"
#include "SharedTradeCalendarSeed.h"
#include "TemporaryDocuments.h"
#include "TradeAccountFixture.h"
#include "UrlOpenerCapture.h"

#include "support/Gb18030Text.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using View = JYUserInfoItemView;

// Handed to the view as the NoticeHost endpoint; the help button's page is expected under it.
const QString NoticeHost = u"http://127.0.0.1:18601"_s;

// An account view on the fixture's accounts and centre, with its own spinner and refresh button
// bound to a wait indicator of its own, in a shown host window; the maker's customisation unless
// another is given.
struct AccountView
{
    // customisation falls back to the maker's. risk picks the layout with the risk level row, and
    // riskTestBtn is null without it. load false leaves didLoad to the test, so it can set flags
    // such as the simulated one first.
    explicit AccountView(const CustomInfo* customisation = nullptr, bool risk = false, bool load = true)
        : customisation(customisation ? customisation : &maker)
    {
        // The body runs after every member is built, so the logged-in account, alerts and
        // indicator already exist when the view takes its collaborators; host becomes the view's
        // parent.
        view = std::make_unique<View>(collaborators(), risk, &host);
        // The indicator gets its own spinner and button, so the tests can start it with stratShow
        // and read isBusy to see whether a reply stopped it.
        indicator.setProgressIndicator(&spinner, &refresh);
        host.resize(400, 500);
        host.show();
        if (load)
            view->didLoad();
    }

    View::Collaborators collaborators()
    {
        // The window slots stay empty here; the buttons test copies this set and fills them with
        // real windows and factories.
        return {.center = &accounts.center,
                .users = &accounts.users,
                .alerts = &accounts.alerts,
                .customInfo = customisation,
                .endpoints = &endpoints,
                .waitIndicator = &indicator,
                .passwordWindow = nullptr,
                .riskWindow = nullptr,
                .transferWindow = nullptr,
                .historyWindow = nullptr};
    }

    // The figures the caches would have written, then "data_ready" from a trade-library thread.
    void setFigures(bool needCalcZzc, bool needCalcZsz)
    {
        // details holds the account's info lock until return, so the figures are written as one
        // change.
        const auto details = account->lockUserInfo();
        ZichanDataModel& figures = account->getUserInfo().zichanData();
        figures.setStrZzc(u"1000.00"_s);
        figures.setStrZsz(u"400.00"_s);
        figures.setStrZyk(u"-12.50"_s);
        figures.setStrDryk(u"3.10"_s);
        figures.setStrZjye(u"500.00"_s);
        figures.setStrKqje(u"480.00"_s);
        figures.setStrKyje(u"470.00"_s);
        // The flags decide which totals the funds notice fills, those left false, and which follow
        // the holdings notice, those set true.
        figures.setNeedCalcZzc(needCalcZzc);
        figures.setNeedCalcZsz(needCalcZsz);
    }
    void postFromTradeThread(const QVariant& object, const QString& name = QString(AppNotification::data_ready))
    {
        // Capturing by reference holds because join returns before the locals go away.
        std::thread poster([&] { accounts.center.post(name, object); });
        poster.join();
        // The drain lets what the post queued for the GUI thread run before the rows are read.
        ASSERT_TRUE(mainQueueDrained());
    }
    // The reply type travels as a string under reqType, such as "5" or "1537".
    void dataReady(const QString& reqType) { postFromTradeThread(QVariantMap{{u"reqType"_s, reqType}}); }

    // Column 1 holds each visible row's value; rows the customisation hides are not in the table,
    // so a six-row layout yields six strings.
    QStringList values() const
    {
        QStringList shown;
        for (int row = 0; row < view->tbZiChanData()->rowCount(); ++row)
            shown << view->tbZiChanData()->item(row, 1)->text();
        return shown;
    }
    QStringList titles() const
    {
        QStringList shown;
        for (int row = 0; row < view->tbZiChanData()->rowCount(); ++row)
            shown << view->tbZiChanData()->item(row, 0)->text();
        return shown;
    }
    // The value cell's foreground colour, compared by the tests with the skin's colours.
    QColor valueColor(int row) const { return view->tbZiChanData()->item(row, 1)->foreground().color(); }
    const AlertRequest* lastAlert() const
    {
        // Null before any alert; otherwise the request of the most recent one.
        return accounts.alerts.shown().isEmpty() ? nullptr : &accounts.alerts.shown().back().request;
    }

    // Skin 1 holds for the view's whole life; tests needing another skin open their own
    // ScopedTradeSkin after building the view, then reload or refresh it.
    ScopedTradeSkin skin{1};
    TemporaryDocuments documents;
    CustomInfo maker{fixturePath(u"dingzhi-maker.plist"_s)};
    const CustomInfo* customisation;
    TradeAccountFixture accounts;
    Endpoints endpoints = endpointsWith({{u"NoticeHost"_s, NoticeHost}});
    JYWaitIndicator indicator{&accounts.timers};
    JYProgressIndicator spinner;
    WTButton refresh;
    QWidget host;
    // Declared after host, so the view is destroyed first, while its parent still exists.
    std::unique_ptr<View> view;
    // Logged in as the struct is built, but the view shows it only after updateUserData.
    std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
};

// The seven-row layout's titles in screen order; SixTitles drops the fourth, the today's-profit
// row, for customisations that turn it off.
const QStringList SevenTitles{u"总资产"_s,   u"总市值"_s,   u"总盈亏"_s,  u"当日盈亏"_s,
                              u"资金余额"_s, u"可取金额"_s, u"可用金额"_s};
const QStringList SixTitles{u"总资产"_s, u"总市值"_s, u"总盈亏"_s, u"资金余额"_s, u"可取金额"_s, u"可用金额"_s};

} // namespace

TEST(JYUserInfoItemView, RowsShowTheirTitlesAndDashesUntilDataArrive)
{
    const TemporaryDocuments documents;
    const CustomInfo broker(fixturePath(u"dingzhi-broker.plist"_s));
    // A written customisation with its own first title and today's profit turned on.
    const WrittenCustomisation titled(true, {{u"ZZCTitle"_s, u"资产总值"_s}, {u"ShowDRYK"_s, true}});
    const struct
    {
        const char* name;
        const CustomInfo* customisation;
        QStringList titles;
        // Maps each of the seven logical rows to its screen row; -1 marks a row the customisation
        // hides, and the rows after it move up one, as in {0,1,2,-1,3,4,5} with ShowDRYK off.
        std::array<qint32, View::AssetRowCount> funcIndexes;
    } cases[] = {
        {"maker: no ZZCTitle, today's profit shown", nullptr, SevenTitles, {0, 1, 2, 3, 4, 5, 6}},
        {"broker: ZZCTitle NULL, ShowDRYK off", &broker, SixTitles, {0, 1, 2, -1, 3, 4, 5}},
        {"written: ZZCTitle set, ShowDRYK on",
         titled.info.get(),
         QStringList{u"资产总值"_s} + SevenTitles.mid(1),
         {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountView a(c.customisation);
        EXPECT_EQ(a.titles(), c.titles);
        // Before any data every value shows "--", both in the table and in the row array.
        EXPECT_EQ(a.values(), QStringList(c.titles.size(), u"--"_s));
        EXPECT_EQ(a.view->funcIndexes(), c.funcIndexes);
        for (const View::Row& row : a.view->rowItemArray())
            EXPECT_EQ(row.value(View::ValueKey), u"--"_s);
    }
}

// Funds fill today's profit and the three amounts always, and the totals the broker gave; holdings
// fill the total profit always, and the totals that are computed.
TEST(JYUserInfoItemView, DataReadyFillsTheRowsOfItsReplyFromTheShownAccount)
{
    const QString none = u"--"_s;
    // Case "5" with zzc computed and zsz given: the funds notice fills 400.00 for the market value
    // but leaves the total assets and total profit for the holdings, and it fills today's profit
    // and the three amounts.
    const struct
    {
        const char* reqType;
        bool needCalcZzc;
        bool needCalcZsz;
        QStringList values;
        bool stopsSpinner;
    } cases[] = {
        {"5", false, false, {u"1000.00"_s, u"400.00"_s, none, u"3.10"_s, u"500.00"_s, u"480.00"_s, u"470.00"_s}, true},
        {"5", true, true, {none, none, none, u"3.10"_s, u"500.00"_s, u"480.00"_s, u"470.00"_s}, true},
        {"5", true, false, {none, u"400.00"_s, none, u"3.10"_s, u"500.00"_s, u"480.00"_s, u"470.00"_s}, true},
        {"1537", false, false, {none, none, u"-12.50"_s, none, none, none, none}, true},
        {"1537", true, true, {u"1000.00"_s, u"400.00"_s, u"-12.50"_s, none, none, none, none}, true},
        {"1537", false, true, {none, u"400.00"_s, u"-12.50"_s, none, none, none, none}, true},
        {"1538", true, true, QStringList(7, none), false},
        {"2304", false, false, QStringList(7, none), false},
    };
    for (const auto& c : cases) {
        // The label names the type and the flags that are set, such as "1537 zzc zsz".
        SCOPED_TRACE(std::string(c.reqType) + (c.needCalcZzc ? " zzc" : "") + (c.needCalcZsz ? " zsz" : ""));
        AccountView a;
        // The account must be shown first; the next test covers a notice with no account.
        a.view->updateUserData(a.account);
        a.setFigures(c.needCalcZzc, c.needCalcZsz);
        // Starts the spinner so the check below can see whether the reply stopped it.
        a.indicator.stratShow();
        a.dataReady(QString::fromLatin1(c.reqType));
        EXPECT_EQ(a.values(), c.values);
        // Only types 5 and 1537 stop the spinner; 1538 and 2304 fill no row and leave it running.
        EXPECT_EQ(a.indicator.isBusy(), !c.stopsSpinner);
    }
}

TEST(JYUserInfoItemView, DataReadyWithoutAnAccountOrTypeChangesNoRow)
{
    AccountView a;
    a.setFigures(false, false);
    a.indicator.stratShow();
    // No account is shown yet, so the figures written above are not read.
    a.dataReady(u"5"_s);
    EXPECT_EQ(a.values(), QStringList(7, u"--"_s)) << "no account shown";
    EXPECT_FALSE(a.indicator.isBusy()) << "the spinner stops all the same";

    a.view->updateUserData(a.account);
    // A notice with no object at all must be tolerated; only the risk status notice that follows
    // fills the balance.
    a.postFromTradeThread(QVariant());
    a.postFromTradeThread(QVariantMap{{u"reqType"_s, u"5"_s}}, u"wt_risk_status_recv"_s);
    EXPECT_EQ(a.values()[4], u"500.00"_s) << "the risk status notice is read like data_ready";
}

namespace {

// Tags combined with a column number to make a column id, and the third descriptor field used for
// the money columns.
constexpr unsigned short TextColumn = 0x2000;
constexpr unsigned short DecimalColumn = 0x5000;
constexpr unsigned char MoneyColumn = 0xC2;

// A funds reply's table: the balance, all of it cash, 20 of it frozen and 30 not available.
std::string fundsTable(double zzc, double zsz, double balance = 500)
{
    // With the default balance of 500: 20 frozen, 480 withdrawable, 500 cash and 470 available,
    // which the view shows as 500.00, 480.00 and 470.00 in its last three rows.
    const std::pair<const char*, double> cells[] = {{"zzc", zzc},          {"zsz", zsz},          {"zjye", balance},
                                                    {"djje", 20},          {"cqye", balance - 20}, {"sjye", balance},
                                                    {"kyye", balance - 30}};
    std::vector<testsupport::Hd10Column> columns;
    testsupport::Hd10Row row;
    for (const auto& [caption, value] : cells) {
        // Columns are numbered 1 to 7 in the order of cells, combined with DecimalColumn, and take
        // the caption as their name.
        columns.push_back({static_cast<unsigned short>(DecimalColumn | (columns.size() + 1)), 0, MoneyColumn, caption});
        row.push_back(value);
    }
    return testsupport::buildHd10(columns, {row});
}

// Code, market value and floating profit.
std::string holdingsTable()
{
    // Market values 300 and 50 sum to 350, and floating profits 12.5 and -20 sum to -7.50, the
    // figures the cache tests expect for the totals and the total profit.
    return testsupport::buildHd10(
        {{TextColumn | 2102, 0, 8}, {DecimalColumn | 2125, 0, MoneyColumn}, {DecimalColumn | 2147, 0, MoneyColumn}},
        {{std::string("600000"), 300.0, 12.5}, {std::string("000001"), 50.0, -20.0}});
}

// Through the account's session and cache, as the trade library hands a reply over.
void deliver(AccountView& a, std::unique_ptr<CTradeResponse> reply)
{
    // The account's session and cache handle the reply as the trade library would hand it over;
    // the drain lets the view's queued update run.
    TradeAccountFixture::deliver(*a.account, std::move(reply));
    ASSERT_TRUE(mainQueueDrained());
}

void deliver(AccountView& a, unsigned short type, const std::string& table)
{
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(type, 1);
    FakeEngineSink::attachTable(*reply, table);
    deliver(a, std::move(reply));
}

} // namespace

// Replies through the account's own cache: the totals the broker gives stay with the funds
// reply; those it leaves out follow the holdings.
TEST(JYUserInfoItemView, RepliesThroughTheAccountsCacheFillTheRows)
{
    const QString none = u"--"_s;
    // Second case worked through: zzc and zsz are 0, so the funds reply fills neither; the
    // holdings then give a market value of 300 + 50 = 350 and total assets of 500 + 350 = 850.
    const struct
    {
        const char* name;
        double zzc;
        double zsz;
        QStringList afterFunds;
        QStringList afterHoldings;
    } cases[] = {
        {"the broker gives the totals",
         1000,
         400,
         {u"1000.00"_s, u"400.00"_s, none, none, u"500.00"_s, u"480.00"_s, u"470.00"_s},
         {u"1000.00"_s, u"400.00"_s, u"-7.50"_s, none, u"500.00"_s, u"480.00"_s, u"470.00"_s}},
        {"the broker leaves them out",
         0,
         0,
         {none, none, none, none, u"500.00"_s, u"480.00"_s, u"470.00"_s},
         {u"850.00"_s, u"350.00"_s, u"-7.50"_s, none, u"500.00"_s, u"480.00"_s, u"470.00"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountView a;
        a.view->updateUserData(a.account);
        deliver(a, 5, fundsTable(c.zzc, c.zsz));
        EXPECT_EQ(a.values(), c.afterFunds);
        deliver(a, 1537, holdingsTable());
        EXPECT_EQ(a.values(), c.afterHoldings);
    }
}

// After a re-login the account asks its funds and holdings afresh, and the figures from before
// the loss stay greyed, the reason in the table's tool tip, until both came; a failed answer
// keeps them greyed.
TEST(JYUserInfoItemView, AfterAReloginTheFiguresStayGreyedUntilFreshFundsAndHoldingsCame)
{
    enum class Answer { Funds, Holdings, FailedFunds, FailedHoldings };
    const struct
    {
        const char* name;
        std::vector<Answer> answers;
        std::vector<bool> greyedAfter;
    } cases[] = {
        {"funds, then holdings", {Answer::Funds, Answer::Holdings}, {true, false}},
        {"holdings, then funds", {Answer::Holdings, Answer::Funds}, {true, false}},
        {"failed funds, then both", {Answer::FailedFunds, Answer::Holdings, Answer::Funds}, {true, true, false}},
        {"funds, then failed holdings", {Answer::Funds, Answer::FailedHoldings}, {true, true}},
    };
    // A failed answer is a reply carrying an error code; fresh funds use a balance of 600, so they
    // differ from the 500 shown before the loss.
    const auto answer = [](AccountView& a, Answer kind) {
        const bool funds = kind == Answer::Funds || kind == Answer::FailedFunds;
        const unsigned short type = funds ? 5 : 1537;
        if (kind == Answer::FailedFunds || kind == Answer::FailedHoldings)
            deliver(a, FakeEngineSink::reply(type, 1, {{"errorcode", "-1"}, {"errormsg", "busy"}}));
        else
            deliver(a, type, funds ? fundsTable(1000, 400, 600) : holdingsTable());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountView a;
        // Greyed figures use the skin's placeholder text colour.
        const QColor greyed = JYThemesManage::shareInstance().textField_PlaceholderTextColor();
        a.view->updateUserData(a.account);
        deliver(a, 5, fundsTable(1000, 400));
        const QColor normal = a.valueColor(4);
        // The check is needed so that the grey checks below can tell the two states apart.
        ASSERT_NE(normal, greyed);
        // Only requests sent after the re-login are compared below.
        const std::size_t sentBefore = a.account->sentRequests().size();

        // An unsolicited login completion stands for the session coming back.
        deliver(a, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {{"zjzh", "100012345678"}}));
        // As the panel shows the account again on "update_useritem".
        a.view->updateUserData(a.account);
        QStringList asked;
        for (const auto& request : a.account->sentRequests())
            asked << request.value(u"req_type"_s);
        // The funds query goes out before the holdings query.
        EXPECT_EQ(asked.mid(qsizetype(sentBefore)), (QStringList{u"5"_s, u"1537"_s}));
        EXPECT_TRUE(a.view->showsStaleFigures());
        EXPECT_EQ(a.valueColor(4), greyed);
        EXPECT_EQ(a.view->tbZiChanData()->toolTip(), u"资产数据为连接断开前所得，尚未更新"_s);

        // Each answer is followed by the expected state: a failed answer never clears the grey,
        // and both successful answers must arrive, in either order.
        for (std::size_t step = 0; step < c.answers.size(); ++step) {
            answer(a, c.answers[step]);
            SCOPED_TRACE(step);
            EXPECT_EQ(a.view->showsStaleFigures(), c.greyedAfter[step]);
            EXPECT_EQ(a.valueColor(4), c.greyedAfter[step] ? greyed : normal);
        }
        // Only when the grey was cleared: the fresh balance shows and the tool tip is gone.
        if (!c.greyedAfter.back()) {
            EXPECT_EQ(a.values()[4], u"600.00"_s) << "the fresh balance";
            EXPECT_TRUE(a.view->tbZiChanData()->toolTip().isEmpty());
        }
    }
}

TEST(JYUserInfoItemView, WithoutTodaysProfitSixRowsShowAndTheFundsFillScreenRowsThreeToFive)
{
    const TemporaryDocuments documents;
    const CustomInfo broker(fixturePath(u"dingzhi-broker.plist"_s));
    // A seven-row view kept as the reference for the geometry checks.
    AccountView full;
    AccountView a(&broker);
    a.view->updateUserData(a.account);
    a.setFigures(false, false);
    a.dataReady(u"5"_s);
    // Both notices are needed so the totals and the total profit fill too.
    a.dataReady(u"1537"_s);
    EXPECT_EQ(a.titles(), SixTitles);
    EXPECT_EQ(a.values(), (QStringList{u"1000.00"_s, u"400.00"_s, u"-12.50"_s, u"500.00"_s, u"480.00"_s, u"470.00"_s}));
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // The total profit of -12.50 is negative, hence green.
    EXPECT_EQ(a.valueColor(2), skin.jyWuDang_Label_Green_TextColor()) << "the total profit";
    EXPECT_EQ(a.valueColor(3), skin.laber_TextColor()) << "the fund balance now stands in row 3";

    // One row shorter: the table and its area lose their bottom row, everything below moves up.
    const auto heightOf = [](const QWidget* widget) { return widget->height(); };
    // The test expects 22 pixels less for the one dropped row.
    EXPECT_EQ(heightOf(a.view.get()), heightOf(full.view.get()) - 22);
    EXPECT_EQ(heightOf(a.view->tbZiChanData()), heightOf(full.view->tbZiChanData()) - 22);
    EXPECT_EQ(heightOf(a.view->downBaseView()), heightOf(full.view->downBaseView()) - 22);
    EXPECT_EQ(a.view->geometry().top(), full.view->geometry().top()) << "the top edge stays";
    // The table's top-left corner inside the view is the same in both.
    EXPECT_EQ(a.view->tbZiChanData()->mapTo(a.view.get(), QPoint()), full.view->tbZiChanData()->mapTo(full.view.get(), QPoint()));
    EXPECT_EQ(FrameConversion::frame(a.view->downBtnMenuBaseView()), FrameConversion::frame(full.view->downBtnMenuBaseView()))
        << "the button area still ends at the view's bottom edge";
    EXPECT_TRUE(a.view->todayYingkuiInfoButton()->isHidden());

    // A reload must not take the row's height off a second time.
    a.view->reloadThemes();
    EXPECT_EQ(heightOf(a.view.get()), heightOf(full.view.get()) - 22) << "a skin reload shifts nothing again";
}

TEST(JYUserInfoItemView, ProfitValuesAreColouredBySignAndEveryOtherValueIsNot)
{
    const struct
    {
        QString text;
        QColor (JYThemesManage::*color)() const;
    } cases[] = {
        {u"0.00"_s, &JYThemesManage::laber_TextColor},
        {u"-12.50"_s, &JYThemesManage::jyWuDang_Label_Green_TextColor},
        {u"3.1"_s, &JYThemesManage::jyWuDang_Label_Red_TextColor},
        {u"0.000001"_s, &JYThemesManage::laber_TextColor},
        {u"abc"_s, &JYThemesManage::laber_TextColor},
    };
    for (const qint64 skinNumber : {1, 2}) {
        AccountView a;
        // The skin changes after the view is built, so refreshUI must read the colours again.
        const ScopedTradeSkin skin(skinNumber);
        const JYThemesManage& theme = JYThemesManage::shareInstance();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.toStdString() + " skin " + std::to_string(skinNumber));
            // All seven logical rows get the same text, so only the colour rule tells the rows
            // apart.
            for (const int row : {0, 1, 2, 3, 4, 5, 6})
                a.view->fillRowItemArrayOnIndex(row, c.text, View::ValueKey);
            a.view->refreshUI();
            const QColor expected = (theme.*c.color)();
            EXPECT_EQ(a.valueColor(2), expected) << "总盈亏";
            EXPECT_EQ(a.valueColor(3), expected) << "当日盈亏";
            for (const int row : {0, 1, 4, 5, 6})
                EXPECT_EQ(a.valueColor(row), theme.laber_TextColor()) << row;
            // The title cell of the total-profit row is never coloured.
            EXPECT_EQ(a.view->tbZiChanData()->item(2, 0)->foreground().color(), theme.laber_TextColor());
        }
    }
}

TEST(JYUserInfoItemView, StoringAValueIgnoresRowsAndKeysThatAreNotThere)
{
    const TemporaryDocuments documents;
    const CustomInfo broker(fixturePath(u"dingzhi-broker.plist"_s));
    AccountView a(&broker);
    // The broker layout hides logical row 3, so it is ignored like -1 and 7, which lie outside the
    // seven logical rows.
    for (const int row : {-1, 3, 7})
        a.view->fillRowItemArrayOnIndex(row, u"9"_s, View::ValueKey);
    // Only the value key stores anything; an empty, "NULL" or near-"NULL" key changes no row.
    for (const QString& key : {QString(), u"NULL"_s, u"NUL"_s})
        a.view->fillRowItemArrayOnIndex(0, u"9"_s, key);
    a.view->refreshUI();
    EXPECT_EQ(a.values(), QStringList(6, u"--"_s));
    // Logical row 6 is screen row 5 in the six-row layout; the empty string is stored as it is,
    // but shown as "--".
    a.view->fillRowItemArrayOnIndex(6, QString(), View::ValueKey);
    EXPECT_EQ(a.view->rowItemArray()[5].value(View::ValueKey), u""_s);
    EXPECT_EQ(a.view->cellText(5, View::ValueKey), u"--"_s) << "an empty value shows as no value";
}

TEST(JYUserInfoItemView, BrokerNamesAreCutToFourCharactersAndTheSimulatedViewShowsItsTitle)
{
    const struct
    {
        const char* name;
        QString broker;
        bool simulated;
        QString shownBroker;
        bool holderShown;
    } cases[] = {
        {"five characters", u"临民证券X"_s, false, u"临民证券"_s, true},
        {"six characters", u"临民证券股份"_s, false, u"临民证券"_s, true},
        {"four characters", u"东方证券"_s, false, u"东方证券"_s, true},
        {"NULL is no name", u"NULL"_s, false, u"- -"_s, true},
        {"simulated", u"临民证券股份"_s, true, u"模拟练习"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // load is false so the simulated flag is set before didLoad.
        AccountView a(nullptr, false, false);
        a.view->setIsMoniInfoItem(c.simulated);
        a.view->didLoad();
        {
            const auto details = a.account->lockUserInfo();
            a.account->getUserInfo().setStrQsName(c.broker);
            a.account->getUserInfo().setStrGdxm(u"张三"_s);
        }
        // Listening before updateUserData, which is expected to post one refresh carrying the
        // view.
        NotificationSpy refresh(a.accounts.center, {QString(AppNotification::wt_refresh_data)});
        a.view->updateUserData(a.account);
        EXPECT_EQ(a.view->aQsNameTF()->text(), c.shownBroker);
        EXPECT_EQ(a.view->aUserNameTF()->isHidden(), !c.holderShown);
        EXPECT_EQ(a.view->aCutLineTF()->isHidden(), !c.holderShown);
        EXPECT_EQ(a.view->aUserNameTF()->text(), c.holderShown ? u"张三"_s : QString());
        EXPECT_EQ(a.view->getNowUserModel(), a.account);
        ASSERT_EQ(refresh.count(QString(AppNotification::wt_refresh_data)), 1);
        EXPECT_EQ(refresh.lastObject(QString(AppNotification::wt_refresh_data)).value<QObject*>(), a.view.get());
        // The simulated view hides these two areas as well as the holder name.
        EXPECT_EQ(a.view->yzzzBaseView()->isHidden(), c.simulated);
        EXPECT_EQ(a.view->zhszBaseView()->isHidden(), c.simulated);
    }
}

TEST(JYUserInfoItemView, LogoutDropsTheAccountRebuildsTheRowsThenPostsLogout)
{
    AccountView a;
    a.view->updateUserData(a.account);
    a.setFigures(false, false);
    a.dataReady(u"5"_s);
    ASSERT_NE(a.values(), QStringList(7, u"--"_s));

    QObject observer;
    bool accountListed = true;
    QStringList rowsAtPost;
    // The observer runs inside the post, so it records the account list and the rows as they stand
    // at that moment.
    a.accounts.center.addObserver(&observer, QString(AppNotification::wtlogin_out), [&](const Notification&) {
        accountListed = a.accounts.users.isUserExist(a.account);
        rowsAtPost = a.values();
    });
    NotificationSpy spy(a.accounts.center, {QString(AppNotification::wtlogin_out)});
    a.view->logoutBtn()->click();

    ASSERT_EQ(spy.count(QString(AppNotification::wtlogin_out)), 1);
    EXPECT_EQ(spy.lastObject(QString(AppNotification::wtlogin_out)).value<QObject*>(), a.view.get());
    EXPECT_FALSE(accountListed) << "deleteUser before the post";
    EXPECT_EQ(rowsAtPost, QStringList(7, u"--"_s)) << "rows rebuilt before the post";
    // The click also logs the account out and leaves the view with no account.
    EXPECT_FALSE(a.account->isUserLogin());
    EXPECT_EQ(a.view->getNowUserModel(), nullptr);
}

TEST(JYUserInfoItemView, TheRiskButtonShowsThePublishedLevel)
{
    const struct
    {
        const char* name;
        QVariant level;
        QString title;
    } steps[] = {
        {"a level", u"稳健型"_s, u"稳健型"_s},
        {"no object leaves it", QVariant(), u"稳健型"_s},
        {"empty", u""_s, u"－－"_s},
        {"a new level", u"积极型"_s, u"积极型"_s},
        {"NULL", u"NULL"_s, u"－－"_s},
    };
    AccountView a(nullptr, true);
    ASSERT_NE(a.view->riskTestBtn(), nullptr);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        a.accounts.center.post(QString::fromLatin1(RiskTestWndController::RiskLevelUpdate), step.level);
        EXPECT_EQ(a.view->riskTestBtn()->text(), step.title);
    }
    AccountView plain;
    EXPECT_EQ(plain.view->riskTestBtn(), nullptr) << "the layout without the risk row";
    // Posting to a view without the button must be tolerated.
    plain.accounts.center.post(QString::fromLatin1(RiskTestWndController::RiskLevelUpdate), u"稳健型"_s);
}

// The windows are the real ones, each opened as a sheet: the password, transfer and history
// windows on the view's window, the risk assessment on the main window.
TEST(JYUserInfoItemView, ButtonsOpenTheRealWindowsAsSheets)
{
    const TemporaryDocuments documents;
    const CustomInfo broker(fixturePath(u"dingzhi-broker.plist"_s));
    AccountView a(nullptr, true, false);
    TradeAccountFixture& f = a.accounts;
    // Shared by the transfer and history windows the factories below build.
    const TradeQueryTemplate::Collaborators common{.users = &f.users, .center = &f.center, .alerts = &f.alerts,
                                                   .timers = &f.timers, .login = &f.quoteLogin};
    JYModifyPwdWindow passwords({.center = &f.center, .users = &f.users, .alerts = &f.alerts, .timers = &f.timers,
                                 .customInfo = &a.maker});
    RecordingTradeWindow mainWindow{&f.center};
    mainWindow.showWindow();
    RecordingTradeDelegate mainDelegate{mainWindow.window()};
    // The bridge's delegate carries the main window, on which the risk sheet is expected.
    f.bridge.setDelegate(&mainDelegate);
    FakeTradeWebPage* page = nullptr;
    RiskTestWndController risk({.center = &f.center, .users = &f.users, .alerts = &f.alerts, .customInfo = &broker,
                                .bridge = &f.bridge, .pages = FakeTradeWebPage::factory(&page)});
    View::Collaborators with = a.collaborators();
    with.passwordWindow = &passwords;
    with.riskWindow = &risk;
    int transfersMade = 0;
    // The counter shows how often the view calls the factory.
    with.transferWindow = [&] {
        ++transfersMade;
        return std::make_unique<JYStockAndBankTransWindow>(JYStockAndBankTransWindow::Collaborators{.common = common});
    };
    with.historyWindow = [&] { return std::make_unique<JYStockAndBankSearchWindow>(common); };
    View view(with, true, &a.host);
    view.didLoad();

    const auto sheetOn = [](QVBaseTradeWindow& window, QWidget* host) {
        return window.isSheet() && window.sheetParent() == host && window.window()->isVisible();
    };
    view.zhuanZhangButton()->click();
    ASSERT_NE(view.jyStockAndBankTransWindow(), nullptr);
    EXPECT_TRUE(sheetOn(*view.jyStockAndBankTransWindow(), &a.host));
    // After a close, a second click reopens the held window without calling the factory again.
    view.jyStockAndBankTransWindow()->close();
    view.zhuanZhangButton()->click();
    EXPECT_EQ(transfersMade, 1) << "made on first use and held";
    EXPECT_TRUE(sheetOn(*view.jyStockAndBankTransWindow(), &a.host));

    view.liuShuiButton()->click();
    ASSERT_NE(view.jyStockAndBankSearchWindow(), nullptr);
    EXPECT_TRUE(sheetOn(*view.jyStockAndBankSearchWindow(), &a.host));

    view.modifyPwdBtn()->click();
    EXPECT_EQ(passwords.userInfoItemView(), &view);
    EXPECT_TRUE(sheetOn(passwords, &a.host));

    view.riskTestBtn()->click();
    EXPECT_TRUE(sheetOn(risk, mainWindow.window()));
    // The bridge belongs to the fixture, which outlives mainDelegate, so the pointer is cleared
    // before it goes.
    f.bridge.setDelegate(nullptr);
}

TEST(JYUserInfoItemView, HelpOpensTheFeedbackPageAndTheRulesButtonExplainsTodaysProfit)
{
    AccountView a;
    // Captures the URL the view opens instead of opening it.
    const UrlOpenerCapture opened;
    a.view->helpBtn()->click();
    EXPECT_EQ(opened.urls(), QList<QUrl>{QUrl(NoticeHost + u"/liuyan/new/wen"_s)});

    a.view->todayYingkuiInfoButton()->click();
    ASSERT_NE(a.lastAlert(), nullptr);
    // The rules alert is shown on the host's window.
    EXPECT_EQ(a.accounts.alerts.shown().back().window, a.host.window());
    EXPECT_EQ(a.lastAlert()->messageText, u"当日盈亏显示规则"_s);
    EXPECT_EQ(a.lastAlert()->informativeText,
              u"1.当日盈亏为A股盈亏参考值,且未计入交易费用;\n"
              u"2.每个交易日08:30前以及非交易日显示前一交易日的当日盈亏;\n"
              u"3.每个交易日08:30-09:15,市场行情初始化期间,不显示;\n"
              u"4.每个交易日收盘后清算期间(大概在17:00以后)数据可能不准确;"_s);
    EXPECT_EQ(a.lastAlert()->buttons, QStringList{u"确认"_s});
    EXPECT_EQ(a.lastAlert()->imageName, JYThemesManage::shareInstance().alert_Image_NormalPic());
}

// A reset used to wait for the GUI thread from the GUI thread itself.
TEST(JYUserInfoItemView, AResetOnTheGuiThreadReloadsAtOnceAndFromAnotherThreadLaterOnIt)
{
    AccountView a;
    a.view->fillRowItemArrayOnIndex(0, u"1.00"_s, View::ValueKey);
    a.view->refreshUI();
    // On the GUI thread the reset reloads before it returns.
    a.view->resetUserInfoItemView();
    EXPECT_EQ(a.values(), QStringList(7, u"--"_s)) << "reloaded before the call returned";

    a.view->fillRowItemArrayOnIndex(0, u"2.00"_s, View::ValueKey);
    a.view->refreshUI();
    // From another thread nothing changes until the main queue is drained.
    std::thread other([&] { a.view->resetUserInfoItemView(); });
    other.join();
    EXPECT_EQ(a.values()[0], u"2.00"_s) << "nothing changed off the GUI thread";
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(a.values(), QStringList(7, u"--"_s));
}

TEST(JYUserInfoItemView, AFailedReplyIsShownInAWarningSheet)
{
    AccountView a;
    // Delivered on another thread as the trade library would; any alert appears only after the
    // drain.
    const auto deliver = [&](const FakeEngineSink::Values& values) {
        std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(5, 1, values);
        std::thread delivery([&] { a.view->OnTradeRsponceNotify(reply.get()); });
        delivery.join();
        ASSERT_TRUE(mainQueueDrained());
    };
    // A reply without an error code raises no alert.
    deliver({});
    EXPECT_EQ(a.lastAlert(), nullptr);
    // The message arrives as GB18030 bytes and must show decoded.
    deliver({{"errorcode", "-1"}, {"errormsg", testsupport::Gb18030("资金账号已冻结")}});
    ASSERT_NE(a.lastAlert(), nullptr);
    EXPECT_EQ(a.lastAlert()->messageText, u"警告"_s);
    EXPECT_EQ(a.lastAlert()->informativeText, u"资金账号已冻结"_s);
    EXPECT_EQ(a.lastAlert()->imageName, JYThemesManage::shareInstance().alert_Image_CautionPic());
}

TEST(JYUserInfoItemView, ComingOnScreenAsksForTheAccountsDataAndTheApplicationsCloseForgetsIt)
{
    AccountView a;
    // In the view's documents folder: the deals query reads the shared calendar.
    const SharedTradeCalendarSeed calendar;
    // No account is shown yet, so appearing sends nothing.
    a.view->didAppear();
    EXPECT_TRUE(a.account->sentRequests().empty()) << "no account shown";
    a.view->updateUserData(a.account);
    a.view->didDisappear();
    a.view->didAppear();
    QStringList types;
    for (const auto& request : a.account->sentRequests())
        types << request.value(u"req_type"_s);
    // The funds and holdings queries come first; other requests may follow them.
    EXPECT_EQ(types.mid(0, 2), (QStringList{u"5"_s, u"1537"_s}));

    a.setFigures(false, false);
    a.dataReady(u"5"_s);
    // A logout cause keeps the shown account; only the application's close drops it and resets the
    // rows.
    a.view->shouldClearTradeDataWithType(QVBaseTradeView::ClearCauseLogout);
    EXPECT_EQ(a.view->getNowUserModel(), a.account) << "a logout elsewhere changes nothing";
    a.view->shouldClearTradeDataWithType(QVBaseTradeView::ClearCauseAppClose);
    EXPECT_EQ(a.view->getNowUserModel(), nullptr);
    EXPECT_EQ(a.values(), QStringList(7, u"--"_s));
}

TEST(JYUserInfoItemView, TheSkinColoursAreasLabelsAndButtonsAndTheBrokerBuildSwapsHelpForPassword)
{
    const TemporaryDocuments documents;
    const CustomInfo broker(fixturePath(u"dingzhi-broker.plist"_s));
    for (const qint64 skinNumber : {1, 2}) {
        SCOPED_TRACE(skinNumber);
        AccountView a;
        // Broker customisation with the risk layout: help hidden, password button and risk row
        // shown.
        AccountView customised(&broker, true);
        const ScopedTradeSkin skin(skinNumber);
        // The skin changed after the view was built, so reloadThemes must apply it.
        a.view->reloadThemes();
        const JYThemesManage& theme = JYThemesManage::shareInstance();
        EXPECT_EQ(a.view->jyBackgroundColor(), theme.window_contentView_BgColor());
        EXPECT_EQ(a.view->aQsNameTF()->palette().color(QPalette::WindowText), theme.laber_TextColor());
        EXPECT_EQ(a.view->logoutBtn()->titleColor(), theme.button_MouseExitTextColor());
        EXPECT_EQ(a.view->logoutBtn()->highlightTitleColor(), theme.button_HighlightMouseExitTextColor());
        EXPECT_EQ(a.view->logoutBtn()->enteredTitleColor(), theme.button_MouseEnteredTextColor());
        // The grid colour is expected in the table's style sheet as an ARGB hex name.
        EXPECT_TRUE(a.view->tbZiChanData()->styleSheet().contains(theme.tableView_GridColor().name(QColor::HexArgb)));
        EXPECT_FALSE(a.view->todayYingkuiInfoButton()->backgroundImage().isNull()) << "the bundled image";
        EXPECT_FALSE(a.view->todayYingkuiInfoButton()->highlightBackgroundImage().isNull());
        EXPECT_FALSE(a.view->helpView()->isHidden());

        EXPECT_TRUE(customised.view->helpView()->isHidden());
        EXPECT_FALSE(customised.view->modifyPwdBtnView()->isHidden());
        EXPECT_FALSE(customised.view->riskLevelBaseView()->isHidden());
    }
}
