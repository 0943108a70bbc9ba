/*
 * Tests the static column helpers of the thumbnail list one class of sort id at a time: mapping an
 * id to its sort and title, adding the ids a computed value needs, formatting, and colouring. It
 * then checks the computed values built from a record's fields and the basis of index futures
 * against reference index prices, which arrive by answer, by push, or by the list's own query
 * while shown. The last test fills a whole row cell through a loaded one-row list, so a failure
 * there after the helper tests pass points at how a row is put together.
 */
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"

#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"
#include "Public/QueryQuotaDataModule.h"

#include "SelfListFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using List = ThumbnailTableViewController;
constexpr double NoValue = QuoteDataTypeIds::NoValue;

// Builds an index-futures row keyed with the UIFF market prefix, carrying only field 10, which the
// basis tests treat as the contract's latest price.
QuoteRecord futuresRow(const QString& code, double latest)
{
    return listRow(u"UIFF"_s + code, u"期指"_s, {{10, latest}});
}

// Maps each reference index code to a row whose field 10 holds the given price; the rows are keyed
// with market prefixes while the hash is keyed by bare code.
QHash<QString, QuoteRecord> indexPrices(double csi300, double sse50, double csi500)
{
    return {{u"399300"_s, listRow(u"USZI399300"_s, {}, {{10, csi300}})},
            {u"1B0016"_s, listRow(u"USHI1B0016"_s, {}, {{10, sse50}})},
            {u"1B0905"_s, listRow(u"USHI1B0905"_s, {}, {{10, csi500}})}};
}

// A loaded small list whose only record is `row`, sorted by `sortID`.
struct OneRowList : SelfListFixture<List>
{
    // The view is loaded before the sort id, the count and the single-record data array are set.
    OneRowList(const QuoteRecord& row, qint64 sortID)
    {
        list.view();
        list.setSortID(sortID);
        list.setCount(1);
        list.stockModel()->setMainStockTableViewDataArray({row});
    }
};
}

TEST(ThumbnailTableViewController, ShowsTheChangePercentForUnsortedAndPlainSorts)
{
    // Ids 55, 5, 10 and 0 all fall back to sort id 199112, just as 199112 maps to itself.
    for (qint64 id : {55, 5, 10, 199112, 0})
        EXPECT_EQ(List::getSortID(id), 199112) << id;
    // These ids are kept unchanged.
    for (qint64 id : {15, 133778, 3541450, 1})
        EXPECT_EQ(List::getSortID(id), id) << id;
    EXPECT_EQ(List::getSortItemName(199112), u"涨幅%"_s);
    EXPECT_EQ(List::getSortItemName(15), u"内盘"_s);
    // Id 2820564 gets the same title as 15, and id 84 gets no title at all.
    EXPECT_EQ(List::getSortItemName(2820564), u"内盘"_s);
    EXPECT_FALSE(List::getSortItemName(84).has_value());
    // The later of two titles stands.
    EXPECT_EQ(List::getSortItemName(4065737), u"买价"_s);
    EXPECT_EQ(List::getSortItemName(4131273), u"卖价"_s);
    EXPECT_EQ(List::getSortItemName(526792), u"振幅"_s);
    // All of these need a computed value, while 3541450 is read straight from the record.
    for (qint64 id : {264648, 199112, 133778, 1247689, 15})
        EXPECT_TRUE(List::dataItemNeedsCalculate(id)) << id;
    EXPECT_FALSE(List::dataItemNeedsCalculate(3541450));
}

// Each computed id appends the field ids it needs to the request list, and an id already present
// is not added again.
TEST(ThumbnailTableViewController, AddsTheIdsAComputationNeedsOnce)
{
    // For example, 1247689 starting from {5, 9} gains 8 and 6 but not a second 9, and 264648 adds
    // nothing because 66 is already there.
    const struct
    {
        qint64 id;
        QList<int> before, after;
    } cases[] = {
        {15, {5, 55}, {5, 55, 13, 14}},
        {199112, {5, 10}, {5, 10, 66}},
        {264648, {5, 66}, {5, 66}},
        {1247689, {5, 9}, {5, 9, 8, 6}},
        {133778, {5}, {5}},
        {19, {5}, {5}},
    };
    for (const auto& c : cases) {
        QList<int> items = c.before;
        EXPECT_EQ(List::handleSpectialDataItem(c.id, items), c.after) << c.id;
    }
}

