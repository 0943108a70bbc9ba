/*
 * Applies the exchange's order checks in a fixed order and returns the first refusal met. Every
 * order gets the quantity and price sanity checks. A new share then gets the subscription checks;
 * any other order gets the size limit, the lot rule and the price rule.
 */
#include "BrokerExchangeRules.h"

#include <cmath>
#include <cstdio>

namespace testsupport {

namespace {

constexpr double kPriceSlack = 1e-6;

std::string Yuan(double price) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", price);
  return text;
}

// Compares in hundredths with a slack of 0.0001: 10.01 passes despite its binary error, while
// 10.005 is half a tick off and fails.
bool OnTheTick(double price) { return std::fabs(price * 100 - std::round(price * 100)) < kPriceSlack * 100; }

std::string SubscriptionRefusal(const BrokerOrder& order, const BrokerSecurity& security, const BrokerQuote& quote,
                                bool subscribedToday) {
  if (!order.buy) return "新股申购不能卖出";
  if (std::fabs(order.price - quote.latest) > kPriceSlack) return "申购价格须为发行价" + Yuan(quote.latest) + "元";
  const int unit = SubscriptionUnit(security);
  if (order.amount % unit != 0) return "申购数量须为" + std::to_string(unit) + "股的整数倍";
  if (order.amount > security.maxSubscription)
    return "超过申购上限" + std::to_string(security.maxSubscription) + "股";
  return subscribedToday ? "该新股今日已申购，不能重复申购" : "";
}

std::string LotRefusal(const BrokerOrder& order, int availableToSell) {
  if (order.amount % kLotShares == 0) return "";
  if (order.buy) return "买入数量须为" + std::to_string(kLotShares) + "股的整数倍";
  // An odd remainder goes in one sale, never part of it; more than is available is the account's
  // refusal to word.
  const bool clearsRemainder = order.amount % kLotShares == availableToSell % kLotShares;
  return clearsRemainder || order.amount > availableToSell ? "" : "零股须一次性卖出";
}

std::string PriceRefusal(double price, const BrokerQuote& quote) {
  if (!OnTheTick(price)) return "委托价格须为0.01元的整数倍";
  if (price > quote.limitUp + kPriceSlack) return "委托价格高于涨停价" + Yuan(quote.limitUp) + "元";
  if (price < quote.limitDown - kPriceSlack) return "委托价格低于跌停价" + Yuan(quote.limitDown) + "元";
  return "";
}

}  // namespace

int SubscriptionUnit(const BrokerSecurity& security) { return std::string(security.market) == "1" ? 1000 : 500; }

std::string ExchangeRefusal(const BrokerOrder& order, const BrokerSecurity& security, const BrokerQuote& quote,
                            int availableToSell, bool subscribedToday) {
  if (order.amount <= 0) return "委托数量错误";
  // A NaN price fails price > 0 too.
  if (!(order.price > 0) || !std::isfinite(order.price)) return "委托价格错误";
  // A new share returns here, so the size, lot and tick limits never apply to it.
  if (security.IsNewShare()) return SubscriptionRefusal(order, security, quote, subscribedToday);
  if (order.amount > kMaxOrderShares) return "单笔委托数量不能超过" + std::to_string(kMaxOrderShares) + "股";
  std::string refusal = LotRefusal(order, availableToSell);
  return refusal.empty() ? PriceRefusal(order.price, quote) : refusal;
}

}  // namespace testsupport
