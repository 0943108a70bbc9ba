/*
 * Tests a send record that copies the caller's bytes into one pool block along with its header,
 * and stamps its queued tick from the system clock. Bytes leave the record through ReadBuffer or
 * CopyTo. Reading any bytes, or passing the STARTED flag, marks the record started. That state
 * decides whether CopyTo hands the record over whole and whether an old record may be dropped.
 * Tests install a manual clock, and where needed a pool hook recorder or delay counters, to check
 * allocation, ticks and the delay counted on delete.
 */
#include "util/xml/CTLSendBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "mem/CTLMemoryPool.h"
#include "support/ManualTickClock.h"
#include "support/PoolHookRecorder.h"
#include "support/SendDelayCounters.h"
#include "util/TLSysClock.h"

using namespace pendrel;
using testsupport::ManualTickClock;
using testsupport::PoolHookRecorder;
using testsupport::SendDelayCounters;

namespace {

// Cycles through 26 letters from first, e.g. length 28 gives "abc…zab", so any slice of the result
// shows where it came from.
std::string Pattern(int length, char first = 'a') {
  std::string text(static_cast<std::size_t>(length), '\0');
  for (int i = 0; i < length; ++i) text[i] = static_cast<char>(first + i % 26);
  return text;
}

// Passes the string's own buffer; the record keeps a copy, so the string may change afterwards.
CTLSendBuffer* Make(const std::string& text, unsigned int flags = 0) {
  return CTLSendBuffer::AllocSendBuffer(text.data(), static_cast<int>(text.size()), flags);
}

std::string Bytes(const CTLSendBuffer* record) {
  return std::string(record->GetData(), static_cast<std::size_t>(record->GetLength()));
}

// Takes n bytes out of the record (n > 0 starts it).
void Take(CTLSendBuffer* record, int n) {
  std::string sink(static_cast<std::size_t>(n), '\0');
  // An ASSERT in a void helper ends only this helper on failure, so the calling test carries on.
  ASSERT_EQ(record->ReadBuffer(sink.data(), n), n);
}

}  // namespace

TEST(CTLSendBuffer, RecordHoldsACopyAndItsQueuedTickInOneBlock) {
  // Starting the clock at 5000 lets the queued tick be checked exactly.
  ManualTickClock clock(5000);
  PoolHookRecorder hook;
  std::string text = "hello world";
  CTLSendBuffer* record = Make(text, TL_SENDBUF_DEFER | TL_SENDBUF_PUSH);
  ASSERT_NE(record, nullptr);
  // Changing the source after allocation proves the record holds its own copy.
  text[0] = 'X';
  EXPECT_EQ(Bytes(record), "hello world");
  EXPECT_EQ(record->GetLength(), 11);
  EXPECT_EQ(record->GetOffset(), 0);
  EXPECT_EQ(record->GetRemaining(), 11);
  EXPECT_EQ(record->GetFlags(), TL_SENDBUF_DEFER | TL_SENDBUF_PUSH);
  EXPECT_EQ(record->GetQueuedTick(), 5000u);
  EXPECT_FALSE(record->IsStarted());
  ASSERT_EQ(hook.Count(TL_HOOK_ALLOCATED), 1);
  // 16 header bytes plus the 11 data bytes come from a single allocation.
  EXPECT_EQ(hook.Records()[0].size, 16 + 11) << "record fields and data share one block";
  CTLSendBuffer::DeleteSendBuffer(record);
  EXPECT_EQ(hook.Count(TL_HOOK_RELEASED, record), 1);
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0);
}

TEST(CTLSendBuffer, KeepFlagStartsTheRecordAtOnce) {
  // The STARTED flag given at allocation starts the record without any read, so the offset stays
  // 0.
  CTLSendBuffer* record = Make("handshake", TL_SENDBUF_STARTED);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->IsStarted());
  EXPECT_EQ(record->GetOffset(), 0);
  CTLSendBuffer::DeleteSendBuffer(record);
}

