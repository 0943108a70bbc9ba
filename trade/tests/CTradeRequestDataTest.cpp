/*
 * Checks how CTradeRequestData places known keys into a fixed 299-byte head, and which keys also
 * become text lines after it. AskString renders the request through GetAskString and checks the
 * returned length, while Head copies the head straight from GetHead. Each TransformCase sets some
 * values and then checks head bytes and the lines after the head, with ZeroOutside proving nothing
 * else in the head was written. The remaining tests cover long accounts, decimal formatting, the
 * transfer amount and cloning.
 */
#include "trade_client/CTradeRequestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "trade_client/TradeTextFunctions.h"
#include "util/CTLSmartBuffer.h"

namespace {

// Size of the head GetAskString puts before the lines; both the head reads and the split of the
// ask string use it.
constexpr std::size_t kHead = 299;

// Also checks that the returned length equals the bytes stored in the buffer.
std::string AskString(const CTradeRequestData& request) {
  pendrel::CTLSmartBuffer buffer;
  const int length = request.GetAskString(buffer, nullptr);
  int stored = 0;
  const char* data = buffer.GetDataBuffer(stored);
  EXPECT_EQ(length, stored);
  return std::string(data, static_cast<std::size_t>(stored));
}

// Reads the head in place, so GetHead must give at least kHead bytes.
std::string Head(const CTradeRequestData& request) {
  return std::string(reinterpret_cast<const char*>(&request.GetHead()), kHead);
}

std::string Bytes(const std::string& head, std::size_t at, std::size_t count) {
  return head.substr(at, count);
}

// Every byte of the head outside the given ranges is zero, except the marker.
::testing::AssertionResult ZeroOutside(const std::string& head,
                                       std::vector<std::pair<std::size_t, std::size_t>> written) {
  // Bytes 0 and 1 hold the 0xFD 0xFF marker and are always allowed.
  written.push_back({0, 2});
  for (std::size_t i = 0; i < head.size(); ++i) {
    bool inside = false;
    for (const auto& [from, count] : written) inside = inside || (i >= from && i < from + count);
    if (!inside && head[i] != 0) return ::testing::AssertionFailure() << "byte " << i << " is set";
  }
  return ::testing::AssertionSuccess();
}

// memcpy avoids an unaligned read; the value is taken in host byte order.
std::int32_t Int32At(const std::string& head, std::size_t at) {
  std::int32_t value;
  std::memcpy(&value, head.data() + at, 4);
  return value;
}

struct TransformCase {
  const char* name;
  std::function<void(CTradeRequestData&)> set;
  std::function<void(const std::string& head, const std::string& lines)> check;
};

const std::string k20 = "ABCDEFGHIJKLMNOPQRST";

const TransformCase kCases[] = {
    {"NewRequest", [](CTradeRequestData&) {},
     [](const std::string& head, const std::string& lines) {
       EXPECT_EQ(static_cast<unsigned char>(head[0]), 0xFD);
       EXPECT_EQ(static_cast<unsigned char>(head[1]), 0xFF);
       EXPECT_TRUE(ZeroOutside(head, {}));
       // A new request has only the marker in the head and a single ND=1.0 line after it.
       EXPECT_EQ(lines, "ND=1.0\n");
     }},
    {"StockCodeInOtherCase", [](CTradeRequestData& r) { r.SetValue("StockCode", "600000"); },
     [](const std::string& head, const std::string& lines) {
       // Key lookup ignores case; the 6-character code starts at 268 and a zero follows it.
       EXPECT_EQ(Bytes(head, 268, 7), std::string("600000\0", 7));
       EXPECT_TRUE(ZeroOutside(head, {{268, 6}}));
       EXPECT_EQ(lines, "ND=1.0\n");
     }},
    {"NineCharacterStockCode", [](CTradeRequestData& r) { r.SetValue("stockcode", "123456789"); },
     [](const std::string& head, const std::string&) {
       // A longer code is cut to 7 characters at 268 to 274, and 275 stays zero.
       EXPECT_EQ(Bytes(head, 268, 7), "1234567");
       EXPECT_EQ(head[275], 0);
     }},
    {"AmountAsInteger", [](CTradeRequestData& r) { r.SetValue("amount", 300); },
     [](const std::string& head, const std::string& lines) {
       // amount goes into the head as a 32-bit integer at 279 and gets no line.
       EXPECT_EQ(Int32At(head, 279), 300);
       EXPECT_EQ(lines, "ND=1.0\n");
     }},
    {"PriceThroughDouble", [](CTradeRequestData& r) { r.SetValue("price", 12.5, 2); },
     [](const std::string& head, const std::string& lines) {
       // price set as a double changes nothing in the head and adds no line.
       EXPECT_TRUE(ZeroOutside(head, {}));
       EXPECT_EQ(lines, "ND=1.0\n");
     }},
    {"PageLocationOfTenCharacters", [](CTradeRequestData& r) { r.SetValue("page_loc", "0123456789"); },
     [](const std::string& head, const std::string& lines) {
       // page_loc is split into 8 characters at 240 and the rest at 256, and unlike head-only keys
       // it is also written as a line.
       EXPECT_EQ(Bytes(head, 240, 8), "01234567");
       EXPECT_EQ(Bytes(head, 256, 11), std::string("89\0\0\0\0\0\0\0\0\0", 11));
       EXPECT_TRUE(ZeroOutside(head, {{240, 8}, {256, 2}}));
       EXPECT_EQ(lines, "ND=1.0\npage_loc=0123456789\n");
     }},
    {"AccountOfTwentyCharacters", [](CTradeRequestData& r) { r.SetValue("account", k20.c_str()); },
     [](const std::string& head, const std::string& lines) {
       // A 20-character account sits behind the two-byte prefix YZ, with 13 characters at 146, a
       // zero at 159 and the remaining 7 at 208.
       EXPECT_EQ(Bytes(head, 144, 16), "YZ" + k20.substr(0, 13) + std::string(1, '\0'));
       EXPECT_EQ(Bytes(head, 208, 7), k20.substr(13, 7));
       EXPECT_TRUE(ZeroOutside(head, {{144, 15}, {208, 7}}));
       EXPECT_EQ(lines, "ND=1.0\n");
     }},
    {"DepartmentOfSevenCharacters", [](CTradeRequestData& r) { r.SetValue("deptid", "1234567"); },
     [](const std::string& head, const std::string&) {
       // deptid gets the prefix DP with its first 3 characters at 219 and the other 4 at 235.
       EXPECT_EQ(Bytes(head, 219, 5), "DP123");
       EXPECT_EQ(Bytes(head, 235, 4), "4567");
       EXPECT_TRUE(ZeroOutside(head, {{219, 5}, {235, 4}}));
     }},
    {"RequestFlagSetTwice",
     [](CTradeRequestData& r) {
       r.SetValue("req_flag", 0x10);
       r.SetValue("req_flag", "3");
     },
     [](const std::string& head, const std::string& lines) {
       // A second req_flag value combines with the first: 0x10 then "3" gives 0x13 at 279, the
       // place amount also uses.
       EXPECT_EQ(Int32At(head, 279), 0x13);
       EXPECT_EQ(lines, "ND=1.0\n");
     }},
    {"KeyOutsideTheTable", [](CTradeRequestData& r) { r.SetValue("zjzh", "880001"); },
     [](const std::string& head, const std::string& lines) {
       // A key the head has no place for leaves the head untouched and is written only as a line.
       EXPECT_TRUE(ZeroOutside(head, {}));
       EXPECT_EQ(lines, "ND=1.0\nzjzh=880001\n");
     }},
    {"EmptyPasswordMarker", [](CTradeRequestData& r) { r.SetValue("password", "\xFF\xFF\xFF\xFF"); },
     [](const std::string& head, const std::string&) {
       // This password value is copied as given into the 16 bytes at 160, zero-filled after it.
       EXPECT_EQ(Bytes(head, 160, 16), std::string("\xFF\xFF\xFF\xFF") + std::string(12, '\0'));
     }},
    {"StartAndEndDates",
     [](CTradeRequestData& r) {
       r.SetValue("qsrq", "20261201");
       r.SetValue("jzrq", "20261214");
     },
     [](const std::string& head, const std::string& lines) {
       // qsrq and jzrq are stored as integers at 176 and 180 and also appear as lines.
       EXPECT_EQ(Int32At(head, 176), 20261201);
       EXPECT_EQ(Int32At(head, 180), 20261214);
       EXPECT_NE(lines.find("qsrq=20261201\n"), std::string::npos);
       EXPECT_NE(lines.find("jzrq=20261214\n"), std::string::npos);
     }},
    {"OldPasswordDigest", [](CTradeRequestData& r) { r.SetValue("old_password_md5", "abc"); },
     [](const std::string& head, const std::string& lines) {
       // old_password_md5 is stored as its 16-byte MD5 digest at 160, the place password uses;
       // MD5_String computes the expected digest.
       unsigned char digest[16];
       ASSERT_EQ(MD5_String(digest, "abc", -1), 1);
       EXPECT_EQ(Bytes(head, 160, 16), std::string(reinterpret_cast<char*>(digest), 16));
       EXPECT_EQ(lines, "ND=1.0\n");
     }},
};

class HeaderTransform : public ::testing::TestWithParam<TransformCase> {};

// The lines are whatever follows the first kHead bytes of the ask string, while the head is read
// from GetHead.
TEST_P(HeaderTransform, WritesItsPlaceAndOnlyTheLinesItShould) {
  CTradeRequestData request;
  GetParam().set(request);
  const std::string ask = AskString(request);
  ASSERT_GE(ask.size(), kHead);
  GetParam().check(Head(request), ask.substr(kHead));
}

INSTANTIATE_TEST_SUITE_P(CTradeRequestData, HeaderTransform, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With 33 characters, 13 go to the first place, the next 9 to 208 and the 9 after those to 224,
// with a zero at 233.
TEST(CTradeRequestData, AccountsFromTwentyThreeCharactersSpillIntoTheSecondOverflow) {
  CTradeRequestData request;
  const std::string account = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456";  // 33 characters
  request.SetValue("account", account.c_str());
  const std::string head = Head(request);
  EXPECT_EQ(Bytes(head, 208, 9), account.substr(13, 9));
  EXPECT_EQ(Bytes(head, 224, 9), account.substr(22, 9));
  EXPECT_EQ(head[233], 0);
}

// Keys outside the head keep a text value: 2 decimals turn 1.23456 into "1.23", and -1 gives six
// decimals, as "0.500000" shows.
TEST(CTradeRequestData, DecimalsChooseTheFormatOfKeysOutsideTheTable) {
  CTradeRequestData request;
  request.SetValue("rate", 1.23456, 2);
  request.SetValue("ratio", 0.5, -1);
  EXPECT_STREQ(request.GetValueRef("rate"), "1.23");
  EXPECT_STREQ(request.GetValueRef("ratio"), "0.500000");
}

// yhzzje is stored as a double at 275 and not kept as a pair, so GetCount stays 0.
TEST(CTradeRequestData, TransferAmountTravelsAsDoubleInTheHeadOnly) {
  CTradeRequestData request;
  request.SetValue("yhzzje", 1234.5, 2);
  double stored = 0;
  std::memcpy(&stored, reinterpret_cast<const char*>(&request.GetHead()) + 275, 8);
  EXPECT_EQ(stored, 1234.5);
  EXPECT_EQ(request.GetCount(), 0);
}

// Comparing the ask strings byte for byte covers a head-only key, a key in both head and lines,
// and a line-only key.
TEST(CTradeRequestData, CloneCopiesHeadAndEveryPair) {
  CTradeRequestData request;
  request.SetValue("stockcode", "600036");
  request.SetValue("zjzh", "880001");
  request.SetValue("page_loc", "12");
  std::unique_ptr<CTradeRequestData> copy(request.CloneRequest());
  EXPECT_EQ(AskString(*copy), AskString(request));
}

}  // namespace
