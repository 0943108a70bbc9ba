#include "file/CTLValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "file/TLNullMarkers.h"
#include "util/TLStaticBuffer.h"

using namespace pendrel;

namespace {

std::string Text(const CTLValue& value) { return std::string(value.GetString()); }

bool IsNegativeZero(double value) { return value == 0 && std::signbit(value); }

// A record as raw storage would hold it (for kinds no setter makes).
CTLValue& Raw(CTLValue& value, unsigned short type, int data) {
  value.EmptyValue();
  std::memcpy(static_cast<void*>(&value), &type, sizeof type);
  std::memcpy(reinterpret_cast<char*>(static_cast<void*>(&value)) + 2, &data, sizeof data);
  return value;
}

}  // namespace

TEST(CTLValue, DefaultValueIsNullAndReadsAsTheMarkers) {
  const CTLValue value;
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(value.GetType(), TLVT_NULL);
  EXPECT_EQ(Text(value), "NUL");
  EXPECT_EQ(value.GetLong(), INT_MIN);
  EXPECT_TRUE(IsNegativeZero(value.GetDouble()));
  EXPECT_EQ(value.GetLongLong(), 0);
  EXPECT_EQ(value.GetDateTime(), INT_MIN);
  EXPECT_EQ(value.GetDataLength(), 18);
  EXPECT_EQ(value.GetTLLong().m_nValue, TLLong::kNullWord);
  int length = 0;
  EXPECT_EQ(value.GetDataBuffer(length), nullptr);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(value.GetPointer(), nullptr);
  EXPECT_FALSE(value.IsString());
}

TEST(CTLValue, NumberMarkersMakeNullValuesOfTheirKind) {
  struct Case {
    CTLValue value;
    unsigned short kind;
    bool isNull;
  } const cases[] = {
      {CTLValue(INT_MIN), TLVT_LONG, true},
      {CTLValue(-0.0), TLVT_DOUBLE, true},
      {CTLValue(0.0), TLVT_DOUBLE, false},
      {CTLValue(0), TLVT_LONG, false},
      {CTLValue(static_cast<long long>(LLONG_MIN)), TLVT_LONGLONG, false},
      {CTLValue(static_cast<long long>(INT_MIN)), TLVT_LONGLONG, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.GetKind(), c.kind);
    EXPECT_EQ(c.value.IsNull(), c.isNull) << Text(c.value);
  }
  EXPECT_EQ(Text(cases[0].value), "NUL");
  EXPECT_EQ(Text(cases[2].value), "0");
}

