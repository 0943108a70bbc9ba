/*
 * Builds the hd1.0 result tables of the fake broker's replies. Each function pairs a column list,
 * whose field ids carry a type tag and a size byte, with one row of cells per record in the same
 * order, and hands both to buildHd10. Shared helpers put the security columns in front and the
 * bank columns behind. CommandDataPart puts a finished table behind a reply's key=value text.
 */
#include "BrokerReplyTables.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/BrokerExchangeRules.h"
#include "support/BrokerSecurities.h"
#include "support/Gb18030Text.h"
#include "support/Hd10Builder.h"

namespace testsupport {

namespace {

// Text, Integer and Decimal OR these tags into the field id: text column 2102 (0x836) goes out as
// 0x2836. Every id used here is below 0x1000, the largest being 3616 (0xE20), so tag and id never
// overlap.
constexpr unsigned short kText = 0x2000;
constexpr unsigned short kInteger = 0x3000;
constexpr unsigned short kDecimal = 0x5000;
// Display width 12 with 0, 2 or 3 decimals.
constexpr unsigned char kWhole = 0xC0;
constexpr unsigned char kMoney = 0xC2;
constexpr unsigned char kPrice = 0xC3;

// The middle member is 0 for every column built here; Integer always uses the kWhole size byte, so
// only Text and Decimal callers choose a size.
Hd10Column Text(unsigned short id, unsigned char size) { return {static_cast<unsigned short>(kText | id), 0, size}; }
Hd10Column Integer(unsigned short id) { return {static_cast<unsigned short>(kInteger | id), 0, kWhole}; }
Hd10Column Decimal(unsigned short id, unsigned char sizeByte) {
  return {static_cast<unsigned short>(kDecimal | id), 0, sizeByte};
}

// The columns that say which security and holder account a row is about.
std::vector<Hd10Column> SecurityColumns() {
  // Code 2102, name 2103, market name 2108 and holder account 2106; SecurityCells fills them in
  // this order, so the two must change together.
  return {Text(2102, 8), Text(2103, 16), Text(2108, 16), Text(2106, 16)};
}

Hd10Row SecurityCells(const std::string& code, const std::string& holder) {
  // A code the broker does not trade still gets its cells: name and market name are left empty,
  // while code and holder pass through unchanged.
  const BrokerSecurity* security = FindBrokerSecurity(code);
  const BrokerMarket* market = security ? FindBrokerMarket(security->market) : nullptr;
  return {code, Gb18030(security ? security->name : ""), Gb18030(market ? market->name : ""), holder};
}

// Both Joined overloads take the first list by value so that calls can nest on temporaries, and
// append the second list after it.
std::vector<Hd10Column> Joined(std::vector<Hd10Column> columns, const std::vector<Hd10Column>& more) {
  columns.insert(columns.end(), more.begin(), more.end());
  return columns;
}

Hd10Row Joined(Hd10Row cells, const Hd10Row& more) {
  cells.insert(cells.end(), more.begin(), more.end());
  return cells;
}

const char* DealSide(BrokerDealKind kind) {
  switch (kind) {
    case BrokerDealKind::Buy:
      return "买入";
    case BrokerDealKind::Sell:
      return "卖出";
    default:
      return "撤单";
  }
}

const BrokerBank* FindBank(const std::vector<BrokerBank>& banks, const std::string& code) {
  for (const BrokerBank& bank : banks)
    if (bank.code == code) return &bank;
  return nullptr;
}

const char* OrderSide(const BrokerOrder& order) {
  // Checked before the buy flag, so a subscription reads "申购" whatever buy holds.
  if (order.subscription) return "申购";
  return order.buy ? "买入" : "卖出";
}

// "0" (or "R") yuan, "1" Hong Kong dollars, "2" US dollars.
const char* CurrencyName(const std::string& code) {
  // Every code other than "1" and "2", the empty one included, is named as yuan.
  if (code == "1") return "港币";
  if (code == "2") return "美元";
  return "人民币";
}

// Numbers are handed out per subscription in a range of their own.
std::string FirstAllotment(const BrokerOrder& subscription) {
  // atol reads the contract's leading digits (0 if there are none) and only the last six are kept:
  // contract "1234567" gives 100000000 + 234567 × 10 = 102345670.
  return std::to_string(100000000L + std::atol(subscription.contract.c_str()) % 1000000 * 10);
}

std::vector<Hd10Column> BankColumns() { return {Text(2138, 32), Text(2137, 8), Text(2172, 4), Text(2185, 24)}; }

Hd10Row BankCells(const BrokerBank& bank) { return {Gb18030(bank.name), bank.code, bank.currency, bank.account}; }

}  // namespace

std::string HolderTable(const std::vector<HolderRow>& rows) {
  const std::vector<Hd10Column> columns{Text(2167, 4),  Integer(2168), Text(2170, 48), Text(2171, 16),
                                        Text(2172, 4),  Integer(2176), Text(2106, 16), Text(2908, 24)};
  std::vector<Hd10Row> cells;
  for (const HolderRow& row : rows)
    cells.push_back({row.marketCode, row.codeLength, row.codeRules, Gb18030(row.marketName), row.currency,
                     row.defaultHolder, row.holderAccount, row.fundAccount});
  return buildHd10(columns, cells);
}

std::string HolderTable(const std::map<std::string, std::string>& holders, const std::string& fundAccount) {
  std::vector<HolderRow> rows;
  // Rows come in BrokerMarkets' order, not the map's; a market missing from holders is skipped and
  // a holders key naming no market is ignored. Code length 6, currency "0" and default holder 1
  // are fixed.
  for (const BrokerMarket& market : BrokerMarkets()) {
    const auto holder = holders.find(market.code);
    if (holder == holders.end()) continue;
    rows.push_back({market.code, 6, market.codeRules, market.name, "0", 1, holder->second, fundAccount});
  }
  return HolderTable(rows);
}

std::string HoldingsTable(const std::vector<BrokerHolding>& holdings, const BrokerPrices& prices) {
  const std::vector<Hd10Column> columns =
      Joined(SecurityColumns(), {Integer(2117), Integer(2164), Integer(2121), Decimal(2124, kPrice),
                                 Decimal(2125, kMoney), Decimal(2147, kMoney), Decimal(3616, kPrice)});
  std::vector<Hd10Row> rows;
  for (const BrokerHolding& holding : holdings) {
    // LatestOf gives 0 for a code the broker does not trade, so such a holding shows no market
    // value and a loss of its whole cost.
    const double latest = prices.LatestOf(holding.code);
    const double value = holding.quantity * latest;
    // Example: 1000 shares at cost 7.0 with latest 7.181 give value 7181, spent 7000, profit 181
    // and a ratio of 181 / 7000 × 100 ≈ 2.59.
    const double profit = value - holding.cost * holding.quantity;
    const double spent = holding.cost * holding.quantity;
    // The quantity fills both 2117 and 2164; a holding with nothing spent (zero cost or zero
    // quantity) reports a ratio of 0 instead of dividing by zero.
    rows.push_back(Joined(SecurityCells(holding.code, holding.holder),
                          {holding.quantity, holding.quantity, holding.available, latest, value, profit,
                           spent > 0 ? profit / spent * 100 : 0.0}));
  }
  return buildHd10(columns, rows);
}

std::string OrdersTable(const std::vector<BrokerOrder>& orders, const std::string& date) {
  const std::vector<Hd10Column> columns =
      Joined(Joined({Text(2135, 16)}, SecurityColumns()), {Text(2109, 12), Decimal(2127, kPrice), Integer(2126),
                                                           Integer(2128), Decimal(2129, kPrice), Text(kRowDateId, 8),
                                                           Text(2140, 12)});
  std::vector<Hd10Row> rows;
  for (const BrokerOrder& order : orders)
    rows.push_back(Joined(Joined({order.contract}, SecurityCells(order.code, order.holder)),
                          {Gb18030(OrderSide(order)), order.price, order.amount, order.filled,
                           order.fillPrice, date, order.time}));
  return buildHd10(columns, rows);
}

std::string DealsTable(const std::vector<BrokerDeal>& deals, const std::string& date) {
  const std::vector<Hd10Column> columns =
      Joined(Joined({Text(2135, 16)}, SecurityColumns()),
             {Text(2109, 12), Integer(2128), Decimal(2129, kPrice), Text(kRowDateId, 8), Text(2140, 12)});
  std::vector<Hd10Row> rows;
  // Quantities go out as recorded, so a cancellation's row carries its negative count.
  for (const BrokerDeal& deal : deals)
    rows.push_back(Joined(Joined({deal.contract}, SecurityCells(deal.code, deal.holder)),
                          {Gb18030(DealSide(deal.kind)), deal.quantity, deal.price, date, deal.time}));
  return buildHd10(columns, rows);
}

std::string BanksTable(const std::vector<BrokerBank>& banks) {
  std::vector<Hd10Row> rows;
  for (const BrokerBank& bank : banks) rows.push_back(BankCells(bank));
  return buildHd10(BankColumns(), rows);
}

std::string TransfersTable(const std::vector<BrokerTransfer>& transfers, const std::vector<BrokerBank>& banks,
                           const std::string& date) {
  const std::vector<Hd10Column> columns =
      Joined({Text(2135, 16), Text(kRowDateId, 8), Text(2140, 12), Text(2109, 16), Decimal(kMoneyMovedId, kMoney),
              Text(2108, 16)},
             BankColumns());
  std::vector<Hd10Row> rows;
  for (const BrokerTransfer& transfer : transfers) {
    const BrokerBank* bank = FindBank(banks, transfer.bankCode);
    // A transfer to a bank not in the list still gets all four bank columns: a record with only
    // its code, currency "0" and empty name and account, so its currency reads as yuan.
    const BrokerBank known = bank ? *bank : BrokerBank{transfer.bankCode, "", "0", "", 0};
    rows.push_back(Joined({transfer.reference, date, transfer.time, Gb18030(transfer.toBroker ? "银行转证券" : "证券转银行"),
                           transfer.amount, Gb18030(CurrencyName(known.currency))},
                          BankCells(known)));
  }
  return buildHd10(columns, rows);
}

std::string MovementsTable(const std::vector<BrokerMovement>& movements, const std::string& date) {
  const std::vector<Hd10Column> columns{
      Text(kRowDateId, 8), Text(2140, 12),      Text(2109, 16),       Text(2102, 8),
      Text(2103, 16),      Integer(2128),        Decimal(2129, kPrice),
      Text(2135, 16),      Decimal(kMoneyMovedId, kMoney), Decimal(kCommissionId, kMoney),
      Decimal(kStampDutyId, kMoney), Decimal(kTransferFeeId, kMoney), Decimal(kBalanceAfterId, kMoney)};
  std::vector<Hd10Row> rows;
  for (const BrokerMovement& movement : movements) {
    // A transfer's movement has an empty code, which names no security in the table, so its name
    // cell is empty.
    const BrokerSecurity* security = FindBrokerSecurity(movement.code);
    rows.push_back({date, movement.time, Gb18030(movement.business), movement.code, Gb18030(security ? security->name : ""),
                    movement.quantity, movement.price, movement.contract, movement.amount, movement.fees.commission,
                    movement.fees.stampDuty, movement.fees.transferFee, movement.balance});
  }
  return buildHd10(columns, rows);
}

std::string AllotmentsTable(const std::vector<BrokerOrder>& subscriptions, int date) {
  const std::vector<Hd10Column> columns = Joined(
      Joined({Text(kRowDateId, 8)}, SecurityColumns()),
      {Text(2135, 16), Integer(2128), Integer(kSharesWonId), Decimal(2197, kPrice), Text(2171, 16)});
  std::vector<Hd10Row> rows;
  for (const BrokerOrder& subscription : subscriptions) {
    const BrokerSecurity* security = FindBrokerSecurity(subscription.code);
    // Orders that are not subscriptions, cancelled ones and codes outside the table give no row,
    // so a whole order list may be passed.
    if (!security || !subscription.subscription || subscription.cancelled) continue;
    // amount / SubscriptionUnit is integer division, so a remainder below one unit earns no
    // number; the shares won are always 0 here.
    rows.push_back(Joined(Joined({std::to_string(date)}, SecurityCells(subscription.code, subscription.holder)),
                          {FirstAllotment(subscription), subscription.amount / SubscriptionUnit(*security), 0,
                           subscription.price, Gb18030(FindBrokerMarket(security->market)->name)}));
  }
  return buildHd10(columns, rows);
}

std::string NewSharesTable() {
  const std::vector<Hd10Column> columns{Text(2102, 8), Text(2103, 16), Decimal(2197, kPrice), Text(2171, 16),
                                        Integer(3016)};
  std::vector<Hd10Row> rows;
  for (const BrokerSecurity& security : BrokerSecurities())
    if (security.IsNewShare())
      rows.push_back({std::string(security.code), Gb18030(security.name), security.latest,
                      Gb18030(FindBrokerMarket(security.market)->name), security.maxSubscription});
  return buildHd10(columns, rows);
}

std::string CommandDataPart(const std::string& text, const std::string& table) {
  // The size counts the text plus its own four bytes and is copied in host byte order: text "a=1"
  // gives 7, followed by the text and then the table.
  const std::int32_t size = static_cast<std::int32_t>(text.size() + 4);
  std::string part(4, '\0');
  std::memcpy(part.data(), &size, 4);
  return part + text + table;
}

}  // namespace testsupport
