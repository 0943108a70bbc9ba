/*
 * Drives TradeQueryTemplate, the table view behind the trade query layouts, against fake accounts,
 * timers, alerts and an engine sink. The Query fixture builds a view for a named layout on a
 * logged-in real account, with the server clock fixed at 10:00 on 20 May 2024. It feeds replies
 * through the view's response handler, drains the main queue and records what the view sent. The
 * tests cover the keys each refresh sends, how replies fill, sort and colour the table, date
 * ranges kept per account and view, and the spinner with its timeout. They also follow the cancel
 * flow from the buttons, through the confirmation, to the cancel requests and the refreshes after
 * them.
 */
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"

#include "Public/CustomInfo.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"
#include "Trade/GUI_Layer/Controls/PullDownDateVC.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTableModel.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplateDelegate.h"
#include "Trade/TradeReqType.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "FakeQuoteLoginService.h"
#include "MainQueueDrain.h"
#include "Platform/PropertyList.h"
#include "QStringPrinting.h"
#include "ScriptedCommumodule.h"
#include "ScopedTradeSkin.h"
#include "TemporaryDocuments.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>
#include <QTimeZone>

#include <thread>

namespace {

using testsupport::Hd10Column;
using testsupport::Hd10Row;
using Values = FakeEngineSink::Values;

// ORed onto a field id in a buildHd10 column spec to mark that column as text; Decimal marks a
// numeric column the same way.
constexpr unsigned short Text = 0x2000;
constexpr unsigned short Decimal = 0x5000;
// Notification the view listens on for refreshed cached data; its payload has a reqType and may
// have an error text.
const QString DataReady = QStringLiteral("data_ready");
// Notification posted after an accepted order or transfer; its string payload decides which views
// run their query again.
const QString AfterOrder = QStringLiteral("refreshdata_after_weituo");

// Encodes text through the same tools helper the trade code uses, so the cells of a built table
// decode back to the given text.
std::string gb(const QString& text)
{
    return tools::NSString2CString(text).toStdString();
}

// Rows of code 2102, name 2103, side 2109 and time 2140.
std::string ordersTable(const std::vector<std::array<QString, 4>>& rows)
{
    std::vector<Hd10Row> cells;
    for (const auto& row : rows)
        cells.push_back({gb(row[0]), gb(row[1]), gb(row[2]), gb(row[3])});
    // Each column spec is the typed field id, a zero and a byte width: 8 for code and time, 16 for
    // name and side.
    return testsupport::buildHd10({{Text | 2102, 0, 8}, {Text | 2103, 0, 16}, {Text | 2109, 0, 16}, {Text | 2140, 0, 8}},
                                  cells);
}

// Rows of code 2102 and profit 2147.
std::string holdingsTable(const std::vector<std::pair<std::string, double>>& rows)
{
    std::vector<Hd10Row> cells;
    for (const auto& [code, profit] : rows)
        cells.push_back({code, profit});
    return testsupport::buildHd10({{Text | 2102, 0, 8}, {Decimal | 2147, 0, 0xC3}}, cells);
}

// A non-empty table is attached to the reply, and a non-empty request map gives a reply that
// carries those request fields; the view reads their dataid to tell which query the reply answers.
std::unique_ptr<CTradeResponse> replyOf(unsigned short type, const std::string& table, const Values& values = {},
                                        const Values& request = {})
{
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(type, 1, values);
    if (!table.empty())
        FakeEngineSink::attachTable(*reply, table);
    return request.empty() ? std::move(reply) : FakeEngineSink::withRequest(*reply, request);
}

// Wraps encoded table bytes in a 1539 reply and copies the table out, so the static model helpers
// can be tested without a view.
std::unique_ptr<CTradeDataTableNew> tableOf(const std::string& bytes)
{
    const std::unique_ptr<CTradeResponse> reply = replyOf(1539, bytes);
    auto table = std::make_unique<CTradeDataTableNew>();
    table->CopyFrom(reply->GetTradeReplyPacket()->GetTable());
    return table;
}

// Today's orders as a cancel reads them: code 2102, side 2109, contract 2135, holder 2106, market
// name 2108 and time 2140.
std::string cancellableOrders(const std::vector<std::array<QString, 6>>& rows)
{
    std::vector<Hd10Row> cells;
    for (const auto& row : rows)
        cells.push_back({gb(row[0]), gb(row[1]), gb(row[2]), gb(row[3]), gb(row[4]), gb(row[5])});
    return testsupport::buildHd10({{Text | 2102, 0, 8},
                                   {Text | 2109, 0, 16},
                                   {Text | 2135, 0, 16},
                                   {Text | 2106, 0, 16},
                                   {Text | 2108, 0, 16},
                                   {Text | 2140, 0, 8}},
                                  cells);
}

// The trade string table of a module of its own, whose cancel confirmation is this test's text.
// A module reads the system level's string.ini when it is loaded, so it keeps the text after the
// home has put the installed file back.
const configmanager& cancelTexts()
{
    // A function-local static: the file is written and the module loaded on first use only, and
    // every later test shares that module. In the format, %d takes the count, &return& becomes a
    // line break and %% a single percent sign.
    static const configmanager config({nullptr, nullptr, nullptr, [] {
                                           TradeEngineHome home(QStringLiteral("QueryTemplateTexts"));
                                           EXPECT_TRUE(home.writeSystemFile(
                                               QStringLiteral("bin/trade/resource/string/string.ini"),
                                               "[string]\n" +
                                                   tools::NSString2CString(QStringLiteral(
                                                       "CHEDAN_CONFRIM_FORMAT=要撤下这%d笔吗？&return&100%%确定")) +
                                                   "\n"));
                                           return home.loadModule();
                                       }()});
    return config;
}

QString confirmationOf(int orders)
{
    // For 3 orders the count becomes 3, followed by a newline and the literal 100%, as the
    // module's format yields.
    return QStringLiteral("要撤下这%1笔吗？\n100%确定").arg(orders);
}

// Records each stock code the view hands its delegate on a double-click.
struct RecordingQueryDelegate : TradeQueryTemplateDelegate
{
    void doubleClickTableViewRowWithStockCode(const QString& code) override { codes.append(code); }
    QStringList codes;
};

// A query layout on a logged-in account, on a server day of 20 May 2024.
struct Query
{
    // Takes the name of a registered query layout; the view is then built exactly as with a layout
    // passed in.
    explicit Query(const QString& name, const CustomInfo* customInfo = nullptr, const configmanager* config = nullptr)
        : Query(*TradeQueryLayout::named(name), customInfo, config)
    {
    }

    // Members initialise in declaration order (skin, accounts, account, login, view, sink), so the
    // view is built after the account has logged in and after the server day is set. The layout's
    // name becomes the view name that rememberedRange and columnOf look up.
    explicit Query(const TradeQueryLayout& layout, const CustomInfo* customInfo = nullptr,
                   const configmanager* config = nullptr)
        : login(serverDay())
        , view(layout, nullptr,
               {&accounts.users, &accounts.center, &accounts.alerts, &accounts.timers, &login, customInfo, nullptr,
                config})
    {
        view.setViewName(layout.name);
    }

    // 20 May 2024 is a Monday, so presets such as 本周 and 本月 resolve against that day in the tests
    // below.
    static FakeQuoteLoginService serverDay()
    {
        FakeQuoteLoginService day;
        setDay(day, QDate(2024, 5, 20));
        return day;
    }