TEST(ThumbnailTableViewController, FormatsEachClassOfValue)
{
    // For example, 1234567 at id 15 and unit 100 divides to 12345.67, which prints as 1.23万.
    const struct
    {
        qint64 id;
        std::optional<QuoteValue> value;
        int precision;
        double unit;
        QString text;
    } cases[] = {
        {10, QuoteValue(-10.5), 2, 100, u"10.50"_s},
        {4065737, QuoteValue(3512.34), 1, 1, u"3512.3"_s},
        {264648, QuoteValue(-0.5), 2, 100, u"-0.50"_s},
        {264648, QuoteValue(0.5), 3, 1, u"0.500"_s},
        {15, QuoteValue(1234567.0), 2, 100, u"1.23万"_s},
        {49, QuoteValue(500.0), 2, 1, u"500"_s},
        {19, QuoteValue(2.5e8), 2, 100, u"2.50亿"_s},
        {65, QuoteValue(12.34), 2, 100, u"12"_s},
        {71, QuoteValue(25000.0), 2, 100, u"+2.50万"_s},
        {71, QuoteValue(-300.0), 2, 100, u"-300"_s},
        {133778, QuoteValue(12.34), 1, 1, u"+12.3"_s},
        {133778, QuoteValue(-2.0), 1, 1, u"-2.0"_s},
        {199112, QuoteValue(1.234), 2, 100, u"+1.23"_s},
        {199112, QuoteValue(0.0), 2, 100, u"0.00"_s},
        {1771976, QuoteValue(1.5), 2, 100, u"1.50"_s},
        // Amplitude is shown, not hidden behind "--".
        {1247689, QuoteValue(3.456), 2, 100, u"3.46"_s},
        {526792, QuoteValue(2.0), 2, 100, u"2.00"_s},
        {1, QuoteValue(2.0), 2, 100, u"--"_s},
        {3541450, QuoteValue(1.23456789e14), 2, 100, u"123.46万亿"_s},
        {619, QuoteValue(9876.5), 2, 100, u"9876.50"_s},
        {10, QuoteValue(NoValue), 2, 100, u"--"_s},
        {10, std::nullopt, 2, 100, u"--"_s},
        {10, QuoteValue(10.0), -1, 100, u"--"_s},
        {19, QuoteValue(u""_s), 2, 100, QString()},
    };
    // A null value pointer and NoValue both give "--", as does a negative precision. An empty text
    // value gives an empty string, not "--".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(List::formatSortItem(c.value ? &*c.value : nullptr, c.id, c.precision, c.unit), c.text);
    }
    // The string form parses the text first, so "--", an empty string and 4294967295 all come back
    // as "--".
    EXPECT_EQ(List::withUnitFloat(u"9876.5"_s), u"9876.50"_s);
    EXPECT_EQ(List::withUnitFloat(u"123456789000000"_s), u"123.46万亿"_s);
    EXPECT_EQ(List::withUnitFloat(u"-25000"_s), u"-2.50万"_s);
    EXPECT_EQ(List::withUnitFloat(u"--"_s), u"--"_s);
    EXPECT_EQ(List::withUnitFloat(u"4294967295"_s), u"--"_s);
    EXPECT_EQ(List::withUnitFloat(QString()), u"--"_s);
}

// Ids given a reference compare against it: above is rise, below is fall, and equal, NoValue or no
// reference is neutral. The rest take a fixed colour or one set by sign.
TEST(ThumbnailTableViewController, ColoursEachClassOfValue)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    const struct
    {
        qint64 id;
        double value;
        std::optional<double> reference;
        QColor color;
    } cases[] = {
        {10, 10.5, 10.0, rise},     {8, 9.5, 10.0, fall},      {4131273, 10.0, 10.0, neutral},
        {10, NoValue, 10.0, neutral}, {10, 10.5, std::nullopt, neutral},
        {14, -1, {}, rise},         {25, 0, {}, rise},         {15, 5, {}, fall},
        {2820564, 5, {}, fall},     {133778, 1.5, {}, rise},   {199112, -0.1, {}, fall},
        {264648, 0, {}, neutral},   {461256, NoValue, {}, neutral}, {19, 5, {}, neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QuoteValue value(c.value);
        EXPECT_EQ(List::getSortItemColor(c.id, &value, c.reference), c.color);
    }
}

