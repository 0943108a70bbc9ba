#include <gtest/gtest.h>

#include <string>

#include "util/CTime.h"
#include "util/CTimeSpan.h"
#include "util/TLCodePage.h"
#include "util/TLDosTime.h"
#include "util/TLLocalLCE.h"
#include "util/TLStrToTime.h"

using namespace pendrel;

TEST(TLDosTime, PacksFieldsAndClampsEarlyYears) {
  struct Case {
    int year, month, day, hour, minute, second;
    unsigned int packed;
  } cases[] = {
      {2024, 3, 9, 17, 45, 31, 0x58698DAFu},
      {1979, 12, 31, 23, 59, 59, 0x210000u},
      {1980, 1, 1, 0, 0, 0, 0x210000u},
      {2107, 12, 31, 23, 59, 58, 0xFF9FBF7Du},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dostime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.packed) << c.year;
  }
}

TEST(TLDosTime, OddSecondsMoveUpToTheNextEvenSecondAndBack) {
  time_t odd = CTime(2024, 3, 9, 17, 45, 31).GetTime();
  ASSERT_NE(odd, -1);
  const unsigned int packed = unix2dostime(&odd);
  EXPECT_EQ(packed, dostime(2024, 3, 9, 17, 45, 32));
  EXPECT_EQ(dos2unixtime(packed), odd + 1);
  EXPECT_EQ(dostime2time(packed >> 16, packed & 0xFFFF), odd + 1);

  time_t even = odd + 1;
  EXPECT_EQ(dos2unixtime(unix2dostime(&even)), even);

  time_t early = CTime(1975, 6, 1, 0, 0, 0).GetTime();
  EXPECT_EQ(unix2dostime(&early), 0x210000u);
}

TEST(CTime, BuildsFromFieldsAndDosFields) {
  const CTime fields(2024, 3, 9, 17, 45, 32);
  const CTime dos(static_cast<unsigned short>(0x5869), static_cast<unsigned short>(0x8DB0));
  EXPECT_EQ(fields.GetTime(), dos.GetTime());
  tm local{};
  ASSERT_NE(fields.GetLocalTm(&local), nullptr);
  EXPECT_EQ(local.tm_hour, 17);
  EXPECT_EQ(fields.GetLocalTm(nullptr), nullptr);
  EXPECT_EQ(fields.Format("%Y-%m-%d %H:%M:%S"), CString("2024-03-09 17:45:32"));
}

TEST(CTime, FormatsGmtAndGivesEmptyTextWhenTheResultDoesNotFit) {
  const CTime moment(784111777);
  EXPECT_EQ(moment.FormatGmt("%a, %d %b %Y %H:%M:%S GMT"), CString("Sun, 06 Nov 1994 08:49:37 GMT"));
  tm gmt{};
  ASSERT_NE(moment.GetGmtTm(&gmt), nullptr);
  EXPECT_EQ(gmt.tm_year, 94);
  EXPECT_EQ(moment.Format(std::string(127, 'x').c_str()), CString(std::string(127, 'x').c_str()));
  EXPECT_EQ(moment.Format(std::string(128, 'x').c_str()), CString(""));
  EXPECT_EQ(moment.FormatGmt(std::string(200, 'y').c_str()), CString(""));
  EXPECT_EQ(moment.Format(""), CString(""));
}

TEST(CTime, GetCurrentTimeFollowsTheClock) {
  CTime now;
  const time_t before = time(nullptr);
  const time_t value = now.GetCurrentTime().GetTime();
  EXPECT_GE(value, before);
  EXPECT_LE(value, time(nullptr));
}

TEST(CTimeSpan, FormatsDaysHoursMinutesAndSeconds) {
  const CTimeSpan span(1, 1, 1, 1);
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%D:%H:%M:%S", "1:01:01:01"},
      {"%X", "X"},
      {"%%", "%"},
      {"left %D days", "left 1 days"},
      {"%S", "01"},
      {"ends in %", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(span.Format(c.format), CString(c.expected)) << c.format;
  EXPECT_EQ(CTimeSpan(0).Format("%D:%H:%M:%S"), CString("0:00:00:00"));
  EXPECT_EQ(CTimeSpan(400 * 86400 + 23 * 3600).Format("%D %H"), CString("400 23"));
  EXPECT_EQ(span.Format(std::string(127, 'a').c_str()).GetLength(), 127);
  EXPECT_EQ(span.Format(std::string(128, 'a').c_str()), CString(""));
  EXPECT_EQ(span.Format((std::string(125, 'a') + "%D%H").c_str()), CString(""));
}

TEST(TLStrToTime, ReadsTheHttpDateFormsAndIsoDates) {
  struct Case {
    const char* text;
    time_t expected;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"  Sun, 06 Nov 1994 08:49:37 GMT\r\n", 784111777},
      {"sun, 06 nov 1994 08:49:37 GMT", 784111777},
      {"1994-11-06 08:49:37", 784111777},
      {"1994-11-06", 784080000},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Saturday, 09-Mar-24 17:45:31 GMT", 1710006331},
      {"Tue, 29 Feb 2000 00:00:00 GMT", 951782400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(strtotime(c.text, static_cast<unsigned int>(strlen(c.text))), c.expected) << c.text;
  }
}

TEST(TLStrToTime, OtherTextGivesZero) {
  const char* bad[] = {"",
                       "tomorrow",
                       "Sun, 06 Nov 1994 08:49:37",
                       "Sun, 06 Nov 1994 08:49:37 GMT trailing",
                       "Sun, 31 Nov 1994 08:49:37 GMT",
                       "Sun, 06 Xyz 1994 08:49:37 GMT",
                       "Sun, 06 Nov 1994 24:00:00 GMT",
                       "Abc, 06 Nov 1994 08:49:37 GMT",
                       "1994-13-01",
                       "1994-02-29",
                       "1994-11-06T08:49:37"};
  for (const char* text : bad) {
    EXPECT_EQ(strtotime(text, static_cast<unsigned int>(strlen(text))), 0) << text;
  }
  EXPECT_EQ(strtotime(nullptr, 10), 0);
}

TEST(TLStrToTime, ReadsOnlyTheGivenLength) {
  const char text[] = "1994-11-06 08:49:37 and more";
  EXPECT_EQ(strtotime(text, 19), 784111777);
  EXPECT_EQ(strtotime(text, 10), 784080000);
  EXPECT_EQ(strtotime(text, 12), 0);
}

TEST(TLStrToTime, WideTextIsConvertedFirst) {
  const tlwstring wide = TL_MultiStringToWideString("Sun, 06 Nov 1994 08:49:37 GMT", -1,
                                                    static_cast<unsigned int>(GetLocalCodePage()));
  EXPECT_EQ(wcstotime(wide.c_str(), static_cast<unsigned int>(wide.size())), 784111777);
  EXPECT_EQ(wcstotime(wide.c_str(), 5), 0);
  EXPECT_EQ(wcstotime(nullptr, 3), 0);
}