    static void setDay(FakeQuoteLoginService& login, QDate day)
    {
        // The server time is 10:00 in Asia/Shanghai on the given day, as seconds since the epoch.
        login.setServerTime(QDateTime(day, QTime(10, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
    }

    QString rememberedRange() const
    {
        // Reads the range text that the account's view state keeps under this view's name.
        return account->getJYViewStateModel().aTradeQueryTemplate_RangeDate().value(view.viewName());
    }

    // Keeps only the requests that sentBy attributes to this view, so requests from the cache or
    // from other views don't count.
    std::vector<RecordingUserModel::SentRequest> sentByView() const
    {
        std::vector<RecordingUserModel::SentRequest> sent;
        for (const auto& request : account->sentRequests()) {
            if (request.sentBy(view))
                sent.push_back(request);
        }
        return sent;
    }

    // The keys from "req_type" on of the one request the view sent after the first `before`; none
    // when it sent nothing.
    QStringList keysFrom(size_t before) const
    {
        const auto sent = sentByView();
        if (sent.size() <= before)
            return {};
        EXPECT_EQ(sent.size(), before + 1);
        QStringList keys;
        bool from = false;
        for (const auto& [key, value] : sent.back().fields) {
            from = from || key == "req_type";
            if (from)
                keys << key + "=" + value;
        }
        return keys;
    }

    void reply(std::unique_ptr<CTradeResponse> response)
    {
        // Drains the main queue after feeding, so work the view queued runs before the test looks.
        sink.feed(std::move(response));
        EXPECT_TRUE(mainQueueDrained());
    }

    // Reads the model's display text, so it follows the current sort rather than the reply's own
    // order.
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < view.table()->model()->rowCount(); ++row)
            texts << view.table()->model()->index(row, column).data().toString();
        return texts;
    }

    // Position of a column given by its layout identifier, such as "2140"; -1 when the view's
    // layout lacks it.
    int columnOf(const QString& identifier) const
    {
        const auto& columns = TradeQueryLayout::named(view.viewName())->columns;
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].identifier == identifier)
                return i;
        }
        return -1;
    }

    bool spinning() const { return view.jyProgressIndicator()->isAnimating(); }

    // The contract numbers of the cancel requests the view sent, in order.
    QStringList cancelsSent() const
    {
        QStringList contracts;
        for (const auto& request : sentByView()) {
            if (request.value("req_type") == "4")
                contracts << request.value("htbh");
        }
        return contracts;
    }

    // The reply to the cancellable-orders query, listing these orders.
    void listCancellable(const std::vector<std::array<QString, 6>>& rows)
    {
        // Tagged with the ptwt_kcwt dataid that the cancellable query sends, so the view takes the
        // reply as that list.
        reply(replyOf(1539, cancellableOrders(rows), {}, {{"dataid", "ptwt_kcwt"}}));
    }

    // The "dataid" of the last query the view sent.
    QString lastDataId() const { return sentByView().empty() ? QString() : sentByView().back().value("dataid"); }

    const AlertRequest* lastAlert() const
    {
        // Null before the first alert; otherwise the request of the alert shown last.
        return accounts.alerts.shown().isEmpty() ? nullptr : &accounts.alerts.shown().back().request;
    }

    ScopedTradeSkin skin{1};
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    FakeQuoteLoginService login;
    TradeQueryTemplate view;
    // Responses fed to the sink reach the view's notify handler as though they came from the
    // engine.
    FakeEngineSink sink{[this](CQLBaseResponse& response) {
        return view.OnTradeRsponceNotify(static_cast<CTradeResponse*>(&response));
    }};
};

// Today's orders, shown, with this test's cancel confirmation text.
struct OrdersQuery : Query
{
    // Uses the module with the custom cancel text and shows the view at once, so its first query
    // is already out.
    OrdersQuery()
        : Query("JYPTWTSearchView", nullptr, &cancelTexts())
    {
        view.didAppear();
    }
};

// A custom-info plist whose QSNAME is VEMU; views built with it send the different new-share keys
// the cases below expect.
std::unique_ptr<CustomInfo> vemuBuild(const TemporaryDocuments& documents)
{
    const QString path = documents.filePath(QStringLiteral("dingzhi.plist"));
    PropertyList::write(QVariantMap{{"QSNAME", "VEMU"}}, path);
    return std::make_unique<CustomInfo>(path);
}

using Arrange = std::function<void(TradeQueryTemplate&)>;

// An arrange step that sets begin and end dates and the date button's title, as picking a range
// would.
Arrange range(const char* begin, const char* end, const char* title)
{
    return [=](TradeQueryTemplate& view) { view.setDateForBegin(begin, end, title); };
}

} // namespace

TEST(TradeQueryTemplate, ARefreshSendsTheKeysOfItsTypeAndRange)
{
    const TemporaryDocuments documents;
    const std::unique_ptr<CustomInfo> vemu = vemuBuild(documents);
    const Arrange shown = [](TradeQueryTemplate&) {};
    const Arrange history = range("20240501", "20240520", "本月");
    // The keys a history range adds after req_type: begin date, end date and dataid H.
    const QStringList historyKeys = {"qsrq=20240501", "jzrq=20240520", "dataid=H"};
    // Per case: the reason, the layout, the custom info, how the view is arranged before the
    // refresh, and the keys expected from req_type on. An empty list means no request and no
    // spinner. A range of only today, a 今天 title, the new-share orders view and a view without a
    // date button all send no date keys. With its switch on, the orders view sends ptwt_kcwt in
    // place of the dates. A table object name that is not a number above zero stops the query.
    const struct
    {
        const char* why;
        const char* layout;
        const CustomInfo* customInfo;
        Arrange arrange;
        QStringList sent;
    } cases[] = {
        {"first showing", "JYPTCJSearchView", nullptr, shown, {"req_type=1538"}},
        {"today range", "JYPTCJSearchView", nullptr, range("20240520", "20240520", "本周"), {"req_type=1538"}},
        {"title 今天", "JYPTZJMXSearchView", nullptr, range("20240501", "20240502", "今天"), {"req_type=1544"}},
        {"new-share orders", "JYXinguWeituoQuery", nullptr, history, {"req_type=1539"}},
        {"history range", "JYPTCJSearchView", nullptr, history, QStringList{"req_type=1538"} + historyKeys},
        {"no date button, an earlier day's range", "JYStockAndBankTransView", nullptr,
         range("20240519", "20240519", ""), {"req_type=1549"}},
        {"cancellable orders", "JYPTWTSearchView", nullptr, history, {"req_type=1539", "dataid=ptwt_kcwt", "stockcode=W"}},
        {"all orders", "JYPTWTSearchView", nullptr,
         [&](TradeQueryTemplate& v) {
             // With the cancellable-orders switch off, the orders view sends the plain history
             // keys in place of its ptwt_kcwt query.
             v.chkKecheWT()->setChecked(false);
             history(v);
         },
         QStringList{"req_type=1539"} + historyKeys},
        {"new shares", "JYXinguPeiHaoQuery", nullptr, shown, {"req_type=1601"}},
        {"new shares at VEMU", "JYXinguPeiHaoQuery", vemu.get(), shown,
         {"req_type=2304", "menuid=1501", "cmd=Query_IPO"}},
        {"new-share history at VEMU", "JYXinguZhongQianQuery", vemu.get(), history,
         QStringList{"req_type=2304"} + historyKeys + QStringList{"menuid=1501", "cmd=Query_IPO"}},
        {"identifier no number", "JYPTCJSearchView", nullptr,
         [](TradeQueryTemplate& v) { v.table()->setObjectName("x1538"); }, {}},
        {"identifier 0", "JYPTCJSearchView", nullptr, [](TradeQueryTemplate& v) { v.table()->setObjectName("0"); },
         {}},
    };
    for (const auto& c : cases) {
        Query q(c.layout, c.customInfo);
        q.view.didAppear();
        c.arrange(q.view);
        // Lets the showing's own query time out, so the spinner is idle and only the refresh is
        // measured.
        q.accounts.timers.advance(JYWaitIndicator::DefaultTimeout);
        ASSERT_FALSE(q.spinning()) << "the showing's query timed out";
        const size_t before = q.sentByView().size();
        q.view.clickRefreshButton();
        EXPECT_EQ(q.keysFrom(before), c.sent) << c.why;
        // The spinner runs exactly when a request went out.
        EXPECT_EQ(q.spinning(), !c.sent.isEmpty()) << c.why;
    }
}

TEST(TradeQueryTemplate, HoldingsAskTheCacheAndATypeThatIsNoNumberAboveZeroNeverQueries)
{
    Query holdings("JYChiCangView");
    holdings.view.didAppear();
    // The holdings view sends nothing itself. The account's latest request, type 1537, is the
    // cache's, and the view's spinner waits for that.
    EXPECT_TRUE(holdings.sentByView().empty());
    EXPECT_EQ(holdings.account->sentRequests().back().value("req_type"), "1537") << "the cache asks";
    EXPECT_TRUE(holdings.spinning());
    // A layout whose query type is 0 or negative sends nothing, either on showing or on refresh,
    // and doesn't spin.
    for (int type : {0, -1}) {
        TradeQueryLayout layout = *TradeQueryLayout::named("JYPTCJSearchView");
        layout.queryType = type;
        Query q(layout);
        const size_t before = q.account->sentRequests().size();
        q.view.didAppear();
        q.view.clickRefreshButton();
        EXPECT_EQ(q.account->sentRequests().size(), before) << type;
        EXPECT_FALSE(q.spinning());
    }
}

