#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"

#include "Public/CustomInfo.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTableModel.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplateDelegate.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "FakeQuoteLoginService.h"
#include "MainQueueDrain.h"
#include "Platform/PropertyList.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TemporaryDocuments.h"
#include "TradeAccountFixture.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>
#include <QTimeZone>

#include <thread>

namespace {

using testsupport::Hd10Column;
using testsupport::Hd10Row;
using Values = FakeEngineSink::Values;

constexpr unsigned short Text = 0x2000;
constexpr unsigned short Decimal = 0x5000;
const QString DataReady = QStringLiteral("data_ready");
const QString AfterOrder = QStringLiteral("refreshdata_after_weituo");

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

std::unique_ptr<CTradeResponse> replyOf(unsigned short type, const std::string& table, const Values& values = {},
                                        const Values& request = {})
{
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(type, 1, values);
    if (!table.empty())
        FakeEngineSink::attachTable(*reply, table);
    return request.empty() ? std::move(reply) : FakeEngineSink::withRequest(*reply, request);
}

std::unique_ptr<CTradeDataTableNew> tableOf(const std::string& bytes)
{
    const std::unique_ptr<CTradeResponse> reply = replyOf(1539, bytes);
    auto table = std::make_unique<CTradeDataTableNew>();
    table->CopyFrom(reply->GetTradeReplyPacket()->GetTable());
    return table;
}

struct RecordingQueryDelegate : TradeQueryTemplateDelegate
{
    void doubleClickTableViewRowWithStockCode(const QString& code) override { codes.append(code); }
    QStringList codes;
};

// A query layout on a logged-in account, on a server day of 20 May 2024.
struct Query
{
    explicit Query(const QString& name, const CustomInfo* customInfo = nullptr)
        : Query(*TradeQueryLayout::named(name), customInfo)
    {
    }

    explicit Query(const TradeQueryLayout& layout, const CustomInfo* customInfo = nullptr)
        : login(serverDay())
        , view(layout, nullptr,
               {&accounts.users, &accounts.center, &accounts.alerts, &accounts.timers, &login, customInfo, nullptr})
    {
        view.setViewName(layout.name);
    }

