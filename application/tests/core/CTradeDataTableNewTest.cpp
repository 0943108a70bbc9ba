/*
 * Checks how a parsed trade table gives out cells as text: by column id, by caption, or by id
 * together with caption. It also checks how the decimal settings reshape a column's number format.
 * Each test fills a fresh table from the two-row reply built by fillStocks, so row 0 and row 1 are
 * the two stocks in the order given there.
 */
#include "Trade/CTradeDataTableNew.h"

#include "QStringPrinting.h"
#include "support/Gb18030Text.h"
#include "support/Hd10Builder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::Hd10Column;

namespace {

// These are the column ids written into the built table, and the same numbers are the ids that
// GetValueByWtId looks up.
constexpr long Code = 2102;
constexpr long Name = 2103;
constexpr long Price = 2124;

// Code, name (caption "zqmc") and a price with two decimals, one row a stock.
void fillStocks(CTradeDataTable& table)
{
    // Each id is ORed with its type bits (0x2000 text, 0x5000 decimal, as the fixture header names
    // them), and 0xC2 is the money display, which is why 11.25 reads back with two decimals.
    const std::vector<Hd10Column> columns{{0x2000 | Code, 0, 8, ""},
                                          {0x2000 | Name, 0, 16, "zqmc"},
                                          {0x5000 | Price, 0, 0xC2, ""}};
    const std::string hd10 = testsupport::buildHd10(
        columns, {{std::string("600000"), testsupport::Gb18030("浦发银行"), 10.5}, {std::string("000001"), std::string("PAYH"), 11.25}});
    table.ParseBuffer(hd10.data(), int(hd10.size()), nullptr);
}

} // namespace

TEST(CTradeDataTableNew, CellsReadAsTextByColumnIdOrCaption)
{
    CTradeDataTableNew table;
    fillStocks(table);
    EXPECT_EQ(table.GetValueByWtId(0, Code), u"600000"_s);
    EXPECT_EQ(table.GetValueByWtId(1, Price), u"11.25"_s);
    EXPECT_EQ(table.GetValueByCaption(0, "zqmc"), u"浦发银行"_s);
    EXPECT_EQ(CTradeDataTableNew::GetValueByWtId(table, 1, Code), u"000001"_s) << "the form for the library's tables";
}

TEST(CTradeDataTableNew, AMissingRowOrColumnReadsEmpty)
{
    CTradeDataTableNew table;
    fillStocks(table);
    for (int row = 0; row < table.GetRowCount(); ++row)
        EXPECT_EQ(table.GetValueByWtId(row, 3016), u""_s) << row;
    EXPECT_EQ(table.GetValueByWtId(table.GetRowCount(), Code), u""_s);
    EXPECT_EQ(table.GetValueByWtId(-1, Code), u""_s);
    EXPECT_EQ(table.GetValueByCaption(table.GetRowCount(), "zqmc"), u""_s);
    EXPECT_EQ(table.GetValueByCaption(0, "zqjg"), u""_s);
    // An id of -1 must not match a column that was built without an id.
    EXPECT_EQ(table.GetValueByWtId(0, -1), u""_s) << "not the columns without an id";

    const CTradeDataTableNew empty;
    EXPECT_EQ(empty.GetValueByWtId(0, Code), u""_s);
    EXPECT_EQ(empty.GetValueByCaption(0, "zqmc"), u""_s);
}

TEST(CTradeDataTableNew, IdAndCaptionReadsByTheCaptionAlone)
{
    CTradeDataTableNew table;
    fillStocks(table);
    // The caption wins even though the id names a different column that does exist.
    EXPECT_EQ(table.GetValueByIdCaption(0, Code, "zqmc"), u"浦发银行"_s);
    EXPECT_EQ(table.GetValueByIdCaption(0, Code, "zqdm"), u""_s) << "column 2102 exists, the caption does not";
    EXPECT_EQ(table.GetValueByIdCaption(1, 9999, "zqmc"), u"PAYH"_s);
}

TEST(CTradeDataTableNew, DecimalsChangeTheFormatsLowBitsOnly)
{
    CTradeDataTableNew table;
    fillStocks(table);
    // Three decimals turn 10.5 into 10.500 on the decimal price column, while the text code column
    // keeps its text unchanged.
    table.SetAllColumDecimal(3);
    EXPECT_EQ(table.GetValueByWtId(0, Price), u"10.500"_s);
    EXPECT_EQ(table.GetValueByWtId(0, Code), u"600000"_s);
    EXPECT_EQ(table.GetValue(0, 2).GetKind(), pendrel::TLVT_DOUBLE) << "the value type bits stay";

    table.SetColumDecimal(Price, 1);
    // After the per-column call only the price column has one decimal, so 11.25 shows as 11.2.
    EXPECT_EQ(table.GetValueByWtId(1, Price), u"11.2"_s);
    table.SetColumDecimal(3016, 0);
    EXPECT_EQ(table.GetValueByWtId(0, Price), u"10.5"_s) << "a missing column changes nothing";
}
