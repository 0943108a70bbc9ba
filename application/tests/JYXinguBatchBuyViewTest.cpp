/*
 * Tests the batch new-share subscription view. Batch logs in a real account, gives the view its
 * collaborators (user set, notice center, alerts, timers, string table and desktop notifications)
 * and shows it. list() feeds a list reply into the account's cache on a worker. After the GUI
 * queue drains, the view builds one row per valid code and sends a 1025 maximum query for each.
 * Maximum replies come back through sink into the view's response handler. OK raises a
 * confirmation alert; answering it sends 258 orders, and 258 replies either notify after a delay
 * or warn.
 */
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyView.h"

#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyTableModel.h"
#include "Trade/UserInfoModel.h"
#include "Trade/configmanager.h"
#include "Trade/notificationManager.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "FakeNotificationBackend.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QThread>

namespace {

using testsupport::Hd10Row;
using Values = FakeEngineSink::Values;

// Or-ed with the field numbers to form the column ids of the tables built below.
constexpr unsigned short Text = 0x2000;
constexpr unsigned short Decimal = 0x5000;
const QString AfterOrder = QStringLiteral("refreshdata_after_weituo");

// Runs a text through tools::NSString2CString, as is done for every text placed in an engine table
// or reply.
std::string gb(const QString& text)
{
    return tools::NSString2CString(text).toStdString();
}

// One row of the broker's new-share list.
struct Listed
{
    QString code;
    QString name;
    QString market;
    // Defaults for rows that give only code, name and market, such as the invalid-code rows.
    double price = 10;
    double maximum = 10000;
};

// The "cx_xginfo" table: code 2102, name 2103, market 2171, price 2197, maximum 3016.
std::string listTable(const std::vector<Listed>& shares)
{
    // One row per share, in the column order code, name, market, price, maximum.
    std::vector<Hd10Row> rows;
    for (const Listed& share : shares)
        rows.push_back({gb(share.code), gb(share.name), gb(share.market), share.price, share.maximum});
    return testsupport::buildHd10({{Text | 2102, 0, 8},
                                   {Text | 2103, 0, 16},
                                   {Text | 2171, 0, 16},
                                   {Decimal | 2197, 0, 0xC3},
                                   {Decimal | 3016, 0, 0xC2}},
                                  rows);
}

QVariantMap calendarEntry(const QString& code, const QString& name, const QString& price, const QString& market)
{
    return {{"SGCODE", code}, {"STOCKNAME", name}, {"YCFXJG", price}, {"SSDD", market}, {"SGRQ", "2024-05-20"}};
}

// The reply of a maximum-amount query: row 0 with "stockcode", "canbuy" and, when given, "st_type".
std::unique_ptr<CTradeResponse> maximumReply(const QString& code, const QString& canBuy, const QString& flags = {},
                                             const Values& values = {})
{
    // A reply carries two columns, and a third, st_type, only when flags are given. So an empty
    // flags argument yields a reply with no type.
    std::vector<testsupport::Hd10Column> columns{{Text | 1, 0, 8, "stockcode"}, {Text | 2, 0, 12, "canbuy"}};
    Hd10Row row{gb(code), gb(canBuy)};
    if (!flags.isEmpty()) {
        columns.push_back({Text | 3, 0, 4, "st_type"});
        row.push_back(gb(flags));
    }
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(1025, 1, values);
    FakeEngineSink::attachTable(*reply, testsupport::buildHd10(columns, {row}));
    return reply;
}

// The trade string table of a module of its own with this test's five texts. A module reads the
// system level's string.ini when it is loaded, so it keeps them after the home has put the
// installed file back.
const configmanager& subscriptionTexts()
{
    // A function-local static, so the module is built once on first use and shared by every test.
    // The lambda writes string.ini through TradeEngineHome and loads the module from it.
    static const configmanager config({nullptr, nullptr, nullptr, [] {
                                           TradeEngineHome home(QStringLiteral("XinguBatchTexts"));
                                           // In the single-order format each %@ takes one value,
                                           // &return& becomes a line break and %% prints as %.
                                           // With code 732001 the first line reads "代码：732001". A
                                           // name that itself contains %d or &return& is shown as
                                           // given.
                                           const QString lines =
                                               "[string]\n"
                                               "MAIMAI_ERROR_FORMAT=%@，请重新输入。\n"
                                               "MAIMAI_AMOUNT=申购数量不正确\n"
                                               "XINGU_SINGLE_MAIMAI_CONFRIM_FORMAT=代码：%@&return&名称：%@&return&"
                                               "数量：%@&return&价格：%@&return&共%d只，100%%确认吗？\n"
                                               "XINGU_MORE_MAIMAI_CONFRIM_FORMAT=确认申购这%@只新股吗？\n"
                                               "MAIRU_PROMPT_FORMAT=申购已提交，合同号：%@\n";
                                           EXPECT_TRUE(home.writeSystemFile(
                                               QStringLiteral("bin/trade/resource/string/string.ini"),
                                               tools::NSString2CString(lines)));
                                           return home.loadModule();
                                       }()});
    return config;
}

// The view on a logged-in real account, loaded and shown, with the account's own cache.
struct Batch
{
    // Shown at construction, so the view is already listening before any list or reply arrives.
    Batch() { view.didAppear(); }

