#pragma once
// The rows of one account's ledger at the fake broker. Texts are UTF-8; times are Beijing time.
// The book lives for one trading day: every order, deal and transfer in it is today's.

#include <string>

#include "support/BrokerFees.h"

namespace testsupport {

struct BrokerHolding {
  std::string code;
  std::string holder;  // holder account of the code's market
  int quantity = 0;    // held, today's purchases included
  int available = 0;   // may be sold today (purchases count from the next day)
  double cost = 0;     // average cost price
};

struct BrokerOrder {
  std::string contract;  // "htbh"
  std::string code;
  std::string holder;
  bool buy = true;
  double price = 0;
  int amount = 0;
  int filled = 0;
  double fillPrice = 0;
  bool cancelled = false;
  std::string time;  // HH:MM:SS today
  bool subscription = false;  // of a new share: neither filled nor cancelled today
  bool IsOpen() const { return !cancelled && filled < amount; }
  bool IsCancellable() const { return IsOpen() && !subscription; }
};

enum class BrokerDealKind { Buy, Sell, Cancel };

struct BrokerDeal {
  std::string contract;
  std::string code;
  std::string holder;
  BrokerDealKind kind = BrokerDealKind::Buy;
  int quantity = 0;  // a cancellation's is negative
  double price = 0;
  std::string time;
  BrokerFees fees;
};

// One change of the account's money: a fill settled (fees included) or a transfer.
struct BrokerMovement {
  std::string time;
  std::string business;  // "证券买入", "证券卖出", "银行转证券", "证券转银行"
  std::string contract;  // the order's contract or the transfer's reference
  std::string code;      // empty for a transfer
  int quantity = 0;
  double price = 0;
  double amount = 0;     // what the balance changed by, signed
  BrokerFees fees;
  double balance = 0;    // the balance after it
};

struct BrokerBank {
  std::string code;
  std::string name;
  std::string currency;  // "0" yuan
  std::string account;
  double balance = 0;
};

struct BrokerTransfer {
  std::string reference;
  bool toBroker = true;  // bank to securities account (request 11)
  std::string bankCode;
  double amount = 0;
  std::string time;  // HH:MM:SS today
};

// The fund figures of a funds reply.
struct BrokerFunds {
  double total = 0;        // "zzc": balance plus the market value of the holdings
  double balance = 0;      // "zjye"
  double frozen = 0;       // "djje"
  double withdrawable = 0;  // "cqye"
  double cash = 0;         // "sjye"
  double available = 0;    // "kyye"
  double marketValue = 0;  // sent as "gpsz" in the extension record
};

}  // namespace testsupport
