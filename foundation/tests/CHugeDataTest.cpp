#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/CArcBaseData.h"
#include "file/CArcObjectBegin.h"
#include "file/CHugeData.h"
#include "file/TLRuntimeClass.h"
#include "util/CTLSmartBuffer.h"

using namespace pendrel;

namespace {

struct Call {
  unsigned char type;
  bool hasData;
  int length;
};

// Records the reader calls and the bytes they carry.
class RawRecorder {
 public:
  void Receive(unsigned char type, const void* data, int length) {
    calls.push_back({type, data != nullptr, length});
    if (data != nullptr)
      bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
  }
  TLRawDataReader Reader() { return TLRawDataReader(this, &RawRecorder::Receive); }

  std::vector<Call> calls;
  std::string bytes;
};

std::string Block(int size) {
  std::string block(static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i)
    block[static_cast<std::size_t>(i)] = static_cast<char>((i * 31 + 7) % 256);
  return block;
}

}  // namespace

TEST(CHugeData, IsRegisteredByName) {
  const TLRuntimeClass* record = TLRuntimeClass::FromName("CHugeData");
  ASSERT_EQ(record, CHugeData::GetThisClass());
  EXPECT_TRUE(record->IsDerivedFrom(CTLObject::GetThisClass()));
}

TEST(CHugeData, TwoHundredKibibytesRoundTripInChunksOf65520Bytes) {
  const std::string block = Block(200 * 1024);
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    ASSERT_EQ(archive.WriteHugeData(0x11, block.data(), static_cast<int>(block.size())), 0);
  }
  {
    CTLArchive archive(&buffer, CTLArchive::load);
    CArcObjectBegin frame;
    ASSERT_EQ(archive._read_object_begin(frame), 0);
    EXPECT_STREQ(frame.ClassName(), "CHugeData");
    char type = 0;
    int total = 0;
    ASSERT_EQ(archive.ReadData(&type, 1), 0);
    ASSERT_EQ(archive.ReadData(&total, 1), 0);
    EXPECT_EQ(total, 200 * 1024);
    std::vector<int> chunks;
    for (RawRecorder recorder; archive.ReadRawData(recorder.Reader()) == 0; recorder.calls.clear())
      chunks.push_back(recorder.calls.front().length);
    EXPECT_EQ(chunks, (std::vector<int>{65520, 65520, 65520, 200 * 1024 - 3 * 65520}));
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  RawRecorder recorder;
  ASSERT_EQ(archive.ReadHugeData(recorder.Reader()), 0);
  ASSERT_FALSE(recorder.calls.empty());
  EXPECT_FALSE(recorder.calls.front().hasData);
  EXPECT_EQ(recorder.calls.front().length, 200 * 1024);
  for (std::size_t i = 1; i < recorder.calls.size(); ++i) {
    EXPECT_TRUE(recorder.calls[i].hasData);
    EXPECT_LE(recorder.calls[i].length, 4096);
    EXPECT_EQ(recorder.calls[i].type, 0x11);
  }
  EXPECT_EQ(recorder.bytes, block);
}

TEST(CHugeData, ReadRawDataAnnouncesTheItemThenDeliversPiecesOfAtMost4096Bytes) {
  const std::string block = Block(10000);
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    ASSERT_EQ(archive.WriteRawData(0x34, block.data(), 10003), 0)
        << "rounded down to whole elements";
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  RawRecorder recorder;
  ASSERT_EQ(archive.ReadRawData(recorder.Reader()), 0);
  std::vector<int> lengths;
  for (const Call& call : recorder.calls)
    lengths.push_back(call.hasData ? call.length : -call.length);
  EXPECT_EQ(lengths, (std::vector<int>{-10000, 4096, 4096, 1808}));
  EXPECT_EQ(recorder.bytes, block);
}

TEST(CHugeData, OperatorCreatesTheObjectFromTheArchive) {
  const std::string block = Block(100);
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    ASSERT_EQ(archive.WriteHugeData(0x11, block.data(), 100), 0);
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  CHugeData* data = nullptr;
  archive >> data;
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->m_nType, 0x11);
  EXPECT_EQ(data->m_nLength, 100);
  delete data;
}
