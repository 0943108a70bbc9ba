#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mem/CTLMemHook.h"
#include "mem/CTLMemoryPool.h"
#include "mem/TLAllocator.h"
#include "support/CurrentDirGuard.h"
#include "support/ForkRunner.h"
#include "support/SanitizerBuild.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"
#include "util/TLCodePage.h"

namespace {

std::string Gbk(const std::string& utf8) {
  const pendrel::tlstring text = pendrel::TL_MultiStringToMultiString(
      utf8.data(), static_cast<int>(utf8.size()), 65001u, 936u);
  return std::string(text.c_str(), text.size());
}

std::string Formatted(const char* format, unsigned long a, unsigned long b = 0,
                      unsigned long c = 0, unsigned long d = 0, unsigned long e = 0) {
  char text[512];
  std::snprintf(text, sizeof(text), format, a, b, c, d, e);
  return text;
}

std::string CountersPart(unsigned long allocations, unsigned long releases,
                         unsigned long requested, unsigned long released) {
  return Gbk(Formatted(
      "内存分配信息: \n分配次数=%lu\n释放次数=%lu\n总分配内存数=%lu\n总释放内存数=%lu\n"
      "未释放的内存=%lu\n",
      allocations, releases, requested, released, requested - released));
}

std::string LeakCountPart(unsigned long records) {
  return Gbk(Formatted("\n内存泄漏检查信息\n泄漏的内存句柄数: %lu\n", records));
}

std::string RecordPart(unsigned long index, const void* address, unsigned long size) {
  return Formatted("Index: %lu\nAddr:%08lX\nSize:%lu\nStack:\n", index,
                   reinterpret_cast<unsigned long>(address), size) +
         "-------------------------\n";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a child tells the parent about its blocks and counters, one number a line.
void WriteFacts(const std::string& path, const std::vector<unsigned long>& facts) {
  std::ofstream out(path);
  for (const unsigned long fact : facts) out << fact << '\n';
}

std::vector<unsigned long> ReadFacts(const std::string& path) {
  std::ifstream in(path);
  std::vector<unsigned long> facts;
  for (unsigned long fact; in >> fact;) facts.push_back(fact);
  return facts;
}

std::vector<unsigned long> Counters() {
  unsigned long allocations = 0, releases = 0, requested = 0, released = 0;
  pendrel::TL_GetOperationInfo(allocations, releases, requested, released);
  return {allocations, releases, requested, released};
}

std::string Expected(const std::vector<unsigned long>& counters, std::vector<void*> blocks,
                     const std::vector<unsigned long>& sizes) {
  std::vector<std::pair<void*, unsigned long>> records;
  for (std::size_t i = 0; i < blocks.size(); ++i) records.emplace_back(blocks[i], sizes[i]);
  std::sort(records.begin(), records.end());
  std::string text = CountersPart(counters[0], counters[1], counters[2], counters[3]) +
                     LeakCountPart(records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    text += RecordPart(i + 1, records[i].first, records[i].second);
  return text;
}

int EntriesOf(const std::string& folder) {
  std::error_code ec;
  int entries = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    ++entries;
  return entries;
}

void* AsPointer(unsigned long value) { return reinterpret_cast<void*>(value); }

TEST(CTLMemHook, ReportListsTheLiveBlocksInAddressOrderWithoutFrames) {
  testsupport::TempTree tree;
  const auto child = testsupport::RunInChild([&] {
    testsupport::CurrentDirGuard dir(tree.root());
    pendrel::TL_SetMemRunMode(1);
    void* small = pendrel::TL_Allocate(24);
    void* dropped = pendrel::TL_Allocate(1000);
    void* large = pendrel::TL_Allocate(5000);
    pendrel::TL_Deallocate(dropped, 0);
    std::vector<unsigned long> facts = Counters();
    facts.push_back(reinterpret_cast<unsigned long>(small));
    facts.push_back(reinterpret_cast<unsigned long>(large));
    WriteFacts("facts", facts);
    pendrel::TL_ShowCurrentMemInfo();
    return 0;
  });
  ASSERT_EQ(child.ExitCode(), 0);
  const std::vector<unsigned long> facts = ReadFacts(tree.Path("facts"));
  ASSERT_EQ(facts.size(), 6u);
  const std::vector<unsigned long> counters(facts.begin(), facts.begin() + 4);
  EXPECT_EQ(ReadFile(tree.Path("mem.log")),
            Expected(counters, {AsPointer(facts[4]), AsPointer(facts[5])}, {24, 5000}));
  EXPECT_EQ(EntriesOf(tree.root()), 2);  // facts and mem.log: no temporary file left
}

TEST(CTLMemHook, EmptyingDropsEveryRecordAndLaterEventsCountAgain) {
  testsupport::TempTree tree;
  const auto child = testsupport::RunInChild([&] {
    testsupport::CurrentDirGuard dir(tree.root());
    pendrel::TL_SetMemRunMode(1);
    void* before = pendrel::TL_Allocate(10);
    pendrel::TL_Allocate(20);
    pendrel::TL_EmptyMemAll();
    pendrel::TL_Deallocate(before, 0);  // no record left to drop
    void* after = pendrel::TL_Allocate(30);
    std::vector<unsigned long> facts = Counters();
    facts.push_back(reinterpret_cast<unsigned long>(after));
    WriteFacts("facts", facts);
    pendrel::TL_ShowCurrentMemInfo();
    std::rename("mem.log", "one.log");
    pendrel::TL_EmptyMemAll();
    pendrel::TL_ShowCurrentMemInfo();
    return 0;
  });
  ASSERT_EQ(child.ExitCode(), 0);
  const std::vector<unsigned long> facts = ReadFacts(tree.Path("facts"));
  ASSERT_EQ(facts.size(), 5u);
  const std::vector<unsigned long> counters(facts.begin(), facts.begin() + 4);
  EXPECT_EQ(ReadFile(tree.Path("one.log")), Expected(counters, {AsPointer(facts[4])}, {30}));
  EXPECT_EQ(ReadFile(tree.Path("mem.log")), Expected(counters, {}, {}));
}

TEST(CTLMemHook, ModesWithoutBitZeroInstallNothing) {
  testsupport::TempTree tree;
  const auto child = testsupport::RunInChild([&] {
    testsupport::CurrentDirGuard dir(tree.root());
    for (const int mode : {0, 2, 4, -2}) pendrel::TL_SetMemRunMode(mode);
    if (pendrel::g_dwHookFlag != 0 || !pendrel::g_funcAllocateFunc.empty()) return 1;
    void* block = pendrel::TL_Allocate(10);
    WriteFacts("facts", Counters());
    pendrel::TL_ShowCurrentMemInfo();
    pendrel::TL_Deallocate(block, 0);
    std::exit(0);  // at exit: no report was registered
  });
  ASSERT_EQ(child.ExitCode(), 0);
  const std::vector<unsigned long> facts = ReadFacts(tree.Path("facts"));
  ASSERT_EQ(facts.size(), 4u);
  EXPECT_EQ(ReadFile(tree.Path("mem.log")), Expected(facts, {}, {}));
}

TEST(CTLMemHook, CountersPastTwoGibibytesAreWrittenWhole) {
  testsupport::TempTree tree;
  const auto child = testsupport::RunInChild([&] {
    testsupport::CurrentDirGuard dir(tree.root());
    // A refused request is counted too, and costs no memory.
    if (pendrel::TL_Allocate(0xFFFFFFFFu) != nullptr) return 1;
    WriteFacts("facts", Counters());
    pendrel::TL_ShowCurrentMemInfo();
    return 0;
  });
  ASSERT_EQ(child.ExitCode(), 0);
  const std::vector<unsigned long> facts = ReadFacts(tree.Path("facts"));
  ASSERT_EQ(facts.size(), 4u);
  ASSERT_GT(facts[2], 0xFFFFFFFFul);
  EXPECT_EQ(ReadFile(tree.Path("mem.log")), Expected(facts, {}, {}));
}

TEST(CTLMemHook, ReportIsWrittenAtExit) {
  testsupport::TempTree tree;
  const auto child = testsupport::RunInChild([&] {
    testsupport::CurrentDirGuard dir(tree.root());
    pendrel::TL_SetMemRunMode(1);
    pendrel::TL_SetMemRunMode(1);
    if (pendrel::g_dwHookFlag != (pendrel::TL_HOOK_ALLOCATED | pendrel::TL_HOOK_RELEASED))
      return 1;
    void* kept = pendrel::TL_Allocate(40);
    std::vector<unsigned long> facts = Counters();
    facts.push_back(reinterpret_cast<unsigned long>(kept));
    WriteFacts("facts", facts);
    std::exit(0);
  });
  ASSERT_EQ(child.ExitCode(), 0);
  const std::vector<unsigned long> facts = ReadFacts(tree.Path("facts"));
  ASSERT_EQ(facts.size(), 5u);
  const std::vector<unsigned long> counters(facts.begin(), facts.begin() + 4);
  EXPECT_EQ(ReadFile(tree.Path("mem.log")), Expected(counters, {AsPointer(facts[4])}, {40}));
}

TEST(CTLMemHook, ReportsWhileOtherThreadsAllocateWithoutDeadlock) {
  testsupport::TempTree tree;
  const auto child = testsupport::RunInChild(
      [&] {
        testsupport::CurrentDirGuard dir(tree.root());
        pendrel::TL_SetMemRunMode(1);
        testsupport::ThreadStartBarrier threads(4);
        threads.Run([](int index) {
          if (index == 0) {
            for (int i = 0; i < 50; ++i) pendrel::TL_ShowCurrentMemInfo();
            return;
          }
          for (int i = 0; i < 3000; ++i)
            pendrel::TL_Deallocate(pendrel::TL_Allocate(8 + (i % 200) * index), 0);
        });
        if (!threads.JoinFor(testsupport::WorkLimit(std::chrono::seconds(20)))) return 1;
        WriteFacts("facts", Counters());
        pendrel::TL_ShowCurrentMemInfo();
        return 0;
      },
      testsupport::WorkLimit(std::chrono::seconds(30)));
  ASSERT_TRUE(child.finished) << "a report and the pool's hook deadlocked";
  ASSERT_EQ(child.ExitCode(), 0);
  const std::vector<unsigned long> facts = ReadFacts(tree.Path("facts"));
  ASSERT_EQ(facts.size(), 4u);
  EXPECT_EQ(ReadFile(tree.Path("mem.log")), Expected(facts, {}, {}));
}

TEST(CTLMemHook, LaterRecordOfAnAddressReplacesTheEarlierOne) {
  testsupport::TempTree tree;
  testsupport::CurrentDirGuard dir(tree.root());
  ASSERT_TRUE(dir.changed());
  pendrel::CTLMemHook hook;
  hook.HandleAllocate(pendrel::TL_HOOK_ALLOCATED, AsPointer(0x2000), 10);
  hook.HandleAllocate(pendrel::TL_HOOK_ALLOCATED, AsPointer(0x1000), 5);
  hook.HandleAllocate(pendrel::TL_HOOK_ALLOCATED, AsPointer(0x2000), 20);
  hook.HandleAllocate(pendrel::TL_HOOK_ALLOCATED, AsPointer(0x123456789A), 7);
  hook.HandleAllocate(pendrel::TL_HOOK_RELEASED, AsPointer(0x1000), 5);
  hook.HandleAllocate(pendrel::TL_HOOK_RELEASED, AsPointer(0x3000), 5);  // never recorded
  hook.HandleAllocate(pendrel::TL_HOOK_FAILED, AsPointer(0x4000), 5);
  hook.HandleAllocate(pendrel::TL_HOOK_REFUSED, AsPointer(0x2000), 0);
  hook.Show_Memory_Leak();
  const std::string report = tree.Read("mem.log");
  const std::string leaks = LeakCountPart(2);
  const std::size_t tail = report.find(leaks);
  ASSERT_NE(tail, std::string::npos);
  EXPECT_EQ(report.substr(tail + leaks.size()),
            "Index: 1\nAddr:00002000\nSize:20\nStack:\n-------------------------\n"
            "Index: 2\nAddr:123456789A\nSize:7\nStack:\n-------------------------\n");
}

TEST(CTLMemHook, ReportThatCannotBeWrittenLeavesNothing) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.Make({"mem.log/"}));  // a folder where the file would go
  testsupport::CurrentDirGuard dir(tree.root());
  pendrel::CTLMemHook hook;
  hook.HandleAllocate(pendrel::TL_HOOK_ALLOCATED, AsPointer(0x2000), 10);
  hook.Show_Memory_Leak();
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("mem.log")));
  EXPECT_EQ(EntriesOf(tree.root()), 1);
}

}  // namespace
