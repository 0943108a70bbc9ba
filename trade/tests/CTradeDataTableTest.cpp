/*
 * Exercises parsing of HD10 buffers into CTradeDataTable: column properties, cell values, row ids,
 * appending, code-page conversion, copying, and refusal of malformed or costly buffers. Buffers
 * come from buildHd10. Corruptions patch bytes at the builder's exported offsets. CorruptHd10Table
 * expects a broken buffer to add no rows or columns. CostlyHd10Table parses into a table that
 * already holds GoodTable while PoolPeakMeter records peak pool use, and bounds that peak by three
 * times the bytes plus allowances per row, per cell and for the columns.
 */
#include "trade_client/CTradeDataTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "support/Hd10Builder.h"
#include "support/PoolPeakMeter.h"
#include "trade_client/Hd10TableLayout.h"
#include "util/CTLLangEncode.h"

using testsupport::buildHd10;
using testsupport::Hd10Column;
using testsupport::Hd10Memo;

namespace {

// What a row may cost beyond its cells: the row, its place in the table and its id's entry; and
// what the columns cost once.
constexpr long long kRowCost = 100;
// The shifts give 16384 bytes for all columns together, and 2048 bytes for each single column
// below.
constexpr long long kColumnsCost = 16 << 10;
// What one column costs: its record, its property map and their entries, its id's entry.
constexpr long long kColumnCost = 2 << 10;

// No encoder is passed, so texts are taken as they stand. The answer is the row count the table
// holds afterwards; corrupt buffers give 0, and costly ones give TABLE_REFUSED.
int Parse(CTradeDataTable& table, const std::string& bytes) {
  return table.ParseBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr);
}

int IntProperty(const CTradeDataTable& table, int column, const char* name) {
  return table.GetColumnProperty(column, name).GetLong();
}

