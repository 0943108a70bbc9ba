// The order view's stock query and the handling of its replies.
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"

#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "Platform/ControlTextNotifier.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Controls/DropdownWndController.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangView.h"

#include "MaiMaiDesk.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace Qt::StringLiterals;
using namespace maimaidesk;

namespace {

using Fields = QList<QPair<QString, QString>>;

// The fields the view set, in order, without those the account fills in first: its identity and
// its default market, whose place a request keeps when the view sets the market again.
Fields ownFields(const RecordingUserModel::SentRequest& request)
{
    // Only the keys are compared, so a market the view sets again under scdm or mkcode is also
    // left out here and checked on its own through value() below.
    const QStringList accountKeys{u"zjzh"_s, u"dlzh"_s, u"unique_id"_s, u"scdm"_s, u"mkcode"_s};
    Fields own;
    for (const auto& field : request.fields) {
        // Entries are filtered by key alone, so the view's own fields keep their relative order
        // and any repeated key is kept each time it appears.
        if (!accountKeys.contains(field.first))
            own.append(field);
    }
    return own;
}

// The checks stop early: window() is only reached once the controller exists and says its window
// is loaded.
bool codeListShown(const Desk& desk)
{
    DropdownWndController* list = desk.view->codeSelectWndCtrller();
    return list && list->isWindowLoaded() && list->window()->isVisible();
}

// The label reads "- -" while no stock is shown, as the last test below expects after a new code.
QString shownName(const Desk& desk)
{
    return desk.view->outlets().stockNameLabel->text();
}

// A reply extension naming one stock in two markets: dup=2, then entry s1 for market 11 and s2 for
// market 12. In TwoMarketsOpenTheDropDownOnce, Down then Return picks the second entry, so the
// next query goes to market 12.
const QString TwoMarkets = u"zqmc=浦发银行&dup=2&s1=11,A1,1,浦发银行&s2=12,A2,1,浦发银行(深)"_s;

} // namespace

// The keys and their order are the requester's (OrderTicketRequester's tests); the view gives it
// its side, its picked market and its instance id.
TEST(JYMaiMaiView, AStockQueryCarriesTheViewsSideMarketAndInstanceId)
{
    // Each case sets the side, the price passed to the query and an optional market, and gives the
    // fields the view should add in order.
    const struct
    {
        const char* label;
        bool selling;
        std::optional<QString> price;
        QString market;
        Fields fields;
        // Read through value(), so an absent scdm or mkcode and an empty one both match this
        // default.
        QString marketText = u""_s;
    } cases[] = {
        {"a zero price", true, u"0"_s, {},
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"amount", "6"}}},
        {"market 11", false, std::nullopt, u"11"_s,
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"inputcode", "1"}, {"amount", "5"}},
         u"\x11"_s},
    };
    // A fresh desk per case, so neither the side nor the sent requests carry over from the case
    // before.
    for (const auto& c : cases) {
        Desk desk;
        // The desk starts on the buying side; one click turns it to selling.
        if (c.selling)
            desk.view->clickMaiMaiChangeBtn();
        // With one market registered for the code, the query goes to that market.
        if (!c.market.isEmpty())
            desk.view->marketInfo().addStockName(u"浦发银行"_s, c.market);

        // A "0" price and no price (nullopt) are distinct inputs; only the case with a price lists
        // no inputcode entry among its fields.
        desk.view->requestWithStockCode(u"600000"_s, c.price);

        // Only requests with req_type 1025 are counted, so the account's other traffic does not
        // affect the size.
        const auto sent = desk.sent(u"1025"_s);
        ASSERT_EQ(sent.size(), 1u) << c.label;
        EXPECT_EQ(ownFields(sent.back()), c.fields) << c.label;
        // Market 11 goes as the single character 0x11, and mkcode carries the same value as scdm.
        EXPECT_EQ(sent.back().value(u"scdm"_s), c.marketText) << c.label;
        EXPECT_EQ(sent.back().value(u"mkcode"_s), c.marketText) << c.label;
        // The query also subscribes to pushes, which APushRefreshesThePanel relies on.
        EXPECT_TRUE(sent.back().needPush) << c.label;
        // The instance id lets the reply find its way back to this view.
        EXPECT_EQ(sent.back().instanceId, desk.view->getInstanceID()) << c.label;
    }
}