    // The cache takes the list reply on a worker thread, as from the trade library.
    void list(const std::vector<Listed>& shares)
    {
        // The reply is tagged with cmd and dataid cx_xginfo, as if it answered the list request.
        // The drain lets the GUI thread finish the update before any test asserts.
        cacheSink.feed(FakeEngineSink::withRequest(
            *[&] {
                std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(0x900, 1);
                FakeEngineSink::attachTable(*reply, listTable(shares));
                return reply;
            }(),
            {{"cmd", "cx_xginfo"}, {"dataid", "cx_xginfo"}}));
        EXPECT_TRUE(mainQueueDrained());
    }

    // Feeds a reply to the view's response handler, then drains the queue so the handler's GUI
    // work is done.
    void reply(std::unique_ptr<CTradeResponse> response)
    {
        sink.feed(std::move(response));
        EXPECT_TRUE(mainQueueDrained());
    }

    // Only requests sent by this view with the given req_type, for example "1025" for maximum
    // queries or "258" for orders.
    std::vector<RecordingUserModel::SentRequest> sent(const QString& type) const
    {
        std::vector<RecordingUserModel::SentRequest> byView;
        for (const auto& request : account->sentRequests()) {
            if (request.sentBy(view) && request.value("req_type") == type)
                byView.push_back(request);
        }
        return byView;
    }

    // Reads one column of every row through the model under the given role.
    QStringList column(int column, int role = Qt::DisplayRole) const
    {
        QStringList texts;
        const JYXinguBatchBuyTableModel& model = *view.model();
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, column).data(role).toString();
        return texts;
    }

    // A row counts as ticked when its name cell's check state is Checked; the row's code is
    // reported.
    QStringList ticked() const
    {
        QStringList codes;
        const JYXinguBatchBuyTableModel& model = *view.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, JYXinguBatchBuyTableModel::NameColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                codes << model.index(row, JYXinguBatchBuyTableModel::CodeColumn).data().toString();
        }
        return codes;
    }

    void tick(int row, bool on)
    {
        view.model()->setData(view.model()->index(row, JYXinguBatchBuyTableModel::NameColumn),
                              on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // Goes through the model's setData, so the amount rule is applied as if the user had edited
    // the cell.
    void enterAmount(int row, const QString& amount)
    {
        view.model()->setData(view.model()->index(row, JYXinguBatchBuyTableModel::AmountColumn), amount);
    }

    const AlertRequest* lastAlert() const
    {
        return accounts.alerts.shown().isEmpty() ? nullptr : &accounts.alerts.shown().back().request;
    }

    QString setCodeOf(const QString& marketName) const
    {
        // The returned lock is kept in details until the read below has finished.
        const auto details = account->lockUserInfo();
        return account->getUserInfo().getSetCodeByScmc(marketName);
    }

    QString holderOf(const QString& setCode) const
    {
        const auto details = account->lockUserInfo();
        return account->getUserInfo().getGdzhBySetCode(setCode);
    }

    // Declaration order puts the accounts before the account, the desktop before notifications,
    // and every collaborator before the view. Both sinks capture this and forward to the view or
    // to the account's cache.
    ScopedTradeSkin skin{1};
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    FakeNotificationBackend desktop;
    notificationManager notifications{&desktop};
    JYXinguBatchBuyView view{{&accounts.users, &accounts.center, &accounts.alerts, &accounts.timers,
                              &subscriptionTexts(), &notifications}};
    FakeEngineSink sink{[this](CQLBaseResponse& response) {
        return view.OnTradeRsponceNotify(static_cast<CTradeResponse*>(&response));
    }};
    FakeEngineSink cacheSink{[this](CQLBaseResponse& response) {
        account->getCacheDataObject().saveSourceData(static_cast<CTradeResponse*>(&response));
        return 0;
    }};
};

const std::vector<Listed> TwoShares = {{"732001", "沪新股", "上海A股", 9.8, 20000},
                                       {"301001", "深新股", "深圳A股", 21.5, 5000}};

} // namespace

