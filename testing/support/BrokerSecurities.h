#pragma once
// The securities and markets the fake broker trades: the four stocks of the demo holdings at the
// opening prices the fake quote server lists for them (latest and previous close), and two new
// shares open for subscription today. Names are UTF-8.

#include <string>
#include <vector>

namespace testsupport {

struct BrokerMarket {
  const char* code;       // market code of the holder table and of "mkcode": "1" Shanghai, "2" Shenzhen
  const char* name;       // market name
  unsigned char codeType;  // 0x10 Shanghai, 0x20 Shenzhen
  const char* codeRules;  // inclusion masks "|" exclusion masks
};

struct BrokerSecurity {
  const char* code;
  const char* name;
  const char* market;   // market code
  double latest;        // the fake quote server's latest price; a new share's issue price
  double previousClose;
  int maxSubscription;  // new shares only; 0 for a listed stock
  bool IsNewShare() const { return maxSubscription > 0; }
};

const std::vector<BrokerMarket>& BrokerMarkets();
const BrokerMarket* FindBrokerMarket(const std::string& code);
const std::vector<BrokerSecurity>& BrokerSecurities();
// Null for a code the broker does not trade.
const BrokerSecurity* FindBrokerSecurity(const std::string& code);

}  // namespace testsupport