TEST(CTLSendBuffer, RefusesWhatItCannotHold) {
  const char data[] = "abc";
  // A negative length and null data with a nonzero length are refused. So are 0x7FFFFFFF and
  // 0x7FFFFFF0: the latter plus the 16-byte header already passes 0x7FFFFFFF. A zero length
  // succeeds even with null data.
  const struct {
    const void* data;
    int length;
    bool made;
  } cases[] = {{data, -1, false},         {nullptr, 3, false},     {data, 0x7FFFFFFF, false},
               {data, 0x7FFFFFF0, false}, {nullptr, 0, true},      {data, 0, true},
               {data, 3, true}};
  PoolHookRecorder hook;
  for (const auto& c : cases) {
    CTLSendBuffer* record = CTLSendBuffer::AllocSendBuffer(c.data, c.length, 0);
    EXPECT_EQ(record != nullptr, c.made) << c.length;
    if (record != nullptr) {
      EXPECT_EQ(record->GetLength(), c.length);
    }
    CTLSendBuffer::DeleteSendBuffer(record);
  }
  CTLSendBuffer::DeleteSendBuffer(nullptr);
  // Every record made is released, and no release is refused by the pool.
  EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), hook.Count(TL_HOOK_RELEASED));
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0);
}

TEST(CTLSendBuffer, ReadBufferTakesFromTheOffsetAndStartsTheRecord) {
  CTLSendBuffer* record = Make(Pattern(10));
  ASSERT_NE(record, nullptr);
  // A zero or negative max takes nothing and leaves the record unstarted. The first positive read
  // starts it. A max of 100 at offset 5 returns only the 5 bytes left, and a further read returns
  // 0.
  const struct {
    int max;
    int got;
    int offsetAfter;
    bool started;
  } steps[] = {{0, 0, 0, false}, {-5, 0, 0, false}, {4, 4, 4, true},
               {1, 1, 5, true},  {100, 5, 10, true}, {100, 0, 10, true}};
  std::string out;
  for (const auto& s : steps) {
    char chunk[128] = {};
    EXPECT_EQ(record->ReadBuffer(chunk, s.max), s.got) << s.max;
    out.append(chunk, static_cast<std::size_t>(s.got));
    EXPECT_EQ(record->GetOffset(), s.offsetAfter);
    EXPECT_EQ(record->IsStarted(), s.started);
  }
  EXPECT_EQ(out, Pattern(10));
  EXPECT_EQ(record->GetRemaining(), 0);
  CTLSendBuffer::DeleteSendBuffer(record);
}

TEST(CTLSendBuffer, CopyToHandsOverWholeRecordsAndCopiesParts) {
  enum Out { kNone, kSelf, kNew };
  // A 2500-byte record with budget 1000 yields 1000, 1000, then 500 with DONE. An unread record
  // that fits the budget comes back itself, unstarted. A zero or negative budget copies nothing
  // yet reports PART_COPIED, while a fully read record reports DONE with out null.
  const struct {
    const char* name;
    int length;
    int takenBefore;  // bytes read out first
    int budget;
    int result;
    Out out;
    int copied;       // bytes in the new record
    int offsetAfter;
  } cases[] = {
      {"fits whole", 300, 0, 1000, TL_SENDBUF_MOVED_WHOLE, kSelf, 0, 0},
      {"fits exactly", 300, 0, 300, TL_SENDBUF_MOVED_WHOLE, kSelf, 0, 0},
      {"first part", 2500, 0, 1000, TL_SENDBUF_PART_COPIED, kNew, 1000, 1000},
      {"middle part", 2500, 1000, 1000, TL_SENDBUF_PART_COPIED, kNew, 1000, 2000},
      {"rest", 2500, 2000, 1000, TL_SENDBUF_DONE, kNew, 500, 2500},
      {"started rest fits", 900, 700, 1000, TL_SENDBUF_DONE, kNew, 200, 900},
      {"nothing left", 50, 50, 1000, TL_SENDBUF_DONE, kNone, 0, 50},
      {"empty record", 0, 0, 1000, TL_SENDBUF_DONE, kNone, 0, 0},
      {"no budget", 300, 0, 0, TL_SENDBUF_PART_COPIED, kNone, 0, 0},
      {"negative budget", 300, 10, -4, TL_SENDBUF_PART_COPIED, kNone, 0, 10},
  };
  ManualTickClock clock(100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Pattern(c.length);
    CTLSendBuffer* record = Make(text, TL_SENDBUF_PUSH);
    ASSERT_NE(record, nullptr);
    if (c.takenBefore > 0) Take(record, c.takenBefore);
    const bool startedBefore = record->IsStarted();
    // Advancing 40 ticks shows the copied part gets the tick of the copy, not the source's queued
    // tick.
    clock.Advance(40);
    // A non-null junk value lets the kNone cases prove CopyTo writes null back.
    CTLSendBuffer* out = reinterpret_cast<CTLSendBuffer*>(1);
    EXPECT_EQ(record->CopyTo(out, c.budget), c.result);
    EXPECT_EQ(record->GetOffset(), c.offsetAfter);
    switch (c.out) {
      case kNone:
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(record->IsStarted(), startedBefore);
        break;
      case kSelf:
        EXPECT_EQ(out, record);
        EXPECT_FALSE(record->IsStarted()) << "a record moved whole is unchanged";
        break;
      case kNew:
        ASSERT_NE(out, nullptr);
        ASSERT_NE(out, record);
        EXPECT_EQ(Bytes(out), text.substr(static_cast<std::size_t>(c.offsetAfter - c.copied),
                                          static_cast<std::size_t>(c.copied)));
        // The part keeps the source's flags and is also marked started.
        EXPECT_EQ(out->GetFlags(), TL_SENDBUF_PUSH | TL_SENDBUF_STARTED);
        EXPECT_EQ(out->GetQueuedTick(), TL_GetTickTime());
        EXPECT_TRUE(record->IsStarted());
        CTLSendBuffer::DeleteSendBuffer(out);
        break;
    }
    CTLSendBuffer::DeleteSendBuffer(record);
  }
}

