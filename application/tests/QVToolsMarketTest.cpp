/*
 * Table-driven checks of the QVTools helpers that classify market codes and derive each market's
 * family, decimals, volume unit, trading hours and request data-type lists. They also check
 * splitting stock keys into market and code, and pulling keys or column ids out of parsed records
 * and table views. Record inputs are built with RecordTableBuilder and parsed by
 * PCDBFileDataModel, so the helpers see rows in the parsed form. Every case streams its input into
 * the failure message, so a failure names the row that broke.
 */
#include "Public/QVTools.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/TableColumnIdentifier.h"

#include "quote/RecordTableBuilder.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QString>
#include <QTableView>
#include <QVariantMap>

namespace {
using Table = RecordTableBuilder;

// Builds the two-entry map that getCodesAndMarketArray returns for each row, for comparing whole
// lists.
QVariantMap key(const char* code, const char* market)
{
    return {{QStringLiteral("StockCode"), QString::fromLatin1(code)}, {QStringLiteral("Market"), QString::fromLatin1(market)}};
}

// Rows parsed from a record table whose field 5 holds the given stock keys.
QList<QuoteRecord> rowsWithKeys(const QList<QByteArray>& keys)
{
    Table table;
    // A 16-wide text field holds the key and a 4-byte packed field the price; each record gives
    // values in this field order.
    table.field(QuoteDataTypeIds::StockKey, Table::Text, 16).field(QuoteDataTypeIds::LatestPrice, Table::Packed, 4);
    for (const QByteArray& stockKey : keys)
        table.record({stockKey, Table::packed(0x80000000)});
    return PCDBFileDataModel(table.build()).arrBody();
}
}

TEST(QVTools, MarketSets)
{
    struct Case
    {
        const char* market;
        bool huShen, hongKong, america, shown, keyboard, fund;
    };
    // Matching is exact and case-sensitive: "usha", the empty string and the full stock key
    // "USHA600000" fail every test. Codes such as UNQS are in the isMeiGuMarket set and accepted
    // for the keyboard but fail isValidateMarket. UIFF is in none of the three region sets yet
    // passes both validity checks, and USHJ and USZJ are both isHuShenMarket and fund markets.
    const Case cases[] = {
        {"USHA", true, false, false, true, true, false},  {"USHD", true, false, false, true, true, false},
        {"UTII", true, false, false, true, true, false},  {"USZH", true, false, false, true, true, false},
        {"URFI", true, false, false, true, true, false},  {"USHJ", true, false, false, true, true, true},
        {"USZJ", true, false, false, true, true, true},   {"UHKM", false, true, false, true, true, false},
        {"UHKI", false, true, false, true, true, false},  {"UHKG", false, true, false, true, true, false},
        {"UFII", false, false, true, true, true, false},  {"UNQS", false, false, true, false, true, false},
        {"UNQQ", false, false, true, false, true, false}, {"UNYN", false, false, true, false, true, false},
        {"UNYA", false, false, true, false, true, false}, {"UIFF", false, false, false, true, true, false},
        {"usha", false, false, false, false, false, false}, {"", false, false, false, false, false, false},
        {"USHA600000", false, false, false, false, false, false},
    };
    // All six predicates are checked for every code, so a code that wrongly lands in an extra set
    // also fails.
    for (const Case& c : cases) {
        const QString market = QString::fromLatin1(c.market);
        EXPECT_EQ(QVTools::isHuShenMarket(market), c.huShen) << c.market;
        EXPECT_EQ(QVTools::isHongKongMarket(market), c.hongKong) << c.market;
        EXPECT_EQ(QVTools::isMeiGuMarket(market), c.america) << c.market;
        EXPECT_EQ(QVTools::isValidateMarket(market), c.shown) << c.market;
        EXPECT_EQ(QVTools::isValidateForKeyBoardSpirit(market), c.keyboard) << c.market;
        EXPECT_EQ(QVTools::isJiJinMarket(market), c.fund) << c.market;
    }
}