// Codes that are empty, "NULL" or "NUL", and a second 732001, give no rows. Each of the two rows
// gets one query with its price written to three decimals, the same in price and wtjg.
TEST(JYXinguBatchBuyView, TheListedRowsGiveOneRowAndOneMaximumQueryPerValidCode)
{
    Batch b;
    std::vector<QThread*> resetThreads;
    QObject::connect(b.view.model(), &QAbstractItemModel::modelAboutToBeReset,
                     [&] { resetThreads.push_back(QThread::currentThread()); });
    // The model resets are recorded to check they all happen on the GUI thread, though the list
    // arrives on a worker.
    b.list({{"732001", "沪新股", "上海A股", 9.8, 20000},
            {"", "空", "上海A股"},
            {"NULL", "空", "上海A股"},
            {"NUL", "空", "上海A股"},
            {"301001", "深新股", "深圳A股", 21.5, 5000},
            {"732001", "重复", "上海A股", 9.8, 20000}});

    EXPECT_EQ(b.view.batchTableView()->objectName(), "2304");
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::CodeColumn), (QStringList{"732001", "301001"}))
        << "a code listed twice would be ordered twice";
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::NameColumn), (QStringList{"沪新股", "深新股"}));
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::MaximumColumn), (QStringList{"20000", "5000"})) << "0 decimals";
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::AmountColumn), (QStringList{"20000", "5000"}));
    EXPECT_EQ(b.ticked(), (QStringList{"732001", "301001"}));
    EXPECT_TRUE(b.view.okButton()->isEnabled());
    EXPECT_TRUE(b.view.imageBaseView()->isHidden());
    ASSERT_FALSE(resetThreads.empty());
    for (QThread* thread : resetThreads)
        EXPECT_EQ(thread, QThread::currentThread()) << "the list changes on the GUI thread alone";

    const auto queries = b.sent("1025");
    ASSERT_EQ(queries.size(), 2u);
    const QStringList prices = {"9.800", "21.500"};
    for (size_t i = 0; i < queries.size(); ++i) {
        EXPECT_EQ(queries[i].value("stockcode"), b.column(JYXinguBatchBuyTableModel::CodeColumn)[int(i)]);
        EXPECT_EQ(queries[i].value("price"), prices[int(i)]);
        EXPECT_EQ(queries[i].value("wtjg"), prices[int(i)]);
        EXPECT_EQ(queries[i].value("amount"), "5");
        EXPECT_FALSE(queries[i].needPush);
    }
}

// With an empty list the cache's calendar entries fill the table instead. Maximum and amount show
// "- -" until replies arrive, and the query price is the entry's text, "12.34", unchanged.
TEST(JYXinguBatchBuyView, WithoutListedRowsTheCalendarEntriesAreListedAndWithoutThemTheEmptyState)
{
    Batch b;
    b.account->getCacheDataObject().setXinguStockCodesInfoAry(
        {calendarEntry("732002", "沪日历", "12.34", "上海A股"), calendarEntry("NUL", "空", "1", "上海A股"),
         calendarEntry("002001", "深日历", "8.5", "深圳A股")});
    b.list({});
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::CodeColumn), (QStringList{"732002", "002001"}));
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::NameColumn), (QStringList{"沪日历", "深日历"}));
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::MaximumColumn), (QStringList{"- -", "- -"}));
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::AmountColumn), (QStringList{"- -", "- -"}));
    EXPECT_TRUE(b.view.imageBaseView()->isHidden());
    const auto queries = b.sent("1025");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].value("price"), "12.34");
    EXPECT_EQ(queries[1].value("stockcode"), "002001");

    // With neither list nor calendar the table is empty: the empty-state picture is shown, OK is
    // disabled and no query is sent.
    b.account->getCacheDataObject().setXinguStockCodesInfoAry({});
    b.list({});
    EXPECT_EQ(b.view.model()->rowCount(), 0);
    EXPECT_FALSE(b.view.imageBaseView()->isHidden());
    EXPECT_FALSE(b.view.okButton()->isEnabled());
    EXPECT_EQ(b.sent("1025").size(), 2u) << "no query more";
    EXPECT_FALSE(b.view.imageView()->pixmap().isNull()) << "the skin's picture";
}

