#include "clientinterface/AnnouncedInflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "util/CTLSmartBuffer.h"

namespace {

std::string ZlibStream(const std::string& data) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  std::string stream(length, '\0');
  compress(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
           static_cast<uLong>(data.size()));
  stream.resize(length);
  return stream;
}

std::string Text(size_t size) {
  std::string text;
  for (int row = 0; text.size() < size; ++row) text += "code=" + std::to_string(row % 977) + ";";
  text.resize(size);
  return text;
}

std::string Contents(const pendrel::CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return data == nullptr ? std::string() : std::string(data, static_cast<size_t>(length));
}

bool Inflate(const std::string& stream, uint32_t announced, pendrel::CTLSmartBuffer& out) {
  return InflateAnnounced(stream.data(), static_cast<uint32_t>(stream.size()), announced, out);
}

}  // namespace

TEST(AnnouncedInflate, StreamsOfEverySizeExpandBehindTheBytesAlreadyThere) {
  for (size_t size : {1u, 1000u, 65536u, 65537u, 3000000u}) {
    SCOPED_TRACE(size);
    const std::string data = Text(size);
    pendrel::CTLSmartBuffer out;
    out.AppendDataEx("head", 4);
    ASSERT_TRUE(Inflate(ZlibStream(data), static_cast<uint32_t>(size), out));
    EXPECT_EQ(Contents(out), "head" + data);
    EXPECT_LE(out.GetCapacity(), static_cast<int>(2 * size + TL_INFLATE_FIRST_STEP + 1024));
  }
}

TEST(AnnouncedInflate, WrongOrUnreachableAnnouncementsLeaveTheBufferAsItWas) {
  const std::string data = Text(5000);
  const std::string stream = ZlibStream(data);
  const uint32_t reach = static_cast<uint32_t>(stream.size()) * TL_INFLATE_MAX_RATIO;
  const struct {
    const char* what;
    std::string stream;
    uint32_t announced;
    int mostRoom;
  } cases[] = {
      {"nothing announced", stream, 0, 0},
      {"one byte short of the stream", stream, 4999, 5120},
      {"one byte beyond the stream", stream, 5001, 6144},
      {"beyond deflate's reach", stream, reach + 1, 0},
      {"the whole range of the word", stream, 0xFFFFFFFFu, 0},
      {"a cut stream", stream.substr(0, stream.size() / 2), 5000, 5120},
      {"not a stream", std::string(300, 'x'), 300 * TL_INFLATE_MAX_RATIO, static_cast<int>(TL_INFLATE_FIRST_STEP)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pendrel::CTLSmartBuffer out;
    out.AppendDataEx("kept", 4);
    const int before = out.GetCapacity();
    EXPECT_FALSE(Inflate(c.stream, c.announced, out));
    EXPECT_EQ(Contents(out), "kept");
    EXPECT_LE(out.GetCapacity(), before + c.mostRoom);
    ASSERT_TRUE(Inflate(stream, 5000, out));  // the buffer takes the next good stream
    EXPECT_EQ(Contents(out), "kept" + data);
  }
}
