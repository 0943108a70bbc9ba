/*
 * Holds a copied account table and a map from each nonzero market code to its row, rebuilt on
 * every SetAccountTable. Lookups by market go through the map, and FindMarketCode walks the rows
 * in table order, using the map in reverse to skip rows that no market owns, before matching the
 * code against each row's pattern list.
 */
#include "trade_client/CTradeAccountTable.h"

#include <cstring>

#include "file/TLWildcard.h"

CTradeAccountTable::~CTradeAccountTable() = default;

void CTradeAccountTable::SetAccountTable(const CTradeDataTable& table) {
  _clear_data();
  m_table.CopyFrom(table);
  const int column = m_table.GetColumnIndexById(COLUMN_MARKET);
  // Without a market column the table is kept but no market is mapped.
  if (column < 0) return;
  for (int row = 0; row < m_table.GetRowCount(); ++row) {
    const int market = m_table.GetRow(row)->GetValue(column).GetLong();
    // Duplicate markets overwrite, so the map holds the last row for each market.
    if (market != 0) m_marketRows[market] = row;
  }
}

int CTradeAccountTable::GetMarketCode(int* codes, int capacity) const {
  const int count = static_cast<int>(m_marketRows.size());
  // A null array or too small a capacity writes nothing, so callers can ask for the count first.
  if (codes == nullptr || capacity < count) return count;
  // std::map iterates in ascending key order.
  for (const auto& [market, row] : m_marketRows) *codes++ = market;
  return count;
}

const pendrel::CTLValue& CTradeAccountTable::GetAccountValue(int market, unsigned int columnId) const {
  const int row = _find_market_row(market);
  const int column = m_table.GetColumnIndexById(columnId);
  // The shared null value is returned by reference, so callers must not modify it.
  if (row < 0 || column < 0) return pendrel::CTLTable2::m_nullValue;
  return m_table.GetRow(row)->GetValue(column);
}

int CTradeAccountTable::FindMarketCode(const char* code) const {
  const int column = m_table.GetColumnIndexById(COLUMN_CODE_PATTERNS);
  if (column < 0 || code == nullptr) return -1;
  for (int row = 0; row < m_table.GetRowCount(); ++row) {
    // Rows of market 0 or replaced by a later row of the same market are not in the map and are
    // skipped.
    const int market = _find_market_code(row);
    if (market >= 0 && RowMatches(row, column, code)) return market;
  }
  return -1;
}

bool CTradeAccountTable::RowMatches(int row, int patternColumn, const char* code) const {
  const pendrel::CTLValue& cell = m_table.GetRow(row)->GetValue(patternColumn);
  if (!cell.IsString()) return false;
  const pendrel::CString patterns = cell.GetString();
  const char* start = patterns.c_str();
  for (;;) {
    // Patterns are split at each ";"; for "60*;;900*" the empty middle piece is skipped and the
    // last piece runs to the terminator.
    const char* end = std::strchr(start, ';');
    const pendrel::CString pattern =
        end != nullptr ? pendrel::CString(start, static_cast<int>(end - start)) : pendrel::CString(start);
    if (!pattern.empty() && pendrel::TL_StringMatchSpec(code, pattern.c_str()) != 0) return true;
    if (end == nullptr) return false;
    start = end + 1;
  }
}

int CTradeAccountTable::_find_market_row(int market) const {
  const auto found = m_marketRows.find(market);
  return found != m_marketRows.end() ? found->second : -1;
}

int CTradeAccountTable::_find_market_code(int row) const {
  // A linear search over the map, done once for every row FindMarketCode visits.
  for (const auto& [market, mapped] : m_marketRows)
    if (mapped == row) return market;
  return -1;
}

void CTradeAccountTable::_clear_data() {
  m_table.ClearData();
  m_marketRows.clear();
}