// Only a data_ready notice with reqType 2304 and cmd cx_xginfo is acted on. Carrying an error, it
// raises a warning and keeps the rows. Once the account is inactive, a new list leaves the rows as
// they were.
TEST(JYXinguBatchBuyView, OtherNoticesAndAListWithoutAccountChangeNothing)
{
    Batch b;
    b.list(TwoShares);
    b.accounts.center.post("data_ready", QVariantMap{{"reqType", "2304"}, {"cmd", "cx_other"}});
    b.accounts.center.post("data_ready", QVariantMap{{"reqType", "1537"}, {"cmd", "cx_xginfo"}});
    EXPECT_TRUE(mainQueueDrained());
    EXPECT_EQ(b.view.model()->rowCount(), 2);
    b.accounts.center.post("data_ready", QVariantMap{{"reqType", "2304"}, {"cmd", "cx_xginfo"}, {"error", "查询失败"}});
    EXPECT_TRUE(mainQueueDrained());
    ASSERT_NE(b.lastAlert(), nullptr);
    EXPECT_EQ(b.lastAlert()->messageText, "警告");
    EXPECT_EQ(b.lastAlert()->informativeText, "查询失败");
    EXPECT_EQ(b.view.model()->rowCount(), 2) << "the list stays";
    b.accounts.alerts.answer(0);
    b.account->setBActiveUser(false);
    b.list({});
    EXPECT_EQ(b.view.model()->rowCount(), 2);
}

// The model reloads only once every listed code has a maximum. Push replies and codes not in the
// list are ignored, and a negative canbuy of -1 is stored as 0.
TEST(JYXinguBatchBuyView, MaximumRepliesFillTheMaximaAndReloadOnceEveryCodeHasOne)
{
    Batch b;
    b.account->getCacheDataObject().setXinguStockCodesInfoAry(
        {calendarEntry("732002", "沪日历", "12.34", "上海A股"), calendarEntry("002001", "深日历", "8.5", "深圳A股")});
    b.list({});
    QSignalSpy reloads(b.view.model(), &QAbstractItemModel::modelReset);

    b.reply(maximumReply("732002", "3000"));
    EXPECT_EQ(reloads.count(), 0) << "one code still without a maximum";
    b.reply(maximumReply("002001", "4000", {}, {{"push_reply", "1"}}));
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_FALSE(b.view.tableDataSource().maxAmountDic().contains("002001")) << "a push changes nothing";
    b.reply(maximumReply("999999", "4000"));
    EXPECT_EQ(reloads.count(), 0) << "a code not listed";
    b.reply(maximumReply("002001", "-1"));
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::MaximumColumn), (QStringList{"3000", "0"}))
        << "a negative maximum is no huge cap";
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::AmountColumn), (QStringList{"3000", "0"}));

    // A reply with an empty canbuy keeps the old maximum but still records st_type.
    b.reply(maximumReply("732002", "", "10"));
    EXPECT_EQ(b.view.tableDataSource().maxAmountDic().value("732002"), "3000") << "without canbuy the maximum stays";
    EXPECT_EQ(b.view.tableDataSource().setTypeDic().value("732002"), "10");
}

// For 732001, with maximum 5000 and st_type 10, the rule turns 1700 into 1000. For 301001, with
// its listed maximum 5000, 9999 is capped at 5000, and text that is not a number becomes 0.
TEST(JYXinguBatchBuyView, AnEditedAmountGoesThroughTheRule)
{
    Batch b;
    b.list(TwoShares);
    b.reply(maximumReply("732001", "5000", "10"));
    b.enterAmount(0, "1700");
    b.enterAmount(1, "1700");
    b.enterAmount(1, "9999");
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::AmountColumn), (QStringList{"1000", "5000"}));
    b.enterAmount(1, "abc");
    EXPECT_EQ(b.column(JYXinguBatchBuyTableModel::AmountColumn)[1], "0");
}