TEST(CTLValue, TextsUpToSevenBytesAreShortLongerOnesLong) {
  struct Case {
    const char* text;
    unsigned short kind;
  } const cases[] = {
      {"abcdefg", TLVT_SHORT_STRING}, {"abcdefgh", TLVT_STRING}, {"x", TLVT_SHORT_STRING}};
  for (const Case& c : cases) {
    CTLValue value;
    value.SetString(c.text, static_cast<unsigned long>(-1));
    EXPECT_EQ(value.GetKind(), c.kind) << c.text;
    EXPECT_EQ(Text(value), c.text);
    EXPECT_EQ(value.GetDataLength(), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(static_cast<const char*>(value.GetPointer()), c.text);
    EXPECT_TRUE(value.IsString());
    EXPECT_FALSE(value.IsNull());
  }
  const CTLValue cut("abcdefghij", 9);
  EXPECT_EQ(Text(cut), "abcdefghi");
  int length = 0;
  EXPECT_STREQ(static_cast<const char*>(cut.GetDataBuffer(length)), "abcdefghi");
  EXPECT_EQ(length, 9);
}

TEST(CTLValue, EmptyShortTextIsNullYetPrintsEmpty) {
  CTLValue value;
  value = "";
  EXPECT_EQ(value.GetKind(), TLVT_SHORT_STRING);
  EXPECT_TRUE(value.IsNull());
  EXPECT_TRUE(value.IsString());
  EXPECT_EQ(Text(value), "");
  EXPECT_EQ(value.GetDataLength(), 0);
}

TEST(CTLValue, RefusesTextsBeyondTheSixteenBitLength) {
  const std::string largest(TL_MAX_VALUE_TEXT, 'a');
  CTLValue value(largest.c_str(), static_cast<unsigned long>(-1));
  EXPECT_EQ(value.GetKind(), TLVT_STRING);
  EXPECT_EQ(value.GetDataLength(), 65534);
  EXPECT_EQ(Text(value), largest);

  const std::string tooLong(TL_MAX_VALUE_TEXT + 1, 'b');
  value.SetString(tooLong.c_str(), static_cast<unsigned long>(-1));
  EXPECT_EQ(value.GetType(), TLVT_NULL);
  value = tooLong.c_str();
  EXPECT_EQ(value.GetType(), TLVT_NULL);
  value.SetString(nullptr, 3);
  EXPECT_EQ(value.GetType(), TLVT_NULL);

  // Appending past the limit leaves the text as it was.
  CTLValue full(largest.c_str(), static_cast<unsigned long>(-1));
  full.AddString("z");
  EXPECT_EQ(full.GetDataLength(), 65534);
  full += "z";
  EXPECT_EQ(full.GetDataLength(), 65534);
}

TEST(CTLValue, CopiesOwnTheirTextsAndMemos) {
  CTLValue text("a long text", static_cast<unsigned long>(-1));
  text.SetOutputFormat(0x405, 0xFFF);
  CTLValue memo;
  memo.SetMemo(const_cast<char*>("m\0emo"), 5);
  for (const CTLValue* source : {&text, &memo}) {
    CTLValue copy(*source);
    EXPECT_EQ(copy.GetType(), source->GetType());
    EXPECT_NE(copy.GetPointer(), source->GetPointer());
    ASSERT_EQ(copy.GetDataLength(), source->GetDataLength());
    EXPECT_EQ(std::memcmp(copy.GetPointer(), source->GetPointer(),
                          static_cast<std::size_t>(copy.GetDataLength())),
              0);
    EXPECT_EQ(static_cast<const char*>(copy.GetPointer())[copy.GetDataLength()], 0);
  }
  CTLValue assigned(5);
  assigned = text;
  EXPECT_EQ(Text(assigned), "a long text");
  // Through a reference, as self-assignment happens in practice.
  const CTLValue& same = assigned;
  assigned = same;
  EXPECT_EQ(Text(assigned), "a long text");

  CTLValue formattedNull;
  formattedNull.SetOutputFormat(3, 0xF);
  const CTLValue nullCopy(formattedNull);
  EXPECT_EQ(nullCopy.GetType(), 0);
}

TEST(CTLValue, MemosHoldRawBytes) {
  CTLValue memo;
  memo.SetMemo(const_cast<char*>("12\0xyz"), 6);
  EXPECT_EQ(memo.GetKind(), TLVT_MEMO);
  EXPECT_EQ(memo.GetDataLength(), 6);
  EXPECT_TRUE(memo.IsString());
  EXPECT_EQ(Text(memo), "12");
  EXPECT_EQ(memo.GetLong(), 12);
  char out[8];
  memo.CopyStringBuffer(out, 8);
  EXPECT_EQ(std::memcmp(out, "12\0xyz\0\0", 8), 0);

  memo.SetMemo(nullptr, 3);
  EXPECT_EQ(memo.GetDataLength(), 3);
  EXPECT_EQ(std::memcmp(memo.GetPointer(), "\0\0\0", 3), 0);

  memo.SetMemo(const_cast<char*>("abc"), 0);
  EXPECT_EQ(memo.GetKind(), TLVT_MEMO);
  EXPECT_TRUE(memo.IsNull());
  EXPECT_EQ(memo.GetDataLength(), 18);
}

TEST(CTLValue, Int64IsNeverNullAndGivesItsLowWordAsTime) {
  const long long highAndFive = (7LL << 32) | 5;
  const long long highAndAllOnes = (3LL << 32) | 0xFFFFFFFFLL;
  EXPECT_FALSE(CTLValue(highAndFive).IsNull());
  EXPECT_EQ(CTLValue(highAndFive).GetDateTime(), 5);
  EXPECT_EQ(CTLValue(highAndAllOnes).GetDateTime(), -1);
  EXPECT_EQ(CTLValue(-7).GetDateTime(), -7);
  EXPECT_EQ(CTLValue(2.0).GetDateTime(), INT_MIN);
  EXPECT_EQ(CTLValue("12", static_cast<unsigned long>(-1)).GetDateTime(), INT_MIN);
}

TEST(CTLValue, NumberViewsOfEveryKind) {
  CTLValue memo;
  memo.SetMemo(const_cast<char*>("-8.5\0 9"), 7);
  CTLValue pointer;
  int target = 0;
  pointer = static_cast<void*>(&target);
  CTLValue unknown;
  Raw(unknown, 0x4000, 77);
  const unsigned long whole = static_cast<unsigned long>(-1);
  struct Case {
    CTLValue value;
    int asLong;
    double asDouble;
    long long asLongLong;
  } const cases[] = {
      {CTLValue(" -42abc", whole), -42, -42.0, -42},
      {CTLValue("3.75", whole), 3, 3.75, 3},
      {CTLValue("99999999999", whole), 1215752191, 99999999999.0, 99999999999LL},
      {CTLValue(7), 7, 7.0, 7},
      {CTLValue(2.9), 2, 2.9, 2},
      {CTLValue(-2.9), -2, -2.9, -2},
      {CTLValue(3e10), INT_MIN, 3e10, 30000000000LL},
      {CTLValue((1LL << 32) + 5), 5, 4294967301.0, (1LL << 32) + 5},
      {memo, -8, -8.5, -8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.GetLong(), c.asLong) << Text(c.value);
    EXPECT_DOUBLE_EQ(c.value.GetDouble(), c.asDouble) << Text(c.value);
    EXPECT_EQ(c.value.GetLongLong(), c.asLongLong) << Text(c.value);
    int asLong = 0;
    double asDouble = 0;
    c.value.toData(asLong);
    c.value.toData(asDouble);
    EXPECT_EQ(asLong, c.asLong);
    EXPECT_DOUBLE_EQ(asDouble, c.asDouble);
  }
  const CTLValue noNumbers[] = {pointer, unknown, CTLValue("abc", whole)};
  for (const CTLValue& value : noNumbers) {
    EXPECT_EQ(value.GetLong(), INT_MIN) << std::hex << value.GetType();
    EXPECT_TRUE(IsNegativeZero(value.GetDouble())) << std::hex << value.GetType();
    EXPECT_EQ(value.GetLongLong(), 0) << std::hex << value.GetType();
  }
  EXPECT_EQ(CTLValue(1e300).GetLongLong(), 0);
}

TEST(CTLValue, ScaledDecimalView) {
  CTLValue decimals(2.5);
  EXPECT_EQ(decimals.GetTLLong().m_nValue, 0xB00009C4u);  // 2500, three decimals by default
  decimals.SetOutputFormat(2, 0xF);
  TLLong number;
  decimals.toData(number);
  EXPECT_EQ(number.m_nValue, 0xA00000FAu);  // 250, two decimals
  EXPECT_EQ(CTLValue(-5).GetTLLong().m_nValue, 0x08000005u);
  EXPECT_EQ(CTLValue(5LL).GetTLLong().m_nValue, TLLong::kNullWord);
  EXPECT_EQ(CTLValue("5", 1).GetTLLong().m_nValue, TLLong::kNullWord);
}

TEST(CTLValue, DataToStringFormatsByTheTypeWord) {
  struct Case {
    unsigned short type;
    double asDouble;
    long long asInteger;
    std::string text;
  } const cases[] = {
      {TLVT_DOUBLE | 0, 2.25, 0, "2"},
      {TLVT_DOUBLE | 3, 2.25, 0, "2.250"},
      {TLVT_DOUBLE | 15, 2.25, 0, "2.25"},
      {TLVT_DOUBLE | 15, 100.0, 0, "100"},
      {TLVT_DOUBLE | 14, 0.5, 0, "0.5000000000000"},
      {TLVT_DOUBLE | TLVF_GROUPING | 15, 1234567.5, 0, "1,234,567.5"},
      {TLVT_DOUBLE | TLVF_GROUPING | 2, -1234.0, 0, "-1,234.00"},
      {TLVT_DOUBLE | 2, 0x1p100, 0, "1267650600228229401496703205376.00"},  // past 30 characters
      {TLVT_LONG | TLVF_GROUPING, 0, -1234567, "-1,234,567"},
      {TLVT_LONG | TLVF_GROUPING, 0, 999, "999"},
      {TLVT_LONG | TLVF_GROUPING, 0, -123, "-123"},
      {TLVT_LONG | TLVF_GROUPING, 0, 1000, "1,000"},
      {TLVT_LONG | TLVF_GROUPING, 0, -123456, "-123,456"},
      {TLVT_DOUBLE | TLVF_GROUPING | 1, 123456.25, 0, "123,456.2"},
      {TLVT_DOUBLE | TLVF_GROUPING | 15, -1e15, 0, "-1,000,000,000,000,000"},
      {TLVT_DOUBLE | 15, 1e22, 0, "10000000000000000000000"},
      {TLVT_LONG | TLVF_EXPONENT, 0, 1234, "1.234000e+03"},
      {TLVT_LONGLONG, 0, 12345678901LL, "12345678901"},
      {TLVT_LONGLONG | TLVF_GROUPING, 0, 12345678901LL, "12,345,678,901"},
      {TLVT_LONGLONG | TLVF_EXPONENT, 0, -5, "-5.000000e+00"},
      {TLVT_MEMO, 0, 7, ""},
      {TLVT_SHORT_STRING | TLVF_GROUPING, 0, 1234567, ""},
  };
  for (const Case& c : cases) {
    unsigned char data[8];
    const unsigned short kind = c.type & TLVT_KIND_MASK;
    if (kind == TLVT_DOUBLE) {
      std::memcpy(data, &c.asDouble, 8);
    } else if (kind == TLVT_LONGLONG) {
      std::memcpy(data, &c.asInteger, 8);
    } else {
      const int value = static_cast<int>(c.asInteger);
      std::memcpy(data, &value, 4);
    }
    EXPECT_EQ(std::string(CTLValue::DataToString(c.type, data)), c.text) << std::hex << c.type;
  }
  EXPECT_EQ(std::string(CTLValue::DataToString(TLVT_LONG, nullptr)), "");

  // The longest doubles print whole: 309 integer digits and the decimals.
  unsigned char largest[8];
  const double most = -1.7976931348623157e308;
  std::memcpy(largest, &most, 8);
  const std::string text(CTLValue::DataToString(TLVT_DOUBLE | 13, largest));
  EXPECT_EQ(text.size(), 1u + 309u + 1u + 13u);
  EXPECT_EQ(text.substr(0, 6), "-17976");
}

TEST(CTLValue, NumbersPrintWithTheirOwnFormatBits) {
  CTLValue value(2.25);
  EXPECT_EQ(Text(value), "2");
  value.SetOutputFormat(3, 0xF);
  EXPECT_EQ(Text(value), "2.250");
  value.SetOutputFormat(0xFFFF, 0xFFFF);  // the mask never reaches the kind
  EXPECT_EQ(value.GetKind(), TLVT_DOUBLE);
  EXPECT_EQ(value.GetType(), 0x5FFF);
  CTLValue integer(1234567);
  integer.SetOutputFormat(TLVF_GROUPING, TLVF_GROUPING);
  EXPECT_EQ(Text(integer), "1,234,567");
  integer = 5;  // assignment drops the format bits
  EXPECT_EQ(integer.GetType(), TLVT_LONG);
}

TEST(CTLValue, KindsNoSetterMakesAreNotNullAndConvertToNothing) {
  CTLValue value;
  Raw(value, 0x7000, 12);
  EXPECT_FALSE(value.IsNull());
  EXPECT_EQ(Text(value), "NUL");
  EXPECT_EQ(value.GetPointer(), nullptr);
  EXPECT_EQ(value.Compare(CTLValue(3)), 0);
  EXPECT_EQ(CTLValue(3).Compare(value), 0);
  EXPECT_EQ(value.GetDataLength(), 18);
  value.EmptyValue();
}

TEST(CTLValue, BuildValueFromRawData) {
  const int five = 5;
  const int nullInt = INT_MIN;
  const double nullDouble = -0.0;
  const double half = 0.5;
  const long long big = 1LL << 40;
  struct Case {
    unsigned short type;
    const void* data;
    int length;
    int result;
    unsigned short kind;
    const char* text;
  } const cases[] = {
      {TLVT_LONG | 0x0003, &five, 4, 1, TLVT_LONG, "5"},
      {TLVT_LONG, &nullInt, 4, 0, TLVT_NULL, "NUL"},
      {TLVT_LONG, &five, 0, 0, TLVT_LONG, "0"},
      {TLVT_LONG, &five, 2, 0, TLVT_NULL, "NUL"},  // would read past the data
      {TLVT_DOUBLE, &nullDouble, 8, 0, TLVT_NULL, "NUL"},
      {TLVT_DOUBLE | 15, &half, 8, 1, TLVT_DOUBLE, "0"},
      {TLVT_LONGLONG, &big, 8, 1, TLVT_LONGLONG, "1099511627776"},
      {TLVT_SHORT_STRING, "abcdefghij", -1, 1, TLVT_STRING, "abcdefghij"},
      {TLVT_STRING, "abcdef", 3, 1, TLVT_SHORT_STRING, "abc"},
      {TLVT_STRING, nullptr, 3, 0, TLVT_STRING, "NUL"},
      {TLVT_SHORT_STRING, "abc", -2, 0, TLVT_NULL, "NUL"},
      {TLVT_MEMO, "xyz", 3, 1, TLVT_MEMO, "xyz"},
      {TLVT_MEMO, "xyz", 70000, 0, TLVT_NULL, "NUL"},  // beyond the 16-bit length
      {TLVT_MEMO, "xyz", -1, 0, TLVT_NULL, "NUL"},
      {0x4000, &five, 4, 0, TLVT_NULL, "NUL"},
      {TLVT_NULL, &five, 4, 0, TLVT_NULL, "NUL"},
  };
  for (const Case& c : cases) {
    CTLValue value("previous text", static_cast<unsigned long>(-1));
    EXPECT_EQ(value.BuildValue(c.type, c.data, c.length), c.result) << std::hex << c.type;
    EXPECT_EQ(value.GetType(), c.kind) << std::hex << c.type << " " << std::dec << c.length;
    EXPECT_EQ(Text(value), c.text) << std::hex << c.type;
  }
  int target = 0;
  CTLValue pointer;
  EXPECT_EQ(pointer.BuildValue(TLVT_POINTER, &target, 8), 1);
  EXPECT_EQ(pointer.GetPointer(), &target);
}

TEST(CTLValue, StringBuffers) {
  TLStaticBuffer buffer;
  buffer.AppendString("pre");
  const CTLValue shortText("abc", 3);
  EXPECT_EQ(shortText.GetStringBuffer(buffer), 11);  // the whole 8-byte area appended
  EXPECT_EQ(std::memcmp(buffer.GetBuffer(), "preabc\0\0\0\0\0", 11), 0);
  const CTLValue longText("0123456789", 10);
  EXPECT_EQ(longText.GetStringBuffer(buffer), 10);
  EXPECT_EQ(std::string(buffer.GetBuffer(), 10), "0123456789");
  EXPECT_EQ(CTLValue(5).GetStringBuffer(buffer), 10);
  EXPECT_EQ(CTLValue().GetStringBuffer(buffer), 10);
  buffer.Release();

  char out[6];
  std::memset(out, 'x', sizeof out);
  longText.CopyStringBuffer(out, 6);
  EXPECT_EQ(std::string(out, 6), "012345");
  shortText.CopyStringBuffer(out, 6);
  EXPECT_EQ(std::memcmp(out, "abc\0\0\0", 6), 0);
  std::memset(out, 'x', sizeof out);
  CTLValue(42).CopyStringBuffer(out, 6);
  EXPECT_EQ(std::memcmp(out, "\0\0\0\0\0\0", 6), 0);
  longText.CopyStringBuffer(out, -1);
  longText.CopyStringBuffer(nullptr, 6);
}
