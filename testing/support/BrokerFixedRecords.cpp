/*
 * Lays out two reply records as byte strings keyed by reply offset. Numbers are copied in the
 * host's representation, and texts are zero-padded or cut to a fixed width. The stock record
 * carries fee bytes, tradability, the code, prices, the buying unit, times, the name and up to
 * five quote levels at fixed offsets. The funds record carries the funds' amounts.
 */
#include "BrokerFixedRecords.h"

#include <cstring>

#include "support/Gb18030Text.h"

namespace testsupport {

namespace {

template <class T>
std::string Bytes(T value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// A zero-filled field of the width, the text cut to it.
std::string Field(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  return field;
}

void PutQuoteLevels(ReplyFields& fields, const BrokerQuote& quote) {
  // Offsets of levels one to five; levels four and five sit apart from the first three.
  const std::size_t buyPrices[] = {374, 382, 390, 447, 455};
  const std::size_t sellPrices[] = {398, 406, 414, 463, 471};
  const std::size_t buyVolumes[] = {422, 426, 430, 479, 483};
  const std::size_t sellVolumes[] = {434, 438, 442, 487, 491};
  for (std::size_t level = 0; level < quote.bids.size(); ++level) {
    fields[buyPrices[level]] = Bytes(quote.bids[level].price);
    fields[sellPrices[level]] = Bytes(quote.asks[level].price);
    // Volumes are narrowed to 32-bit integers, while prices keep their double form.
    fields[buyVolumes[level]] = Bytes(static_cast<std::int32_t>(quote.bids[level].volume));
    fields[sellVolumes[level]] = Bytes(static_cast<std::int32_t>(quote.asks[level].volume));
  }
}

}  // namespace

ReplyFields StockInformationFields(const BrokerSecurity& security, const BrokerQuote& quote, int canTrade,
                                   std::int64_t serverTime) {
  const BrokerMarket* market = FindBrokerMarket(security.market);
  ReplyFields fields;
  fields[146] = Byte(1);  // stamp duty, per mille
  fields[147] = Byte(3);  // commission, per mille
  fields[148] = Byte(5);  // least commission
  fields[149] = Bytes<std::int32_t>(canTrade);
  fields[153] = Bytes(static_cast<float>(quote.limitShare));
  // An unknown market gives code type 0.
  fields[162] = Byte(market ? market->codeType : 0);
  fields[163] = Field(security.code, 7);
  fields[170] = Bytes(quote.previousClose);
  fields[178] = Bytes(quote.previousClose);
  fields[186] = "N";
  fields[194] = Bytes(static_cast<float>(quote.previousClose));
  fields[198] = Bytes(quote.latest);
  fields[206] = Bytes(quote.latest);
  // Buying unit 10^(e-1) in bits 12-15: a Shanghai new share goes by 1000, another new share by
  // 100; ordinary orders count single shares, so an amount typed in shares totals as such.
  const bool thousands = security.IsNewShare() && market && market->codeType == 0x10;
  // Bits 12-15 hold e: 4 << 12 is 0x4000 and means 10^3 = 1000, 3 means 100 and 1 means single
  // shares.
  const unsigned int unitExponent = thousands ? 4u : security.IsNewShare() ? 3u : 1u;
  fields[214] = Bytes<std::uint32_t>(unitExponent << 12);
  fields[218] = Bytes(static_cast<std::int32_t>(serverTime));
  fields[222] = Bytes(static_cast<std::int32_t>(serverTime));
  // The name goes through Gb18030 before being cut to 9 bytes, and is zero-padded if shorter.
  fields[317] = Field(Gb18030(security.name), 9);
  fields[326] = Bytes(quote.latest);
  PutQuoteLevels(fields, quote);
  return fields;
}

ReplyFields FundFields(const BrokerFunds& funds) {
  // The unit field at 214 is always zero.
  return {{174, Bytes(funds.total)},        {182, Bytes(funds.balance)}, {190, Bytes(funds.frozen)},
          {198, Bytes(funds.withdrawable)}, {206, Bytes(funds.cash)},    {214, Bytes<std::uint32_t>(0)},
          {218, Bytes(funds.available)}};
}

}  // namespace testsupport
