#include "BrokerSecurities.h"

namespace testsupport {

const std::vector<BrokerMarket>& BrokerMarkets() {
  // The exclusion masks name a letter no code carries: a market with an empty exclusion list
  // would accept no code at all.
  static const std::vector<BrokerMarket> markets{
      {"1", "上海A股", 0x10, "60*;68*;73*;78*|X*"},
      {"2", "深圳A股", 0x20, "00*;30*|X*"},
  };
  return markets;
}

const BrokerMarket* FindBrokerMarket(const std::string& code) {
  for (const BrokerMarket& market : BrokerMarkets())
    if (code == market.code) return &market;
  return nullptr;
}

const std::vector<BrokerSecurity>& BrokerSecurities() {
  // Latest = round(previous close × (1 + the quote server's day move of the code), 3 decimals).
  static const std::vector<BrokerSecurity> securities{
      {"600000", "浦发银行", "1", 7.181, 7.08, 0},
      {"600036", "招商银行", "1", 31.95, 31.95, 0},
      {"000001", "平安银行", "2", 10.24, 10.45, 0},
      {"000002", "万科A", "2", 7.814, 7.86, 0},
      {"732888", "演示新材", "1", 18.88, 18.88, 15000},
      {"301888", "样例智能", "2", 26.66, 26.66, 6000},
  };
  return securities;
}

const BrokerSecurity* FindBrokerSecurity(const std::string& code) {
  for (const BrokerSecurity& security : BrokerSecurities())
    if (code == security.code) return &security;
  return nullptr;
}

}  // namespace testsupport
