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
std::string HoldingsTable(const std::vector<BrokerHolding>& holdings, const BrokerPrices& prices);
// Field ids of the columns a broker adds for money and allotments (the pages read their columns
// by id): the money a movement or transfer moved, the balance it left, the three fees of a fill,
// and the shares a subscription won.
// The row's date (yyyymmdd); every table of the book's orders, deals, movements, transfers and
// allotments dates its rows with the book's one day (beside their time of day, 2140, where they have one).
constexpr unsigned short kRowDateId = 2139;
constexpr unsigned short kMoneyMovedId = 2130;
constexpr unsigned short kBalanceAfterId = 2131;
constexpr unsigned short kSharesWonId = 2132;
constexpr unsigned short kCommissionId = 2150;
constexpr unsigned short kStampDutyId = 2151;
constexpr unsigned short kTransferFeeId = 2152;

// Orders with their deal quantity (2128) and deal price (2129) so far, order time 2140; the side
// 2109 says "买入", "卖出" or, for a subscription, which no purchase cancellation takes, "申购".
std::string OrdersTable(const std::vector<BrokerOrder>& orders, const std::string& date);
// Deals: quantity 2128 (a cancellation's negative), price 2129, time 2140; side 2109 says
// "买入", "卖出" or "撤单".
std::string DealsTable(const std::vector<BrokerDeal>& deals, const std::string& date);
// Linked banks: 2138 name, 2137 code, 2172 currency, 2185 bank account.
std::string BanksTable(const std::vector<BrokerBank>& banks);
// Transfers: 2135 reference, 2140 time, 2109 direction, the money, 2108 the currency's name, then
// the bank's columns as above.
std::string TransfersTable(const std::vector<BrokerTransfer>& transfers, const std::vector<BrokerBank>& banks,
                           const std::string& date);
// The fund details: each movement's time 2140, business 2109, security 2102 and 2103, quantity
// 2128, price 2129, contract or reference 2135, the money, the three fees and the balance after.
std::string MovementsTable(const std::vector<BrokerMovement>& movements, const std::string& date);
// The subscriptions' allotments of the date (yyyymmdd): date 2139, security 2102, 2103 and 2106,
// first number 2135, count of numbers 2128 (one per SubscriptionUnit), the shares won (none until
// the draw), issue price 2197 and market name 2171.
std::string AllotmentsTable(const std::vector<BrokerOrder>& subscriptions, int date);
// Today's new shares: 2102, 2103, 2197 issue price, 2171 market name, 3016 maximum amount.
std::string NewSharesTable();

// The data part of a command reply of data type '4': the size of the text part (these 4 bytes
// included), the key=value text, then the table.
std::string CommandDataPart(const std::string& text, const std::string& table);

}  // namespace testsupport
