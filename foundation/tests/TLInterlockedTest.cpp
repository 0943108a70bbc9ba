/*
 * Checks the TL_Interlocked wrappers on a long target. A table of single calls pins down each
 * call's return value and the value it leaves behind. A pointer case covers compare-exchange on
 * void*. An eight-thread run checks that concurrent updates are not lost.
 */
#include "thread/TLInterlocked.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ThreadStartBarrier.h"

using namespace pendrel;

// Increment and decrement return the new value, while exchange, exchange-add and compare-exchange
// return the old one. Bit-test-and-set returns -1 when the bit was already set and 0 when it was
// clear, and both cases leave the bit set.
TEST(TLInterlocked, ReturnsTheDocumentedValue) {
  const struct {
    const char* what;
    long start;
    std::function<long(long volatile*)> operation;
    long result;
    long after;
  } cases[] = {
      {"increment", 5, [](long volatile* t) { return TL_InterlockedIncrement(t); }, 6, 6},
      {"decrement", 5, [](long volatile* t) { return TL_InterlockedDecrement(t); }, 4, 4},
      {"exchange", 5, [](long volatile* t) { return TL_InterlockedExchange(t, 9); }, 5, 9},
      {"exchange-add", 5, [](long volatile* t) { return TL_InterlockedExchangeAdd(t, 3); }, 5, 8},
      {"compare-exchange miss", 8,
       [](long volatile* t) { return TL_InterlockedCompareExchange(t, 1, 7); }, 8, 8},
      {"compare-exchange hit", 7,
       [](long volatile* t) { return TL_InterlockedCompareExchange(t, 1, 7); }, 7, 1},
      {"bit set already", 1, [](long volatile* t) { return TL_InterlockedBitTestAndSet(t, 0); },
       -1, 1},
      {"bit clear", 0, [](long volatile* t) { return TL_InterlockedBitTestAndSet(t, 0); }, 0, 1},
      {"bit 63", 0, [](long volatile* t) { return TL_InterlockedBitTestAndSet(t, 63); }, 0,
       static_cast<long>(1UL << 63)},
      {"exchange pointer", 5,
       [](long volatile* t) { return TL_InterlockedExchangePointer(t, 11); }, 5, 11},
      {"64-bit increment", 0xFFFFFFFFL, [](long volatile* t) { return TL_InterlockedIncrement(t); },
       0x100000000L, 0x100000000L},
  };
  // Each case starts from a fresh target, so no case sees another's result. The bit-63 and 64-bit
  // increment rows expect long to hold 64 bits.
  for (const auto& c : cases) {
    long volatile target = c.start;
    EXPECT_EQ(c.operation(&target), c.result) << c.what;
    EXPECT_EQ(target, c.after) << c.what;
  }
}

TEST(TLInterlocked, ComparesAndExchangesPointers) {
  int a = 0, b = 0;
  void* volatile target = &a;
  // The comparand is the third argument. &b does not match &a, so the target stays; the second
  // call passes &a and the swap happens.
  EXPECT_EQ(TL_InterlockedCompareExchangePointer(&target, &b, &b), &a);
  EXPECT_EQ(target, &a);
  EXPECT_EQ(TL_InterlockedCompareExchangePointer(&target, &b, &a), &a);
  EXPECT_EQ(target, &b);
}

TEST(TLInterlocked, CountsWithoutLosingUpdates) {
  long volatile counter = 0;
  testsupport::ThreadStartBarrier gang(8);
  // Each pass adds 1, then 2, then takes 1 away, a net gain of 2. Eight threads of 20000 passes
  // must therefore end at 320000 if no update is lost.
  gang.Run([&](int) {
    for (int i = 0; i < 20000; ++i) {
      TL_InterlockedIncrement(&counter);
      TL_InterlockedExchangeAdd(&counter, 2);
      TL_InterlockedDecrement(&counter);
    }
  });
  ASSERT_TRUE(gang.JoinFor());
  EXPECT_EQ(counter, 8L * 20000L * 2L);
}