TEST(QVTools, FamiliesDecimalsAndVolumeUnits)
{
    struct Case
    {
        const char* market;
        int family;
        int decimals;
        double volumeUnit;
    };
    // Families run from 0 to 8. Decimals are 2 for the first three families, 1 for UIFF and 3 for
    // the rest. The volume unit is 100 for the Shanghai, Shenzhen and fund codes and 1 for all
    // others.
    const Case cases[] = {
        {"USHA", 0, 2, 100}, {"USZA", 0, 2, 100}, {"USHT", 0, 2, 100}, {"USHI", 1, 2, 100}, {"USZI", 1, 2, 100},
        {"URFI", 2, 2, 100}, {"UHKI", 3, 2, 1},   {"UHKM", 4, 3, 1},   {"UHKG", 4, 3, 1},   {"UIFF", 5, 1, 1},
        {"UFII", 6, 3, 1},   {"UNYN", 7, 3, 1},   {"UNQS", 7, 3, 1},   {"UNYA", 7, 3, 1},   {"UNQQ", 7, 3, 1},
        {"USHJ", 8, 3, 100}, {"USZJ", 8, 3, 100},
        // Shanghai and Shenzhen codes outside the family table, and unknown codes, are A shares.
        {"USHD", 0, 2, 100}, {"USZB", 0, 2, 100}, {"XXXX", 0, 2, 100}, {"", 0, 2, 100},
    };
    for (const Case& c : cases) {
        const QString market = QString::fromLatin1(c.market);
        EXPECT_EQ(QVTools::getStockTypeWithMarket(market), c.family) << c.market;
        EXPECT_EQ(QVTools::getPrecisionTypeWithMarket(market), c.decimals) << c.market;
        EXPECT_EQ(QVTools::getVolumeUintWithMarket(market), c.volumeUnit) << c.market;
    }
    // getMinDealValue gives 10 to the minus d only for 1, 2 or 3 decimals; any other count,
    // including 0, 4 and -1, gives 0.01.
    const std::pair<int, double> steps[] = {{1, 0.1}, {2, 0.01}, {3, 0.001}, {0, 0.01}, {4, 0.01}, {-1, 0.01}};
    for (const auto& [decimals, step] : steps)
        EXPECT_EQ(QVTools::getMinDealValue(decimals), step) << decimals;
}