template <class T>
void Put(std::string& bytes, std::size_t at, T value) {
  // Copies value's bytes in host order to offset at. The caller keeps at + sizeof(T) inside the
  // string.
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A table with a caption, a key text column, an integer, a decimal and a memo column, and
// two rows whose memos lie in the memo area.
std::string GoodTable() {
  // The first row's code is padded so that trimming shows in the value read back. Over the memo
  // area 'helloxyz', row 0's memo is bytes 0 to 4 and row 1's is bytes 5 to 7.
  return buildHd10({{0x2000 | 2102, 0x20, 0x2A, "code"},
                    {0x3000 | 2103, 0, 0x40, "amount"},
                    {0x5000 | 2104, 0x80, 0x82, "price"},
                    {0x6000 | 2105, 0x40, 0x50, "memo"}},
                   {{std::string("  abc  "), 300, 12.5, Hd10Memo{0, 5}},
                    {std::string("600036"), -7, 3.25, Hd10Memo{5, 3}}},
                   "helloxyz");
}

TEST(CTradeDataTable, ReadsColumnsPropertiesAndCells) {
  CTradeDataTable table;
  ASSERT_EQ(Parse(table, GoodTable()), 2);
  ASSERT_EQ(table.GetColumnCount(), 4);
  EXPECT_STREQ(table.GetColumnCaption(0), "code");
  EXPECT_EQ(table.GetColumnId(0), 2102u);
  EXPECT_EQ(IntProperty(table, 0, TDT_COL_TYPE), 0x2000);
  EXPECT_EQ(IntProperty(table, 0, TDT_COL_WIDTH), 2);
  EXPECT_EQ(IntProperty(table, 0, TDT_COL_OPS), 2);
  EXPECT_EQ(IntProperty(table, 2, TDT_COL_DEC), 2);
  EXPECT_EQ(IntProperty(table, 2, TDT_COL_WIDTH), 11);
  EXPECT_EQ(IntProperty(table, 2, TDT_COL_ALIGN), 1);
  EXPECT_EQ(IntProperty(table, 3, TDT_COL_ALIGN), 2);
  EXPECT_TRUE(table.GetColumnProperty(1, TDT_COL_OPS).IsNull());
  // Surrounding spaces are trimmed from text cells.
  EXPECT_STREQ(table.GetValue(0, 0).GetString().c_str(), "abc");
  EXPECT_EQ(table.GetValue(0, 1).GetLong(), 300);
  EXPECT_EQ(table.GetValue(1, 1).GetLong(), -7);
  EXPECT_DOUBLE_EQ(table.GetValue(0, 2).GetDouble(), 12.5);
  int length = 0;
  const void* memo = table.GetValue(1, 3).GetDataBuffer(length);
  // Memo {5, 3} picks 'xyz' out of the memo area 'helloxyz'.
  EXPECT_EQ(std::string(static_cast<const char*>(memo), static_cast<std::size_t>(length)), "xyz");
}

TEST(CTradeDataTable, FoldsTypeOneThousandIntoText) {
  CTradeDataTable table;
  // A 0x1000 type reads back as the text type 0x2000, and its cell reads back as the text it
  // holds.
  ASSERT_EQ(Parse(table, buildHd10({{0x1000 | 7, 0, 0x14}}, {{std::string("ab")}})), 1);
  EXPECT_EQ(IntProperty(table, 0, TDT_COL_TYPE), 0x2000);
  EXPECT_STREQ(table.GetValue(0, 0).GetString().c_str(), "ab");
}

TEST(CTradeDataTable, EqualKeyColumnsGiveEqualRowIds) {
  CTradeDataTable table;
  ASSERT_EQ(Parse(table, buildHd10({{0x2000 | 1, 0x20, 0x08}, {0x3000 | 2, 0, 0x40}},
                                   {{std::string("K1"), 1}, {std::string("K1"), 2}, {std::string("K2"), 1}})),
            3);
  // Only the first column carries the key flag used for GoodTable's key column. Rows 0 and 1 share
  // K1 and differ only in the integer, so their ids match.
  EXPECT_EQ(table.GetRow(0)->GetId(), table.GetRow(1)->GetId());
  EXPECT_NE(table.GetRow(0)->GetId(), table.GetRow(2)->GetId());
}

TEST(CTradeDataTable, RowsWithoutKeyColumnsAreIdentifiedByTheirWholeBytes) {
  CTradeDataTable table;
  // With no key column the id comes from the row's bytes, so the two rows holding 1 share an id
  // and the row holding 2 does not.
  ASSERT_EQ(Parse(table, buildHd10({{0x3000 | 2, 0, 0x40}}, {{1}, {1}, {2}})), 3);
  EXPECT_EQ(table.GetRow(0)->GetId(), table.GetRow(1)->GetId());
  EXPECT_NE(table.GetRow(0)->GetId(), table.GetRow(2)->GetId());
}

TEST(CTradeDataTable, ParsingIntoAFilledTableAppends) {
  CTradeDataTable table;
  ASSERT_EQ(Parse(table, GoodTable()), 2);
  // The second parse adds its two rows to the two already held and answers with the total, so row
  // 3 is the second buffer's last row.
  EXPECT_EQ(Parse(table, GoodTable()), 4);
  EXPECT_STREQ(table.GetValue(3, 4).GetString().c_str(), "600036");
}

TEST(CTradeDataTable, TextsConvertFromTheSessionCodePage) {
  pendrel::CTLLangEncode utf8("zh_CN.utf-8");
  CTradeDataTable table;
  // Null bytes with zero length give -1 before any conversion is tried.
  ASSERT_EQ(table.ParseBuffer(nullptr, 0, &utf8), -1);
  // The caption and cell are written in UTF-8, the encoder's code page, and are expected back
  // converted.
  const std::string bytes = buildHd10({{0x2000 | 1, 0, 0x10, "\xE5\x90\x8D"}}, {{std::string("\xE4\xB8\xAD")}});
  ASSERT_EQ(table.ParseBuffer(bytes.data(), static_cast<int>(bytes.size()), &utf8), 1);
  EXPECT_STREQ(table.GetColumnCaption(0), "\xC3\xFB");    // GBK
  EXPECT_STREQ(table.GetValue(0, 0).GetString().c_str(), "\xD6\xD0");
}

TEST(CTradeDataTable, CopyFromReplacesRowsAndExtraPairs) {
  CTradeDataTable source;
  ASSERT_EQ(Parse(source, GoodTable()), 2);
  source.SetExtraData("total", 2);
  CTradeDataTable copy;
  copy.SetExtraData("stale", "1");
  ASSERT_EQ(Parse(copy, buildHd10({{0x3000 | 9, 0, 0x40}}, {{1}, {2}, {3}})), 3);
  // CopyFrom drops the copy's three rows, its one column and its 'stale' pair in favour of the
  // source's rows, columns and pairs.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.GetRowCount(), 2);
  EXPECT_EQ(copy.GetColumnCount(), 4);
  EXPECT_EQ(copy.GetExtraDataRef("stale"), nullptr);
  EXPECT_STREQ(copy.GetExtraDataRef("total"), "2");
  // ClearData removes the extra pairs as well as the rows.
  copy.ClearData();
  EXPECT_EQ(copy.GetRowCount(), 0);
  EXPECT_EQ(copy.GetExtraDataRef("total"), nullptr);
}

// A named patch applied to GoodTable's bytes; the name also names the test instance.
struct Corruption {
  const char* name;
  std::function<void(std::string&)> apply;
};

// Every size inside a table that does not fit makes the whole table refused.
const Corruption kCorruptions[] = {
    {"NoColumns", [](std::string& b) { Put<std::uint16_t>(b, testsupport::kHd10ColumnCountOffset, 0); }},
    {"ZeroRowSize", [](std::string& b) { Put<std::uint16_t>(b, testsupport::kHd10RowSizeOffset, 0); }},
    {"RowsOneByteBeyondTheEnd", [](std::string& b) { b.resize(b.size() - 8 - 1); }},
    {"NegativeRowCount", [](std::string& b) { Put<std::int32_t>(b, testsupport::kHd10RowCountOffset, -1); }},
    {"DescriptorsPastTheDataOffset",
     [](std::string& b) { Put<std::uint16_t>(b, testsupport::kHd10DataOffsetOffset, 16 + 4 * 4 - 1); }},
    {"CaptionAreaOverTheDescriptors",
     [](std::string& b) { Put<std::uint16_t>(b, testsupport::kHd10DataOffsetOffset, 16 + 4 * 4 + 8); }},
    {"FieldsPastTheRowSize",
     [](std::string& b) { Put<std::uint16_t>(b, testsupport::kHd10RowSizeOffset, 42 + 4 + 8 + 7); }},
    {"TextFieldPastTheRowSize", [](std::string& b) { b[testsupport::kHd10DescriptorsOffset + 3] = '\x7F'; }},
    {"MemoBeyondTheMemoArea",
     [](std::string& b) { Put<std::uint32_t>(b, 16 + 20 * 4 + (42 + 4 + 8 + 8) + 42 + 4 + 8 + 4, 6); }},
    {"MemoOffsetBeyondTheMemoArea",
     [](std::string& b) { Put<std::uint32_t>(b, 16 + 20 * 4 + 42 + 4 + 8, 0xFFFFFFF0u); }},
    {"NotAHd10Table", [](std::string& b) { b[4] = '1'; }},
    {"ShorterThanTheHead", [](std::string& b) { b.resize(15); }},
};

// Each corruption must leave a fresh table with no rows and no columns, so refusal comes before
// anything is kept.
class CorruptHd10Table : public ::testing::TestWithParam<Corruption> {};

TEST_P(CorruptHd10Table, IsRefusedAndAddsNothing) {
  std::string bytes = GoodTable();
  GetParam().apply(bytes);
  CTradeDataTable table;
  EXPECT_EQ(Parse(table, bytes), 0);
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(table.GetColumnCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(CTradeDataTable, CorruptHd10Table, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

// 201 columns over 2000 rows would make 402,000 cells from about 2,000 bytes of rows, so the parse
// must answer 0.
TEST(CTradeDataTable, CellsCannotOutnumberTheTablesBytes) {
  // Zero-width text columns: 200 columns of nothing over 2,000 one-byte rows.
  std::vector<Hd10Column> columns(200, Hd10Column{0x2000 | 1, 0, 0x00});
  columns.push_back({0x2000 | 2, 0, 0x01});
  std::vector<testsupport::Hd10Row> rows(2000, testsupport::Hd10Row(201, std::string("x")));
  CTradeDataTable table;
  EXPECT_EQ(Parse(table, buildHd10(columns, rows)), 0);
}

// A buffer maker, and the rows its parse is expected to add after GoodTable's two, or
// TABLE_REFUSED.
struct CostlyTable {
  const char* name;
  std::function<std::string()> bytes;
  int parsed;  // ParseBuffer's answer
};

// One memo column whose cells give the listed offset and length pairs over a memo area of area
// bytes of 'm'.
std::string MemoTable(const std::vector<Hd10Memo>& memos, std::size_t area) {
  std::vector<testsupport::Hd10Row> rows;
  for (const Hd10Memo& memo : memos) rows.push_back({memo});
  return buildHd10({{0x6000 | 1, 0, 0x50}}, rows, std::string(area, 'm'));
}

// The table of one row, its row count set to rows and its row's bytes repeated that often.
std::string RepeatedRows(const std::vector<Hd10Column>& columns, const testsupport::Hd10Row& row, std::int32_t rows) {
  std::string table = buildHd10(columns, {row});
  std::uint16_t rowSize = 0;
  std::memcpy(&rowSize, table.data() + testsupport::kHd10RowSizeOffset, sizeof rowSize);
  // The row is taken as the table's last rowSize bytes, so the columns must leave no memo area
  // behind it.
  const std::string bytes = table.substr(table.size() - rowSize);
  Put<std::int32_t>(table, testsupport::kHd10RowCountOffset, rows);
  // Reserving once keeps tables of up to kMaxCells rows from reallocating as each copy is
  // appended.
  table.reserve(table.size() + rowSize * static_cast<std::size_t>(rows - 1));
  for (std::int32_t i = 1; i < rows; ++i) table += bytes;
  return table;
}

std::string OneByteRows(std::int32_t rows, int columns = 1) {
  std::vector<Hd10Column> descriptors;
  // Ids run 1, 2, 3 and on, so no id repeats and every column is kept.
  for (int i = 0; i < columns; ++i) descriptors.push_back({static_cast<unsigned short>(0x2000 | (i + 1)), 0, 0x01});
  return RepeatedRows(descriptors, testsupport::Hd10Row(static_cast<std::size_t>(columns), std::string("x")), rows);
}

// Distinct ids, or all one id; zero-width texts but the last, which holds the one row's byte.
std::string Columns(int count, bool oneId) {
  std::vector<Hd10Column> descriptors;
  for (int i = 0; i < count; ++i)
    descriptors.push_back({static_cast<unsigned short>(0x2000 | (oneId ? 1 : i + 1)), 0, 0x00});
  // Only the last column is one byte wide, so the single row is the byte 'x' however many columns
  // there are. With oneId, every column gets id 1.
  descriptors.back().sizeByte = 0x01;
  testsupport::Hd10Row row(static_cast<std::size_t>(count), std::string());
  row.back() = std::string("x");
  return buildHd10(descriptors, {row});
}

// Five prices a row, 40 bytes.
std::string WideRows(std::int32_t rows) {
  std::vector<Hd10Column> columns;
  for (int i = 0; i < 5; ++i) columns.push_back({static_cast<unsigned short>(0x5000 | (2124 + i)), 0, 0x82});
  return RepeatedRows(columns, testsupport::Hd10Row(columns.size(), 12.5), rows);
}

// Tables that would cost far more than their bytes are refused whole; their honest neighbours
// are read, each within a few times its bytes plus a small constant a row.
const CostlyTable kCostlyTables[] = {
    {"EveryRowNamesTheWholeMemoArea",
     [] { return MemoTable(std::vector<Hd10Memo>(1000, Hd10Memo{0, 1 << 20}), 1 << 20); },
     CTradeDataTable::TABLE_REFUSED},
    {"MemosOverlapByOneByte", [] { return MemoTable({{0, 5}, {4, 3}}, 8); }, CTradeDataTable::TABLE_REFUSED},
    {"AMemoInsideAnother", [] { return MemoTable({{0, 8}, {2, 3}}, 8); }, CTradeDataTable::TABLE_REFUSED},
    {"MemosSideBySide", [] { return MemoTable({{5, 3}, {0, 5}}, 8); }, 2},
    {"EmptyMemosAtOnePlace", [] { return MemoTable({{4, 0}, {4, 0}, {0, 8}}, 8); }, 3},
    {"OneCellBeyondTheCap", [] { return OneByteRows(Hd10TableLayout::kMaxCells + 1); }, CTradeDataTable::TABLE_REFUSED},
    {"OneByteRowsUnderTheCap", [] { return OneByteRows(100000); }, 100000},
    // Within the cell cap, but a row record and a cell for every byte.
    {"OneByteRowsAtTheCap", [] { return OneByteRows(Hd10TableLayout::kMaxCells); }, CTradeDataTable::TABLE_REFUSED},
    {"TwoOneByteColumnsAtTheCap", [] { return OneByteRows(Hd10TableLayout::kMaxCells / 2, 2); },
     CTradeDataTable::TABLE_REFUSED},
    // Rows whose cells are worth their cost are read past what any narrow table may cost.
    {"WideRowsPastTheAllowance", [] { return WideRows(150000); }, 150000},
    {"OneColumnBeyondTheWidest", [] { return Columns(Hd10TableLayout::kMaxColumns + 1, false); },
     CTradeDataTable::TABLE_REFUSED},
    {"AsManyColumnsAsTheHeadHoldsOfOneId", [] { return Columns(16379, true); }, CTradeDataTable::TABLE_REFUSED},
};

class CostlyHd10Table : public ::testing::TestWithParam<CostlyTable> {};

// Every case parses after GoodTable, so refusal must leave the earlier rows and columns untouched.
TEST_P(CostlyHd10Table, IsRefusedWholeOrReadWithinItsBytes) {
  const std::string bytes = GetParam().bytes();
  CTradeDataTable table;
  ASSERT_EQ(Parse(table, GoodTable()), 2);
  const int parsed = GetParam().parsed;
  {
    testsupport::PoolPeakMeter meter;
    // An accepted table adds its rows to GoodTable's two, and a refused one answers TABLE_REFUSED
    // unchanged.
    EXPECT_EQ(Parse(table, bytes), parsed < 0 ? parsed : parsed + 2);
    const long long rows = parsed < 0 ? 0 : parsed;
    // A row holds a cell for every column of the table, the earlier table's included.
    const long long cells = static_cast<long long>(sizeof(pendrel::CTLValue)) * table.GetCreatedColumnCount();
    // For OneByteRowsUnderTheCap, the bound is three times the buffer's bytes, plus 100000 times
    // kRowCost and one CTLValue per created column, plus kColumnsCost.
    EXPECT_LE(meter.Peak(), 3 * static_cast<long long>(bytes.size()) + (kRowCost + cells) * rows + kColumnsCost);
  }
  if (parsed < 0) {
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 4);
  }
  // GoodTable's second row still reads back whatever the outcome.
  EXPECT_STREQ(table.GetValue(1, 0).GetString().c_str(), "600036");
}

INSTANTIATE_TEST_SUITE_P(CTradeDataTable, CostlyHd10Table, ::testing::ValuesIn(kCostlyTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CTradeDataTable, OfColumnsSharingAnIdOnlyTheLastIsRead) {
  CTradeDataTable table;
  // Id 7 appears three times; only the last, a price, is kept. The remaining columns sit at
  // indices 0, 1 and 2 in their order in the buffer.
  ASSERT_EQ(Parse(table, buildHd10({{0x2000 | 1, 0, 0x04, "a"},
                                    {0x3000 | 7, 0, 0x40, "first"},
                                    {0x2000 | 2, 0, 0x04, "b"},
                                    {0x3000 | 7, 0, 0x40, "again"},
                                    {0x5000 | 7, 0, 0x82, "last"}},
                                   {{std::string("A"), 1, std::string("B"), 2, 12.5}})),
            1);
  ASSERT_EQ(table.GetColumnCount(), 3);
  EXPECT_STREQ(table.GetColumnCaption(0), "a");
  EXPECT_STREQ(table.GetColumnCaption(1), "b");
  EXPECT_STREQ(table.GetColumnCaption(2), "last");
  EXPECT_EQ(table.GetColumnIndexById(7), 2);
  EXPECT_DOUBLE_EQ(table.GetValue(0, 2).GetDouble(), 12.5);
  // Index 1 now holds text column b, because both earlier id 7 columns were dropped.
  EXPECT_STREQ(table.GetValue(0, 1).GetString().c_str(), "B");
}

// Parses into a fresh table and returns the pool's peak while the table is still alive.
long long PeakOfParsing(const std::string& bytes, int parsed) {
  CTradeDataTable table;
  testsupport::PoolPeakMeter meter;
  EXPECT_EQ(Parse(table, bytes), parsed);
  return meter.Peak();
}

TEST(CTradeDataTable, EachColumnCostsASmallConstantAndARepeatedIdNothing) {
  const std::string widest = Columns(Hd10TableLayout::kMaxColumns, false);
  const long long cells = static_cast<long long>(sizeof(pendrel::CTLValue)) * Hd10TableLayout::kMaxColumns;
  // The widest table may cost three times its bytes, plus kColumnCost for each column, plus one
  // row and its cells.
  EXPECT_LE(PeakOfParsing(widest, 1),
            3 * static_cast<long long>(widest.size()) + kColumnCost * Hd10TableLayout::kMaxColumns + kRowCost + cells);
  const std::string oneId = Columns(Hd10TableLayout::kMaxColumns, true);
  // Columns sharing one id collapse to the single column kept, so they may cost no more than a
  // one-column table plus three times their own bytes.
  EXPECT_LE(PeakOfParsing(oneId, 1), PeakOfParsing(Columns(1, false), 1) + 3 * static_cast<long long>(oneId.size()));
}

}  // namespace
