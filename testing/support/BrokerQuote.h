#pragma once
// A security's prices at the fake broker as the exchange checks orders against them: the last
// price (where marketable orders fill), the previous close and the day's limits.

namespace testsupport {

struct BrokerQuote {
  double last = 0;
  double previousClose = 0;
  double limitUp = 0;
  double limitDown = 0;
};

}  // namespace testsupport
