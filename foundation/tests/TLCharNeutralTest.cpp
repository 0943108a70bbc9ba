#include "util/strutil/TLCharNeutral.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pendrel;

namespace {

std::vector<unsigned short> Wide(const char* ascii) {
  std::vector<unsigned short> result;
  for (; *ascii != '\0'; ++ascii) result.push_back(static_cast<unsigned char>(*ascii));
  result.push_back(0);
  return result;
}

}  // namespace

TEST(TLCharNeutral, SixteenBitParseMatchesStrtol) {
  struct Case {
    const char* text;
    int base;
  } cases[] = {
      {"  42abc", 10},   {"-17", 10},       {"+0x1fZ", 0},     {"0x", 0},
      {"0x1f", 16},      {"0777", 0},       {"08", 0},         {"zz", 36},
      {"abc", 10},       {"", 10},          {" \t\n-", 10},    {"101", 2},
      {"9223372036854775807", 10},          {"9223372036854775808", 10},
      {"-9223372036854775808", 10},         {"-9223372036854775809", 10},
      {"99999999999999999999999", 0},       {"12", 1},         {"12", 37},
  };
  for (const Case& c : cases) {
    char* narrowEnd = nullptr;
    errno = 0;
    const long expected = std::strtol(c.text, &narrowEnd, c.base);
    const int expectedErrno = errno;
    std::vector<unsigned short> wide = Wide(c.text);
    unsigned short* wideEnd = nullptr;
    errno = 0;
    EXPECT_EQ(__tcstol(wide.data(), &wideEnd, c.base), expected) << c.text << " " << c.base;
    EXPECT_EQ(errno, expectedErrno) << c.text << " " << c.base;
    const bool validBase = c.base == 0 || (c.base >= 2 && c.base <= 36);
    // An invalid base leaves strtol's end pointer unset; ours points at the text.
    EXPECT_EQ(wideEnd - wide.data(), validBase ? narrowEnd - c.text : 0) << c.text << " " << c.base;
  }
  const std::vector<unsigned short> text = Wide("12");
  EXPECT_EQ(__tcstol(text.data(), nullptr, 10), 12);
  char* end = nullptr;
  EXPECT_EQ(__tcstol("0x10", &end, 0), 16);
}

TEST(TLCharNeutral, SixteenBitComparisons) {
  const auto a = Wide("abc");
  const auto b = Wide("abd");
  const auto ab = Wide("ab");
  std::vector<unsigned short> high = Wide("ab");
  high[1] = 0xFFFF;
  EXPECT_EQ(__tcscmp(a.data(), a.data()), 0);
  EXPECT_EQ(__tcscmp(a.data(), b.data()), -1);
  EXPECT_EQ(__tcscmp(b.data(), a.data()), 1);
  EXPECT_EQ(__tcscmp(ab.data(), a.data()), -1);
  EXPECT_EQ(__tcscmp(high.data(), a.data()), 1) << "units compare unsigned";
  EXPECT_EQ(__tcsncmp(a.data(), b.data(), 2), 0);
  EXPECT_LT(__tcsncmp(a.data(), b.data(), 3), 0);
  EXPECT_EQ(__tcsncmp(ab.data(), ab.data(), 10), 0) << "stops at the common 0";
  EXPECT_GT(__tcsncmp(high.data(), a.data(), 2), 0);
  EXPECT_EQ(__tcscmp("abc", "abc"), 0);
  EXPECT_LT(__tcsncmp("abc", "abd", 3), 0);
}

TEST(TLCharNeutral, NumbersFromFixedWidthFields) {
  const char* forty = "1234567890123456789012345678901234567890";
  EXPECT_DOUBLE_EQ(__atof(forty, 40), 1234567890123456789012345678901.0);
  EXPECT_DOUBLE_EQ(__atof(forty, -1), std::strtod(forty, nullptr));
  EXPECT_DOUBLE_EQ(__atof("12.5xyz", 3), 12.0);
  EXPECT_DOUBLE_EQ(__atof("1.5\0" "99", 6), 1.5);
  EXPECT_EQ(__atol("123456", 3), 123);
  EXPECT_EQ(__atol("-42", -1), -42);
  EXPECT_EQ(__atol("0012", 4), 12) << "decimal, not octal";
  EXPECT_EQ(__atol("77", 0), 0);
}

TEST(TLCharNeutral, BedigitFindsTheTrailingDigitRun) {
  const char* mixed = "ab123";
  const char* letters = "ab";
  const char* digits = "123";
  EXPECT_EQ(__bedigit(mixed, 5), mixed + 2);
  EXPECT_EQ(__bedigit(letters, 2), letters + 2);
  EXPECT_EQ(__bedigit(digits, 3), digits);
  EXPECT_EQ(__bedigit(mixed, 3), mixed + 2);
  EXPECT_EQ(__bedigit(mixed, 0), mixed);
  EXPECT_EQ(__bedigit(nullptr, 3), nullptr);
}
