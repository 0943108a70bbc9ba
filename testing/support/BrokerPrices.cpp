#include "BrokerPrices.h"

#include <cmath>

#include "support/BrokerFees.h"
#include "support/FakeBookLevels.h"
#include "support/FakeMarketPaths.h"

namespace testsupport {

namespace {

// Volumes do not move the paths' prices: any usual volume does for the broker.
constexpr double kDayVolume = 1.0e6;
// The fixed prices' limit, as a share of the previous close.
constexpr double kFixedLimitShare = 0.1;

double Mills(double price) { return std::round(price * 1000) / 1000; }

// The table's prices: a 10 % limit for listed stocks, to the cent as an exchange states it (the
// issue price as both limits for a new share), buy levels from the latest down and sell levels
// from a cent above it up.
BrokerQuote FixedQuote(const BrokerSecurity& security) {
  BrokerQuote quote;
  quote.latest = security.latest;
  quote.previousClose = security.previousClose;
  quote.limitShare = security.IsNewShare() ? 0 : kFixedLimitShare;
  quote.limitUp = security.IsNewShare() ? security.latest : Cents(security.previousClose * (1 + kFixedLimitShare));
  quote.limitDown = security.IsNewShare() ? security.latest : Cents(security.previousClose * (1 - kFixedLimitShare));
  for (std::size_t level = 0; level < quote.bids.size(); ++level) {
    quote.bids[level] = {Mills(security.latest - 0.01 * double(level)), 1000.0 + 700.0 * double(level)};
    quote.asks[level] = {Mills(security.latest + 0.01 * double(level + 1)), 1200.0 + 500.0 * double(level)};
  }
  return quote;
}

}  // namespace

void BrokerPrices::FollowMarket(std::uint64_t seed, std::function<std::int64_t()> now) {
  market_ = std::make_shared<FakeMarketPaths>(seed, std::move(now));
  // The closes the paths walk from: those the quote server's code table lists.
  for (const BrokerSecurity& security : BrokerSecurities())
    if (!security.IsNewShare()) market_->add(StockKeyOf(security), security.previousClose, kDayVolume);
}

std::string BrokerPrices::StockKeyOf(const BrokerSecurity& security) {
  return std::string(security.market == std::string("1") ? "USHA" : "USZA") + security.code;
}

BrokerQuote BrokerPrices::QuoteOf(const BrokerSecurity& security) const {
  return market_ && !security.IsNewShare() ? MarketQuote(security) : FixedQuote(security);
}

double BrokerPrices::LatestOf(const std::string& code) const {
  const BrokerSecurity* security = FindBrokerSecurity(code);
  return security ? QuoteOf(*security).latest : 0;
}

BrokerQuote BrokerPrices::MarketQuote(const BrokerSecurity& security) const {
  const std::string key = StockKeyOf(security);
  const FakeTradingDay& day = market_->today(key);
  const FakeTradingDay::Trade last = market_->lastTrade(key);
  const FakeInstrument& instrument = day.instrument();
  BrokerQuote quote;
  quote.latest = last.price;
  quote.previousClose = day.previousClose();
  quote.limitShare = instrument.limitShare();
  quote.limitUp = instrument.limitUp(quote.previousClose);
  quote.limitDown = instrument.limitDown(quote.previousClose);
  const FakeBookLevels book(instrument, quote.previousClose, last, key);
  for (std::size_t level = 0; level < quote.bids.size(); ++level) {
    quote.bids[level] = {book.bids()[level].price, book.bids()[level].volume};
    quote.asks[level] = {book.asks()[level].price, book.asks()[level].volume};
  }
  return quote;
}

}  // namespace testsupport
