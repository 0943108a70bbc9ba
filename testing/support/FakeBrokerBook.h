#pragma once
// The fake trade server's book: one demo broker and the simulated broker "356", their accounts
// (passwords, markets, holder accounts), funds, holdings, today's orders and deals, linked banks
// and new-share codes, and the answer to every request type the trade side sends. It knows
// nothing of links or crypto: the server hands it a request with its header fields already read
// into keys and seals what it answers. DemoBook() is the one place the demo data is written, so
// the HTTP broker list and the run command name the same broker and accounts.
// Thread safety: none; the server calls it from its one thread.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "support/BrokerLedger.h"
#include "support/BrokerPrices.h"
#include "support/BrokerSecurities.h"
#include "support/TradeReplyBuilder.h"

namespace testsupport {

// A client request as the server read it.
struct BrokerRequest {
  unsigned short type = 0;  // header 6, the request type
  unsigned int sequence = 0;
  std::string account;      // header 144, trailing zero bytes removed
  // The key=value lines of the request, and the header fields it carries read back into the keys
  // the client set them from: "password", "new_password", "stockcode", "price", "amount",
  // "mkcode", "gdzh"/"htbh", "yhzzje", "yhzzmm", "qsrq", "jzrq".
  std::map<std::string, std::string> fields;
};

struct BrokerAccount {
  std::string broker;       // broker id: the demo broker's or "356"
  std::string account;      // login account
  std::string tradePassword;
  std::string commPassword;  // "" when the account uses none
  std::string bankPassword;
  std::string fundPassword;
  std::string fundAccount;  // "zjzh"
  std::string holderName;   // "gdxm", UTF-8 (GB18030 on the wire: Gb18030Text.h)
  bool simulated = false;
  bool keyPair = false;     // key mode: key-info packet (true) or quick key packet
  // Markets with their holder account: market code (e.g. "1" Shanghai, "2" Shenzhen) → holder.
  std::map<std::string, std::string> holders;
};

class FakeBrokerBook {
 public:
  // The demo data: brokers, accounts, funds, holdings of codes the fake quote server lists
  // (600000, 600036, 000001, 000002) at its prices, orders, deals, banks, new shares.
  static FakeBrokerBook DemoBook();
  static const char* DemoBrokerId();
  static const char* DemoBrokerName();  // UTF-8
  static const char* SimulatedBrokerId();
  static const char* SimulatedBrokerName();  // UTF-8

  const std::vector<BrokerAccount>& Accounts() const;
  const BrokerAccount* FindAccount(const std::string& account) const;
  // A new account of the simulated broker with this trade password, its holder accounts, funds
  // and holdings those of the book's first simulated account; null when the book has no simulated
  // account or knows the account already.
  const BrokerAccount* AddSimulatedAccount(const std::string& account, const std::string& tradePassword);

  // The 0x605 completion's holder table ("hd1.0", columns 2167, 2168, 2170, 2171, 2172, 2176,
  // 2106, 2908), the reply's data part.
  std::string HolderTable(const std::string& account) const;

  // The answer to one request of a logged-in account, without its sequence (the server sets it).
  // An order that fills at once also leaves its sequence-0 deal push in pushes.
  TradeReply Answer(const BrokerRequest& request, std::vector<TradeReply>& pushes);

  // The server time of replies and the date and time of new orders, deals and transfers, in
  // seconds since 1970; 0 (the default) follows the system clock.
  void SetServerTime(long long secondsSince1970) { serverTime_ = secondsSince1970; }
  // Moves the broker's clock by this many seconds from where it stands, as a broker whose clock
  // differs from the client's.
  void ShiftClock(long long seconds) { clockShift_ += seconds; }
  // Sets the broker's clock, running on from now, to the hour (Beijing time) of the day it shows:
  // a test's broker keeps its day and hour whatever the hour of the machine's clock.
  void SetClockToHour(int hour);
  // A restarted broker reads the same clocks as before.
  void KeepClocksOf(const FakeBrokerBook& before);
  // Moves only the server time of the stock answers by this many seconds more, as a broker whose
  // answers read another clock than the one that stamps its orders.
  void ShiftQueryClock(long long seconds) { queryClockShift_ += seconds; }
  // The broker's clock moves on to the next day. At the first request of a new day (Beijing time)
  // the book starts it, as a broker does at its change of day: every account's day ends
  // (BrokerLedger::StartNewDay) and contracts are numbered from the start again.
  void StartNewTradingDay() { clockShift_ += 24 * 60 * 60; }
  // The listings of orders leave out each account's first orders of the day, as a broker that
  // filters or pages its list (0, the default, lists them all).
  void HideFirstOrders(std::size_t count) { hiddenOrders_ = count; }
  // An account's money and securities as they stand; null for an account not in the book.
  const BrokerLedger* Ledger(const std::string& account) const;
  // The prices the book trades and values at, and checks every order against: its securities
  // table's unless it follows the simulated market (BrokerPrices::FollowMarket).
  BrokerPrices& Prices() { return prices_; }
  const BrokerPrices& Prices() const { return prices_; }

 private:
  // The account's place in accounts_ and ledgers_, or -1.
  int IndexOf(const std::string& account) const;
  long long Now() const;
  void StartTodayWhenTheDayChanged();
  std::string NextNumber();
  TradeReply Dispatch(const BrokerRequest& request, BrokerAccount& account, BrokerLedger& ledger,
                      std::vector<TradeReply>& pushes);
  // The table queries: holdings, deals, orders, transfers, subscriptions, banks.
  TradeReply Query(const BrokerRequest& request, const BrokerLedger& ledger) const;
  // The allotments table of the day's subscriptions; empty when the range leaves today out.
  std::string Allotments(bool today, const BrokerLedger& ledger) const;
  TradeReply Funds(const BrokerLedger& ledger) const;
  TradeReply StockInformation(const BrokerRequest& request, const BrokerLedger& ledger) const;
  TradeReply Order(const BrokerRequest& request, BrokerLedger& ledger, std::vector<TradeReply>& pushes);
  TradeReply Cancel(const BrokerRequest& request, BrokerLedger& ledger);
  // The fund password in the header's password place (or "zzmm2"), the bank password in "yhzzmm"
  // (or "zzmm1").
  TradeReply Transfer(const BrokerRequest& request, const BrokerAccount& account, BrokerLedger& ledger);
  TradeReply ChangePassword(const BrokerRequest& request, BrokerAccount& account) const;
  TradeReply Command(const BrokerRequest& request, const BrokerLedger& ledger) const;

  std::vector<BrokerAccount> accounts_;
  std::vector<BrokerLedger> ledgers_;  // one per account, in the same order
  BrokerPrices prices_;
  long long serverTime_ = 0;
  long long clockShift_ = 0;
  long long queryClockShift_ = 0;
  std::size_t hiddenOrders_ = 0;
  int day_ = 0;  // the trading day the book holds, yyyymmdd; 0 until the first request
  int firstNumber_ = 0;  // each day's numbers follow it
  int lastNumber_ = 0;   // of contracts and transfer references
};

}  // namespace testsupport
