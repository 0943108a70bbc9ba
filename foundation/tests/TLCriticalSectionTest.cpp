#include "thread/TLCriticalSection.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LockHolder.h"
#include "support/ThreadStartBarrier.h"
#include "thread/TLThread.h"

using namespace pendrel;
using testsupport::LockHolder;
using testsupport::ThreadStartBarrier;

namespace {

class Section {
 public:
  Section() { InitializeCriticalSection(&record); }
  ~Section() { DeleteCriticalSection(&record); }
  _RTL_CRITICAL_SECTION record;
};

int TryFromAnotherThread(_RTL_CRITICAL_SECTION* section) {
  int result = -1;
  ThreadStartBarrier other(1);
  other.Run([&](int) {
    result = TryEnterCriticalSection(section);
    if (result) LeaveCriticalSection(section);
  });
  EXPECT_TRUE(other.JoinFor());
  return result;
}

}  // namespace

TEST(TLCriticalSection, RecordsTheOwnerAndIsRecursive) {
  Section section;
  EXPECT_EQ(section.record.owner, 0u);
  EnterCriticalSection(&section.record);
  EXPECT_EQ(section.record.owner, TL_GetCurrentThreadId());
  EXPECT_EQ(TryEnterCriticalSection(&section.record), 1);
  EXPECT_EQ(TryFromAnotherThread(&section.record), 0);
  LeaveCriticalSection(&section.record);
  EXPECT_EQ(section.record.owner, 0u);
  EXPECT_EQ(TryFromAnotherThread(&section.record), 0) << "one level is still held";
  LeaveCriticalSection(&section.record);
  EXPECT_EQ(TryFromAnotherThread(&section.record), 1);
}

TEST(TLCriticalSection, LeaveByANonOwnerIsTracedAndLeavesItLocked) {
  Section section;
  unsigned int ownerId = 0;
  LockHolder owner(
      [&] {
        EnterCriticalSection(&section.record);
        ownerId = TL_GetCurrentThreadId();
      },
      [&] { LeaveCriticalSection(&section.record); });
  testing::internal::CaptureStdout();
  LeaveCriticalSection(&section.record);
  const std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_EQ(trace, "pthread_mutex_unlock fail owner:" + std::to_string(ownerId) +
                       ",this:" + std::to_string(TL_GetCurrentThreadId()) + " \n");
  EXPECT_EQ(TryEnterCriticalSection(&section.record), 0) << "still locked by its owner";
  ASSERT_TRUE(owner.Release());
  EXPECT_EQ(TryEnterCriticalSection(&section.record), 1);
  LeaveCriticalSection(&section.record);
}

TEST(TLCriticalSection, DeleteOfAnEnteredSectionIsTracedAndLeaves) {
  _RTL_CRITICAL_SECTION record;
  InitializeCriticalSection(&record);
  EnterCriticalSection(&record);
  testing::internal::CaptureStdout();
  DeleteCriticalSection(&record);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "DeleteCritcalSection (" + std::to_string(TL_GetCurrentThreadId()) + ") \n");
  EXPECT_EQ(record.mutex, nullptr);
  InitializeCriticalSection(nullptr);  // ignored
  DeleteCriticalSection(nullptr);
}
