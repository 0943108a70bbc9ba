#include "BrokerLedger.h"

#include <algorithm>
#include <cmath>

#include "support/BrokerSecurities.h"

namespace testsupport {

namespace {

double Cents(double money) { return std::round(money * 100) / 100; }

// An order at or through the latest price: a purchase at it or above, a sale at it or below.
bool Marketable(const BrokerOrder& order, double latest) {
  return order.buy ? order.price >= latest : order.price <= latest;
}

}  // namespace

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

std::string BrokerLedger::RefusalOf(const BrokerOrder& order) const {
  const BrokerSecurity* security = FindBrokerSecurity(order.code);
  if (!security) return "证券代码不存在";
  if (order.amount <= 0) return "委托数量错误";
  if (!(order.price > 0)) return "委托价格错误";
  if (security->IsNewShare()) {
    if (!order.buy) return "新股不能卖出";
    return order.amount > security->maxSubscription ? "超过申购上限" : "";
  }
  if (order.buy) return order.price * order.amount > balance - frozen + 0.005 ? "可用资金不足" : "";
  const BrokerHolding* holding = FindHolding(order.code);
  return !holding || holding->available < order.amount ? "可卖数量不足" : "";
}

std::string BrokerLedger::PlaceOrder(const BrokerOrder& order, const BrokerQuote& quote) {
  std::string refusal = RefusalOf(order);
  if (!refusal.empty()) return refusal;
  orders.push_back(order);
  BrokerOrder& placed = orders.back();
  const BrokerSecurity& security = *FindBrokerSecurity(order.code);
  if (!security.IsNewShare() && Marketable(placed, quote.latest))
    Fill(placed, quote.latest);
  else if (!security.IsNewShare())
    Hold(placed);
  return {};
}

BrokerHolding& BrokerLedger::HoldingFor(const BrokerOrder& order) {
  for (BrokerHolding& holding : holdings)
    if (holding.code == order.code) return holding;
  holdings.push_back({order.code, order.holder, 0, 0, 0});
  return holdings.back();
}

void BrokerLedger::Fill(BrokerOrder& order, double price) {
  const double money = Cents(price * order.amount);
  BrokerHolding& holding = HoldingFor(order);
  if (order.buy) {
    balance -= money;
    holding.cost = (holding.cost * holding.quantity + money) / (holding.quantity + order.amount);
    holding.quantity += order.amount;
  } else {
    balance += money;
    holding.quantity -= order.amount;
    holding.available -= order.amount;
    if (holding.quantity == 0)
      holdings.erase(std::find_if(holdings.begin(), holdings.end(),
                                  [&](const BrokerHolding& held) { return held.code == order.code; }));
  }
  order.filled = order.amount;
  order.fillPrice = price;
  deals.push_back({order.contract, order.code, order.holder, order.buy ? BrokerDealKind::Buy : BrokerDealKind::Sell,
                   order.amount, price, order.time});
}

void BrokerLedger::Hold(const BrokerOrder& order) {
  if (order.buy)
    frozen += Cents(order.price * order.amount);
  else
    HoldingFor(order).available -= order.amount;
}

void BrokerLedger::Release(const BrokerOrder& order) {
  const BrokerSecurity* security = FindBrokerSecurity(order.code);
  if (security && security->IsNewShare()) return;
  const int rest = order.amount - order.filled;
  if (order.buy)
    frozen = std::max(0.0, frozen - Cents(order.price * rest));
  else
    HoldingFor(order).available += rest;
}

std::string BrokerLedger::CancelOrder(const std::string& contract, const std::string& time) {
  auto order = std::find_if(orders.begin(), orders.end(),
                            [&](const BrokerOrder& placed) { return placed.contract == contract; });
  if (order == orders.end()) return "委托不存在";
  if (!order->IsOpen()) return "该委托已成交或已撤单，不能撤单";
  Release(*order);
  order->cancelled = true;
  deals.push_back({order->contract, order->code, order->holder, BrokerDealKind::Cancel,
                   -(order->amount - order->filled), 0, time});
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
  if (!(transfer.amount > 0)) return "转账金额错误";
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
  return {};
}

}  // namespace testsupport
