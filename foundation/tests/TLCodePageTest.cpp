#include "util/TLCodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "util/CTStringToMultiString.h"
#include "util/mfcport/CString.h"

using namespace pendrel;

namespace {

std::string Bytes(const tlstring& s) { return std::string(s.data(), s.size()); }
std::u16string Units(const tlwstring& s) { return std::u16string(s.begin(), s.end()); }
const unsigned short* Wide(const char16_t* s) { return reinterpret_cast<const unsigned short*>(s); }

const std::string kGbk = "\xD6\xD0\xCE\xC4";
const std::string kBig5 = "\xA4\xA4\xA4\xE5";
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
const std::u16string kWide = u"\u4E2D\u6587";

}  // namespace

TEST(TLCodePage, ConvertsChineseBetweenEveryCodePageAndBack) {
  struct Row {
    const std::string* text;
    unsigned int from;
    unsigned int to;
    const std::string* expected;
  };
  const Row rows[] = {
      {&kGbk, CPS_GBK, CPS_BIG5, &kBig5},   {&kBig5, CPS_BIG5, CPS_GBK, &kGbk},
      {&kGbk, CPS_GBK, CPS_UTF8, &kUtf8},   {&kUtf8, CPS_UTF8, CPS_GBK, &kGbk},
      {&kBig5, CPS_BIG5, CPS_UTF8, &kUtf8}, {&kUtf8, CPS_UTF8, CPS_BIG5, &kBig5},
  };
  for (const Row& row : rows) {
    tlstring out("earlier content");
    TL_MultiStringToMultiString(row.text->data(), -1, out, row.from, row.to);
    EXPECT_EQ(Bytes(out), *row.expected) << row.from << "->" << row.to;
    EXPECT_EQ(Bytes(TL_MultiStringToMultiString(row.text->data(), -1, CPCodeToCPStr(row.from),
                                                 CPCodeToCPStr(row.to))),
              *row.expected);
  }
  EXPECT_EQ(Bytes(TL_MultiStringToUTF8(kGbk.data(), 4, CPS_GBK)), kUtf8);
  EXPECT_EQ(Bytes(TL_GbToBig5(kGbk.data(), 4)), kBig5);
  tlstring gb("x");
  EXPECT_EQ(Bytes(TL_Big5ToGb(kBig5.data(), 4, gb)), kGbk);

  for (const std::string* text : {&kGbk, &kBig5, &kUtf8}) {
    const unsigned int cp = text == &kGbk ? CPS_GBK : text == &kBig5 ? CPS_BIG5 : CPS_UTF8;
    tlwstring wide(Wide(u"old text"));
    EXPECT_EQ(Units(TL_MultiStringToWideString(text->data(), -1, wide, cp)), kWide);
    tlstring back("old text");
    EXPECT_EQ(Bytes(TL_WideStringToMultiString(Wide(kWide.c_str()), -1, back, cp)), *text);
  }
  tlwstring wideLe = TL_MultiStringToWideString(kGbk.data(), -1, "gbk");
  ASSERT_EQ(wideLe.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(wideLe.data()), 4), "\x2D\x4E\x87\x65");
}

TEST(TLCodePage, SixteenBitGbBig5ConversionsGoThroughBothSets) {
  const std::u16string zhong = u"\u4E2D";
  EXPECT_EQ(Units(TL_GbToBig5(Wide(zhong.c_str()), -1)), zhong);
  tlwstring out;
  EXPECT_EQ(Units(TL_Big5ToGb(Wide(zhong.c_str()), 1, out)), zhong);
}

TEST(TLCodePage, GrowsTheOutputUntilEveryCharacterIsConverted) {
  EXPECT_EQ(Bytes(TL_WideStringToMultiString(Wide(kWide.c_str()), -1, CPS_UTF8)), kUtf8);
  const char16_t yDiaeresis[] = {0x00FF, 0};
  EXPECT_EQ(Bytes(TL_WideStringToMultiString(Wide(yDiaeresis), -1, CPS_GB18030)),
            "\x81\x30\x8B\x37");
  std::u16string longText(5000, u'\u4E2D');
  EXPECT_EQ(TL_WideStringToMultiString(Wide(longText.c_str()), -1, CPS_UTF8).size(), 15000u);
}

