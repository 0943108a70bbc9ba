#include "util/CTLLogRun.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogTestSetup.h"
#include "util/TLLogEvent.h"

using namespace pendrel;
using testsupport::LogTestSetup;

namespace {

constexpr char kLog[] = "runs.log";

}  // namespace

// A flood of like events writes its first line and, when it ends, one line with its count; the
// next run starts with its own first line again.
TEST(CTLLogRun, ARunIsLoggedOnceWithItsCount) {
  LogTestSetup setup;
  const int channel = TL_SetLogEventMode(0, kLog);
  {
    CTLLogRun run("refused frames", channel);
    for (int i = 0; i < 100000; ++i) run.AddV("frame %d refused.", i);
    EXPECT_EQ(setup.tree().Read(kLog), "frame 0 refused.\r\n");
    EXPECT_EQ(run.Counted(), 99999);
    run.End();
    run.End();
    EXPECT_EQ(setup.tree().Read(kLog), "frame 0 refused.\r\n99999 more refused frames.\r\n");

    run.Add("lone event.");
    run.End();
    run.Add("bad header.", 3);
    run.Add("bad header.", 0);
  }
  EXPECT_EQ(setup.tree().Read(kLog),
            "frame 0 refused.\r\n99999 more refused frames.\r\nlone event.\r\nbad header.\r\n"
            "2 more refused frames.\r\n")
      << "a run of one has no count line; the object going ends its run";
}

// A run that never ends still writes its count once an interval, so the log tells it goes on.
TEST(CTLLogRun, ALongRunWritesItsCountOnceAnInterval) {
  const time_t noon = LogTestSetup::NoonOf(2024, 3, 9);
  LogTestSetup setup(noon);
  const int channel = TL_SetLogEventMode(0, kLog);
  CTLLogRun run("refused frames", channel, 60);
  for (int second = 0; second < 180; ++second) {
    setup.SetNow(noon + second);
    for (int i = 0; i < 10; ++i) run.Add("refused.");
  }
  EXPECT_EQ(setup.tree().Read(kLog), "refused.\r\n600 more refused frames.\r\n600 more refused frames.\r\n");
  EXPECT_EQ(run.Counted(), 599);
  setup.SetNow(noon - 3600);
  run.Add("refused.");
  EXPECT_EQ(run.Counted(), 0) << "a clock set back writes the count at once";
  run.End();
  EXPECT_EQ(setup.tree().Read(kLog),
            "refused.\r\n600 more refused frames.\r\n600 more refused frames.\r\n600 more refused frames.\r\n");
}
