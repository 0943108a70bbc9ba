#pragma once
// Where the fake broker's prices come from. By default the fixed prices of its securities table
// (what the tests' book trades at); once it follows the market, the simulated market's price
// paths (FakeMarketPaths) with the fake quote server's seed and clock, so that a listed stock's
// last price, previous close, limits and five levels are the ones the quote server shows at the
// same moment. New shares keep their issue price either way. Copies share one market.
// Thread safety: none.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/BrokerQuote.h"
#include "support/BrokerSecurities.h"

class FakeMarketPaths;

namespace testsupport {

class BrokerPrices {
 public:
  // now gives the seconds since 1970 (default: the wall clock).
  void FollowMarket(std::uint64_t seed, std::function<std::int64_t()> now = {});
  BrokerQuote QuoteOf(const BrokerSecurity& security) const;
  // The last price of a code; 0 for a code the broker does not trade.
  double LatestOf(const std::string& code) const;
  // The simulated market's key of a listed security ("USHA600000").
  static std::string StockKeyOf(const BrokerSecurity& security);

 private:
  BrokerQuote MarketQuote(const BrokerSecurity& security) const;

  std::shared_ptr<FakeMarketPaths> market_;  // null: the table's fixed prices
};

}  // namespace testsupport