TEST(JYMaiMaiView, TheSamePriceIsNotAskedTwiceAndWithoutAnAccountNothingIsSent)
{
    Desk desk;
    // Two calls with the same non-zero code and price send only one request.
    desk.view->requestWithStockCode(u"600000"_s, u"10.50"_s);
    desk.view->requestWithStockCode(u"600000"_s, u"10.50"_s);
    EXPECT_EQ(desk.sent(u"1025"_s).size(), 1u) << "the same non-zero price again";
    // A zero price skips that check: each of these two calls sends, taking the count from 1 to 3.
    desk.view->requestWithStockCode(u"600000"_s, u"0"_s);
    desk.view->requestWithStockCode(u"600000"_s, u"0"_s);
    EXPECT_EQ(desk.sent(u"1025"_s).size(), 3u) << "a zero price always goes";

    // A desk without a logged-in account.
    Desk away(false);
    away.view->requestWithStockCode(u"600000"_s, std::nullopt);
    // The query is still kept as the view's current one, code and no price, even though nothing
    // goes out.
    EXPECT_EQ(away.view->queryStockParam(), (JYMaiMaiView::StockQuery{u"600000"_s, std::nullopt}));
    EXPECT_TRUE(away.account->sentRequests().empty());
}

TEST(JYMaiMaiView, AReplyFromAWorkerThreadFillsTheViewOnTheGuiThread)
{
    Desk desk;
    desk.enterCode();
    // Each change of the name label records the thread it ran on.
    std::vector<QThread*> writers;
    QObject::connect(desk.view->outlets().stockNameLabel, &QLineEdit::textChanged,
                     [&] { writers.push_back(QThread::currentThread()); });

    // The reply is delivered from a worker thread.
    desk.reply();

    ASSERT_FALSE(writers.empty());
    // Every write happened on the test's own thread, which is the GUI thread.
    EXPECT_EQ(writers, std::vector<QThread*>(writers.size(), QThread::currentThread()));
    EXPECT_EQ(shownName(desk), u"浦发银行"_s);
    EXPECT_EQ(desk.view->outlets().upLimitPrice->text(), u"7.79"_s);
    EXPECT_EQ(desk.view->outlets().downLimitPrice->text(), u"6.37"_s);
    // The reply's st_type "10" reaches the panel as code type 0x10.
    EXPECT_EQ(desk.view->jyWuDangView()->getJywdModel().codeType(), 0x10) << "the panel has the reply";
    // On the buying side the price field starts at the best ask.
    EXPECT_EQ(desk.price().text(), u"7.19"_s) << "buying starts at the best ask";
    EXPECT_EQ(desk.view->dicStockInfo().value(u"stockcode"_s), QVariant(u"600000"_s));
    EXPECT_EQ(desk.view->dicStockInfo().value(u"st_type"_s), QVariant(u"10"_s));
    EXPECT_EQ(desk.view->dicStockInfo().value(u"st_mfare"_s), QVariant(u"5"_s));
    // The stock info also carries the asking account's available funds, under kyje.
    EXPECT_FALSE(desk.view->dicStockInfo().value(u"kyje"_s).toString().isEmpty()) << "the asking account's funds";
    EXPECT_EQ(desk.view->indexTitleView()->indexNameAndStockTF()->text(), u"浦发银行 600000"_s);
    // The reply becomes the account's current stock, which a chart refresh reads back
    // (ARefreshChartsTheAccountsCurrentStock).
    const QVariantMap current = desk.account->getCacheDataObject().nowStockInfo();
    EXPECT_EQ(current.value(u"StockCode"_s), QVariant(u"600000"_s));
    EXPECT_EQ(current.value(u"StockName"_s), QVariant(u"浦发银行"_s));
}

// The code decides until the user picks a market for it; then the market must be that one too.
TEST(JYMaiMaiView, RepliesForAnotherStockChangeNothing)
{
    // Each case types a code and optionally picks a market, then replies with a code and market of
    // its own; taken says whether the view accepts the reply.
    const struct
    {
        const char* label;
        QString typed;
        QString replyCode;
        QString pickedMarket;
        QString replyMarket;
        bool push;
        bool taken;
    } cases[] = {
        {"the user typed on", u"600001"_s, u"600000"_s, {}, u"10"_s, false, false},
        {"a two-letter prefix", u"600000"_s, u"SH600000"_s, {}, u"10"_s, false, true},
        {"another market's reply after a pick", u"600000"_s, u"600000"_s, u"12"_s, u"11"_s, false, false},
        {"another market's push after a pick", u"600000"_s, u"600000"_s, u"12"_s, u"11"_s, true, false},
        {"the picked market's reply", u"600000"_s, u"600000"_s, u"12"_s, u"12"_s, false, true},
    };
    for (const auto& c : cases) {
        Desk desk;
        desk.enterCode(c.typed);
        // Two markets are registered and the picked one is selected through its index, so from
        // then on the reply must match that market as well as the code.
        if (!c.pickedMarket.isEmpty()) {
            desk.view->marketInfo().addStockName(u"浦发"_s, u"11"_s);
            desk.view->marketInfo().addStockName(u"浦发(深)"_s, u"12"_s);
            desk.view->onCodeMarketSelected(desk.view->marketInfo().findMkt(c.pickedMarket));
        }
        const QString nameBefore = shownName(desk);
        // A push is a reply carrying push_reply=1; it is rejected from another market just as a
        // plain reply is.
        const Values keys = c.push ? Values{{"push_reply", "1"}} : Values{};

        desk.reply({{"stockcode", c.replyCode}, {"st_type", c.replyMarket}, {"stockname", u"新名称"_s}}, keys);

        // A rejected reply leaves the label as it was before the reply.
        EXPECT_EQ(shownName(desk), c.taken ? u"新名称"_s : nameBefore) << c.label;
        // A taken reply sets the panel's code type to the market read as hex ("12" gives 0x12); a
        // rejected one leaves it at 0.
        EXPECT_EQ(desk.view->jyWuDangView()->getJywdModel().codeType(), c.taken ? qint8(tools::getStringHex(c.replyMarket)) : 0)
            << c.label << ": the panel";
        // Only a taken reply fills the price field.
        EXPECT_EQ(desk.price().text().isEmpty(), !c.taken) << c.label;
    }
}

