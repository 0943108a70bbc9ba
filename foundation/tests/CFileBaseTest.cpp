#include <gtest/gtest.h>

#include "file/CFileBase.h"
#include "file/TLFileError.h"

using namespace pendrel;

namespace {

// A 32-bit backend that records what the 64-bit defaults hand down to it.
class ThirtyTwoBitBackend : public CFileBase {
 public:
  int Open(const char*, unsigned int) override { return 0; }
  int OpenMemFile(void*, int, int) override { return TL_FILE_NOT_SUPPORTED; }
  int Close() override { return 0; }
  int IsOpen() const override { return 1; }
  int GetStatus(TLFileStatus&) const override { return 0; }
  int GetPosition() const override { return position; }
  int Seek(int offset, unsigned int origin) override {
    ++calls;
    lastOffset = offset;
    lastOrigin = origin;
    return offset;
  }
  int SetLength(int newLength, char fill) override {
    ++calls;
    lastOffset = newLength;
    lastFill = fill;
    return newLength;
  }
  int GetLength() const override { return length; }
  int Read(void*, int) override { return 0; }
  int Write(const void* data, int count, int repeat, char fill) override {
    ++calls;
    lastData = data;
    lastOffset = count;
    lastRepeat = repeat;
    lastFill = fill;
    return count * repeat;
  }
  int Flush() override { return 0; }
  CFileBase* Duplicate(const char*, unsigned int) const override { return nullptr; }
  void* GetDataBuffer() override { return nullptr; }
  void* GetCurDataBuffer(int&) override { return nullptr; }
  int CopyTo(const char*, const char*) override { return 0; }
  int CopyFrom(const char*, const char*) override { return 0; }
  int MoveData(long, long, long, char) override { return 0; }

  int position = 0;
  int length = 0;
  int calls = 0;
  int lastOffset = 0;
  unsigned int lastOrigin = 0;
  int lastRepeat = 0;
  char lastFill = 0;
  const void* lastData = nullptr;
};

constexpr long kFourGiB = 0x100000000L;

}  // namespace

TEST(CFileBase, Seek64RefusesNegativeOffsetsWhateverTheOrigin) {
  for (unsigned int origin : {0u, 1u, 2u}) {
    ThirtyTwoBitBackend backend;
    EXPECT_EQ(backend.Seek64(-1, origin), TL_FILE_OUT_OF_RANGE) << origin;
    EXPECT_EQ(backend.Seek64(-kFourGiB, origin), TL_FILE_OUT_OF_RANGE) << origin;
    EXPECT_EQ(backend.calls, 0) << origin;
  }
}

TEST(CFileBase, Seek64HandsDownTheLow32Bits) {
  ThirtyTwoBitBackend backend;
  EXPECT_EQ(backend.Seek64(7, 2), 7);
  EXPECT_EQ(backend.lastOrigin, 2u);
  EXPECT_EQ(backend.Seek64(kFourGiB + 5, 1), 5);
  EXPECT_EQ(backend.lastOffset, 5);
  EXPECT_EQ(backend.lastOrigin, 1u);
  // Low bits negative as an int come back sign-extended.
  EXPECT_EQ(backend.Seek64(0xFFFFFFF0L, 0), -16);
}

TEST(CFileBase, SetLength64RefusesLowPartsNegativeAsAnInt) {
  ThirtyTwoBitBackend backend;
  EXPECT_EQ(backend.SetLength64(0x80000000L, 0x20), TL_FILE_OUT_OF_RANGE);
  EXPECT_EQ(backend.SetLength64(kFourGiB + 0x80000000L, 0x20), TL_FILE_OUT_OF_RANGE);
  EXPECT_EQ(backend.calls, 0);
  EXPECT_EQ(backend.SetLength64(kFourGiB + 16, 0x20), 16);
  EXPECT_EQ(backend.lastOffset, 16);
  EXPECT_EQ(backend.lastFill, 0x20);
}

TEST(CFileBase, PositionAndLengthAreSignExtended) {
  ThirtyTwoBitBackend backend;
  backend.position = 12;
  backend.length = TL_FILE_NOT_OPEN;
  EXPECT_EQ(backend.GetPosition64(), 12);
  EXPECT_EQ(backend.GetLength64(), static_cast<long>(TL_FILE_NOT_OPEN));
  EXPECT_LT(backend.GetLength64(), 0);
}

TEST(CFileBase, Write64PassesTheLow32BitsOfTheLength) {
  ThirtyTwoBitBackend backend;
  const char data[] = "abc";
  EXPECT_EQ(backend.Write64(data, kFourGiB + 3, 2, 0x41), 6);
  EXPECT_EQ(backend.lastData, data);
  EXPECT_EQ(backend.lastOffset, 3);
  EXPECT_EQ(backend.lastRepeat, 2);
  EXPECT_EQ(backend.lastFill, 0x41);
}

TEST(CFileBase, EveryBackendIsAValidFile) {
  ThirtyTwoBitBackend backend;
  EXPECT_EQ(backend.IsValidFile(), 1);
}