// Day volumes above 2^31 shares must not be truncated: 3e9 minus 1e9 gives 2e9. The other value is
// (10.5 − 9.5) / 10.0 × 100 = 10.
TEST(ThumbnailTableViewController, ComputesInnerVolumeAmplitudeAndMarketValueOnlyFromKnownFields)
{
    // Day volumes above 2^31 shares.
    EXPECT_EQ(List::getNeiPanOfData(listRow(u"USHA600000"_s, {}, {{13, 3e9}, {14, 1e9}})), 2e9);
    // An unknown field, or a zero in field 6 (which the division needs), gives no value instead of
    // a number.
    EXPECT_FALSE(List::getNeiPanOfData(listRow(u"USHA600000"_s, {}, {{13, 3e9}, {14, NoValue}})));
    EXPECT_NEAR(*List::getZhenFuOfData(listRow(u"USHA600000"_s, {}, {{8, 10.5}, {9, 9.5}, {6, 10.0}})), 10.0, 1e-9);
    EXPECT_FALSE(List::getZhenFuOfData(listRow(u"USHA600000"_s, {}, {{8, 10.5}, {9, 9.5}, {6, 0.0}})));
    // Field 10 times field 402: 10.0 × 1e9 = 1e10.
    EXPECT_EQ(List::getZongShiZhiOfData(listRow(u"USHA600000"_s, {}, {{10, 10.0}, {402, 1e9}})), 1e10);
    // Unknown is none, never 0: a pushed row keeps its requested market value.
    EXPECT_FALSE(List::getZongShiZhiOfData(listRow(u"USHA600000"_s, {}, {{10, 10.0}})));
    EXPECT_FALSE(List::getZongShiZhiOfData(listRow(u"USHA600000"_s, {}, {{10, NoValue}, {402, 1e9}})));

    // The header match needs the code to have at least the given length, so "I" and an empty code
    // fail.
    EXPECT_TRUE(List::codeHeaderIsEqualTo(u"IF"_s, u"IF2412"_s, 2));
    EXPECT_FALSE(List::codeHeaderIsEqualTo(u"IF"_s, u"I"_s, 2));
    EXPECT_FALSE(List::codeHeaderIsEqualTo(u"IF"_s, QString(), 2));
    EXPECT_TRUE(List::isGuZhiQiHuoData(u"UIFF"_s));
    EXPECT_FALSE(List::isGuZhiQiHuoData(u"USHA"_s));
}

