#pragma once
// One account's money and securities at the fake broker, and what orders, cancellations and
// transfers do to them. An order at or through the latest price fills at once at the latest
// price (the book's prices, BrokerPrices); any other order stays open with its money (purchase) or shares (sale) held back until
// it is cancelled. A new-share subscription is a purchase of a new share's code: it holds back
// nothing and stays open. Refusals are UTF-8 texts; an empty text means accepted.
// Thread safety: none.

#include <string>
#include <vector>

#include "support/BrokerLedgerRecords.h"
#include "support/BrokerPrices.h"

namespace testsupport {

class BrokerLedger {
 public:
  double balance = 0;  // money in the securities account
  double frozen = 0;   // held back for open purchases
  std::vector<BrokerHolding> holdings;
  std::vector<BrokerOrder> orders;
  std::vector<BrokerDeal> deals;
  std::vector<BrokerBank> banks;
  std::vector<BrokerTransfer> transfers;

  // Holdings valued at the prices' latest.
  BrokerFunds Funds(const BrokerPrices& prices) const;
  const BrokerHolding* FindHolding(const std::string& code) const;
  // The order as it came (contract, code, holder, side, price, amount and time set); on
  // acceptance it joins the orders and, when it fills at the quote's latest price, its deal
  // joins the deals.
  std::string PlaceOrder(const BrokerOrder& order, const BrokerQuote& quote);
  std::string CancelOrder(const std::string& contract, const std::string& time);
  // The transfer as it came (reference, direction, bank code, amount and time set).
  std::string Transfer(const BrokerTransfer& transfer);

 private:
  std::string RefusalOf(const BrokerOrder& order) const;
  void Fill(BrokerOrder& order, double price);
  void Hold(const BrokerOrder& order);
  void Release(const BrokerOrder& order);
  BrokerHolding& HoldingFor(const BrokerOrder& order);
  BrokerBank* FindBank(const std::string& code);
};

}  // namespace testsupport
