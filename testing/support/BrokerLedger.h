#pragma once
// One account's money and securities at the fake broker, and what orders, cancellations and
// transfers do to them. An order is first checked as the exchange checks it (BrokerExchangeRules),
// then against the account: a purchase needs its money and fees available, a sale the shares. An
// order at or through the last price fills at once at the last price, with the broker's fees
// (BrokerFees); any other order stays open with its money (purchase) or shares (sale) held back
// until it is cancelled. A new-share subscription holds back nothing, stays open and cannot be
// cancelled. Every fill and transfer is written down as a movement of the money. Refusals are
// UTF-8 texts; an empty text means accepted.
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
  std::vector<BrokerMovement> movements;

  // Holdings valued at the prices' latest.
  BrokerFunds Funds(const BrokerPrices& prices) const;
  const BrokerHolding* FindHolding(const std::string& code) const;
  // The order as it came (contract, code, holder, side, price, amount and time set), at the
  // code's quote; on acceptance it joins the orders and, when it fills, its deal joins the deals.
  std::string PlaceOrder(const BrokerOrder& order, const BrokerQuote& quote);
  std::string CancelOrder(const std::string& contract, const std::string& time);
  // The transfer as it came (reference, direction, bank code, amount and time set).
  std::string Transfer(const BrokerTransfer& transfer);
  // The day ends: open orders lapse (what they held back is free again), the day's records go and
  // every share held may be sold.
  void StartNewDay();

 private:
  std::string AccountRefusal(const BrokerOrder& order) const;
  int AvailableToSell(const std::string& code) const;
  bool SubscribedToday(const std::string& code) const;
  void Fill(BrokerOrder& order, double price);
  void Hold(const BrokerOrder& order);
  void Release(const BrokerOrder& order);
  // The movement, with the balance it left, after the balance changed.
  void Record(BrokerMovement movement);
  BrokerHolding& HoldingFor(const BrokerOrder& order);
  BrokerBank* FindBank(const std::string& code);
};

}  // namespace testsupport
