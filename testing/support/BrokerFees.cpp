/*
 * Computes a fill's fees to the cent, with the commission at least 5.00, and all zeros for zero,
 * negative or NaN money.
 */
#include "BrokerFees.h"

#include <algorithm>

namespace testsupport {

BrokerFees BrokerFees::Of(bool buy, double money) {
  BrokerFees fees;
  if (!(money > 0)) return fees;
  fees.commission = std::max(kLeastCommission, Cents(money * kCommissionRate));
  fees.stampDuty = buy ? 0.0 : Cents(money * kStampDutyRate);
  fees.transferFee = Cents(money * kTransferFeeRate);
  return fees;
}

}  // namespace testsupport