TEST(JYMaiMaiView, APushRefreshesThePanelAndOnlyALockedPrice)
{
    Desk desk;
    desk.enterCode();
    desk.reply();
    // Snapshots of the stock info and the tip, so the push can be shown to leave both alone.
    const QVariantMap info = desk.view->dicStockInfo();
    const QString tip = desk.tip();
    // A price the user typed, different from the one the push brings.
    desk.price().setText(u"7.15"_s);

    // The push changes ask level 1, the price, the name and the can-buy figure; only the panel
    // follows.
    desk.reply({{"mcjw1", "7.25"}, {"st_price", "7.30"}, {"stockname", u"推送名称"_s}, {"canbuy", "100"}},
               {{"push_reply", "1"}});

    EXPECT_EQ(desk.view->jyWuDangView()->getJywdModel().sellPrice(1), u"7.25"_s) << "the panel follows";
    EXPECT_EQ(desk.price().text(), u"7.15"_s) << "no lock: the price stays";
    EXPECT_EQ(shownName(desk), u"浦发银行"_s);
    EXPECT_EQ(desk.view->dicStockInfo(), info);
    EXPECT_EQ(desk.tip(), tip);

    // Locks the price to level 2, so the next push's second ask (mcjw2) is written into the price
    // field.
    desk.view->setWTSystemLockPrice(2);
    desk.reply({{"mcjw2", "7.33"}}, {{"push_reply", "1"}});
    EXPECT_EQ(desk.price().text(), u"7.33"_s) << "the locked level's price";
    // Even with a lock, a push does not rename the stock.
    EXPECT_EQ(shownName(desk), u"浦发银行"_s);
}

// Each case gives the broker's canbuy value (empty when missing), the side, and a WT_NO_Calc list
// that turns off local computation for the codes listed.
TEST(JYMaiMaiView, TheCanBuyFigureIsTheBrokersTheLocalOneOrTheHoldings)
{
    const struct
    {
        const char* label;
        bool selling;
        QString canBuy;
        QString noCalc;
        QString tip;
        bool local;
    } cases[] = {
        {"buying with the broker's figure", false, u"3000"_s, {}, u"可买(手):30"_s, false},
        {"buying without one, computed here", false, {}, {}, u"参考可买(手):%1"_s, true},
        {"buying without one on a code not computed", false, {}, u"600000"_s, u"可买(手):0"_s, false},
        {"selling with the broker's figure", true, u"800"_s, {}, u"可用余额:800"_s, false},
        {"selling with 0: the holding's amount", true, u"0"_s, {}, u"可用余额:500"_s, false},
    };
    for (const auto& c : cases) {
        Desk desk;
        // Codes listed in WT_NO_Calc get no local figure; a missing broker figure then shows as 0
        // hands.
        desk.setSystem("WT_NO_Calc", c.noCalc);
        // A holding of 500 shares, which selling falls back to when the broker's figure is 0.
        desk.holdings(u"600000"_s, u"500"_s);
        if (c.selling)
            desk.view->clickMaiMaiChangeBtn();
        desk.enterCode();

        desk.reply({{"canbuy", c.canBuy}});

        QString expected = c.tip;
        // The expected local figure comes from the same stock info and config, printed without
        // decimals.
        if (c.local) {
            const double local = tools::countCanBuy(desk.view->dicStockInfo(), &desk.config);
            EXPECT_GT(local, 0) << c.label;
            expected = expected.arg(QString::asprintf("%.0f", local));
        }
        EXPECT_EQ(desk.tip(), expected) << c.label;
        // The flag local_calc_canbuy is "1" only when the tip shows a figure computed here.
        EXPECT_EQ(desk.view->dicStockInfo().value(u"local_calc_canbuy"_s).toString() == u"1"_s, c.local) << c.label;
    }
}