// A redraw used to tick every drawn row again, so a share the user had un-ticked was subscribed.
TEST(JYXinguBatchBuyView, TicksSurviveRedrawsMaximumRepliesAndSkinChanges)
{
    // Unticking row 0 must survive a model reload, two maximum replies and a skin change. OK is
    // enabled while at least one row is ticked.
    Batch b;
    b.list(TwoShares);
    b.tick(0, false);
    EXPECT_EQ(b.ticked(), QStringList{"301001"});
    b.view.model()->reload();
    b.reply(maximumReply("732001", "20000", "10"));
    b.reply(maximumReply("301001", "5000", "20"));
    JYThemesManage::shareInstance().setJyThemes(JYThemesManage::BlackSkin);
    b.view.reloadThemes();
    EXPECT_EQ(b.ticked(), QStringList{"301001"});
    EXPECT_TRUE(b.view.okButton()->isEnabled());
    b.tick(1, false);
    EXPECT_FALSE(b.view.okButton()->isEnabled());
    b.view.reloadThemes();
    EXPECT_FALSE(b.view.okButton()->isEnabled()) << "a skin change keeps the state";
    b.tick(0, true);
    EXPECT_TRUE(b.view.okButton()->isEnabled());

    b.view.clickOkButton();
    ASSERT_NE(b.lastAlert(), nullptr);
    EXPECT_TRUE(b.lastAlert()->informativeText.startsWith("代码：732001\n")) << "only the ticked share";
}

TEST(JYXinguBatchBuyView, AnAmountOfZeroStopsTheWholeBatch)
{
    Batch b;
    b.list(TwoShares);
    // The zero amount sits on the one ticked row. After the alert every row is ticked again, and
    // the second click, with both rows ticked, still sends no order.
    b.enterAmount(1, "0");
    b.tick(0, false);
    b.view.clickOkButton();
    ASSERT_EQ(b.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(b.lastAlert()->messageText, "警告");
    EXPECT_EQ(b.lastAlert()->informativeText, "申购数量不正确，请重新输入。");
    EXPECT_EQ(b.lastAlert()->buttons.size(), 1);
    b.accounts.alerts.answer(0);
    EXPECT_TRUE(b.sent("258").empty());
    EXPECT_EQ(b.ticked(), (QStringList{"732001", "301001"})) << "the reset after the alert ticks every share";

    b.view.clickOkButton();
    b.accounts.alerts.answer(0);
    EXPECT_TRUE(b.sent("258").empty()) << "nor with both ticked";
}

TEST(JYXinguBatchBuyView, OneOrderIsConfirmedWithItsDataTakenLiterally)
{
    Batch b;
    // The second share's market cannot be resolved, so the batch holds only the first share and
    // uses the single-order text. Answer 0 confirms and sends one order.
    b.list({{"732001", "沪%d新股&return&", "上海A股", 9.8, 20000}, {"830001", "北新股", "北交所", 5, 1000}});
    b.view.clickOkButton();
    ASSERT_EQ(b.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(b.lastAlert()->messageText, "新股申购委托");
    EXPECT_EQ(b.lastAlert()->informativeText,
              "代码：732001\n名称：沪%d新股&return&\n数量：20000\n价格：9.800\n共1只，100%确认吗？")
        << "a market that cannot be resolved is left out silently";
    EXPECT_EQ(b.lastAlert()->buttons.size(), 2);
    b.accounts.alerts.answer(0);
    const auto orders = b.sent("258");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].value("stockcode"), "732001");
}

