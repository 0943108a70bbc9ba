/*
 * Keeps one fake account's books: the cash balance, frozen money, holdings, and the day's orders,
 * deals, transfers and movements. PlaceOrder checks an order against the exchange rules and then
 * the account, stores it, and either fills it at once at the latest price or holds the money or
 * shares it needs. CancelOrder and StartNewDay release what an open order holds. Transfer moves
 * money between a linked bank and the balance, and every cash change is logged through Record
 * after the balance changes.
 */
#include "BrokerLedger.h"

#include <algorithm>
#include <cmath>

#include "support/BrokerExchangeRules.h"
#include "support/BrokerSecurities.h"

namespace testsupport {

namespace {

// An order at or through the last price: a purchase at it or above, a sale at it or below.
bool Marketable(const BrokerOrder& order, const BrokerQuote& quote) {
  return order.buy ? order.price >= quote.latest : order.price <= quote.latest;
}

}  // namespace

// Holdings are valued at the latest prices. E.g. a balance of 10000 and 2000 frozen give available
// and withdrawable 8000 and cash 10000.
BrokerFunds BrokerLedger::Funds(const BrokerPrices& prices) const {
  BrokerFunds funds;
  for (const BrokerHolding& holding : holdings) funds.marketValue += holding.quantity * prices.LatestOf(holding.code);
  funds.marketValue = Cents(funds.marketValue);
  funds.balance = Cents(balance);
  funds.frozen = Cents(frozen);
  funds.available = Cents(balance - frozen);
  funds.withdrawable = funds.available;
  funds.cash = funds.balance;
  funds.total = Cents(balance + funds.marketValue);
  return funds;
}

const BrokerHolding* BrokerLedger::FindHolding(const std::string& code) const {
  for (const BrokerHolding& holding : holdings)
    if (holding.code == code) return &holding;
  return nullptr;
}

int BrokerLedger::AvailableToSell(const std::string& code) const {
  const BrokerHolding* holding = FindHolding(code);
  return holding ? holding->available : 0;
}

bool BrokerLedger::SubscribedToday(const std::string& code) const {
  return std::any_of(orders.begin(), orders.end(), [&](const BrokerOrder& placed) {
    // Any subscription of the code that is not cancelled counts, since PlaceOrder stores
    // subscriptions without filling them.
    return placed.subscription && placed.code == code && !placed.cancelled;
  });
}

// A purchase needs its money and the fees it would cost; a sale the shares available.
std::string BrokerLedger::AccountRefusal(const BrokerOrder& order) const {
  if (order.subscription) return "";
  if (order.buy) {
    const double money = Cents(order.price * order.amount);
    // The half-cent slack absorbs rounding. E.g. 100 shares at 10.00 cost 1000.00 plus 5.00
    // commission and a 0.01 transfer fee, so 1005.01 must be available.
    return money + BrokerFees::Of(true, money).Total() > balance - frozen + 0.005 ? "可用资金不足" : "";
  }
  return AvailableToSell(order.code) < order.amount ? "可卖数量不足" : "";
}

std::string BrokerLedger::PlaceOrder(const BrokerOrder& order, const BrokerQuote& quote) {
  const BrokerSecurity* security = FindBrokerSecurity(order.code);
  if (!security) return "证券代码不存在";
  BrokerOrder checked = order;
  // The subscription flag comes from the security, whatever the caller set.
  checked.subscription = security->IsNewShare();
  // Only a subscription asks for the day's others, which means going through every order.
  std::string refusal = ExchangeRefusal(checked, *security, quote, AvailableToSell(order.code),
                                        checked.subscription && SubscribedToday(order.code));
  if (refusal.empty()) refusal = AccountRefusal(checked);
  if (!refusal.empty()) return refusal;
  orders.push_back(checked);
  // The stored copy is the one filled or held, so its filled amount and price stay in orders.
  BrokerOrder& placed = orders.back();
  if (placed.subscription) return {};
  if (Marketable(placed, quote))
    Fill(placed, quote.latest);
  else
    Hold(placed);
  return {};
}

BrokerHolding& BrokerLedger::HoldingFor(const BrokerOrder& order) {
  for (BrokerHolding& holding : holdings)
    if (holding.code == order.code) return holding;
  // A missing holding is created empty, as for a first purchase.
  holdings.push_back({order.code, order.holder, 0, 0, 0});
  return holdings.back();
}

// The fees come off the money of a sale and on top of a purchase, whose cost price carries them.
void BrokerLedger::Fill(BrokerOrder& order, double price) {
  const double money = Cents(price * order.amount);
  const BrokerFees fees = BrokerFees::Of(order.buy, money);
  // E.g. buying 100 at 10.00 takes 1005.01 from the balance and makes the cost price 10.0501. A
  // sale lowers quantity and available together, and an emptied holding is removed.
  const double amount = order.buy ? -(money + fees.Total()) : money - fees.Total();
  balance += amount;
  BrokerHolding& holding = HoldingFor(order);
  if (order.buy) {
    holding.cost = (holding.cost * holding.quantity + money + fees.Total()) / (holding.quantity + order.amount);
    holding.quantity += order.amount;
  } else {
    holding.quantity -= order.amount;
    holding.available -= order.amount;
    if (holding.quantity == 0)
      holdings.erase(std::find_if(holdings.begin(), holdings.end(),
                                  [&](const BrokerHolding& held) { return held.code == order.code; }));
  }
  order.filled = order.amount;
  order.fillPrice = price;
  deals.push_back({order.contract, order.code, order.holder, order.buy ? BrokerDealKind::Buy : BrokerDealKind::Sell,
                   order.amount, price, order.time, fees});
  Record({order.time, order.buy ? "证券买入" : "证券卖出", order.contract, order.code, order.amount, price, Cents(amount),
          fees, 0});
}

void BrokerLedger::Record(BrokerMovement movement) {
  // Stamps the balance after the change, so callers must update balance first.
  movement.balance = Cents(balance);
  movements.push_back(std::move(movement));
}

void BrokerLedger::Hold(const BrokerOrder& order) {
  // A held purchase freezes price times amount without fees. A held sale takes the shares out of
  // available so they cannot back a second sale.
  if (order.buy)
    frozen += Cents(order.price * order.amount);
  else
    HoldingFor(order).available -= order.amount;
}

void BrokerLedger::Release(const BrokerOrder& order) {
  // Only the unfilled rest is released, and frozen never drops below zero from rounding.
  const int rest = order.amount - order.filled;
  if (order.buy)
    frozen = std::max(0.0, frozen - Cents(order.price * rest));
  else
    HoldingFor(order).available += rest;
}

void BrokerLedger::StartNewDay() {
  // Open orders are released before the lists are cleared; then every holding's available shares
  // are reset to its quantity.
  for (const BrokerOrder& order : orders)
    if (order.IsOpen() && !order.subscription) Release(order);
  orders.clear();
  deals.clear();
  transfers.clear();
  movements.clear();
  for (BrokerHolding& holding : holdings) holding.available = holding.quantity;
}

std::string BrokerLedger::CancelOrder(const std::string& contract, const std::string& time) {
  auto order = std::find_if(orders.begin(), orders.end(),
                            [&](const BrokerOrder& placed) { return placed.contract == contract; });
  if (order == orders.end()) return "委托不存在";
  if (order->subscription) return "新股申购委托不能撤单";
  if (!order->IsOpen()) return "该委托已成交或已撤单，不能撤单";
  Release(*order);
  order->cancelled = true;
  // The cancel deal records the unfilled rest as a negative quantity at price 0.
  deals.push_back({order->contract, order->code, order->holder, BrokerDealKind::Cancel,
                   -(order->amount - order->filled), 0, time, BrokerFees{}});
  return {};
}

BrokerBank* BrokerLedger::FindBank(const std::string& code) {
  for (BrokerBank& bank : banks)
    if (bank.code == code) return &bank;
  return nullptr;
}

std::string BrokerLedger::Transfer(const BrokerTransfer& transfer) {
  BrokerBank* bank = FindBank(transfer.bankCode);
  if (!bank) return "未开通该银行转账";
  if (!(transfer.amount > 0) || !std::isfinite(transfer.amount)) return "转账金额错误";
  // The rounded amount is the one checked, moved, stored in the kept transfer and logged: positive
  // into the broker, negative out of it. Each balance check allows a half-cent slack.
  const double amount = Cents(transfer.amount);
  if (transfer.toBroker) {
    if (amount > bank->balance + 0.005) return "银行余额不足";
    bank->balance -= amount;
    balance += amount;
  } else {
    if (amount > balance - frozen + 0.005) return "可取资金不足";
    balance -= amount;
    bank->balance += amount;
  }
  transfers.push_back(transfer);
  transfers.back().amount = amount;
  Record({transfer.time, transfer.toBroker ? "银行转证券" : "证券转银行", transfer.reference, "", 0, 0,
          transfer.toBroker ? amount : -amount, BrokerFees{}, 0});
  return {};
}

}  // namespace testsupport