TEST(JYMaiMaiView, EndingAPriceEditRecomputesALocalFigureOrAsksWithThePrice)
{
    for (const bool local : {true, false}) {
        Desk desk;
        desk.enterCode();
        // An empty canbuy makes the figure local; 3000 leaves it the broker's.
        desk.reply({{"canbuy", local ? QString() : u"3000"_s}});
        // The reply's own query is cleared, so only what the end of the edit asks is left.
        desk.view->queries.clear();
        const QString tipBefore = desk.tip();

        desk.price().setText(u"3.50"_s);
        // Ending the edit on the price field is what triggers the recomputation or the query.
        ControlTextNotifier::post(ControlTextNotifier::DidEndEditing, &desk.price());

        if (local) {
            // A local figure is recomputed from the new price stored in the stock info, without
            // asking the broker.
            EXPECT_TRUE(desk.view->queries.isEmpty()) << "nothing asked";
            EXPECT_EQ(desk.view->dicStockInfo().value(u"price"_s), QVariant(u"3.50"_s));
            EXPECT_NE(desk.tip(), tipBefore) << "a lower price buys more";
            EXPECT_EQ(desk.tip(), u"参考可买(手):%1"_s.arg(QString::asprintf(
                                       "%.0f", tools::countCanBuy(desk.view->dicStockInfo(), &desk.config))));
        } else {
            // With the broker's figure, the code is asked again with the new price, which goes out
            // as wtjg.
            EXPECT_EQ(desk.view->queries,
                      (QList<JYMaiMaiView::StockQuery>{{u"600000"_s, u"3.50"_s}}));
            EXPECT_EQ(desk.sent(u"1025"_s).back().value(u"wtjg"_s), u"3.50"_s);
        }
    }
}

TEST(JYMaiMaiView, TwoMarketsOpenTheDropDownOnceWithoutHoldingUpTheReply)
{
    Desk desk;
    desk.enterCode();

    // The reply carries the two-market extension, encoded with gb().
    desk.reply({}, {{"svr_extend_data", gb(TwoMarkets)}});

    ASSERT_TRUE(codeListShown(desk));
    EXPECT_EQ(desk.view->marketInfo().getMarketsCount(), 2);
    // The drop-down does not delay the rest of the reply: name, tip and chart title are shown at
    // once.
    EXPECT_EQ(shownName(desk), u"浦发银行"_s) << "the rest of the reply is shown meanwhile";
    EXPECT_EQ(desk.view->dicStockInfo().value(u"st_type"_s), QVariant(u"10"_s)) << "with the reply's own market";
    EXPECT_EQ(desk.tip(), u"可买(手):30"_s);
    EXPECT_EQ(desk.view->indexTitleView()->indexNameAndStockTF()->text(), u"浦发银行 600000"_s);

    // Down then Return picks the second market, 12, which closes the list and asks for the code
    // again without a price.
    QTest::keyClick(&desk.code(), Qt::Key_Down);
    QTest::keyClick(&desk.code(), Qt::Key_Return);
    EXPECT_FALSE(codeListShown(desk));
    ASSERT_EQ(desk.view->queries, (QList<JYMaiMaiView::StockQuery>{{u"600000"_s, std::nullopt}}));
    // The new query goes to the picked market, sent as 0x12.
    EXPECT_EQ(desk.sent(u"1025"_s).back().value(u"scdm"_s), u"\x12"_s) << "the pick's market";

    // A second reply with the same extension does not open the list again for this code; its
    // market 12 is stored.
    desk.reply({{"st_type", "12"}}, {{"svr_extend_data", gb(TwoMarkets)}});
    EXPECT_FALSE(codeListShown(desk)) << "once per code";
    EXPECT_EQ(desk.view->dicStockInfo().value(u"st_type"_s), QVariant(u"12"_s));
}

TEST(JYMaiMaiView, AnotherCodeClosesTheMarketListAndALatePickChangesNothing)
{
    Desk desk;
    desk.enterCode();
    desk.reply({}, {{"svr_extend_data", gb(TwoMarkets)}});
    ASSERT_TRUE(codeListShown(desk));

    // Entering another code closes the list and resets the markets.
    desk.enterCode(u"600036"_s);
    EXPECT_FALSE(codeListShown(desk));
    // A pick that arrives after the reset is ignored: no query, no market, no st_type, no order
    // market, and no name.
    desk.view->onCodeMarketSelected(1);

    EXPECT_TRUE(desk.view->queries.isEmpty()) << "no query for the new code";
    EXPECT_EQ(desk.view->marketInfo().defaultMkt(), QString());
    EXPECT_FALSE(desk.view->dicStockInfo().contains(u"st_type"_s));
    EXPECT_EQ(desk.view->mmParam().strSetCode(), QString());
    EXPECT_EQ(shownName(desk), u"- -"_s);
}
