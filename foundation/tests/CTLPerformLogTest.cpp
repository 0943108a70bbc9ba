#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "debug/CTLPerformLog.h"
#include "debug/CTLTraceCost.h"
#include "support/LogTestSetup.h"
#include "support/ManualTickClock.h"
#include "util/TLLogEvent.h"

using namespace pendrel;
using testsupport::LogTestSetup;
using testsupport::ManualTickClock;

namespace {

const std::string kDefaultLog = "pendrel20240309_000.log";

std::string Flushed(const LogTestSetup& setup, const std::string& name) {
  TL_CheckLogChannels();
  return setup.tree().Read(name);
}

}  // namespace

TEST(CTLTraceCost, ReportsOnlyScopesAtOrAboveTheThreshold) {
  LogTestSetup setup;
  ManualTickClock clock(0xFFFFFFFFull - 10);
  struct Case {
    unsigned int threshold;
    unsigned long long elapsed;
    bool reported;
  } cases[] = {{0, 0, true}, {100, 50, false}, {100, 100, true}, {100, 250, true}};
  std::string expected;
  for (const Case& c : cases) {
    {
      CTLTraceCost cost("scope", c.threshold, 1);
      clock.Advance(c.elapsed);
    }
    if (c.reported) expected += "scope " + std::to_string(c.elapsed) + "\r\n";
  }
  const std::string text = setup.tree().Read(kDefaultLog);
  const std::regex line("[0-9]{8} [0-9]{6}  pid:[0-9]+ thread:[0-9]+ ");
  EXPECT_EQ(std::regex_replace(text, line, ""), expected);

  testing::internal::CaptureStdout();
  {
    CTLTraceCost cost("traced", 0, 0);
    clock.Advance(7);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "traced 7\r\n");
}

TEST(CTLPerformLog, StartOpensOneChannel) {
  LogTestSetup setup;
  EXPECT_EQ(TL_StartPerformLog("perf.log"), 0);
  EXPECT_EQ(g_lPerformChannel, 1);
  EXPECT_EQ(TL_StartPerformLog("perf2.log"), 0);
  EXPECT_EQ(g_lPerformChannel, 1);
  EXPECT_EQ(TL_SetLogEventMode(0, "next.log"), 2);
  g_lPerformChannel = -1;
  EXPECT_EQ(TL_StartPerformLog(""), -1);
}

TEST(CTLPerformLog, ConstructionAndDestructionWriteStartAndEnd) {
  LogTestSetup setup;
  ManualTickClock clock(1234);
  ASSERT_EQ(TL_StartPerformLog("perf.log"), 0);
  { CTLPerformLog log("order"); }
  const std::string text = Flushed(setup, "perf.log");
  std::smatch match;
  const std::regex lines("1234000\\.0000,order,(0x[0-9a-f]+),_start,\r\n"
                         "1234000\\.0000,order,(0x[0-9a-f]+),_end,\r\n");
  ASSERT_TRUE(std::regex_match(text, match, lines)) << text;
  EXPECT_EQ(match[1], match[2]);
}

TEST(CTLPerformLog, ParametersFollowTheirTags) {
  LogTestSetup setup;
  ManualTickClock clock(5);
  ASSERT_EQ(TL_StartPerformLog("perf.log"), 0);
  {
    CTLPerformLog log("p");
    log.AddTag("sent");
    log.AddParam(42);
    log.AddParam(-7L);
    log.AddParam(2.5);
    log.AddParam("code");
    log.AddParam(static_cast<const char*>(nullptr));
    log.AddParam(static_cast<void*>(nullptr));
    log.AddParam(reinterpret_cast<void*>(0x10));
    log.AddTag(nullptr);
    log.Commit();
    log.Commit();
  }
  const std::string text = Flushed(setup, "perf.log");
  const std::regex middle("\r\n5000\\.0000,p,0x[0-9a-f]+,sent,42&-7&2\\.5000&code&_Text_NULL&_Void_NULL&0x10&"
                          "5000\\.0000,p,0x[0-9a-f]+,_Tag_NULL,,\r\n5000");
  EXPECT_TRUE(std::regex_search(text, middle)) << text;
}

TEST(CTLPerformLog, ARecordPastTheLimitIsCutAndTerminated) {
  LogTestSetup setup;
  ASSERT_EQ(TL_StartPerformLog("perf.log"), 0);
  {
    CTLPerformLog log("big");
    const std::string large(70000, 'v');
    log.AddParam(large.c_str());
    log.AddParam(1);
    log.AddTag("more");
    log.Commit();
    log.AddParam("small");
    log.Commit();
  }
  const std::string text = Flushed(setup, "perf.log");
  const size_t firstEnd = text.find("\r\n");
  const size_t bigEnd = text.find("\r\n", firstEnd + 2);
  ASSERT_NE(bigEnd, std::string::npos);
  EXPECT_EQ(bigEnd + 2 - (firstEnd + 2), CTLPerformLog::kMaxLength);
  EXPECT_EQ(text.substr(firstEnd + 2, 5), "vvvvv");
  EXPECT_EQ(text.substr(bigEnd - 3, 3), "vvv");
  EXPECT_EQ(text.substr(bigEnd + 2, 8), "small&\r\n");
}
