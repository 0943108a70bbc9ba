#pragma once
// What the fake broker tells of a security at one moment: its prices and its five-level book.

#include <array>

namespace testsupport {

struct BrokerQuoteLevel {
  double price = 0;  // 0: no level (past the day's limits)
  double volume = 0;  // shares
};

struct BrokerQuote {
  double latest = 0;
  double previousClose = 0;
  double limitShare = 0;  // the day's largest move as a share of the previous close; 0: no limit
  double limitUp = 0;
  double limitDown = 0;
  std::array<BrokerQuoteLevel, 5> bids;  // best first
  std::array<BrokerQuoteLevel, 5> asks;
};

}  // namespace testsupport
