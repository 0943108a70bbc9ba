/*
 * Checks the trade text helpers: the MD5 text of a string, appending text to a buffer with or
 * without a code page conversion, and WholeCharacterLength. WholeCharacterLength cuts a multibyte
 * string to a limit without splitting a character, and runs over a table of GBK, GB18030 and UTF-8
 * cases.
 */
#include "trade_client/TradeTextFunctions.h"

#include <gtest/gtest.h>

#include <string>

#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"

namespace {

std::string Contents(const pendrel::CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  // Copies exactly length bytes, so bytes above 0x7F and zero bytes stay as they are.
  return std::string(data, static_cast<std::size_t>(length));
}

TEST(TradeTextFunctions, MD5StringIsUpperCaseHexAndEmptyForNoText) {
  EXPECT_EQ(std::string(GetMD5String("abc").c_str()), "900150983CD24FB0D6963F7D28E17F72");
  // The length argument hashes only the first 3 bytes, so the result matches that of "abc".
  EXPECT_EQ(std::string(GetMD5String("abcdef", 3).c_str()), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(std::string(GetMD5String(nullptr).c_str()), "");
}

TEST(TradeTextFunctions, AppendStringConvertsToTheCodePageOnlyWhenGiven) {
  pendrel::CTLLangEncode utf8("zh_CN.utf-8");
  pendrel::CTLSmartBuffer converted;
  // With a code page, the value is converted and written as name=value plus a line break; the GBK
  // pair becomes three UTF-8 bytes.
  AppendString(converted, "name", "\xD6\xD0", &utf8);
  EXPECT_EQ(Contents(converted), "name=\xE4\xB8\xAD\n");
  pendrel::CTLSmartBuffer raw;
  // Without a code page, this form appends the first 3 bytes raw, with no = sign or line break.
  AppendString(raw, "\xD6\xD0xyz", 3, nullptr);
  EXPECT_EQ(Contents(raw), "\xD6\xD0x");
}

struct CutCase {
  const char* name;
  const char* codePage;
  std::string text;
  int limit;
  int length;  // WholeCharacterLength's answer
};

// "\xD6\xD0" a GBK pair, "\x81\x30\x81\x30" a GB18030 four-byte form, "\xE4\xB8\xAD" UTF-8.
const CutCase kCutCases[] = {
    {"WithinTheLimit", "zh_CN.GBK", "ab\xD6\xD0", 4, 4},
    {"AtAPairsEnd", "zh_CN.GBK", "ab\xD6\xD0xy", 4, 4},
    {"InsideAPair", "zh_CN.GBK", "a\xD6\xD0xy", 2, 1},
    {"InsideAFourByteForm", "zh_CN.GBK", "a\x81\x30\x81\x30xy", 4, 1},
    {"AfterAFourByteForm", "zh_CN.GBK", "a\x81\x30\x81\x30xy", 5, 5},
    {"PairsAfterASingleByte", "zh_CN.GBK", "a\xD6\xD0\xD6\xD0\xD6\xD0", 4, 3},
    {"InsideAUtf8Character", "zh_CN.utf-8", "a\xE4\xB8\xAD", 3, 1},
    {"AtAUtf8CharactersEnd", "zh_CN.utf-8", "a\xE4\xB8\xAD" "b", 4, 4},
    {"ZeroLimit", "zh_CN.utf-8", "abc", 0, 0},
};

class WholeCharacterCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(WholeCharacterCut, EndsOnACharacterBoundaryWithinTheLimit) {
  const CutCase& c = GetParam();
  const pendrel::CTLLangEncode codePage(c.codePage);
  // In "a\xD6\xD0xy" the pair takes bytes 1 and 2, so a limit of 2 would split it and the cut
  // falls back to 1. The four-byte forms are expected to be recognised under GBK too: limit 4
  // falls inside one and gives 1, while limit 5 keeps all 5 bytes.
  EXPECT_EQ(WholeCharacterLength(c.text.data(), static_cast<int>(c.text.size()), c.limit, codePage), c.length);
}

INSTANTIATE_TEST_SUITE_P(TradeTextFunctions, WholeCharacterCut, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
