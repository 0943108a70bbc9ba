#pragma once
// The fake trade server's book: one demo broker and the simulated broker "356", their accounts
// (passwords, markets, holder accounts), funds, holdings, today's orders and deals, linked banks
// and new-share codes, and the answer to every request type the trade side sends. It knows
// nothing of links or crypto: the server hands it a request with its header fields already read
// into keys and seals what it answers. DemoBook() is the one place the demo data is written, so
// the HTTP broker list and the run command name the same broker and accounts.
// Thread safety: none; the server calls it from its one thread.

#include <map>
#include <string>
#include <vector>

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
  std::string fundAccount;  // "zjzh"
  std::string holderName;   // "gdxm"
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

  const std::vector<BrokerAccount>& Accounts() const;
  const BrokerAccount* FindAccount(const std::string& account) const;

  // The 0x605 completion's holder table ("hd1.0", columns 2167, 2168, 2170, 2171, 2172, 2176,
  // 2106, 2908), the reply's data part.
  std::string HolderTable(const std::string& account) const;

  // The answer to one request of a logged-in account, without its sequence (the server sets it).
  // An order that fills at once also leaves its sequence-0 deal push in pushes.
  TradeReply Answer(const BrokerRequest& request, std::vector<TradeReply>& pushes);

 private:
  struct Ledger;  // funds, holdings, orders, deals, transfers per account
  std::vector<BrokerAccount> accounts_;
};

}  // namespace testsupport
