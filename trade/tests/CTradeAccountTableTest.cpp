/*
 * Checks how the account table indexes holder rows by market code and matches stock codes against
 * each market's patterns. SetHolders builds an HD10 buffer with a market column, a holder column
 * and, optionally, a pattern column. It parses the buffer into a CTradeDataTable and hands that
 * table to SetAccountTable. Each test then queries the account table built from those rows.
 */
#include "trade_client/CTradeAccountTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Hd10Builder.h"

using testsupport::buildHd10;
using testsupport::Hd10Row;

namespace {

// The high bits carry the column's type and the rest its id, as the data-table tests read them
// back; GetAccountValue asks for the holder by its bare id, 2106.
constexpr unsigned short kMarket = 0x3000 | 2167;
constexpr unsigned short kHolder = 0x2000 | 2106;
constexpr unsigned short kPatterns = 0x2000 | 2170;

void SetHolders(CTradeAccountTable& accounts, const std::vector<Hd10Row>& rows, bool withPatterns = true) {
  std::vector<testsupport::Hd10Column> columns{{kMarket, 0, 0x40}, {kHolder, 0, 0x10}};
  if (withPatterns) columns.push_back({kPatterns, 0, 0x20});
  const std::string bytes = buildHd10(columns, rows);
  CTradeDataTable table;
  table.ParseBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr);
  accounts.SetAccountTable(table);
}

TEST(CTradeAccountTable, MapsEachMarketToItsLastRowAndSkipsMarketZero) {
  CTradeAccountTable accounts;
  SetHolders(accounts, {{1, std::string("A1"), std::string("60*")},
                                    {0, std::string("none"), std::string("*")},
                                    {2, std::string("B1"), std::string("00*")},
                                    {1, std::string("A2"), std::string("60*")}});
  // Market 1 appears in rows 0 and 3 and the later row wins, so row 3 maps back to market 1 and
  // holder A2. The row with market 0 gets no mapping.
  EXPECT_EQ(accounts._find_market_row(1), 3);
  EXPECT_EQ(accounts._find_market_code(3), 1);
  EXPECT_EQ(accounts._find_market_code(0), -1);
  EXPECT_STREQ(accounts.GetAccountValue(1, 2106).GetString().c_str(), "A2");
  EXPECT_TRUE(accounts.GetAccountValue(5, 2106).IsNull());
  EXPECT_TRUE(accounts.GetAccountValue(1, 9999).IsNull());
}

TEST(CTradeAccountTable, GetMarketCodeWritesAscendingCodesOnlyWhenAllFit) {
  CTradeAccountTable accounts;
  SetHolders(accounts, {{2, std::string("B"), std::string("")}, {1, std::string("A"), std::string("")}});
  int codes[2] = {-9, -9};
  // With room for one code but two markets, the count 2 is still returned and the buffer is left
  // untouched.
  EXPECT_EQ(accounts.GetMarketCode(codes, 1), 2);
  EXPECT_EQ(codes[0], -9);
  EXPECT_EQ(accounts.GetMarketCode(codes, 2), 2);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[1], 2);
  // A null buffer of size zero serves to ask for the count alone.
  EXPECT_EQ(accounts.GetMarketCode(nullptr, 0), 2);
}

TEST(CTradeAccountTable, FindMarketCodeMatchesWholeCodesAgainstEachPattern) {
  CTradeAccountTable accounts;
  SetHolders(accounts, {{1, std::string("A"), std::string("60*;000*")},
                                    {2, std::string("B"), std::string("00?00?;30*")}});
  const struct {
    const char* code;
    int market;
  } cases[] = {{"600000", 1}, {"000001", 1}, {"1600000", -1}, {"300750", 2}, {"002002", 2}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(accounts.FindMarketCode(c.code), c.market) << c.code;
}

TEST(CTradeAccountTable, FindMarketCodeWithoutThePatternColumnFindsNothing) {
  CTradeAccountTable accounts;
  // The rows give only a market and a holder, so there is no pattern cell to match against.
  SetHolders(accounts, {{1, std::string("A")}}, false);
  EXPECT_EQ(accounts.FindMarketCode("600000"), -1);
}

}  // namespace