TEST(TradeQueryTemplate, ADroppedRequestStopsTheSpinnerAtOnceAndALostAnswerAfterTheTimeOut)
{
    for (const char* layout : {"JYPTCJSearchView", "JYChiCangView"}) {
        Query q(layout);
        // With the link down nothing goes out, so the spinner stops at once and the refresh button
        // stays visible.
        TradeAccountFixture::setDisconnected(*q.account, true);
        q.view.didAppear();
        EXPECT_TRUE(q.sentByView().empty()) << layout;
        EXPECT_FALSE(q.spinning()) << layout;
        EXPECT_FALSE(q.view.btnRefresh()->isHidden()) << layout;
        TradeAccountFixture::setDisconnected(*q.account, false);
        q.view.clickRefreshButton();
        // One millisecond short of the default timeout the spinner still runs with the refresh
        // button hidden; the last millisecond stops it and brings the button back.
        q.accounts.timers.advance(JYWaitIndicator::DefaultTimeout - std::chrono::milliseconds(1));
        EXPECT_TRUE(q.spinning()) << layout;
        EXPECT_TRUE(q.view.btnRefresh()->isHidden()) << layout;
        q.accounts.timers.advance(std::chrono::milliseconds(1));
        EXPECT_FALSE(q.spinning()) << layout;
        EXPECT_FALSE(q.view.btnRefresh()->isHidden()) << layout;
    }
}

