#include "trade_client/TradeTextFunctions.h"

#include <gtest/gtest.h>

#include <string>

#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"

namespace {

std::string Contents(const pendrel::CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return std::string(data, static_cast<std::size_t>(length));
}

TEST(TradeTextFunctions, MD5StringIsUpperCaseHexAndEmptyForNoText) {
  EXPECT_EQ(std::string(GetMD5String("abc").c_str()), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(std::string(GetMD5String("abcdef", 3).c_str()), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(std::string(GetMD5String(nullptr).c_str()), "");
}

TEST(TradeTextFunctions, AppendStringConvertsToTheCodePageOnlyWhenGiven) {
  pendrel::CTLLangEncode utf8("zh_CN.utf-8");
  pendrel::CTLSmartBuffer converted;
  AppendString(converted, "name", "\xD6\xD0", &utf8);
  EXPECT_EQ(Contents(converted), "name=\xE4\xB8\xAD\n");
  pendrel::CTLSmartBuffer raw;
  AppendString(raw, "\xD6\xD0xyz", 3, nullptr);
  EXPECT_EQ(Contents(raw), "\xD6\xD0x");
}

}  // namespace