TEST(TLCodePage, DropsBadBytesAndMeasuresInputAsAsked) {
  const std::string malformed = "\xD6\xD0\x81\x20\xCE\xC4";  // 81 20 is no GBK pair
  const std::string utf8 = Bytes(TL_MultiStringToUTF8(malformed.data(), 6, CPS_GBK));
  EXPECT_EQ(utf8.substr(0, 3), "\xE4\xB8\xAD");
  EXPECT_EQ(utf8.substr(utf8.size() - 3), "\xE6\x96\x87");
  EXPECT_LE(utf8.size(), 7u);

  tlstring out("keep nothing");
  EXPECT_TRUE(TL_MultiStringToUTF8("", -1, out, CPS_GBK).empty());
  out = "keep nothing";
  EXPECT_TRUE(TL_MultiStringToUTF8("abc", 0, out, CPS_GBK).empty());
  out = "keep nothing";
  EXPECT_TRUE(TL_MultiStringToMultiString("abc", -1, out, "no-such-set", "gbk").empty());

  const char withNul[] = {'a', 0, 'b'};
  EXPECT_EQ(Units(TL_MultiStringToWideString(withNul, -1, CPS_GBK)), u"a");
  EXPECT_EQ(Units(TL_MultiStringToWideString(withNul, 3, CPS_GBK)), std::u16string(u"a\0b", 3));
}

TEST(TLCodePage, NamesCodePagesByNumberAndByExactName) {
  EXPECT_STREQ(CPCodeToCPStr(0), "gbk");
  EXPECT_STREQ(CPCodeToCPStr(1200), "gbk");
  EXPECT_STREQ(CPCodeToCPStr(950), "big5");
  EXPECT_STREQ(CPCodeToCPStr(65001), "utf-8");
  EXPECT_EQ(CPStrToCPCode("GBK"), 0u);
  EXPECT_EQ(CPStrToCPCode("gbk"), 936u);
  EXPECT_EQ(CPStrToCPCode("gb2312"), 52936u);
  EXPECT_EQ(CPStrToCPCode("utf-16"), 1200u);
  EXPECT_EQ(CPStrToCPCode(nullptr), 0u);
}

TEST(TLCodePage, RecognisesUtf8WithAtLeastOneHighByte) {
  struct Row {
    const char* text;
    bool expected;
  } const rows[] = {{"plain ascii", false}, {"\xC3\xA9", true}, {"\xC3", false},
                    {"\x80", false},        {"", false},         {"a\xE4\xB8\xAD", true},
                    {"\xE4\xB8", false}};
  for (const Row& row : rows) EXPECT_EQ(TL_IsUTF8Str(row.text, -1), row.expected) << row.text;
  EXPECT_FALSE(TL_IsUTF8Str("\xC3\xA9", 1));
}

TEST(CTStringToMultiString, HandsOutPointerAndLength) {
  int len = 99;
  EXPECT_STREQ(CTStringToMultiString("abc").GetMultiString(len), "abc");
  EXPECT_EQ(len, 3);
  len = 99;
  EXPECT_EQ(CTStringToMultiString(nullptr).GetMultiString(len), nullptr);
  EXPECT_EQ(len, 99);
}

TEST(CString, ConvertsSixteenBitTextToGbk) {
  EXPECT_EQ(Bytes(CString(Wide(kWide.c_str()))), kGbk);
  EXPECT_EQ(Bytes(CString(Wide(kWide.c_str()), 1)), "\xD6\xD0");
  EXPECT_TRUE(CString(static_cast<const unsigned short*>(nullptr)).IsEmpty());
  EXPECT_TRUE(CString(Wide(kWide.c_str()), 0).IsEmpty());
  EXPECT_TRUE(CString(static_cast<const unsigned short*>(nullptr), 2).IsEmpty());
}
