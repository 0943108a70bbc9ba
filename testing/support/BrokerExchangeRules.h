#pragma once
// What the exchange refuses of an order, before the account's money and shares are looked at.
// Ordinary orders: purchases in lots of 100 shares, a sale in lots too unless it clears the odd
// remainder of what is available in one go; prices on the 0.01 tick within the day's limits; at
// most kMaxOrderShares a time. Subscriptions of a new share: purchases only, at its issue price, in
// its market's units, up to its maximum and once a day. Refusals are UTF-8 texts as a broker words
// them; an empty text means accepted.

#include <string>

#include "support/BrokerLedgerRecords.h"
#include "support/BrokerQuote.h"
#include "support/BrokerSecurities.h"

namespace testsupport {

constexpr int kLotShares = 100;
constexpr int kMaxOrderShares = 1000000;

// availableToSell: the shares of the code the account may sell now; subscribedToday: the account
// has a subscription of the code today that was not withdrawn.
std::string ExchangeRefusal(const BrokerOrder& order, const BrokerSecurity& security, const BrokerQuote& quote,
                            int availableToSell, bool subscribedToday);
// Shares per allotment number of a new share: 1,000 in Shanghai, 500 in Shenzhen.
int SubscriptionUnit(const BrokerSecurity& security);

}  // namespace testsupport
