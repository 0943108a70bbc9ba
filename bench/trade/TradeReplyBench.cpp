// A trade query reply on its way in: the outer form (DES-CBC body, zlib, MD5 digest) holding a
// result table of 10, 1,000 and 100,000 rows of a holdings query. Beside the session's whole
// reply path, in the same run: the fair anchor, a plain OpenSSL and zlib pipeline doing only
// what the form makes mandatory (decipher, inflate, digest check), and a bare inflate of the
// same zlib stream; and the result table's parse alone, the reply path's own share. Compare the
// reply path's time with each anchor's at the same row count.

#include <benchmark/benchmark.h>
#include <openssl/des.h>
#include <openssl/md5.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/BrokerCrypto.h"
#include "support/Hd10Builder.h"
#include "support/TradeReplyBuilder.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeSessionData.h"
#include "util/CTLRefPtr.h"

namespace {

using testsupport::Hd10Column;
using testsupport::Hd10Row;

constexpr unsigned short kHoldingsReply = 0x600 | 0x21;
constexpr std::size_t kOuterHead = 10;
constexpr std::size_t kDigestAt = 8;
constexpr std::size_t kDigestArea = 128;

// Ten columns, 78 bytes a row: the fields of a holdings query.
const std::vector<Hd10Column>& HoldingsColumns() {
  static const std::vector<Hd10Column> columns = {
      {0x2000 | 2102, 0x21, 0x07, "code"},       {0x2000 | 2103, 0x01, 0x10, "name"},
      {0x2000 | 2106, 0x01, 0x0B, "holder"},     {0x3000 | 2117, 0x01, 0x80, "amount"},
      {0x3000 | 2121, 0x01, 0x80, "available"},  {0x5000 | 2122, 0x81, 0xA3, "cost"},
      {0x5000 | 2124, 0x81, 0xA3, "price"},      {0x5000 | 2125, 0x81, 0xA2, "value"},
      {0x5000 | 2147, 0x81, 0xA2, "profit"},     {0x3000 | 2167, 0x01, 0x20, "market"}};
  return columns;
}

std::string HoldingsTable(int rows) {
  // Names in GB18030, as the server sends them.
  static const char* const kNames[] = {"\xD5\xD0\xC9\xCC\xD2\xF8\xD0\xD0", "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0",
                                       "\xCD\xF2\xBF\xC6\x41", "\xC6\xBD\xB0\xB2\xD2\xF8\xD0\xD0"};
  std::mt19937 engine(219);
  std::uniform_int_distribution<int> code(0, 999999);
  std::uniform_int_distribution<int> amount(100, 100000);
  std::uniform_real_distribution<double> price(1.0, 300.0);
  std::vector<Hd10Row> cells;
  cells.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%06d", code(engine));
    const int held = amount(engine);
    const double cost = price(engine);
    const double last = price(engine);
    cells.push_back({std::string(number), std::string(kNames[row % 4]), std::string("A123456789"), held, held / 2,
                     cost, last, last * held, (last - cost) * held, 1 + row % 2});
  }
  return testsupport::buildHd10(HoldingsColumns(), cells);
}

testsupport::TradeKeyMaterial DemoKey() {
  return testsupport::AccountKeyMaterial(testsupport::kDemoTradeAccount, testsupport::kDemoTradeIv);
}

struct Reply {
  std::string packet;  // as the link hands it over
  std::string zlib;    // the same zlib stream, in clear
  std::size_t decodedSize = 0;
};

const Reply& ReplyOf(int rows) {
  static std::vector<std::pair<int, Reply>> made;
  for (const auto& [count, reply] : made)
    if (count == rows) return reply;
  const std::string decoded =
      testsupport::buildReply(kHoldingsReply, 7, 0, std::string(), 0, HoldingsTable(rows));
  testsupport::SealKeys keys;
  keys.key = DemoKey();
  keys.sessionWord = testsupport::kDemoSessionWord;
  Reply reply;
  reply.packet = testsupport::sealReply(decoded, testsupport::SealMode::OuterCompressed, keys);
  const std::string body = testsupport::DesCbcDecipher(reply.packet.substr(kOuterHead), keys.key);
  reply.zlib = body.substr(4);
  reply.decodedSize = decoded.size();
  made.emplace_back(rows, reply);
  return made.back().second;
}