TEST(JYXinguBatchBuyView, ConfirmedOrdersGoOutInTickOrderAndCancelledOnesNever)
{
    Batch b;
    b.list(TwoShares);
    b.reply(maximumReply("732001", "20000", "10"));
    // With st_type 10, 12345 becomes 12000. Unticking and reticking row 0 moves 732001 after
    // 301001 in tick order, which is the order the orders follow.
    b.enterAmount(0, "12345");
    b.tick(0, false);
    b.tick(0, true);
    b.view.clickOkButton();
    ASSERT_EQ(b.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(b.lastAlert()->informativeText, "确认申购这2只新股吗？");
    // Answer 1 cancels: no order is sent, and every row is ticked again after the alert.
    b.accounts.alerts.answer(1);
    EXPECT_TRUE(b.sent("258").empty()) << "cancelled";

    b.tick(1, false);
    b.view.clickOkButton();
    b.accounts.alerts.answer(1);
    EXPECT_EQ(b.ticked(), (QStringList{"732001", "301001"})) << "the reset after the confirmation ticks every share";

    b.tick(0, false);
    b.tick(0, true);
    b.view.clickOkButton();
    b.accounts.alerts.answer(0);
    const auto orders = b.sent("258");
    ASSERT_EQ(orders.size(), 2u);
    const QString shanghai = b.setCodeOf("上海A股");
    const QString shenzhen = b.setCodeOf("深圳A股");
    ASSERT_FALSE(shanghai.isEmpty());
    ASSERT_FALSE(shenzhen.isEmpty());
    const struct
    {
        QString code;
        QString setCode;
        QString amount;
        QString price;
    } expected[] = {{"301001", shenzhen, "5000", "21.500"}, {"732001", shanghai, "12000", "9.800"}};
    // Each order carries code, set code, amount and price twice under two field names, along with
    // the holder account for the share's set code.
    for (size_t i = 0; i < orders.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(orders[i].value("stockcode"), e.code);
        EXPECT_EQ(orders[i].value("zqdm"), e.code);
        EXPECT_EQ(orders[i].value("mkcode"), e.setCode);
        EXPECT_EQ(orders[i].value("scdm"), e.setCode);
        EXPECT_EQ(orders[i].value("amount"), e.amount);
        EXPECT_EQ(orders[i].value("wtsl"), e.amount);
        EXPECT_EQ(orders[i].value("price"), e.price);
        EXPECT_EQ(orders[i].value("wtjg"), e.price);
        EXPECT_EQ(orders[i].value("gdzh"), b.holderOf(e.setCode));
        EXPECT_FALSE(orders[i].value("gdzh").isEmpty());
    }
}

TEST(JYXinguBatchBuyView, AnAcceptedOrderNotifiesHalfASecondLaterAndAFailureWarns)
{
    Batch b;
    NotificationSpy refreshes(b.accounts.center, {AfterOrder});
    // The accepted order's contract number goes into the notification text. The fake timers show
    // it appears at exactly 500 ms, together with the refresh notice whose object is "258".
    b.reply(FakeEngineSink::reply(258, 1, {{"htbh", "H0042"}}));
    b.accounts.timers.advance(std::chrono::milliseconds(499));
    EXPECT_TRUE(b.desktop.delivered().isEmpty());
    EXPECT_EQ(refreshes.count(AfterOrder), 0);
    b.accounts.timers.advance(std::chrono::milliseconds(1));
    ASSERT_EQ(b.desktop.delivered().size(), 1);
    EXPECT_EQ(b.desktop.delivered()[0].title, "提示");
    EXPECT_EQ(b.desktop.delivered()[0].text, "申购已提交，合同号：H0042");
    EXPECT_TRUE(b.desktop.delivered()[0].hasActionButton);
    EXPECT_EQ(refreshes.count(AfterOrder), 1);
    EXPECT_EQ(refreshes.lastObject(AfterOrder).toString(), "258");

    // A reply with errorcode and errormsg raises a warning showing the message, and no
    // notification follows even a second later.
    b.reply(FakeEngineSink::reply(258, 1, {{"errorcode", "-9"}, {"errormsg", gb("资金不足")}}));
    ASSERT_NE(b.lastAlert(), nullptr);
    EXPECT_EQ(b.lastAlert()->messageText, "警告");
    EXPECT_EQ(b.lastAlert()->informativeText, "资金不足");
    b.accounts.timers.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(b.desktop.delivered().size(), 1) << "no notification for a failure";
}

TEST(JYXinguBatchBuyView, LeavingOrClearingEmptiesTheListAndWithoutAccountNothingIsAsked)
{
    Batch b;
    b.list(TwoShares);
    // A logout clear empties the rows, keeps the empty-state picture hidden and disables OK.
    b.view.reloadClearTradeDataWithType(QVBaseTradeView::ClearKindLogout);
    EXPECT_EQ(b.view.model()->rowCount(), 0);
    EXPECT_TRUE(b.view.imageBaseView()->isHidden());
    EXPECT_FALSE(b.view.okButton()->isEnabled());

    const auto listQueries = [&b] {
        int count = 0;
        for (const auto& request : b.account->sentRequests())
            count += request.value("cmd") == "cx_xginfo";
        return count;
    };
    const int before = listQueries();
    // With an active account a reload asks the cache for the list once. Without one, neither a
    // reload nor a direct maximum query sends anything.
    b.view.reloadTradeData();
    EXPECT_EQ(listQueries(), before + 1) << "the cache asks for the list";
    b.account->setBActiveUser(false);
    b.view.reloadTradeData();
    b.view.requestKSGSLWithStockCode("732001", "9.8");
    EXPECT_EQ(listQueries(), before + 1);
    EXPECT_EQ(b.sent("1025").size(), 2u) << "the two of the list alone";
}