TEST(TradeQueryTemplate, RepliesFillSortAndKeepTheRowsOnAnError)
{
    Query q("JYPTWTSearchView");
    q.view.didAppear();
    const std::string orders =
        ordersTable({{"600000", "浦发", "买入", "091500"}, {"000001", "平安", "卖出", "100000"}, {"600036", "招商", "撤买", "093000"}});
    // A reply tagged ptwt_kcwt is sorted newest first by time: 10:00, 09:30, 09:15, each shown
    // with the server day 2024-05-20 in front.
    q.reply(replyOf(1539, orders, {}, {{"dataid", "ptwt_kcwt"}}));
    EXPECT_FALSE(q.spinning());
    EXPECT_EQ(q.column(q.columnOf("2140")),
              (QStringList{"2024-05-20 10:00:00", "2024-05-20 09:30:00", "2024-05-20 09:15:00"}))
        << "newest first";
    // A history reply, dataid H, keeps the reply's own order.
    q.reply(replyOf(1539, orders, {}, {{"dataid", "H"}}));
    EXPECT_EQ(q.column(q.columnOf("2140")),
              (QStringList{"2024-05-20 09:15:00", "2024-05-20 10:00:00", "2024-05-20 09:30:00"}))
        << "history as it came";
    // A reply of type 4, a cancel's, leaves the table as it was.
    q.reply(replyOf(4, ordersTable({})));
    EXPECT_EQ(q.view.table()->model()->rowCount(), 3) << "a cancel reply changes nothing";
    // An error code brings up a warning alert with the error message and leaves the three rows in
    // place.
    q.reply(replyOf(1539, ordersTable({}), {{"errorcode", "-1"}, {"errormsg", "no account"}}));
    ASSERT_EQ(q.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(q.accounts.alerts.shown().front().request.messageText, "警告");
    EXPECT_EQ(q.accounts.alerts.shown().front().request.informativeText, "no account");
    EXPECT_EQ(q.view.table()->model()->rowCount(), 3);
    q.accounts.alerts.answer(0);
    // Shows column 2135 by hand to check that an empty reply clears the rows but leaves column
    // visibility alone.
    q.view.table()->setColumnHidden(q.columnOf("2135"), false);
    q.reply(replyOf(1539, ""));
    EXPECT_EQ(q.view.table()->model()->rowCount(), 0);
    EXPECT_FALSE(q.view.table()->isColumnHidden(q.columnOf("2135"))) << "an empty reply leaves the columns";
}

TEST(TradeQueryTemplate, CellsFallBackAlongTheirIdsAndRowsTakeTheColourOfSideOrProfit)
{
    const ScopedTradeSkin skin(1);
    const JYThemesManage& themes = JYThemesManage::shareInstance();
    const std::unique_ptr<CTradeDataTableNew> ordersPtr = tableOf(ordersTable({{"", "平安", "买入卖出", "NULL"}, {"", "", "卖出", ""}, {"", "", "撤单", ""}}));
    const CTradeDataTableNew& orders = *ordersPtr;
    // An id list such as 2102|2103 falls back left to right: row 0 has no code, so its name shows;
    // row 1 has neither, giving --; an id the table lacks also gives --.
    EXPECT_EQ(TradeQueryTableModel::cellText(orders, 0, "2102|2103"), "平安");
    EXPECT_EQ(TradeQueryTableModel::cellText(orders, 1, "2102|2103"), "--");
    EXPECT_EQ(TradeQueryTableModel::cellText(orders, 0, "2999"), "--");
    // Row 0's side gives red under 1539 and row 1's sell side gives blue under 1538. Row 2's 撤单
    // under 1544 gives the label colour, and so does row 0 under 1549.
    EXPECT_EQ(TradeQueryTableModel::rowColor(orders, 0, 1539), themes.jyQueryTemplate_Table_Red_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(orders, 1, 1538), themes.jyQueryTemplate_Table_Blue_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(orders, 2, 1544), themes.laber_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(orders, 0, 1549), themes.laber_TextColor());
    const std::unique_ptr<CTradeDataTableNew> profitsPtr =
        tableOf(testsupport::buildHd10({{Text | 2102, 0, 8}, {Text | 2147, 0, 12}},
                                       {{std::string("1"), std::string("0.000001")}, {std::string("2"), std::string("12.3")},
                                        {std::string("3"), std::string("-5")}, {std::string("4"), std::string("NULL")}}));
    const CTradeDataTableNew& profits = *profitsPtr;
    // Under 1537 the colour follows profit 2147: 0.000001 counts as zero and gets the label
    // colour, 12.3 red and -5 blue.
    EXPECT_EQ(TradeQueryTableModel::rowColor(profits, 0, 1537), themes.laber_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(profits, 1, 1537), themes.jyQueryTemplate_Table_Red_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(profits, 2, 1537), themes.jyQueryTemplate_Table_Blue_TextColor());
    // A NULL profit reads as 0 with three decimals, but only when 2147 is asked for alone; through
    // an id list the raw text shows.
    EXPECT_EQ(TradeQueryTableModel::cellText(profits, 3, "2147"), "0.000");
    EXPECT_EQ(TradeQueryTableModel::cellText(profits, 3, "2147|2102"), "NULL") << "only column 2147 reads it as 0";
}

// A row's date 2139 and time 2140: the table's date column shows both; a row without a date is
// of the query's day when the query covered one.
TEST(TradeQueryTemplate, ADateColumnShowsTheRowsDateAndItsTimeOfDay)
{
    using Row = std::pair<std::string, std::string>;
    // Builds a table with one code column and a date column 2139, and a time column 2140 when
    // withTime is set.
    const auto dated = [](const std::vector<Row>& rows, bool withTime) {
        std::vector<Hd10Column> columns{{Text | 2102, 0, 8}, {Text | 2139, 0, 8}};
        if (withTime)
            columns.push_back({Text | 2140, 0, 8});
        std::vector<Hd10Row> cells;
        for (const auto& [date, time] : rows) {
            cells.push_back(withTime ? Hd10Row{std::string("600000"), date, time}
                                     : Hd10Row{std::string("600000"), date});
        }
        return testsupport::buildHd10(columns, cells);
    };
    // dayOfQuery is the single day the query covered, or empty for a range of several days.
    const struct
    {
        const char* what;
        std::string date;
        std::string time;
        bool withTime;
        QString dayOfQuery;
        QString shown;
    } cases[] = {
        {"a date and a compact time", "20240503", "091500", true, "", "2024-05-03 09:15:00"},
        {"a date and a written time", "20240503", "10:30:00", true, "20240520", "2024-05-03 10:30:00"},
        {"no date on the query's day", "", "091500", true, "20240520", "2024-05-20 09:15:00"},
        {"no date over several days", "", "091500", true, "", "09:15:00"},
        {"a table of dates alone", "20240503", "", false, "", "2024-05-03"},
        {"nothing", "", "", true, "", "--"},
    };
    // The row's own date wins over the query's day, and a compact 091500 and a written 10:30:00
    // both show as hh:mm:ss. Without a date, the query's day is used if there is one, else the
    // time alone shows. A table with no time column shows the date alone, and no data at all gives
    // --.
    for (const auto& c : cases) {
        const auto table = tableOf(dated({{c.date, c.time}}, c.withTime));
        EXPECT_EQ(TradeQueryTableModel::dateTimeText(*table, 0, c.dayOfQuery), c.shown) << c.what;
    }

    // Each layout with a date column, after 本月 is picked and a reply tagged H arrives, must show
    // full date-times in column 0 and make that column wide enough for the longest of them.
    for (const char* name : {"JYPTWTSearchView", "JYPTCJSearchView", "JYPTZJMXSearchView", "JYXinguPeiHaoQuery",
                             "JYXinguZhongQianQuery", "JYStockAndBankSearchView"}) {
        SCOPED_TRACE(name);
        Query q(name);
        q.view.resize(700, 200);
        q.view.show();
        q.view.didAppear();
        q.view.pullDownDateVC()->clickToolMenuButton(PullDownDateVC::Month);
        const int type = TradeQueryLayout::named(name)->queryType;
        q.reply(replyOf(type, dated({{"20240503", "09:15:00"}, {"20240517", "14:02:11"}}, true), {},
                        {{"dataid", "H"}}));
        EXPECT_EQ(q.column(0), (QStringList{"2024-05-03 09:15:00", "2024-05-17 14:02:11"})) << "本月";
        const QHeaderView* header = q.view.table()->horizontalHeader();
        EXPECT_GE(header->sectionSize(0),
                  q.view.table()->fontMetrics().horizontalAdvance(QStringLiteral("2024-05-17 14:02:11")))
            << "shown whole";
    }
}

TEST(TradeQueryTemplate, OnlyTheOrdinaryOrdersStartWithTheDealtAmountHidden)
{
    // Only the ordinary orders view starts with column 2128 hidden while 2126 stays visible; the
    // new-share orders view has the column and shows it.
    const Query ordinary("JYPTWTSearchView");
    EXPECT_TRUE(ordinary.view.table()->isColumnHidden(ordinary.columnOf("2128")));
    EXPECT_FALSE(ordinary.view.table()->isColumnHidden(ordinary.columnOf("2126")));
    const Query newShares("JYXinguWeituoQuery");
    ASSERT_GE(newShares.columnOf("2128"), 0);
    EXPECT_FALSE(newShares.view.table()->isColumnHidden(newShares.columnOf("2128")));
}

TEST(TradeQueryTemplate, ANarrowTableKeepsEveryCaptionWholeAndScrolls)
{
    Query holdings("JYChiCangView");
    holdings.view.resize(360, 200);
    holdings.view.show();
    QTableView& table = *holdings.view.table();
    const QHeaderView& header = *table.horizontalHeader();
    const QList<TradeQueryLayout::Column>& columns = TradeQueryLayout::named("JYChiCangView")->columns;
    // Every caption must fit its section even at 360 wide, which makes the header longer than the
    // viewport so the table scrolls.
    for (int column = 0; column < columns.size(); ++column) {
        SCOPED_TRACE(columns[column].caption.toStdString());
        EXPECT_GE(header.sectionSize(column), header.fontMetrics().horizontalAdvance(columns[column].caption));
    }
    EXPECT_GT(header.length(), table.viewport()->width()) << "wider than the table, so it scrolls";
}

TEST(TradeQueryTemplate, AReplyDecidesColumnsAgainAndTheUsersHeaderSortOutlivesRefreshes)
{
    Query q("JYPTWTSearchView");
    // Hidden before the showing; the reply below must show it again because it carries field 2103.
    q.view.setColumnHidden(true, "2103");
    q.view.didAppear();
    EXPECT_TRUE(q.view.table()->isColumnHidden(q.columnOf("2103")));
    // A user's sort on code ascending must override the reply's newest-first order and survive the
    // next refill.
    q.view.table()->horizontalHeader()->setSortIndicator(q.columnOf("2102"), Qt::AscendingOrder);
    // Newest first, the reply's own order, is not the code order.
    const std::string orders =
        ordersTable({{"600000", "浦发", "买入", "100000"}, {"000001", "平安", "卖出", "091500"}, {"300750", "宁德", "买入", "093000"}});
    q.reply(replyOf(1539, orders, {}, {{"dataid", "ptwt_kcwt"}}));
    EXPECT_FALSE(q.view.table()->isColumnHidden(q.columnOf("2103")));
    // Column 2135 is hidden again because this orders table has no contract field.
    EXPECT_TRUE(q.view.table()->isColumnHidden(q.columnOf("2135"))) << "a field the reply lacks";
    EXPECT_EQ(q.column(q.columnOf("2102")), (QStringList{"000001", "300750", "600000"}));
    // After a refill with the same rows, the code order and the selection of row 1 are both kept.
    q.view.table()->selectRow(1);
    q.reply(replyOf(1539, orders, {}, {{"dataid", "ptwt_kcwt"}}));
    EXPECT_EQ(q.column(q.columnOf("2102")), (QStringList{"000001", "300750", "600000"}));
    EXPECT_EQ(q.view.currentSelectedRowIndexs(), QList<int>{1});
    EXPECT_TRUE(q.view.table()->selectionModel()->isRowSelected(1));
}

TEST(TradeQueryTemplate, CachedTypesRefillOnTheirDataReadyFromAnyThread)
{
    Query q("JYChiCangView");
    RecordingQueryDelegate delegate;
    q.view.setDelegate(&delegate);
    q.view.didAppear();
    // The 1537 reply goes to the account, not to the view, and the view's table fills from it in
    // reply order once the main queue drains.
    TradeAccountFixture::deliver(*q.account, replyOf(1537, holdingsTable({{"600000", 12.3}, {"000001", -5}})));
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(q.column(q.columnOf("2102")), (QStringList{"600000", "000001"}));
    EXPECT_FALSE(q.spinning());
    // Row 1 is 000001, so that code goes to the delegate.
    q.view.doubleClickTableViewRow(1);
    EXPECT_EQ(delegate.codes, QStringList{"000001"});

    // Clearing and refreshing leaves the spinner running over zero rows until a matching
    // data_ready arrives.
    q.view.reloadClearTradeDataWithType(QVBaseTradeView::ClearKindReload);
    q.view.clickRefreshButton();
    ASSERT_TRUE(q.spinning());
    ASSERT_EQ(q.view.table()->model()->rowCount(), 0);
    // A data_ready for another type, or for this type while the table is hidden, changes nothing.
    q.accounts.center.post(DataReady, QVariantMap{{"reqType", "1538"}});
    q.view.table()->hide();
    q.accounts.center.post(DataReady, QVariantMap{{"reqType", "1537"}});
    q.view.table()->show();
    EXPECT_TRUE(q.spinning()) << "another type or a hidden table changes nothing";
    EXPECT_EQ(q.view.table()->model()->rowCount(), 0);
    // Posted from a worker thread, the notification's handling is queued to the GUI thread, so
    // rows appear only after the main queue drains.
    std::thread worker([&] { q.accounts.center.post(DataReady, QVariantMap{{"reqType", "1537"}, {"error", ""}}); });
    worker.join();
    EXPECT_EQ(q.view.table()->model()->rowCount(), 0) << "queued to the GUI thread";
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(q.spinning());
    EXPECT_EQ(q.view.table()->model()->rowCount(), 2);
    EXPECT_TRUE(q.accounts.alerts.shown().isEmpty()) << "an empty error is no error";
    // A non-empty error shows an alert carrying that text.
    q.accounts.center.post(DataReady, QVariantMap{{"reqType", "1537"}, {"error", "busy"}});
    ASSERT_EQ(q.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(q.accounts.alerts.shown().front().request.informativeText, "busy");
}

TEST(TradeQueryTemplate, AcceptedOrdersRerunOrdersAndDealsAndTransfersRerunTransferRecords)
{
    // The accepted type posted with AfterOrder and the table's visibility decide whether a view
    // queries again. 258 reruns the orders view, 259 the deals view, and 11 and 12 the transfer
    // views. Holdings ignore 258, the orders view ignores 12, and nothing reruns in the hidden
    // cases.
    const struct
    {
        const char* layout;
        const char* accepted;
        bool hidden;
        bool reruns;
    } cases[] = {
        {"JYPTWTSearchView", "258", false, true},          {"JYPTCJSearchView", "259", false, true},
        {"JYPTCJSearchView", "258", true, false},          {"JYChiCangView", "258", false, false},
        {"JYStockAndBankSearchView", "258", false, false}, {"JYStockAndBankTransView", "11", false, true},
        {"JYStockAndBankSearchView", "12", false, true},   {"JYStockAndBankSearchView", "11", true, false},
        {"JYPTWTSearchView", "12", false, false},
    };
    for (const auto& c : cases) {
        Query q(c.layout);
        q.view.didAppear();
        q.view.table()->setHidden(c.hidden);
        const size_t before = q.account->sentRequests().size();
        q.accounts.center.post(AfterOrder, QString(c.accepted));
        EXPECT_EQ(q.account->sentRequests().size() > before, c.reruns)
            << c.layout << " " << c.accepted << (c.hidden ? " hidden" : "");
    }
}

TEST(TradeQueryTemplate, NewShareOrdersShowOnlyTodaysNewShareCodesComparedWhole)
{
    Query q("JYXinguWeituoQuery");
    q.view.didAppear();
    // Showing asks the account for the new-share code list with cmd cx_xginfo.
    EXPECT_EQ(q.account->sentRequests().front().value("cmd"), "cx_xginfo") << "the list is asked for";
    const std::string orders =
        ordersTable({{"732001", "新股", "买入", "091500"}, {"2001", "短码", "买入", "091600"}, {"600000", "浦发", "买入", "091700"}});
    q.reply(replyOf(1539, orders));
    // Until the cached code list exists, the reply fills no rows.
    EXPECT_EQ(q.view.table()->model()->rowCount(), 0) << "no list yet";
    // Codes are compared whole against the dash-separated list: 2001 doesn't match inside 732001,
    // and 600000 isn't in the list.
    q.account->getCacheDataObject().setXinguStockCodesStr("-732001-780002");
    q.reply(replyOf(1539, orders));
    EXPECT_EQ(q.column(q.columnOf("2102")), QStringList{"732001"});
}

TEST(TradeQueryTemplate, NarrowedTheRightHandControlsGiveWayToTheDateButton)
{
    // Runs under skins 1 and 2; this guard is set after the fixture's own skin 1, so reloadThemes
    // picks up the skin under test.
    for (qint64 skinId : {1, 2}) {
        Query q("JYPTWTSearchView");
        const ScopedTradeSkin skin(skinId);
        q.view.resize(700, 200);
        q.view.show();
        q.view.didAppear();
        q.view.reloadThemes();
        EXPECT_FALSE(q.view.btnRefresh()->backgroundImage().isNull());
        EXPECT_FALSE(q.view.selectedDateButton()->backgroundImage().isNull());
        EXPECT_EQ(q.view.jyBackgroundColor(), JYThemesManage::shareInstance().tableView_BgColor());
        // A header pixel near the corner shows the header is painted in the tool strip's colour.
        EXPECT_EQ(q.view.table()->horizontalHeader()->grab().toImage().pixelColor(3, 3),
                  JYThemesManage::shareInstance().toolMenuView_BgColor())
            << "the header is the tool strip's colour, not the system's";
        EXPECT_TRUE(q.spinning());
        for (WTButton* cancel : q.view.cancelButtons())
            EXPECT_FALSE(cancel->isHidden());
        // At 300 wide the cancel buttons and the switch give way while the spinner stays; at 200
        // the refresh button and the spinner go too; back at 700 everything returns.
        q.view.resize(300, 200);
        for (WTButton* cancel : q.view.cancelButtons())
            EXPECT_TRUE(cancel->isHidden());
        EXPECT_TRUE(q.view.chkKecheWT()->isHidden());
        EXPECT_FALSE(q.view.jyProgressIndicator()->isHidden()) << "right of the limit";
        q.view.resize(200, 200);
        EXPECT_TRUE(q.view.btnRefresh()->isHidden());
        EXPECT_TRUE(q.view.jyProgressIndicator()->isHidden());
        q.view.resize(700, 200);
        for (WTButton* cancel : q.view.cancelButtons())
            EXPECT_FALSE(cancel->isHidden());
        EXPECT_FALSE(q.view.chkKecheWT()->isHidden());
    }
}

TEST(TradeQueryTemplate, APickedRangeIsRememberedForTheViewAndAPresetMeansTheDayOfItsShowing)
{
    Query q("JYPTCJSearchView");
    q.view.didAppear();
    // The first showing is on 今天 and sends no date keys.
    EXPECT_EQ(q.view.selectedDateButton()->text(), "今天");
    EXPECT_EQ(q.keysFrom(0), QStringList{"req_type=1538"}) << "first showing";
    // On Monday 20 May the week preset covers only that day, so it still sends no date keys.
    q.view.pullDownDateVC()->clickToolMenuButton(PullDownDateVC::Week);
    EXPECT_EQ(q.rememberedRange(), "本周");
    EXPECT_EQ(q.view.selectedDateButton()->text(), "本周");
    EXPECT_EQ(q.keysFrom(1), QStringList{"req_type=1538"}) << "a Monday's week is today";

    // Moved to Thursday 23 May and shown again, the remembered 本周 resolves to 20 to 23 May, and
    // the date keys go out.
    Query::setDay(q.login, QDate(2024, 5, 23));
    q.view.didAppear();
    EXPECT_EQ(q.keysFrom(2), (QStringList{"req_type=1538", "qsrq=20240520", "jzrq=20240523", "dataid=H"}));

    // A free range confirmed with OK is remembered as its two dates, and on 3 June it still sends
    // those dates, unlike a preset.
    q.view.pullDownDateVC()->beginDate()->setDate(QDate(2024, 5, 2));
    q.view.pullDownDateVC()->clickOkButton();
    EXPECT_EQ(q.rememberedRange(), "2024-05-02 至 2024-05-23");
    Query::setDay(q.login, QDate(2024, 6, 3));
    q.view.reloadClearTradeDataWithType(QVBaseTradeView::ClearKindReload);
    q.view.clickRefreshButton();
    EXPECT_EQ(q.keysFrom(4), (QStringList{"req_type=1538", "qsrq=20240502", "jzrq=20240523", "dataid=H"}))
        << "a free range keeps its dates";
}

TEST(TradeQueryTemplate, AReloadOfTheTradeDataRerunsEveryQueryButTransferRecords)
{
    for (const auto& [layout, reruns] : {std::pair{"JYPTCJSearchView", true}, std::pair{"JYChiCangView", true},
                                         std::pair{"JYStockAndBankSearchView", false}}) {
        Query q(layout);
        q.view.didAppear();
        const size_t before = q.account->sentRequests().size();
        // reloadTradeData reruns deals and holdings but not the transfer records.
        q.view.reloadTradeData();
        EXPECT_EQ(q.account->sentRequests().size() > before, reruns) << layout;
    }
}

TEST(TradeQueryTemplate, RangesAreKeptPerAccountAndViewName)
{
    Query q("JYPTCJSearchView");
    q.view.didAppear();
    q.view.pullDownDateVC()->clickToolMenuButton(PullDownDateVC::Month);
    EXPECT_EQ(q.rememberedRange(), "本月");
    // Another view of the same account keeps its own default 今天.
    EXPECT_EQ(q.account->getJYViewStateModel().aTradeQueryTemplate_RangeDate().value("JYPTZJMXSearchView"), "今天")
        << "another view of the account";

    // A second login makes that account active; after a reload the view shows that account's
    // range, and picking the year preset is stored on that account only.
    const std::shared_ptr<RecordingUserModel> other = q.accounts.logIn(TradeAccountFixture::simulatedAccount());
    ASSERT_EQ(q.accounts.users.getActiveUser(), other);
    q.view.reloadClearTradeDataWithType(QVBaseTradeView::ClearKindReload);
    EXPECT_EQ(q.view.selectedDateButton()->text(), "今天") << "the other account's";
    q.view.pullDownDateVC()->clickToolMenuButton(PullDownDateVC::Year);
    EXPECT_EQ(other->getJYViewStateModel().aTradeQueryTemplate_RangeDate().value("JYPTCJSearchView"), "本年");
    EXPECT_EQ(q.rememberedRange(), "本月");

    // Back on the first account, 本月 returns and resolves to 1 to 20 May against the server day.
    q.accounts.users.setActiveUser(q.account);
    q.view.reloadClearTradeDataWithType(QVBaseTradeView::ClearKindReload);
    EXPECT_EQ(q.view.selectedDateButton()->text(), "本月");
    EXPECT_EQ(q.view.beginDate(), "20240501");
    EXPECT_EQ(q.view.endDate(), "20240520");
}

// Holdings and deals fail through "data_ready", the other queries through their reply.
TEST(TradeQueryTemplate, AFailureSetsTheRangeToTodayAndRunsAnotherRangeOnceMore)
{
    const QStringList today1538 = {"req_type=1538"};
    const QStringList today1544 = {"req_type=1544"};
    // picked is the preset chosen before the failure; requery holds the keys of the one rerun
    // expected after the first failure, and is empty when the range was already today.
    const struct
    {
        const char* layout;
        PullDownDateVC::Preset picked;
        bool viaDataReady;
        QStringList requery;
    } cases[] = {
        {"JYPTZJMXSearchView", PullDownDateVC::Month, false, today1544},
        {"JYPTZJMXSearchView", PullDownDateVC::Today, false, {}},
        {"JYPTCJSearchView", PullDownDateVC::Quarter, true, today1538},
        {"JYPTCJSearchView", PullDownDateVC::Today, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout + std::string(c.viaDataReady ? " data_ready " : " reply ") + std::to_string(c.picked));
        Query q(c.layout);
        q.view.didAppear();
        q.view.pullDownDateVC()->clickToolMenuButton(c.picked);
        // A failure comes either as a data_ready with an error or as an error reply; the alert is
        // answered each time.
        const auto fail = [&] {
            if (c.viaDataReady)
                q.accounts.center.post(DataReady, QVariantMap{{"reqType", QString::number(q.view.queryType())},
                                                              {"error", "busy"}});
            else
                q.reply(replyOf(q.view.queryType(), "", {{"errorcode", "-1"}, {"errormsg", "busy"}}));
            q.accounts.alerts.answer(0);
        };
        const size_t before = q.sentByView().size();
        fail();
        EXPECT_EQ(q.accounts.alerts.shown().size(), 1);
        // The first failure resets the range to today, which is also remembered, with begin date
        // 20240520. It reruns once only if another range was picked.
        EXPECT_EQ(q.view.selectedDateButton()->text(), "今天");
        EXPECT_EQ(q.rememberedRange(), "今天");
        EXPECT_EQ(q.view.beginDate(), "20240520");
        EXPECT_EQ(q.keysFrom(before), c.requery);
        const size_t afterFirst = q.sentByView().size();
        // The range is already today, so a second failure sends nothing more.
        fail();
        EXPECT_EQ(q.sentByView().size(), afterFirst) << "a second failure on today runs nothing";
    }
}

TEST(TradeQueryTemplate, AViewWithoutADateButtonAsksForTheDayOfItsQueryWithoutDateKeys)
{
    Query q("JYStockAndBankTransView");
    q.view.didAppear();
    // With no date button the view sends no date keys, yet at each refresh its begin and end
    // follow the server day, 21 May here.
    EXPECT_EQ(q.keysFrom(0), QStringList{"req_type=1549"});
    Query::setDay(q.login, QDate(2024, 5, 21));
    q.view.clickRefreshButton();
    EXPECT_EQ(q.keysFrom(1), QStringList{"req_type=1549"}) << "loaded yesterday";
    EXPECT_EQ(q.view.beginDate(), "20240521");
    EXPECT_EQ(q.view.endDate(), "20240521");
    // An AfterOrder of 12 reruns it the same way.
    q.accounts.center.post(AfterOrder, QString("12"));
    EXPECT_EQ(q.keysFrom(2), QStringList{"req_type=1549"});
}

// With the switch off the list holds every order; a cancel button asks the broker for the
// cancellable ones of its side and confirms among the rows of that reply.
TEST(TradeQueryTemplate, ACancelButtonWithTheSwitchOffAsksAgainAndConfirmsAmongTheNewRows)
{
    OrdersQuery q;
    q.view.chkKecheWT()->click();
    ASSERT_FALSE(q.view.chkKecheWT()->isChecked());
    const size_t before = q.sentByView().size();
    // With the switch off, cancelBuy turns it on and leaves it enabled, stores wt_canceltype_buy
    // and queries with that dataid.
    q.view.cancelBuy();
    EXPECT_TRUE(q.view.chkKecheWT()->isChecked());
    EXPECT_TRUE(q.view.chkKecheWT()->isEnabled());
    EXPECT_EQ(q.view.wtCancelType(), "wt_canceltype_buy");
    EXPECT_EQ(q.keysFrom(before), (QStringList{"req_type=1539", "dataid=wt_canceltype_buy", "stockcode=W"}));
    EXPECT_TRUE(q.accounts.alerts.shown().isEmpty()) << "nothing is asked before the reply";

    const std::string cancellable = cancellableOrders({
        {"600036", "买入", "7001", "A1", "上海A股", "100000"},
        {"000001", "卖出", "7002", "01", "深圳A股", "100100"},
        {"600000", "买卖", "7003", "A1", "上海A股", "100200"},
        {"000002", "证券买入", "7004", "01", "深圳A股", "100300"},
    });
    // The reply refills the table, clears the pending cancel type and then confirms among the
    // buy-side rows 7001, 7003 (both sides) and 7004, three in all.
    q.reply(replyOf(1539, cancellable, {}, {{"dataid", "wt_canceltype_buy"}}));
    EXPECT_EQ(q.view.table()->model()->rowCount(), 4) << "the table is refilled first";
    EXPECT_EQ(q.view.wtCancelType(), "");
    ASSERT_EQ(q.accounts.alerts.shown().size(), 1);
    const AlertRequest& sheet = *q.lastAlert();
    EXPECT_EQ(q.accounts.alerts.shown().back().kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(sheet.messageText, "撤单委托");
    EXPECT_EQ(sheet.informativeText, confirmationOf(3));
    EXPECT_EQ(sheet.buttons, (QStringList{"确认", "取消"}));
    EXPECT_EQ(sheet.imageName, JYThemesManage::shareInstance().alert_Image_NormalPic());
    q.accounts.alerts.answer(0);
    EXPECT_EQ(q.cancelsSent(), (QStringList{"7004", "7003", "7001"})) << "newest first, as listed";

    // The sell side takes the row that holds both sides too; the switch stays as it is.
    q.view.cancelSell();
    // Sell takes 7002 and the both-sides 7003, which goes out first because it is newer.
    EXPECT_EQ(q.lastAlert()->informativeText, confirmationOf(2));
    q.accounts.alerts.answer(0);
    EXPECT_EQ(q.cancelsSent().mid(3), (QStringList{"7003", "7002"}));
    q.view.cancelAll();
    EXPECT_EQ(q.lastAlert()->informativeText, confirmationOf(4));
    // Button 1 is 取消.
    q.accounts.alerts.answer(1);
    EXPECT_EQ(q.cancelsSent().size(), 5) << "取消 sends nothing";
}

TEST(TradeQueryTemplate, APendingCancelTypeSurvivesAFailedQueryAndRidesOnTheNextOne)
{
    OrdersQuery q;
    q.view.chkKecheWT()->click();
    q.view.cancelSell();
    // A failed reply keeps the pending type, so the next refresh queries with it again. Once a
    // reply with rows arrives, the type clears and the next refresh goes back to ptwt_kcwt.
    q.reply(replyOf(1539, "", {{"errorcode", "-1"}, {"errormsg", "busy"}}, {{"dataid", "wt_canceltype_sell"}}));
    q.accounts.alerts.answer(0);
    EXPECT_EQ(q.view.wtCancelType(), "wt_canceltype_sell");
    q.view.clickRefreshButton();
    EXPECT_EQ(q.lastDataId(), "wt_canceltype_sell");
    q.reply(replyOf(1539, cancellableOrders({{"000001", "卖出", "7002", "01", "深圳A股", "100100"}}), {},
                    {{"dataid", "wt_canceltype_sell"}}));
    EXPECT_EQ(q.lastAlert()->informativeText, confirmationOf(1));
    EXPECT_EQ(q.view.wtCancelType(), "");
    q.accounts.alerts.answer(1);
    q.view.clickRefreshButton();
    EXPECT_EQ(q.lastDataId(), "ptwt_kcwt");
}

TEST(TradeQueryTemplate, NoCancellableRowGivesANoticeAndSendsNothing)
{
    const std::string sellOnly = cancellableOrders({{"000001", "卖出", "7002", "01", "深圳A股", "100100"}});
    const struct
    {
        std::string rows;
        void (TradeQueryTemplate::*cancel)();
    } cases[] = {{sellOnly, &TradeQueryTemplate::cancelBuy}, {"", &TradeQueryTemplate::cancelAll}};
    for (const auto& c : cases) {
        OrdersQuery q;
        q.reply(replyOf(1539, c.rows, {}, {{"dataid", "ptwt_kcwt"}}));
        (q.view.*c.cancel)();
        const AlertRequest* notice = q.lastAlert();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->messageText, "提示");
        EXPECT_EQ(notice->informativeText, "无可撤委托");
        EXPECT_EQ(notice->buttons, QStringList{"确认"});
        EXPECT_EQ(notice->imageName, JYThemesManage::shareInstance().alert_Image_CautionPic());
        q.accounts.alerts.answer(0);
        EXPECT_TRUE(q.cancelsSent().isEmpty());
    }
}

TEST(TradeQueryTemplate, ADoubleClickCancelsTheOrderOfItsRowOnly)
{
    const std::string orders = cancellableOrders({
        {"600036", "买入", "7001", "A1", "上海A股", "100000"},
        {"000001", "卖出", "7002", "01", "深圳A股", "100100"},
    });
    OrdersQuery q;
    q.reply(replyOf(1539, orders, {}, {{"dataid", "ptwt_kcwt"}}));
    // Rows -1 and 2 lie outside the two listed rows and do nothing.
    for (int outside : {-1, 2})
        q.view.doubleClickTableViewRow(outside);
    EXPECT_TRUE(q.accounts.alerts.shown().isEmpty()) << "below the rows";
    // Sorted newest first, 7002 at 10:01 is row 0, so row 1 is 7001.
    q.view.doubleClickTableViewRow(1);
    ASSERT_EQ(q.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(q.lastAlert()->messageText, "撤单委托");
    EXPECT_EQ(q.lastAlert()->informativeText, confirmationOf(1));
    q.accounts.alerts.answer(0);
    EXPECT_EQ(q.cancelsSent(), QStringList{"7001"}) << "row 1 is the older order, listed second";

    // The new-share orders view lists the same rows, but a double-click there asks nothing.
    Query newShares("JYXinguWeituoQuery", nullptr, &cancelTexts());
    newShares.view.didAppear();
    newShares.account->getCacheDataObject().setXinguStockCodesStr("-600036-000001");
    newShares.reply(replyOf(1539, orders));
    ASSERT_EQ(newShares.view.table()->model()->rowCount(), 2);
    newShares.view.doubleClickTableViewRow(0);
    EXPECT_TRUE(newShares.accounts.alerts.shown().isEmpty());
}

// The request's keys, their order and the market code are the requester's
// (TradeQueryRequester.ACancelNamesTheOrderInOrderAndTheMarketCodeOfItsMarketName); here, each
// confirmed row goes out once, from this view, naming its own order.
TEST(TradeQueryTemplate, EachConfirmedRowSendsTheCancelOfItsOrder)
{
    OrdersQuery q;
    q.listCancellable({
        {"600036", "买入", "7001", "A123456789", "上海A股", "100300"},
        {"000001", "卖出", "7002", "0123456789", "深圳A股", "100200"},
        {"830001", "买入", "7003", "B1", "北交所", "100100"},
    });
    const size_t before = q.sentByView().size();
    q.view.cancelAll();
    q.accounts.alerts.answer(0);
    const auto sent = q.sentByView();
    // Three cancels, one per row in the listed newest-first order: 7001 at 10:03, then 7002, then
    // 7003, each carrying this view's instance id.
    ASSERT_EQ(sent.size(), before + 3);
    const QStringList codes{"600036", "000001", "830001"};
    const QStringList contracts{"7001", "7002", "7003"};
    for (qsizetype i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(sent[before + i].value("req_type"), "4");
        EXPECT_EQ(sent[before + i].value("stockcode"), codes[i]);
        EXPECT_EQ(sent[before + i].value("htbh"), contracts[i]);
        EXPECT_EQ(sent[before + i].instanceId, q.view.getInstanceID());
    }
}

TEST(TradeQueryTemplate, HalfASecondAfterConfirmingTheShownListAndTheAccountCacheRefresh)
{
    // At 499 ms after the confirmation nothing goes out. At 500 ms a shown table sends 1539, 5 and
    // 1537 in that order, while a hidden one sends none.
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        OrdersQuery q;
        q.listCancellable({{"600036", "买入", "7001", "A1", "上海A股", "100000"}});
        q.view.cancelAll();
        q.view.table()->setHidden(hidden);
        q.accounts.alerts.answer(0);
        const size_t sent = q.account->sentRequests().size();
        q.accounts.timers.advance(std::chrono::milliseconds(499));
        EXPECT_EQ(q.account->sentRequests().size(), sent);
        q.accounts.timers.advance(std::chrono::milliseconds(1));
        QStringList types;
        for (size_t i = sent; i < q.account->sentRequests().size(); ++i)
            types << q.account->sentRequests()[i].value("req_type");
        // Today's deals follow once the calendar has the server's time.
        EXPECT_EQ(types, hidden ? QStringList() : (QStringList{"1539", "5", "1537"}));
    }
}

// Each step is a row of the switch's table: state before, event, state after and whether a query
// went out.
TEST(TradeQueryTemplate, TheCancellableOrdersSwitchFollowsItsStateTable)
{
    OrdersQuery q;
    QCheckBox& box = *q.view.chkKecheWT();
    // The walk starts with the switch off and enabled.
    q.view.chkKecheWT()->click();
    ASSERT_FALSE(box.isChecked());
    ASSERT_TRUE(box.isEnabled());
    // Turning the switch on disables it until the cancellable reply, failed or not, enables it
    // again. Turning it off sends an empty dataid. A cancel button with the switch off turns it on
    // and queries its own side.
    const struct
    {
        const char* event;
        std::function<void()> run;
        bool checked;
        bool enabled;
        const char* sentDataId;  // null: no query
    } steps[] = {
        {"off, enabled: turned on", [&] { box.click(); }, true, false, "ptwt_kcwt"},
        {"on, disabled: a reply to the cancellable query",
         [&] { q.listCancellable({{"600036", "买入", "7001", "A1", "上海A股", "100000"}}); }, true, true, nullptr},
        {"on, enabled: turned off", [&] { box.click(); }, false, true, ""},
        {"off, enabled: turned on again", [&] { box.click(); }, true, false, "ptwt_kcwt"},
        {"on, disabled: a failed reply to the cancellable query",
         [&] {
             q.reply(replyOf(1539, "", {{"errorcode", "-1"}, {"errormsg", "busy"}}, {{"dataid", "ptwt_kcwt"}}));
             q.accounts.alerts.answer(0);
         },
         true, true, nullptr},
        {"on, disabled: the refresh button",
         [&] {
             box.setEnabled(false);
             q.view.clickRefreshButton();
         },
         true, true, "ptwt_kcwt"},
        {"on, disabled: a cancel button",
         [&] {
             box.setEnabled(false);
             q.view.cancelAll();
             q.accounts.alerts.answer(1);
         },
         true, false, nullptr},
        {"on, enabled: a cancel button",
         [&] {
             box.setEnabled(true);
             q.view.cancelBuy();
             q.accounts.alerts.answer(1);
         },
         true, true, nullptr},
        {"on, enabled: turned off", [&] { box.click(); }, false, true, ""},
        {"off, enabled: a cancel button", [&] { q.view.cancelSell(); }, true, true, "wt_canceltype_sell"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.event);
        const size_t before = q.sentByView().size();
        step.run();
        EXPECT_EQ(box.isChecked(), step.checked);
        EXPECT_EQ(box.isEnabled(), step.enabled);
        // At most one query per step, and when one is expected its dataid must match.
        ASSERT_EQ(q.sentByView().size(), before + (step.sentDataId ? 1 : 0));
        if (step.sentDataId) {
            EXPECT_EQ(q.lastDataId(), step.sentDataId);
        }
    }
}

// The list may be refilled and sorted again while the user reads the confirmation: what goes out
// are the orders the user was asked about.
TEST(TradeQueryTemplate, ARefillUnderTheConfirmationStillCancelsTheConfirmedOrders)
{
    OrdersQuery q;
    q.listCancellable({
        {"600036", "买入", "7001", "A1", "上海A股", "100000"},
        {"000001", "卖出", "7002", "01", "深圳A股", "100100"},
        {"600000", "买入", "7003", "A1", "上海A股", "100200"},
    });
    // The confirmation covers the buy rows 7003 and 7001; a refill and a resort before the answer
    // must not change what is cancelled.
    q.view.cancelBuy();
    q.view.table()->horizontalHeader()->setSortIndicator(q.columnOf("2102"), Qt::AscendingOrder);
    q.listCancellable({
        {"300750", "卖出", "7009", "01", "深圳A股", "100400"},
        {"600000", "买入", "7003", "A1", "上海A股", "100200"},
        {"000002", "买入", "7008", "01", "深圳A股", "100300"},
        {"000001", "卖出", "7002", "01", "深圳A股", "100100"},
    });
    q.accounts.alerts.answer(0);
    // The new buy row 7008 isn't sent because the user wasn't asked about it.
    EXPECT_EQ(q.cancelsSent(), (QStringList{"7003", "7001"}));
}

TEST(TradeQueryTemplate, TheConfirmationIsTheConfiguredTextFilledWithTheCount)
{
    OrdersQuery q;
    q.listCancellable({
        {"600036", "买入", "7001", "A1", "上海A股", "100000"},
        {"000001", "卖出", "7002", "01", "深圳A股", "100100"},
    });
    q.view.cancelAll();
    EXPECT_EQ(q.lastAlert()->informativeText, "要撤下这2笔吗？\n100%确定")
        << "the count, a line break and a literal percent sign";
}

namespace {

// The engine's state word of a session that is connecting.
constexpr int Connecting = 1;
// The keys from req_type on that each refresh in the test below must send.
const QStringList CancellableOrdersKeys = {"req_type=1539", "dataid=ptwt_kcwt", "stockcode=W"};

// Today's orders listed on a loaded view that has sent nothing yet: every query is the test's.
struct ListedOrders : Query
{
    // didLoad rather than didAppear, so the view has sent nothing of its own; one cancellable row
    // is then listed.
    ListedOrders()
        : Query("JYPTWTSearchView", nullptr, &cancelTexts())
    {
        view.didLoad();
        listCancellable({{"600036", "买入", "7001", "A1", "上海A股", "100000"}});
    }

    // The scripted session behind the account, through which the test makes the link connect or
    // drop.
    ScriptedCommumodule& session() const { return TradeAccountFixture::sessionOf(*account); }

    // The link is back and the account logged in on it, as after the user's reconnect.
    void logInAgain()
    {
        // Clears the disconnected flag and delivers a login-completion notice on the account's
        // current session id before draining the queue.
        TradeAccountFixture::setDisconnected(*account, false);
        TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {},
                                                                           account->tradeCommuModel()->dwSessionId()));
        EXPECT_TRUE(mainQueueDrained());
    }
};

using Step = std::function<void(ListedOrders&)>;

// A step that does nothing, for a start without preparation or a refusal without a before or after
// step.
const Step nothing = [](ListedOrders&) {};

// How a refresh of the list starts: what comes first, then what sends it.
struct RefreshStart
{
    const char* how;
    Step prepare;
    Step fire;
};

// What keeps a refresh from the broker: a step before it starts, one after, and the text the
// page is told.
struct Refusal
{
    const char* what;
    Step before;
    Step after;
    QString text;
};

} // namespace