// IF is measured against 399300, IH against 1B0016 and IC against 1B0905, so 3500 minus 3400, 2500
// and 5500 gives 100, 1000 and -2000. TF has no reference index.
TEST(ThumbnailTableViewController, TakesTheBasisAgainstTheContractsReferenceIndex)
{
    SelfListFixture<List> f;
    f.list.view();
    // No basis exists before any index price has arrived.
    EXPECT_FALSE(f.list.getQiXianChaOfData(futuresRow(u"IF2412"_s, 3500)));
    f.list.receiveQuotaData(indexPrices(3400, 2500, 5500));
    const struct
    {
        QString code;
        std::optional<double> basis;
    } cases[] = {{u"IF2412"_s, 100}, {u"IH2412"_s, 1000}, {u"IC2412"_s, -2000}, {u"TF2412"_s, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(f.list.getQiXianChaOfData(futuresRow(c.code, 3500)), c.basis) << c.code.toStdString();
    // A contract price of 0 also gives no basis.
    EXPECT_FALSE(f.list.getQiXianChaOfData(futuresRow(u"IF2412"_s, 0)));

    // A push with price 0 is ignored; an empty answer keeps the prices.
    f.list.receiveRealTimeQuotaData({{u"399300"_s, listRow(u"USZI399300"_s, {}, {{10, 0.0}})},
                                     {u"1B0016"_s, listRow(u"USHI1B0016"_s, {}, {{10, 2600.0}})}});
    f.list.receiveQuotaData({});
    // 399300 keeps 3400 from the earlier answer, while 1B0016 takes the pushed 2600.
    EXPECT_EQ(f.list.getXianJiaOfIndexForQiXianCha(u"399300"_s), 3400);
    EXPECT_EQ(f.list.getXianJiaOfIndexForQiXianCha(u"1B0016"_s), 2600);
    EXPECT_FALSE(f.list.getXianJiaOfIndexForQiXianCha(QString()));
}

// Showing the list sends a lookup (id 9) for the three index codes. The market answer then starts
// two data requests, the first asking datatypes 5 and 10. The data answer and pushes set the
// prices, and hiding the view deletes the subscription.
TEST(ThumbnailTableViewController, QueriesTheReferenceIndexesWhileShown)
{
    SelfListFixture<List> f;
    f.show();
    QueryQuotaDataModule* module = f.list.queryQuotaDataModule();
    ASSERT_TRUE(module);
    ASSERT_FALSE(f.service.writes().isEmpty());
    const FakeQuoteRequest lookup = FakeQuoteRequest::parse(0, f.service.writes().last().text);
    EXPECT_EQ(lookup.id(), 9);
    EXPECT_EQ(lookup.list(u"codelist"_s), QStringList({u"1B0905"_s, u"1B0016"_s, u"399300"_s}));
    // Writes are counted from here so that only the requests caused by the injected market answer
    // are inspected.
    const qsizetype from = f.service.writes().size();
    QList<QuoteRecord> keys;
    for (const QString& key : {u"USHI1B0905"_s, u"USHI1B0016"_s, u"USZI399300"_s})
        keys.append(listRow(key, {}));
    f.service.injectRecords(module->instanceQueryMarket(), keys);
    const QList<FakeQuoteRequest> data = f.dataRequestsSince(from);
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[0].list(u"datatype"_s), QStringList({u"5"_s, u"10"_s}));
    f.answerDataRequests({listRow(u"USHI1B0905"_s, {}, {{10, 5500.0}}), listRow(u"USHI1B0016"_s, {}, {{10, 2500.0}}),
                          listRow(u"USZI399300"_s, {}, {{10, 3400.0}})},
                         from);
    EXPECT_EQ(f.list.getXianJiaOfIndexForQiXianCha(u"1B0905"_s), 5500);
    EXPECT_TRUE(f.subscriptionTexts().join(u' ').contains(u"action=add"_s));
    // A push on instance 10001 overwrites the answered 3400 with 3410.
    f.service.injectPush(10001, {listRow(u"USZI399300"_s, {}, {{10, 3410.0}})});
    EXPECT_EQ(f.list.getXianJiaOfIndexForQiXianCha(u"399300"_s), 3410);

    const qsizetype subscribed = f.subscriptionTexts().size();
    f.list.view()->hide();
    EXPECT_TRUE(f.subscriptionTexts().mid(subscribed).join(u' ').contains(u"action=delete"_s));
}

// The row is sorted by 15, so its third cell shows 3e9 − 1e9 = 2e9. At unit 100 this becomes 2e7,
// printed as 2000.00万 in the fall colour, and the computed value is written back into the page
// record.
TEST(ThumbnailTableViewController, FillsARowAndKeepsTheComputedValue)
{
    OneRowList f(listRow(u"USHA600000"_s, u"浦发银行"_s, {{6, 10.0}, {10, 10.5}, {13, 3e9}, {14, 1e9}}), 15);
    // With the code in the self-stock list, the name takes colour (0, 150, 255). The code cell
    // drops the four-character market prefix.
    f.selfStocks.setSelfStocks({u"USHA600000"_s});
    const ThumbnailRowCell cell = f.list.rowCell(0);
    EXPECT_EQ(cell.stockName, u"浦发银行"_s);
    EXPECT_EQ(cell.stockNameColor, QColor(0, 150, 255));
    EXPECT_EQ(cell.stockCode, u"600000"_s);
    EXPECT_EQ(cell.currentPrice, u"10.50"_s);
    EXPECT_EQ(cell.currentPriceColor, QVTools::riseColor());
    EXPECT_EQ(cell.priceChange, u"2000.00万"_s);
    EXPECT_EQ(cell.priceChangeColor, QVTools::fallColor());
    EXPECT_EQ(f.list.page()[0].get(15)->toDouble(), 2e9);
    // An index past the last row yields a default-constructed cell.
    EXPECT_EQ(f.list.rowCell(1), ThumbnailRowCell());

    // An index-futures price compares with the settlement; an absent name shows "--".
    OneRowList futures(listRow(u"UIFFIF2412"_s, {}, {{6, 3600.0}, {66, 3450.0}, {10, 3519.0}}), 0);
    const ThumbnailRowCell contract = futures.list.rowCell(0);
    EXPECT_EQ(contract.stockName, u"--"_s);
    EXPECT_EQ(contract.currentPriceColor, QVTools::riseColor());
    EXPECT_EQ(contract.priceChange, u"+2.00"_s);
    EXPECT_EQ(contract.stockNameColor, QVTools::neutralColor());

    // The basis before any reference answer, and a text value, show nothing.
    OneRowList basis(futuresRow(u"IF2412"_s, 3500), 133778);
    EXPECT_EQ(basis.list.rowCell(0).priceChange, QString());
    OneRowList text(listRow(u"USHA600000"_s, u"甲"_s, {{10, 10.0}}), 619);
    QList<QuoteRecord> rows = text.list.page();
    // Field 619 is replaced with an empty text value and pushed back through the model, so the
    // cell must also be empty.
    rows[0].set(619, QuoteValue(QString()));
    text.list.stockModel()->setMainStockTableViewDataArray(rows);
    EXPECT_EQ(text.list.rowCell(0).priceChange, QString());
}
