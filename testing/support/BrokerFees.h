#pragma once
// What the fake broker charges on a fill, each part rounded to the cent: commission on both
// sides (0.025 % of the money, at least 5.00 yuan), stamp duty on sales (0.05 %) and the transfer
// fee on both sides (0.001 %). Subscriptions are free.

#include <cmath>

namespace testsupport {

// Money to the cent, as the broker books it.
inline double Cents(double money) { return std::round(money * 100) / 100; }

struct BrokerFees {
  static constexpr double kCommissionRate = 0.00025;
  static constexpr double kLeastCommission = 5.00;
  static constexpr double kStampDutyRate = 0.0005;
  static constexpr double kTransferFeeRate = 0.00001;

  double commission = 0;
  double stampDuty = 0;
  double transferFee = 0;

  double Total() const { return commission + stampDuty + transferFee; }
  // The fees of a fill of this much money.
  static BrokerFees Of(bool buy, double money);
};

}  // namespace testsupport