TEST(QVTools, OpenTimeIncludesTheBoundsOfEachSession)
{
    struct Case
    {
        const char* market;
        int hhmm;
        bool open;
    };
    // Times are hour * 100 + minute, so 1259 is 12:59. Both ends of each session count as open:
    // USHA is open at 930 and 1130 but not at 1131. UNQS stays open at 1230, so its day has no
    // midday break, while the UHKM midday gap runs from 1201 to 1259.
    const Case cases[] = {
        {"USHA", 929, false}, {"USHA", 930, true},  {"USHA", 1130, true},  {"USHA", 1131, false},
        {"USHA", 1259, false}, {"USHA", 1300, true}, {"USHA", 1500, true},  {"USHA", 1501, false},
        {"UHKM", 929, false}, {"UHKM", 930, true},  {"UHKM", 1200, true},  {"UHKM", 1201, false},
        {"UHKM", 1259, false}, {"UHKM", 1300, true}, {"UHKM", 1600, true},  {"UHKM", 1601, false},
        {"UNQS", 929, false}, {"UNQS", 930, true},  {"UNQS", 1230, true},  {"UNQS", 1600, true},
        {"UNQS", 1601, false},
        // Families 3 and 4 keep Hong Kong hours, 6 and 7 US hours, all others Shanghai and Shenzhen.
        {"UHKI", 1200, true}, {"UFII", 1600, true}, {"UIFF", 1200, false}, {"USHJ", 1500, true},
        {"XXXX", 1530, false}, {"USHA", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVTools::isOpenTime(c.hhmm, QString::fromLatin1(c.market)), c.open) << c.market << " " << c.hhmm;

    // The per-market helpers agree with isOpenTime: Shanghai and Shenzhen are closed at 1200, Hong
    // Kong is open at 1200 but closed at 1230, and the US is open at 1230.
    EXPECT_TRUE(QVTools::isHuShenMarketOpenTime(1300));
    EXPECT_FALSE(QVTools::isHuShenMarketOpenTime(1200));
    EXPECT_TRUE(QVTools::isHongKongMarketOpenTime(1200));
    EXPECT_FALSE(QVTools::isHongKongMarketOpenTime(1230));
    EXPECT_TRUE(QVTools::isAmericanMarketOpenTime(1230));
    EXPECT_FALSE(QVTools::isAmericanMarketOpenTime(1601));
}

TEST(QVTools, KLineCycleToRequestKind)
{
    // Cycles 11 to 19 give cycle minus 6 (13 gives 7), 5 gives 3, and 6, 8 and 10 give 0. Any
    // other cycle gives cycle minus 5, so 20 gives 15 and even 0 comes back as -5.
    const std::pair<int, int> cases[] = {{5, 3},   {6, 0},   {8, 0},   {10, 0},  {11, 5},  {12, 6},
                                         {13, 7},  {14, 8},  {15, 9},  {16, 10}, {17, 11}, {18, 12},
                                         {19, 13}, {4, -1},  {20, 15}, {0, -5},  {25, 20}};
    for (const auto& [cycle, kind] : cases)
        EXPECT_EQ(QVTools::createRequestTypeWithKLineCycleType(cycle), kind) << cycle;
}

TEST(QVTools, DataTypesOfEachRequestKind)
{
    // The two lists differ only by the trailing id 7997896.
    const QString day = QStringLiteral("7,8,9,11,13,19");
    const QString dayWithTurnover = QStringLiteral("7,8,9,11,13,19,7997896");
    struct Case
    {
        int kind;
        const char* market;
        QString list;
    };
    // The list depends on the market as well as the kind: kind 3 gives the shorter day list for
    // UHKM and USHI but the longer one for USHA. Kinds 1, 2, 4 and 14 have their own lists, and
    // kinds 0, 15 and -1 give a null string.
    const Case cases[] = {
        {1, "USHA", QStringLiteral("1,10,13,19,40")},
        {2, "USHA", QStringLiteral("1,10,12,13,18,49")},
        {4, "USHA", QStringLiteral("13,18,14,61")},
        {7, "UHKM", dayWithTurnover},
        {8, "UHKM", dayWithTurnover},
        {14, "USHA", QStringLiteral("5,223,224,225,226,237,238,259,260")},
        {3, "UHKM", day},
        {3, "USHI", day},
        {13, "USZI", day},
        {3, "USHA", dayWithTurnover},
        {5, "UNQS", dayWithTurnover},
        {6, "USZA", dayWithTurnover},
        {9, "UHKG", dayWithTurnover},
        {10, "USHA", dayWithTurnover},
        {11, "USHA", dayWithTurnover},
        {12, "USHA", dayWithTurnover},
        {0, "USHA", QString()},
        {15, "USHA", QString()},
        {-1, "USHA", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVTools::createDataTypeWithRequestType(c.kind, QString::fromLatin1(c.market)), c.list) << c.kind << " " << c.market;
}

TEST(QVTools, StockKeyParts)
{
    struct Case
    {
        QString stockKey;
        QString market;
        QString code;
        bool hasMap;
    };
    // The first four characters are the market and the rest is the code. A key shorter than four,
    // such as "USH", is returned whole as both market and code. Text after an embedded NUL is
    // ignored, so a NUL right after the market leaves an empty code. A map exists only when the
    // code is non-empty.
    const Case cases[] = {
        {QStringLiteral("USHA600000"), QStringLiteral("USHA"), QStringLiteral("600000"), true},
        {QStringLiteral("USH"), QStringLiteral("USH"), QStringLiteral("USH"), false},
        {QStringLiteral("USHA"), QStringLiteral("USHA"), QString(), false},
        {QStringLiteral("UHKM0"), QStringLiteral("UHKM"), QStringLiteral("0"), true},
        {QString::fromUtf16(u"USHA600000\0USZA", 15), QStringLiteral("USHA"), QStringLiteral("600000"), true},
        {QString::fromUtf16(u"USHA\0" u"600000", 11), QStringLiteral("USHA"), QString(), false},
        {QString(), QString(), QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QVTools::getMarketString(c.stockKey), c.market) << c.stockKey.toStdString();
        EXPECT_EQ(QVTools::getCodeString(c.stockKey), c.code) << c.stockKey.toStdString();
        // When present, the map holds exactly the two keys StockCode and Market.
        const std::optional<QVariantMap> map = QVTools::getStkMktDict(c.stockKey);
        ASSERT_EQ(map.has_value(), c.hasMap) << c.stockKey.toStdString();
        if (map) {
            EXPECT_EQ(map->value(QStringLiteral("StockCode")).toString(), c.code);
            EXPECT_EQ(map->value(QStringLiteral("Market")).toString(), c.market);
            EXPECT_EQ(map->size(), 2);
        }
    }
}

TEST(QVTools, CodesAndMarketsOfRecordsStopAtTheFirstWithoutAKey)
{
    // The third key is empty. getCodesAndMarketArray stops at that row and yields two maps, while
    // getCodesArray keeps all four rows, with an empty code for the keyless one.
    const QList<QuoteRecord> rows = rowsWithKeys({"USHA600000", "UHKM00700", "", "USZA000001"});
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(QVTools::getCodesAndMarketArray(rows), (QList<QVariantMap>{key("600000", "USHA"), key("00700", "UHKM")}));
    EXPECT_EQ(QVTools::getCodesArray(rows),
              (QStringList{QStringLiteral("600000"), QStringLiteral("00700"), QString(), QStringLiteral("000001")}));

    // A table with no key field at all gives empty lists from both helpers.
    const QList<QuoteRecord> keyless =
        PCDBFileDataModel(Table().field(QuoteDataTypeIds::LatestPrice, Table::Packed, 4).record({Table::packed(1)}).build())
            .arrBody();
    ASSERT_EQ(keyless.size(), 1);
    EXPECT_TRUE(QVTools::getCodesAndMarketArray(keyless).isEmpty());
    EXPECT_TRUE(QVTools::getCodesArray(keyless).isEmpty());
    EXPECT_TRUE(QVTools::getCodesAndMarketArray({}).isEmpty());
}

TEST(QVTools, TableDataTypesFollowTheShownColumnOrderWithoutTheRowNumber)
{
    QStandardItemModel model(0, 4);
    // The ids are stored under TableColumnIdentifier::Role on the horizontal header; "1" is the
    // row number, and the helper leaves it out.
    const char* identifiers[] = {"1", "10", "5", "199112"};
    for (int column = 0; column < 4; ++column)
        model.setHeaderData(column, Qt::Horizontal, QString::fromLatin1(identifiers[column]), TableColumnIdentifier::Role);
    QTableView table;
    // A view with no model gives an empty list.
    EXPECT_TRUE(QVTools::getTableDataTypes(&table).isEmpty());
    table.setModel(&model);
    EXPECT_EQ(QVTools::getTableDataTypes(&table),
              (QStringList{QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("199112")}));
    // After moving section 3 to the front, the ids follow visual order: 199112, 10, 5. Hiding
    // logical column 2 still leaves its id "5" in the list.
    table.horizontalHeader()->moveSection(3, 0);
    table.setColumnHidden(2, true);
    EXPECT_EQ(QVTools::getTableDataTypes(&table),
              (QStringList{QStringLiteral("199112"), QStringLiteral("10"), QStringLiteral("5")}));
    EXPECT_TRUE(QVTools::getTableDataTypes(nullptr).isEmpty());
}

TEST(QVTools, DataTypeListsLeaveOutTheRowNumberAndEmptyIds)
{
    const QStringList ids{QStringLiteral("1"), QStringLiteral("10"), QString(), QStringLiteral("13")};
    // Ids of "1" and empty ids are dropped and the rest joined with commas. Nothing left gives an
    // empty string, while an empty input gives nullopt, so the two cases can be told apart.
    EXPECT_EQ(QVTools::dataTypesToString(ids), QStringLiteral("10,13"));
    EXPECT_EQ(QVTools::dataTypesToString({QStringLiteral("1"), QString()}), QString());
    EXPECT_EQ(QVTools::dataTypesToString({}), std::nullopt);

    const QStringList numbers{QStringLiteral("1"), QStringLiteral("10"), QString(), QStringLiteral("7997896"),
                              QStringLiteral("0"), QStringLiteral("abc")};
    // Besides "1" and empty ids, "0" and the non-numeric "abc" are dropped. A list holding only
    // "1" gives an empty list, and an empty input gives nullopt.
    EXPECT_EQ(QVTools::dataTypesToNumberArray(numbers), (QList<int>{10, 7997896}));
    EXPECT_EQ(QVTools::dataTypesToNumberArray({QStringLiteral("1")}), QList<int>());
    EXPECT_EQ(QVTools::dataTypesToNumberArray({}), std::nullopt);
}