    static FakeQuoteLoginService serverDay()
    {
        FakeQuoteLoginService day;
        day.setServerTime(QDateTime(QDate(2024, 5, 20), QTime(10, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
        return day;
    }

    std::vector<RecordingUserModel::SentRequest> sentByView() const
    {
        std::vector<RecordingUserModel::SentRequest> sent;
        for (const auto& request : account->sentRequests()) {
            if (request.sentBy(view))
                sent.push_back(request);
        }
        return sent;
    }

    // The keys set after "req_type" in the view's last request.
    QStringList keysAfterReqType() const
    {
        const auto sent = sentByView();
        if (sent.empty())
            return {QStringLiteral("nothing sent")};
        QStringList keys;
        bool after = false;
        for (const auto& [key, value] : sent.back().fields) {
            if (after)
                keys << key + "=" + value;
            after = after || key == "req_type";
        }
        return keys;
    }

    void reply(std::unique_ptr<CTradeResponse> response)
    {
        sink.feed(std::move(response));
        EXPECT_TRUE(mainQueueDrained());
    }

    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < view.table()->model()->rowCount(); ++row)
            texts << view.table()->model()->index(row, column).data().toString();
        return texts;
    }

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

    ScopedTradeSkin skin{1};
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    FakeQuoteLoginService login;
    TradeQueryTemplate view;
    FakeEngineSink sink{[this](CQLBaseResponse& response) {
        return view.OnTradeRsponceNotify(static_cast<CTradeResponse*>(&response));
    }};
};

std::unique_ptr<CustomInfo> vemuBuild(const TemporaryDocuments& documents)
{
    const QString path = documents.filePath(QStringLiteral("dingzhi.plist"));
    PropertyList::write(QVariantMap{{"QSNAME", "VEMU"}}, path);
    return std::make_unique<CustomInfo>(path);
}

} // namespace

TEST(TradeQueryTemplate, QueriesCarryDateKeysOnlyForAHistoryRange)
{
    const TemporaryDocuments documents;
    const std::unique_ptr<CustomInfo> vemu = vemuBuild(documents);
    const struct
    {
        const char* layout;
        const CustomInfo* customInfo;
        std::function<void(TradeQueryTemplate&)> range;
        QStringList keys;
    } cases[] = {
        {"JYPTCJSearchView", nullptr, [](TradeQueryTemplate&) {}, {}},
        {"JYPTCJSearchView", nullptr,
         [](TradeQueryTemplate& v) { v.clickOkButtonReturnBeginDateStr("20240501", "20240520", "本月"); },
         {"qsrq=20240501", "jzrq=20240520", "dataid=H"}},
        {"JYPTZJMXSearchView", nullptr,
         [](TradeQueryTemplate& v) { v.setDateForBegin("20240501", "20240502", "今天"); }, {}},
        {"JYXinguWeituoQuery", nullptr,
         [](TradeQueryTemplate& v) { v.setDateForBegin("20240501", "20240502", "本月"); }, {}},
        {"JYPTWTSearchView", nullptr,
         [](TradeQueryTemplate& v) { v.clickOkButtonReturnBeginDateStr("20240501", "20240520", "本月"); },
         {"dataid=ptwt_kcwt", "stockcode=W"}},
        {"JYXinguPeiHaoQuery", nullptr, [](TradeQueryTemplate&) {}, {}},
        {"JYXinguPeiHaoQuery", vemu.get(), [](TradeQueryTemplate&) {}, {"menuid=1501", "cmd=Query_IPO"}},
    };
    for (const auto& c : cases) {
        Query q(c.layout, c.customInfo);
        q.view.didAppear();
        c.range(q.view);
        q.view.clickRefreshButton();
        EXPECT_EQ(q.keysAfterReqType(), c.keys) << c.layout;
        EXPECT_TRUE(q.spinning());
    }
    Query vemuQuery("JYXinguPeiHaoQuery", vemu.get());
    vemuQuery.view.didAppear();
    EXPECT_EQ(vemuQuery.sentByView().back().value("req_type"), "2304");
}

TEST(TradeQueryTemplate, HoldingsAskTheCacheAndATypeThatIsNoNumberAboveZeroNeverQueries)
{
    Query holdings("JYChiCangView");
    holdings.view.didAppear();
    EXPECT_TRUE(holdings.sentByView().empty());
    EXPECT_EQ(holdings.account->sentRequests().back().value("req_type"), "1537") << "the cache asks";
    EXPECT_TRUE(holdings.spinning());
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

TEST(TradeQueryTemplate, ADroppedRequestStopsTheSpinnerAtOnce)
{
    Query q("JYPTCJSearchView");
    TradeAccountFixture::setDisconnected(*q.account, true);
    q.view.didAppear();
    EXPECT_TRUE(q.sentByView().empty());
    EXPECT_FALSE(q.spinning());
    EXPECT_FALSE(q.view.btnRefresh()->isHidden());
}

TEST(TradeQueryTemplate, RepliesFillSortAndKeepTheRowsOnAnError)
{
    Query q("JYPTWTSearchView");
    q.view.didAppear();
    const std::string orders =
        ordersTable({{"600000", "浦发", "买入", "091500"}, {"000001", "平安", "卖出", "100000"}, {"600036", "招商", "撤买", "093000"}});
    q.reply(replyOf(1539, orders, {}, {{"dataid", "ptwt_kcwt"}}));
    EXPECT_FALSE(q.spinning());
    EXPECT_EQ(q.column(q.columnOf("2140")), (QStringList{"100000", "093000", "091500"})) << "newest first";
    q.reply(replyOf(1539, orders, {}, {{"dataid", "H"}}));
    EXPECT_EQ(q.column(q.columnOf("2140")), (QStringList{"091500", "100000", "093000"})) << "history as it came";
    q.reply(replyOf(4, ordersTable({})));
    EXPECT_EQ(q.view.table()->model()->rowCount(), 3) << "a cancel reply changes nothing";
    q.reply(replyOf(1539, ordersTable({}), {{"errorcode", "-1"}, {"errormsg", "no account"}}));
    ASSERT_EQ(q.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(q.accounts.alerts.shown().front().request.messageText, "警告");
    EXPECT_EQ(q.accounts.alerts.shown().front().request.informativeText, "no account");
    EXPECT_EQ(q.view.table()->model()->rowCount(), 3);
    q.accounts.alerts.answer(0);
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
    EXPECT_EQ(TradeQueryTableModel::cellText(orders, 0, "2102|2103"), "平安");
    EXPECT_EQ(TradeQueryTableModel::cellText(orders, 1, "2102|2103"), "--");
    EXPECT_EQ(TradeQueryTableModel::cellText(orders, 0, "2999"), "--");
    EXPECT_EQ(TradeQueryTableModel::rowColor(orders, 0, 1539), themes.jyQueryTemplate_Table_Red_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(orders, 1, 1538), themes.jyQueryTemplate_Table_Blue_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(orders, 2, 1544), themes.laber_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(orders, 0, 1549), themes.laber_TextColor());
    const std::unique_ptr<CTradeDataTableNew> profitsPtr =
        tableOf(testsupport::buildHd10({{Text | 2102, 0, 8}, {Text | 2147, 0, 12}},
                                       {{std::string("1"), std::string("0.000001")}, {std::string("2"), std::string("12.3")},
                                        {std::string("3"), std::string("-5")}, {std::string("4"), std::string("NULL")}}));
    const CTradeDataTableNew& profits = *profitsPtr;
    EXPECT_EQ(TradeQueryTableModel::rowColor(profits, 0, 1537), themes.laber_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(profits, 1, 1537), themes.jyQueryTemplate_Table_Red_TextColor());
    EXPECT_EQ(TradeQueryTableModel::rowColor(profits, 2, 1537), themes.jyQueryTemplate_Table_Blue_TextColor());
    EXPECT_EQ(TradeQueryTableModel::cellText(profits, 3, "2147"), "0.000");
    EXPECT_EQ(TradeQueryTableModel::cellText(profits, 3, "2147|2102"), "NULL") << "only column 2147 reads it as 0";
}

TEST(TradeQueryTemplate, AReplyDecidesColumnsAgainAndTheUsersHeaderSortOutlivesRefreshes)
{
    Query q("JYPTWTSearchView");
    q.view.setColumnHidden(true, "2103");
    q.view.didAppear();
    EXPECT_TRUE(q.view.table()->isColumnHidden(q.columnOf("2103")));
    q.view.table()->horizontalHeader()->setSortIndicator(q.columnOf("2102"), Qt::AscendingOrder);
    const std::string orders =
        ordersTable({{"600000", "浦发", "买入", "091500"}, {"000001", "平安", "卖出", "100000"}, {"300750", "宁德", "买入", "093000"}});
    q.reply(replyOf(1539, orders, {}, {{"dataid", "ptwt_kcwt"}}));
    EXPECT_FALSE(q.view.table()->isColumnHidden(q.columnOf("2103")));
    EXPECT_TRUE(q.view.table()->isColumnHidden(q.columnOf("2135"))) << "a field the reply lacks";
    EXPECT_EQ(q.column(q.columnOf("2102")), (QStringList{"000001", "300750", "600000"}));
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
    TradeAccountFixture::deliver(*q.account, replyOf(1537, holdingsTable({{"600000", 12.3}, {"000001", -5}})));
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(q.column(q.columnOf("2102")), (QStringList{"600000", "000001"}));
    EXPECT_FALSE(q.spinning());
    q.view.doubleClickTableViewRow(1);
    EXPECT_EQ(delegate.codes, QStringList{"000001"});

    q.view.clickRefreshButton();
    ASSERT_TRUE(q.spinning());
    q.accounts.center.post(DataReady, QVariantMap{{"reqType", "1538"}});
    q.view.table()->hide();
    q.accounts.center.post(DataReady, QVariantMap{{"reqType", "1537"}});
    EXPECT_TRUE(q.spinning()) << "another type or a hidden table changes nothing";
    q.view.table()->show();
    std::thread worker([&] { q.accounts.center.post(DataReady, QVariantMap{{"reqType", "1537"}, {"error", ""}}); });
    worker.join();
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(q.spinning());
    EXPECT_EQ(q.view.table()->model()->rowCount(), 2);
    EXPECT_TRUE(q.accounts.alerts.shown().isEmpty()) << "an empty error is no error";
    q.accounts.center.post(DataReady, QVariantMap{{"reqType", "1537"}, {"error", "busy"}});
    ASSERT_EQ(q.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(q.accounts.alerts.shown().front().request.informativeText, "busy");
}

TEST(TradeQueryTemplate, AcceptedOrdersRerunOrdersAndDealsAndTransfersRerunTransferRecords)
{
    const struct
    {
        const char* layout;
        const char* accepted;
        bool reruns;
    } cases[] = {{"JYPTWTSearchView", "258", true}, {"JYPTCJSearchView", "259", true},
                 {"JYChiCangView", "258", false},   {"JYStockAndBankSearchView", "258", false},
                 {"JYStockAndBankTransView", "11", true}, {"JYPTWTSearchView", "12", false}};
    for (const auto& c : cases) {
        Query q(c.layout);
        q.view.didAppear();
        const size_t before = q.account->sentRequests().size();
        q.accounts.center.post(AfterOrder, QString(c.accepted));
        EXPECT_EQ(q.account->sentRequests().size() > before, c.reruns) << c.layout << " " << c.accepted;
    }
}

TEST(TradeQueryTemplate, NewShareOrdersShowOnlyTodaysNewShareCodesComparedWhole)
{
    Query q("JYXinguWeituoQuery");
    q.view.didAppear();
    EXPECT_EQ(q.account->sentRequests().front().value("cmd"), "cx_xginfo") << "the list is asked for";
    const std::string orders =
        ordersTable({{"732001", "新股", "买入", "091500"}, {"2001", "短码", "买入", "091600"}, {"600000", "浦发", "买入", "091700"}});
    q.reply(replyOf(1539, orders));
    EXPECT_EQ(q.view.table()->model()->rowCount(), 0) << "no list yet";
    q.account->getCacheDataObject().setXinguStockCodesStr("-732001-780002");
    q.reply(replyOf(1539, orders));
    EXPECT_EQ(q.column(q.columnOf("2102")), QStringList{"732001"});
}

TEST(TradeQueryTemplate, NarrowedTheRightHandControlsGiveWayToTheDateButton)
{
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
        EXPECT_TRUE(q.spinning());
        for (WTButton* cancel : q.view.cancelButtons())
            EXPECT_FALSE(cancel->isHidden());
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
