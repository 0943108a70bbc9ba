#pragma once
// The "hd1.0" result tables of the fake broker's replies, by the trade field ids the trade side
// reads (2102 code, 2103 name, 2106 holder account, 2108 market name, 2109 side text, 2135
// contract number, 2140 time, ...). Texts go out as GB18030.

#include <map>
#include <string>
#include <vector>

#include "support/BrokerLedger.h"

namespace testsupport {

// One row of the login completion's holder table; the name in UTF-8.
struct HolderRow {
  std::string marketCode;     // 2167
  int codeLength = 6;         // 2168
  std::string codeRules;      // 2170
  std::string marketName;     // 2171
  std::string currency = "0";  // 2172
  int defaultHolder = 1;      // 2176
  std::string holderAccount;  // 2106
  std::string fundAccount;    // 2908
};
std::string HolderTable(const std::vector<HolderRow>& rows);
// The login completion's holder table of the broker's markets, one row per market the account
// holds; holders maps a market code to its holder account.
std::string HolderTable(const std::map<std::string, std::string>& holders, const std::string& fundAccount);
// Holdings at the latest prices: quantity (2117, 2164), available (2121), price (2124), market
// value (2125), floating profit (2147) and profit ratio in percent (3616).
std::string HoldingsTable(const std::vector<BrokerHolding>& holdings);
// The tables of the book's orders, deals and transfers date every row with the book's one day
// (2139, yyyymmdd) beside its time of day (2140).
// Orders with their deal quantity (2128) and deal price (2129) so far, order time 2140.
std::string OrdersTable(const std::vector<BrokerOrder>& orders, const std::string& date);
// Deals: quantity 2128 (a cancellation's negative), price 2129, time 2140; side 2109 says
// "买入", "卖出" or "撤单".
std::string DealsTable(const std::vector<BrokerDeal>& deals, const std::string& date);
// Linked banks: 2138 name, 2137 code, 2172 currency, 2185 bank account.
std::string BanksTable(const std::vector<BrokerBank>& banks);
// Transfers: 2135 reference, 2140 time, 2109 direction, then the bank's columns as above.
std::string TransfersTable(const std::vector<BrokerTransfer>& transfers, const std::vector<BrokerBank>& banks,
                           const std::string& date);
// Today's new shares: 2102, 2103, 2197 issue price, 2171 market name, 3016 maximum amount.
std::string NewSharesTable();

// The data part of a command reply of data type '4': the size of the text part (these 4 bytes
// included), the key=value text, then the table.
std::string CommandDataPart(const std::string& text, const std::string& table);

}  // namespace testsupport
