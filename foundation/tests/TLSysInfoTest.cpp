#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

#include "support/ManualTickClock.h"
#include "support/WallClockStep.h"
#include "util/CProcessInfo.h"
#include "util/TLMachineInfo.h"
#include "util/TLModuleInfo.h"
#include "util/TLNetInfo.h"
#include "util/TLProcessList.h"
#include "util/TLSysClock.h"
#include "util/TLUuid.h"

extern char** environ;

using namespace pendrel;

namespace {

unsigned long long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<unsigned long long>(now.tv_sec) * 1000 + static_cast<unsigned long long>(now.tv_nsec) / 1000000;
}

// A sleeping child started without a shell; killed and reaped by Stop.
class SleepingChild {
 public:
  SleepingChild() {
    char name[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {name, seconds, nullptr};
    if (posix_spawn(&pid_, "/bin/sleep", nullptr, nullptr, argv, environ) != 0) pid_ = 0;
  }
  ~SleepingChild() { Stop(); }
  pid_t pid() const { return pid_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = 0;
};

// Polls for at most 5 s while the child execs.
bool EventuallyRunning(const char* name) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!TL_ModuleIsRuning(name)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

TEST(TLSysClock, TickIsMonotonicMillisecondsAcrossAWallClockStep) {
  const long steps[] = {0, 86400, -86400};
  for (long step : steps) {
    testsupport::SetWallClockStep(step);
    const unsigned int before = static_cast<unsigned int>(MonotonicMs());
    const unsigned int tick = TL_GetTickTime();
    const unsigned int after = static_cast<unsigned int>(MonotonicMs());
    testsupport::SetWallClockStep(0);
    EXPECT_LE(tick - before, after - before) << step;
  }
}

TEST(TLSysClock, HighPerformanceCounterIsWallClockMicroseconds) {
  const double before = static_cast<double>(time(nullptr)) * 1e6;
  const double counter = TL_GetHighPerformanceCounter();
  EXPECT_GE(counter, before);
  EXPECT_LT(counter, before + 2e6);
}

TEST(TLSysClock, InjectedSourceDrivesBothClocksAndDifferencesSurviveTheWrap) {
  {
    testsupport::ManualTickClock clock(0xFFFFFFFFull - 20);
    const unsigned int start = TL_GetTickTime();
    clock.Advance(50);
    const unsigned int end = TL_GetTickTime();
    EXPECT_LT(end, start);
    EXPECT_EQ(end - start, 50u);
    clock.Set(1500);
    EXPECT_EQ(TL_GetTickTime(), 1500u);
    EXPECT_DOUBLE_EQ(TL_GetHighPerformanceCounter(), 1500000.0);
  }
  EXPECT_GT(TL_GetHighPerformanceCounter(), 1e15);
  EXPECT_EQ(TL_SetSysTime(123), 1);
}

TEST(TLModuleInfo, PathAndTitleRejoinToTheProgramPath) {
  char real[512] = {};
  ASSERT_GT(readlink("/proc/self/exe", real, sizeof real - 1), 0);
  const CString full = TL_GetModuleName(nullptr);
  EXPECT_EQ(full, CString(real));
  const CString joined = TL_GetModulePath(nullptr) + TL_GetModuleTitle(nullptr, 0);
  EXPECT_EQ(joined, full);
  EXPECT_EQ(TL_GetModulePath(nullptr).Right(1), CString("/"));
  EXPECT_EQ(TL_GetModuleTitle(nullptr).Find('/'), -1);

  char buffer[512];
  EXPECT_EQ(TL_GetModuleName(nullptr, buffer, sizeof buffer), full.GetLength());
  EXPECT_STREQ(buffer, real);
  EXPECT_EQ(TL_GetModuleName(nullptr, buffer, full.GetLength()), 0);
}

TEST(TLModuleInfo, FoldersExtensionAndSystemName) {
  CString folder;
  EXPECT_EQ(TL_GetTempFolder(folder), 0);
  EXPECT_EQ(folder, CString("/tmp/"));
  EXPECT_EQ(TL_GetLocalAppDataPath(), CString((std::string(getenv("HOME")) + "/.appdata/").c_str()));
  EXPECT_EQ(TL_GetLibFileNameExtension(nullptr), CString(".so"));
  EXPECT_EQ(TL_GetLibFileNameExtension(""), CString(".so"));
  EXPECT_EQ(TL_GetLibFileNameExtension("libsorel"), CString("libsorel.so"));
  CString os;
  EXPECT_EQ(TL_GetOSVersion(os), 0);
  EXPECT_EQ(os.Left(6), CString("Linux "));
}

TEST(TLProcessList, ListsProcessesWithParentsAndNames) {
  tagPROCESSLIST* list = TL_CreateProcessEntry();
  ASSERT_NE(list, nullptr);
  bool foundSelf = false;
  for (const tagPROCESSLIST* node = list; node != nullptr; node = node->next) {
    if (node->pid == getpid()) {
      foundSelf = true;
      EXPECT_EQ(node->ppid, getppid());
      EXPECT_GT(strlen(node->name), 0u);
    }
  }
  TL_ReleaseProcessEntry(list);
  EXPECT_TRUE(foundSelf);
  EXPECT_EQ(TL_GetParentProcessID(0), getppid());
  EXPECT_EQ(TL_GetParentProcessID(static_cast<unsigned int>(getpid())), getppid());
}

TEST(TLProcessList, FindsAndLosesAChildTheTestStarted) {
  SleepingChild child;
  ASSERT_GT(child.pid(), 0);
  EXPECT_TRUE(EventuallyRunning("SLEEP"));
  EXPECT_FALSE(TL_ProcessIsTerminated(static_cast<unsigned int>(child.pid())));
  EXPECT_EQ(TL_GetParentProcessID(static_cast<unsigned int>(child.pid())), getpid());
  EXPECT_FALSE(TL_ProcessIsTerminated(static_cast<unsigned int>(getpid())));
  child.Stop();
  EXPECT_TRUE(TL_ProcessIsTerminated(static_cast<unsigned int>(child.pid())));
  EXPECT_EQ(TL_GetParentProcessID(static_cast<unsigned int>(child.pid())), -1);
  EXPECT_TRUE(TL_ProcessIsTerminated(0x7FFFFFFEu));
  EXPECT_FALSE(TL_ModuleIsRuning(nullptr));
  EXPECT_FALSE(TL_ModuleIsRuning("no-such-program-here"));
}

TEST(TLMachineInfo, ProcessorsMemoryAndDisks) {
  EXPECT_GE(TL_GetNumberOfCpu(), 1);
  for (int i = 0; i < 3; ++i) {
    const int usage = TL_GetCpuUsage();
    EXPECT_GE(usage, 0);
    EXPECT_LE(usage, 100);
  }
  CProcessInfo info;
  const int usage = info.GetProcessCpu();
  EXPECT_GE(usage, 0);
  EXPECT_LE(usage, 100);

  unsigned int total = 0, a = 7, b = 7, c = 7;
  EXPECT_EQ(TL_GetMemoryInfo(total, a, b, c), 0);
  EXPECT_GT(total, 0u);
  EXPECT_EQ(a + b + c, 21u);
  EXPECT_GT(TL_GetProcessMemory(nullptr, 0), 0u);
  EXPECT_GT(TL_GetDiskFreeinfo("/"), 0u);
  EXPECT_EQ(TL_GetDiskFreeinfo("/no/such/path"), 0u);
  EXPECT_EQ(TL_GetDiskFreeinfo(nullptr), 0u);
}

TEST(TLMachineInfo, DiskInfoWritesOnlyWholeEntries) {
  char all[65536];
  const int length = TL_GetDiskInfo(all, sizeof all);
  ASSERT_GT(length, 0);
  EXPECT_EQ(static_cast<int>(strlen(all)), length);
  EXPECT_TRUE(std::regex_search(all, std::regex("(^|\\|)/ [0-9]+/[0-9]+\\|")));
  const std::string text(all);
  const size_t firstEnd = text.find('|') + 1;
  char small[512];
  memset(small, 'x', sizeof small);
  const int cut = TL_GetDiskInfo(small, static_cast<int>(firstEnd) + 1);
  EXPECT_EQ(cut, static_cast<int>(firstEnd));
  EXPECT_EQ(std::string(small), text.substr(0, firstEnd));
  EXPECT_EQ(TL_GetDiskInfo(small, static_cast<int>(firstEnd)), 0);
  EXPECT_EQ(small[0], '\0');
}

TEST(TLNetInfo, LocalAddressesRespectTheMaximum) {
  tagLocalAddr list[10] = {};
  const int all = TL_GetLocalAddrInfo(list, 10, false);
  EXPECT_GE(all, 0);
  for (int i = 0; i < all; ++i) {
    EXPECT_NE(list[i].address[0], '\0');
    EXPECT_NE(list[i].netmask[0], '\0');
    EXPECT_STRNE(list[i].address, "127.0.0.1");
  }
  tagLocalAddr one[2] = {};
  EXPECT_EQ(TL_GetLocalAddrInfo(one, 1, false), all > 0 ? 1 : 0);
  EXPECT_EQ(one[1].address[0], '\0');
  if (all > 0) {
    EXPECT_STREQ(one[0].address, list[0].address);
  }
  EXPECT_EQ(TL_GetLocalAddrInfo(list, 0, false), 0);
  EXPECT_EQ(TL_GetLocalAddrInfo(list, -1, true), 0);
  EXPECT_LE(TL_GetLocalAddrInfo(list, 10, true), all);
}

TEST(TLNetInfo, MacTextHasSixHexGroups) {
  CString text;
  const bool nonZero = TL_GetMACAddressNetBios(text);
  EXPECT_TRUE(std::regex_match(text.c_str(), std::regex("([0-9A-F]{2}-){5}[0-9A-F]{2}")));
  EXPECT_EQ(nonZero, text != CString("00-00-00-00-00-00"));
  CString again;
  EXPECT_EQ(TL_GetMacAddrString(again, 0), 0);
  EXPECT_EQ(again, text);

  int count = 3;
  tagAdapterParam adapter;
  const int result = TL_GetAdapterInfo(count, &adapter);
  EXPECT_EQ(adapter.number, 3u);
  tabNetStatus status{};
  EXPECT_EQ(TL_GetNetStatus(count, &status), result);
  if (result == 0) {
    EXPECT_EQ(memcmp(adapter.mac, status.mac, 6), 0);
  }
}

TEST(TLNetInfo, MachineIdentityFunctionsGiveNothing) {
  CString text("kept");
  EXPECT_EQ(TL_GetHardDiskSerial(text), 0);
  EXPECT_EQ(TL_GetBIOSSerialNumber(text), 0);
  TL_GetCPUSerial(text);
  EXPECT_EQ(text, CString("kept"));
  int length = 5;
  EXPECT_EQ(TL_GetMachineCode(length), nullptr);
  EXPECT_EQ(length, 0);
  unsigned char buffer[8] = {1, 2};
  EXPECT_EQ(TL_GetMacAddrBuffer(buffer, sizeof buffer, 0), 0);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(TL_GetLastHardDiskVolumeID(), 0u);
  EXPECT_EQ(TL_GetDiskDriveCount(), 0);
  EXPECT_EQ(TL_GetDiskDriveSerialNumber(0), nullptr);
  EXPECT_EQ(TL_GetDiskDriveModelNumber(0), nullptr);
  EXPECT_EQ(TL_GetDiskDriveRevisionNumber(0), nullptr);
}

TEST(TLUuid, MakesDistinctVersionFourIdentifiers) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  unsigned char first[16] = {}, second[16] = {};
  std::string text;
  ASSERT_EQ(TL_GetUuid(first, &text), 0);
  EXPECT_TRUE(std::regex_match(text, form)) << text;
  ASSERT_EQ(TL_GetUuid(second, nullptr), 0);
  EXPECT_NE(memcmp(first, second, 16), 0);
  std::string again;
  EXPECT_EQ(TL_Uuid2String(first, again), 36);
  EXPECT_EQ(again, text);
  const unsigned char fixed[16] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0x4d, 0xef,
                                   0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xff};
  TL_Uuid2String(fixed, again);
  EXPECT_EQ(again, "12345678-9abc-4def-8001-0203040506ff");
}