// A refresh the user never asked for that the link did not carry is no news to him after the
// reconnect: it goes again once the login is back. What the user asked for is still reported.
TEST(TradeQueryTemplate, ABackgroundRefreshTheLinkNeverSentGoesAgainAfterTheLoginUnreported)
{
    // Only the refresh button is a refresh the user asked for; an accepted order, a reload and the
    // timer after a confirmed cancel all start in the background.
    const RefreshStart button{"the refresh button", nothing, [](ListedOrders& q) { q.view.clickRefreshButton(); }};
    const RefreshStart acceptedOrder{"an accepted order", nothing,
                                     [](ListedOrders& q) { q.accounts.center.post(AfterOrder, QString("258")); }};
    const RefreshStart reload{"a reload of the trade data", nothing, [](ListedOrders& q) { q.view.reloadTradeData(); }};
    const RefreshStart afterCancel{"half a second after a confirmed cancel",
                                   [](ListedOrders& q) {
                                       q.view.cancelAll();
                                       q.accounts.alerts.answer(0);
                                   },
                                   [](ListedOrders& q) { q.accounts.timers.advance(std::chrono::milliseconds(500)); }};
    const Refusal connecting{"the session connects",
                             [](ListedOrders& q) { q.session().setSessionStatus(Connecting); }, nothing,
                             QStringLiteral("交易连接正在建立，请求未发送，请稍后再试")};
    // Marks the last context as unsent and then drops the link, so the request never left.
    const Refusal linkGone{"the link went before it was sent", nothing,
                           [](ListedOrders& q) {
                               q.session().setUnsentContexts(std::to_string(q.session().lastContextId()));
                               q.session().linkLost(QStringLiteral("连接已断开"));
                           },
                           QStringLiteral("交易连接已中断，请求未发送")};
    // A broker's own answer is reported even for a background refresh.
    const Refusal brokerBusy{"the broker answers busy", nothing,
                             [](ListedOrders& q) {
                                 q.reply(replyOf(1539, "", {{"errorcode", "-1"}, {"errormsg", "busy"}},
                                                 {{"dataid", "ptwt_kcwt"}}));
                             },
                             QStringLiteral("busy")};
    // A refusal is reported when the user asked for the refresh or when the broker answered. A
    // background refresh the link refused goes unreported and is sent again after the login.
    const struct
    {
        const RefreshStart& start;
        const Refusal& refusal;
        bool reported;
    } cases[] = {
        {button, connecting, true},         {button, linkGone, true},      {acceptedOrder, connecting, false},
        {acceptedOrder, linkGone, false},   {reload, connecting, false},   {afterCancel, connecting, false},
        {acceptedOrder, brokerBusy, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start.how) + ", " + c.refusal.what);
        ListedOrders q;
        c.start.prepare(q);
        const size_t sent = q.sentByView().size();
        const qsizetype alerts = q.accounts.alerts.shown().size();
        // before runs ahead of the firing and after behind it, each followed by a drain of the
        // main queue.
        c.refusal.before(q);
        c.start.fire(q);
        ASSERT_TRUE(mainQueueDrained());
        c.refusal.after(q);
        ASSERT_TRUE(mainQueueDrained());
        // In every case the view did send its query, and the spinner has stopped.
        EXPECT_EQ(q.keysFrom(sent), CancellableOrdersKeys);
        EXPECT_FALSE(q.spinning());
        if (c.reported) {
            ASSERT_EQ(q.accounts.alerts.shown().size(), alerts + 1);
            EXPECT_EQ(q.lastAlert()->informativeText, c.refusal.text);
            q.accounts.alerts.answer(0);
        } else {
            EXPECT_EQ(q.accounts.alerts.shown().size(), alerts);
        }

        // After the login returns, exactly the unreported refreshes go out again, and no new alert
        // appears.
        q.logInAgain();
        EXPECT_EQ(q.keysFrom(sent + 1), c.reported ? QStringList() : CancellableOrdersKeys);
        EXPECT_EQ(q.accounts.alerts.shown().size(), alerts + (c.reported ? 1 : 0));
    }
}
