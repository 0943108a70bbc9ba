#pragma once
// The fixed records of two replies, as fields at their reply offsets: the stock information
// (type 0x401, 495 bytes) and the funds (type 5, 226 bytes).

#include <cstdint>

#include "support/BrokerLedgerRecords.h"
#include "support/BrokerSecurities.h"
#include "support/TradeReplyBuilder.h"

namespace testsupport {

// Latest price, previous close (also the open), a 10 % limit for listed stocks (the issue price
// as both limits for a new share), five quote levels one cent apart, fee bytes, buying unit,
// what can be bought or sold, and the quote and server times (seconds since 1970).
ReplyFields StockInformationFields(const BrokerSecurity& security, int canTrade, std::int64_t serverTime);
// Total assets, balance, frozen, withdrawable and cash at 174-206, yuan at 214, available at 218.
ReplyFields FundFields(const BrokerFunds& funds);

}  // namespace testsupport
