#pragma once
// The holder accounts of a login, one row per market: a copy of the account table and the map
// from market code (column 2167) to its row.
// Thread safety: none.

#include <map>

#include "file/CTLObject.h"
#include "trade_client/CTradeDataTable.h"

class CTradeAccountTable : public pendrel::CTLObject {
 public:
  static constexpr unsigned int COLUMN_MARKET = 2167;
  static constexpr unsigned int COLUMN_CODE_PATTERNS = 2170;

  CTradeAccountTable() = default;
  ~CTradeAccountTable() override;

  // Copies the table and maps each row's market (rows of market 0 skipped; a later row of a
  // market replaces an earlier one).
  void SetAccountTable(const CTradeDataTable& table);
  // The number of markets; the codes, ascending, go to codes only when capacity holds them all.
  int GetMarketCode(int* codes, int capacity) const;
  // The cell of the market's row, or the null value.
  const pendrel::CTLValue& GetAccountValue(int market, unsigned int columnId) const;
  // The market of the first mapped row whose ";"-separated wildcard patterns (column 2170)
  // match the whole code; -1 when the column is missing or nothing matches.
  int FindMarketCode(const char* code) const;

  int _find_market_row(int market) const;
  int _find_market_code(int row) const;
  void _clear_data();

 private:
  bool RowMatches(int row, int patternColumn, const char* code) const;

  CTradeDataTable m_table;
  std::map<int, int> m_marketRows;
};