pendrel::CTLRefPtr<CTradeSessionData> LoggedInSession() {
  pendrel::CTLRefPtr<CTradeSessionData> session(new CTradeSessionData);
  session->_set_account(testsupport::kDemoTradeAccount);
  session->SetSessionKeyMaterial(DemoKey().data());
  session->SetSessionWord(testsupport::kDemoSessionWord);
  session->SetLoginState(CTradeSessionData::STATE_LOGGED_IN);
  return session;
}

void SetRates(benchmark::State& state, const Reply& reply) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.decodedSize));
  state.counters["rows"] = static_cast<double>(state.range(0));
}

void TradeReplyPath(benchmark::State& state) {
  const Reply& reply = ReplyOf(static_cast<int>(state.range(0)));
  pendrel::CTLRefPtr<CTradeSessionData> session = LoggedInSession();
  for (auto _ : state) {
    pendrel::CTLRefPtr<CTradeReplyData> decoded(new CTradeReplyData);
    const int result = session->HandleReceiveData(reply.packet.data(), static_cast<int>(reply.packet.size()), *decoded);
    if (result != 0 || decoded->GetTable().GetRowCount() != state.range(0)) state.SkipWithError("reply refused");
    benchmark::DoNotOptimize(decoded->GetTable().GetRowCount());
  }
  SetRates(state, reply);
}

// The reply path's last step alone: the result table read from the decoded reply, then freed.
void ResultTableParse(benchmark::State& state) {
  const std::string table = HoldingsTable(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CTradeDataTable parsed;
    if (parsed.ParseBuffer(table.data(), static_cast<int>(table.size()), nullptr) != state.range(0))
      state.SkipWithError("table refused");
    benchmark::DoNotOptimize(parsed.GetRowCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}

// Decipher the body, inflate it, check the digest over the reply with its digest area zeroed.
void FairAnchor(benchmark::State& state) {
  const Reply& reply = ReplyOf(static_cast<int>(state.range(0)));
  const testsupport::TradeKeyMaterial key = DemoKey();
  DES_cblock desKey;
  std::memcpy(desKey, key.data(), sizeof desKey);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&desKey, &schedule);
  std::vector<unsigned char> body(reply.packet.size() - kOuterHead);
  std::vector<unsigned char> decoded;
  for (auto _ : state) {
    DES_cblock iv;
    std::memcpy(iv, key.data() + 8, sizeof iv);
    DES_ncbc_encrypt(reinterpret_cast<const unsigned char*>(reply.packet.data()) + kOuterHead, body.data(),
                     static_cast<long>(body.size()), &schedule, &iv, DES_DECRYPT);
    std::uint32_t size = 0;
    std::memcpy(&size, body.data(), sizeof size);
    decoded.resize(size);
    uLongf made = size;
    if (uncompress(decoded.data(), &made, body.data() + 4, static_cast<uLong>(body.size() - 4)) != Z_OK)
      state.SkipWithError("inflate failed");
    unsigned char expected[MD5_DIGEST_LENGTH];
    std::memcpy(expected, decoded.data() + kDigestAt, sizeof expected);
    std::memset(decoded.data() + kDigestAt, 0, kDigestArea);
    unsigned char digest[MD5_DIGEST_LENGTH];
    MD5(decoded.data(), made, digest);
    if (std::memcmp(digest, expected, sizeof digest) != 0) state.SkipWithError("digest mismatch");
    benchmark::DoNotOptimize(decoded.data());
  }
  SetRates(state, reply);
}

void RawInflate(benchmark::State& state) {
  const Reply& reply = ReplyOf(static_cast<int>(state.range(0)));
  std::vector<unsigned char> decoded(reply.decodedSize);
  for (auto _ : state) {
    uLongf made = static_cast<uLongf>(decoded.size());
    if (uncompress(decoded.data(), &made, reinterpret_cast<const Bytef*>(reply.zlib.data()),
                   static_cast<uLong>(reply.zlib.size())) != Z_OK)
      state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(decoded.data());
  }
  SetRates(state, reply);
}

BENCHMARK(TradeReplyPath)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResultTableParse)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FairAnchor)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawInflate)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