TEST(CTLSendBuffer, OnlyUnstartedRecordsOlderThanTheLimitMayBeDropped) {
  // A record is dropped only when its age strictly exceeds a positive limit and it is unstarted,
  // whether a read or the STARTED flag started it. PUSH and DEFER do not keep it.
  const struct {
    const char* name;
    unsigned int flags;
    int taken;
    unsigned int age;
    int limit;
    bool drop;
  } cases[] = {
      {"older than the limit", 0, 0, 150, 100, true},
      {"exactly the limit", 0, 0, 100, 100, false},
      {"younger", 0, 0, 99, 100, false},
      {"limit off", 0, 0, 150, 0, false},
      {"negative limit", 0, 0, 150, -1, false},
      {"started by a read", 0, 1, 150, 100, false},
      {"kept by its sender", TL_SENDBUF_STARTED, 0, 150, 100, false},
      {"push flag alone", TL_SENDBUF_PUSH | TL_SENDBUF_DEFER, 0, 101, 100, true},
  };
  for (const auto& c : cases) {
    // A fresh clock per case makes the age equal the advance.
    ManualTickClock clock(7000);
    CTLSendBuffer* record = Make(Pattern(20), c.flags);
    ASSERT_NE(record, nullptr);
    if (c.taken > 0) Take(record, c.taken);
    clock.Advance(c.age);
    EXPECT_EQ(record->GetSurvivalTime(), c.age) << c.name;
    EXPECT_EQ(record->IsCanIgore(c.limit), c.drop) << c.name;
    CTLSendBuffer::DeleteSendBuffer(record);
  }
}

TEST(CTLSendBuffer, AgeSurvivesTheTickWrap) {
  // The record is queued 9 ticks before the 32-bit wrap. After 30 ticks the clock reads 20, and
  // unsigned subtraction 20 − 0xFFFFFFF6 still gives 30.
  ManualTickClock clock(0xFFFFFFFFull - 9);
  CTLSendBuffer* record = Make("x");
  ASSERT_NE(record, nullptr);
  clock.Advance(30);
  EXPECT_EQ(record->GetSurvivalTime(), 30u);
  EXPECT_TRUE(record->IsCanIgore(29));
  EXPECT_FALSE(record->IsCanIgore(30));
  CTLSendBuffer::DeleteSendBuffer(record);
}

TEST(CTLSendBuffer, DeleteCountsTheDelayBeforeFreeing) {
  // With bounds 10 and 50, delays 5, 30 and 80 land in buckets 1, 2 and 3. Only the PUSH-flagged
  // record also counts in the push totals.
  SendDelayCounters counters({10, 50});
  ManualTickClock clock(1000);
  const struct {
    unsigned int delay;
    unsigned int flags;
    int bucket;
  } cases[] = {{5, 0, 1}, {30, TL_SENDBUF_PUSH, 2}, {80, TL_SENDBUF_STARTED, 3}};
  for (const auto& c : cases) {
    CTLSendBuffer* record = Make(Pattern(8), c.flags);
    ASSERT_NE(record, nullptr);
    clock.Advance(c.delay);
    const long before = counters.Count(c.bucket);
    CTLSendBuffer::DeleteSendBuffer(record);
    // The count rises inside DeleteSendBuffer, using the delay since the queued tick.
    EXPECT_EQ(counters.Count(c.bucket), before + 1) << c.delay;
  }
  EXPECT_EQ(counters.Total(), 3);
  EXPECT_EQ(counters.PushTotal(), 1);
  EXPECT_EQ(counters.PushCount(2), 1);
}
