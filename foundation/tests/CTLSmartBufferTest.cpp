/*
 * Checks the growth and length rules of CTLSmartBuffer. Appends grow the capacity in 1024-byte
 * steps. AllocBuffer with a last argument of 1 grows to the exact room asked for, and a later
 * append past that capacity doubles it. Shrinking the length keeps the block, and a failed growth
 * changes nothing. Contents reads the pointer and length from GetDataBuffer into a string, and
 * each case compares that string with what its calls should have produced.
 */
#include "util/CTLSmartBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace pendrel;

namespace {

std::string Contents(const CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  // A buffer with no block gives a null pointer, which reads as an empty string instead of
  // building from null.
  return data != nullptr ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

TEST(CTLSmartBuffer, AppendStringStartsWithOneStepAndTerminates) {
  CTLSmartBuffer buffer;
  const char* at = buffer.AppendString("a");
  ASSERT_NE(at, nullptr);
  int length = 0;
  char* data = buffer.GetDataBuffer(length);
  EXPECT_EQ(length, 1);
  // One byte plus its terminator needs 2 bytes, which rounds up to one 1024-byte step.
  EXPECT_EQ(buffer.GetCapacity(), 1024);
  EXPECT_EQ(data[1], 0);
  // An empty string and a null pointer both append nothing and answer nullptr, leaving "a" as the
  // contents.
  EXPECT_EQ(buffer.AppendString(""), nullptr);
  EXPECT_EQ(buffer.AppendString(nullptr), nullptr);
  EXPECT_EQ(Contents(buffer), "a");
}

TEST(CTLSmartBuffer, GrowsToStepsAndDoublesWhereAsked) {
  const std::string kilo(1024, 'k');
  CTLSmartBuffer terminated;
  terminated.AppendData(kilo.data(), 1024, 1);
  // 1024 bytes plus the requested terminator come to 1025, which needs a second step: 2048.
  EXPECT_EQ(terminated.GetCapacity(), 2048);
  EXPECT_EQ(Contents(terminated), kilo);

  CTLSmartBuffer plain;
  plain.AppendDataEx(kilo.data(), 1024);
  // Without a terminator, 1024 bytes fit one step exactly.
  EXPECT_EQ(plain.GetCapacity(), 1024);

  CTLSmartBuffer doubling;
  doubling.AllocBuffer(3072, 1);
  doubling.SetDataLength(3000);
  const std::string hundred(100, 'h');
  doubling.AppendDataEx(hundred.data(), 10);
  // 3000 + 10 = 3010 still fits the exact 3072 block, so nothing grows.
  EXPECT_EQ(doubling.GetCapacity(), 3072);
  doubling.AppendDataEx(hundred.data(), 100);
  // 3010 + 100 = 3110 exceeds 3072; the expected capacity is 6144, twice the exact block, not 3110
  // rounded to a 1024 step.
  EXPECT_EQ(doubling.GetCapacity(), 6144);
  EXPECT_EQ(Contents(doubling).substr(3010), hundred);
}

TEST(CTLSmartBuffer, ExactAllocationGivesThePromisedRoomAfterTheData) {
  struct Case {
    int held;
    int more;
  } const cases[] = {{0, 3072}, {1000, 2000}, {1000, 100}};
  for (const Case& c : cases) {
    CTLSmartBuffer buffer;
    const std::string held(static_cast<std::size_t>(c.held), 'h');
    if (c.held > 0) buffer.AppendData(held.data(), c.held, 0);
    char* room = buffer.AllocBuffer(c.more, 1);
    ASSERT_NE(room, nullptr) << c.held << " + " << c.more;
    EXPECT_EQ(buffer.GetCapacity(), c.held + c.more) << c.held << " + " << c.more;
    std::memset(room, 'm', static_cast<std::size_t>(c.more));
    buffer.SetDataLength(c.held + c.more);
    EXPECT_TRUE(Contents(buffer) == held + std::string(static_cast<std::size_t>(c.more), 'm'))
        << c.held << " + " << c.more;
  }
}

TEST(CTLSmartBuffer, LengthChangesKeepTheBlockWhenShrinking) {
  CTLSmartBuffer buffer;
  buffer.AppendString("hello");
  int length = 0;
  char* block = buffer.GetDataBuffer(length);
  // A negative length is ignored: the length stays 5 and the block is the same.
  buffer.SetDataLength(-1);
  EXPECT_EQ(buffer.GetDataBuffer(length), block);
  EXPECT_EQ(length, 5);
  buffer.SetDataLength(2);
  EXPECT_EQ(buffer.GetDataBuffer(length), block);
  EXPECT_EQ(length, 2);
  buffer.SetDataLength(1500);
  // A length of 1500 grows the block to the next step, 2048, and keeps the first bytes.
  EXPECT_EQ(buffer.GetCapacity(), 2048);
  EXPECT_EQ(Contents(buffer).substr(0, 2), "he");

  // CommitData moves the length by its argument: 1500 - 1000 = 500, and -5000 stops at 0 instead
  // of going negative.
  buffer.CommitData(-1000);
  EXPECT_EQ(Contents(buffer).size(), 500u);
  buffer.CommitData(-5000);
  EXPECT_EQ(Contents(buffer).size(), 0u);
  char* committed = buffer.CommitData(3);
  ASSERT_NE(committed, nullptr);
  EXPECT_EQ(Contents(buffer).size(), 3u);
}

TEST(CTLSmartBuffer, AppendsNumbersAsText) {
  CTLSmartBuffer buffer;
  buffer.AppendData(-42);
  buffer.AppendData(1.5);
  // The int appends as "-42" and the double with six decimals, "1.500000", the same text printf's
  // %d and %f give.
  EXPECT_EQ(Contents(buffer), "-421.500000");
}

// An append writes its own bytes into a grown block without clearing them first; the rest of
// the block is still zero, even in a block the pool used before.
TEST(CTLSmartBuffer, GrowthLeavesEveryByteAfterTheDataZero) {
  const std::string old(1000, 'o');
  const std::string fresh(1500, 'f');
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    {
      CTLSmartBuffer dirty;
      // This 4096-byte block filled with 0xAA is freed at the end of the scope, before the buffer
      // below grows.
      dirty.AppendDataEx(std::string(4096, '\xAA').data(), 4096);
    }
    CTLSmartBuffer buffer;
    buffer.AppendDataEx(old.data(), 1000);
    if (way == 0) buffer.AppendDataEx(fresh.data(), 1500);
    if (way == 1) buffer.AppendData(fresh.data(), 1500, 0);
    if (way == 2) buffer.AllocBuffer(1500, -1);
    if (way == 3) buffer.SetDataLength(2500);
    int length = 0;
    const char* data = buffer.GetDataBuffer(length);
    // Ways 0 and 1 append the fresh bytes. Way 2 only makes room, so the contents stay old. Way 3
    // lengthens with bytes that must read as zero.
    const std::string expected = way < 2 ? old + fresh : way == 2 ? old : old + std::string(1500, '\0');
    EXPECT_EQ(Contents(buffer), expected);
    // Every byte from the length up to the capacity is checked, not just the first one past the
    // data.
    for (int i = length; i < buffer.GetCapacity(); ++i) ASSERT_EQ(data[i], 0) << i;
  }
}

TEST(CTLSmartBuffer, AppendWithoutSourceOnlyMakesRoom) {
  CTLSmartBuffer buffer;
  // A null source still reserves 10 bytes and returns where they start, but the length stays 0.
  char* at = buffer.AppendData(nullptr, 10, 0);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(Contents(buffer), "");
  EXPECT_EQ(buffer.GetCapacity(), 1024);
}

TEST(CTLSmartBuffer, TransfersCopiesAndCompares) {
  CTLSmartBuffer source;
  source.AppendString("payload");
  CTLSmartBuffer copy;
  copy = source;
  // The copy takes the source's 1024 capacity as well as its bytes.
  EXPECT_EQ(copy.GetCapacity(), 1024);
  EXPECT_TRUE(copy == source);

  CTLSmartBuffer target;
  target.AppendString("old");
  // TransferData answers the 7 bytes moved. The target's "old" is replaced, and the source is left
  // with no block, equal to a default buffer.
  EXPECT_EQ(source.TransferData(target), 7);
  EXPECT_EQ(Contents(target), "payload");
  EXPECT_EQ(Contents(source), "");
  EXPECT_EQ(source.GetCapacity(), 0);
  EXPECT_TRUE(CTLSmartBuffer() == source);
  EXPECT_FALSE(copy == source);

  source.AppendString("payloaD");
  // Same length as "payload" but one byte differs, so the buffers compare unequal.
  EXPECT_FALSE(copy == source);
  source.Free();
  EXPECT_EQ(source.GetCapacity(), 0);
}

TEST(CTLSmartBuffer, AFailedGrowthLeavesTheBufferUnchanged) {
  CTLSmartBuffer buffer;
  buffer.AppendString("keep");
  // These oversized requests return nullptr. The SetDataLength below also fails to grow, so "keep"
  // and the 1024 capacity remain.
  EXPECT_EQ(buffer.AllocBuffer(0x7FFFFFF0, 0), nullptr);
  EXPECT_EQ(buffer.AppendData("x", 0x7FFFFFF0, 0), nullptr);
  buffer.SetDataLength(0x7FFFFF00);
  EXPECT_EQ(Contents(buffer), "keep");
  EXPECT_EQ(buffer.GetCapacity(), 1024);
}
