#pragma once
// The fixed records of two replies, as fields at their reply offsets: the stock information
// (type 0x401, 495 bytes) and the funds (type 5, 226 bytes).

#include <cstdint>

#include "support/BrokerLedgerRecords.h"
#include "support/BrokerQuote.h"
#include "support/BrokerSecurities.h"
#include "support/TradeReplyBuilder.h"

namespace testsupport {

// The quote's latest price, previous close (also the open), limit share and five levels, fee
// bytes, buying unit, what can be bought or sold, and the quote and server times (seconds since
// 1970).
ReplyFields StockInformationFields(const BrokerSecurity& security, const BrokerQuote& quote, int canTrade,
                                   std::int64_t serverTime);
// Total assets, balance, frozen, withdrawable and cash at 174-206, yuan at 214, available at 218.
ReplyFields FundFields(const BrokerFunds& funds);

}  // namespace testsupport
