#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "config/lzp1/lzp1.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Coder = uint32_t (*)(const unsigned char*, uint32_t, unsigned char**);

Bytes Code(Coder coder, const Bytes& input) {
  unsigned char* out = nullptr;
  const uint32_t length = coder(input.data(), static_cast<uint32_t>(input.size()), &out);
  Bytes result(out, out + length);
  FreeMiddle(&out);
  return result;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes RandomBytes(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<unsigned char>(generator());
  return bytes;
}

Bytes TradeLikeText(size_t size) {
  const std::string line = "ND=1.0\r\nfunc=query\r\naccount=10086\r\nstock=600000\r\nprice=12.34\r\n";
  Bytes bytes;
  for (size_t i = 0; bytes.size() < size; ++i) {
    for (char c : line + std::to_string(i)) bytes.push_back(static_cast<unsigned char>(c));
  }
  bytes.resize(size);
  return bytes;
}

TEST(Lzp1, WorkedExamplesByteForByte) {
  const struct {
    const char* what;
    Coder coder;
    Bytes input;
    Bytes stream;
  } cases[] = {
      {"abcabcabcabc", Zipup, Text("abcabcabcabc"),
       {0, 0, 0, 0x0C, 'a', 'b', 'c', 'a', 0x7C, 'b', 'c', 0x80}},
      {"1000 x", Zipup, Bytes(1000, 'x'),
       {0, 0, 0x03, 0xE8, 'x', 'x', 'x', 'x', 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xDB}},
      {"four bytes", Zipup, Text("wxyz"), {0, 0, 0, 4, 'w', 'x', 'y', 'z', 0}},
      {"abcde filler", Zipup, Text("abcde"), {0, 0, 0, 5, 'a', 'b', 'c', 'd', 0, 'e', 0xFD}},
      {"run coder empty", Zipup2, {}, {0, 0, 0, 0, 0}},
      {"run coder zeros", Zipup2, {0x41, 0x42, 0, 0, 0, 0, 0, 0, 0x43, 0x44},
       {0, 0, 0, 0x0A, 0x6E, 0x41, 0x42, 0x40, 0x43, 0x44}},
      {"previous-byte runs", Zipup3, Text("aaaaabcc"), {0, 0, 0, 8, 0xF3, 'a', 'b', 'c', 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Code(c.coder, c.input), c.stream) << c.what;
}

TEST(Lzp1, DecodersRestoreTheWorkedExamples) {
  const Bytes abc = {0, 0, 0, 0x0C, 'a', 'b', 'c', 'a', 0x7C, 'b', 'c', 0x80};
  EXPECT_EQ(Code(Unzip, abc), Text("abcabcabcabc"));
  const Bytes xs = {0, 0, 0x03, 0xE8, 'x', 'x', 'x', 'x', 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xDB};
  EXPECT_EQ(Code(Unzip, xs), Bytes(1000, 'x'));
  const Bytes runs = {0, 0, 0, 0x0A, 0x6E, 0x41, 0x42, 0x40, 0x43, 0x44};
  EXPECT_EQ(Code(Unzip2, runs), (Bytes{0x41, 0x42, 0, 0, 0, 0, 0, 0, 0x43, 0x44}));
}

TEST(Lzp1, RunExtensionOfExactly32767IsWrittenFFFF00) {
  const Bytes input(12 + 32767, 0xFF);
  const Bytes stream = Code(Zipup2, input);
  // Flags 1 1 (run), 1 (0xFF), 1 1 1 1 1 1 (long): one full control byte, then the next control
  // byte at once, then the extension fields.
  ASSERT_EQ(stream.size(), 4u + 1 + 1 + 3);
  EXPECT_EQ(stream[4], 0xFF);
  EXPECT_EQ(stream[5], 0x80);  // the ninth flag
  EXPECT_EQ(Bytes(stream.begin() + 6, stream.end()), (Bytes{0xFF, 0xFF, 0x00}));
  EXPECT_EQ(Code(Unzip2, stream), input);
}

TEST(Lzp1, RoundTripsFromFourBytesToOneMegabyte) {
  const size_t sizes[] = {4, 5, 7, 16, 17, 255, 2048, 16384, 262144, 1 << 20};
  for (size_t size : sizes) {
    const Bytes inputs[] = {RandomBytes(size, static_cast<unsigned>(size)), Bytes(size, 'q'),
                            TradeLikeText(size)};
    for (const Bytes& input : inputs) {
      EXPECT_EQ(Code(Unzip, Code(Zipup, input)), input) << size;
      EXPECT_EQ(Code(Unzip2, Code(Zipup2, input)), input) << size;
    }
  }
}

TEST(Lzp1, RunCoderRoundTripsZeroAndFFRuns) {
  std::mt19937 generator(7);
  for (int round = 0; round < 50; ++round) {
    Bytes input;
    while (input.size() < 5000) {
      const unsigned char value = generator() % 3 == 0 ? 0x00 : generator() % 2 ? 0xFF : 'k';
      input.insert(input.end(), generator() % 40000 == 0 ? 40000 : generator() % 300, value);
    }
    EXPECT_EQ(Code(Unzip2, Code(Zipup2, input)), input);
  }
  const size_t longRuns[] = {32766 + 12, 32767 + 12, 32768 + 12, 2 * 32767 + 12, 1 << 20};
  for (size_t run : longRuns) {
    Bytes input(run, 0x00);
    input.push_back('x');
    input.insert(input.end(), run, 0xFF);
    EXPECT_EQ(Code(Unzip2, Code(Zipup2, input)), input) << run;
  }
}

TEST(Lzp1, RandomDataCostsAboutOneBitPerTwoBytes) {
  const Bytes input = RandomBytes(2000, 1);
  const size_t size = Code(Zipup, input).size();
  EXPECT_GT(size, 2100u);
  EXPECT_LE(size, 4u + 4 + 2 * 998 + 998 / 8 + 1);
}

TEST(Lzp1, InputsUnderFourBytesAreStoredPadded) {
  EXPECT_EQ(Code(Zipup, Text("ab")), (Bytes{0, 0, 0, 2, 'a', 'b', 0, 0, 0}));
  for (const char* text : {"a", "ab", "abc"}) EXPECT_EQ(Code(Unzip, Code(Zipup, Text(text))), Text(text));
  EXPECT_TRUE(Code(Zipup, {}).empty());
  EXPECT_TRUE(Code(Zipup3, {}).empty());
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  EXPECT_EQ(Unzip(nullptr, 0, &out), 0u);
  EXPECT_EQ(out, nullptr);
}

TEST(Lzp1, AnnouncedLengthsAboveTheFrameLimitAreRefused) {
  Bytes stream = Code(Zipup, Bytes(1000, 'x'));
  putul(0xFFFFFFFF, stream.data());
  EXPECT_TRUE(Code(Unzip, stream).empty());
  putul(LZP1_MAX_LENGTH + 1, stream.data());
  EXPECT_TRUE(Code(Unzip, stream).empty());
  Bytes runs = Code(Zipup2, Bytes(1000, 0));
  putul(0xFFFFFFFF, runs.data());
  EXPECT_TRUE(Code(Unzip2, runs).empty());
}

// The most compressible inputs stay within what their bytes can give, so the decoders may refuse
// any announcement beyond it before they allocate the output.
TEST(Lzp1, AnnouncementsBeyondTheStreamsReachAreRefusedAndTheDensestStreamsDecode) {
  const Bytes zeros(8u << 20, 0);
  const Bytes lzp1 = Code(Zipup, zeros);
  const Bytes runs = Code(Zipup2, zeros);
  EXPECT_LT(zeros.size() / lzp1.size(), LZP1_MAX_RATIO);
  EXPECT_LT(zeros.size() / runs.size(), LZP1_MAX_RUN_RATIO);
  EXPECT_EQ(Code(Unzip, lzp1), zeros);
  EXPECT_EQ(Code(Unzip2, runs), zeros);

  struct Case {
    Coder decoder;
    Bytes stream;
    uint32_t ratio;
  };
  const Case cases[] = {{Unzip, Code(Zipup, Bytes(64, 'x')), LZP1_MAX_RATIO},
                        {Unzip2, Code(Zipup2, Bytes(64, 0)), LZP1_MAX_RUN_RATIO}};
  for (const Case& c : cases) {
    Bytes stream = c.stream;
    putul(static_cast<uint32_t>(stream.size()) * c.ratio, stream.data());
    EXPECT_TRUE(Code(c.decoder, stream).empty());
    putul(LZP1_MAX_LENGTH, stream.data());
    EXPECT_TRUE(Code(c.decoder, stream).empty());
    EXPECT_EQ(Code(c.decoder, c.stream).size(), 64u);
  }
}

// Truncations and byte flips: a decoder either refuses or gives exactly N bytes, and never
// touches memory outside its buffers (checked in the sanitizer build).
TEST(Lzp1, DamagedStreamsAreRefusedOrDecodeToTheAnnouncedLength) {
  std::mt19937 generator(11);
  const Bytes input = TradeLikeText(3000);
  const struct {
    Coder encode;
    Coder decode;
  } coders[] = {{Zipup, Unzip}, {Zipup2, Unzip2}};
  for (const auto& coder : coders) {
    const Bytes stream = Code(coder.encode, input);
    for (size_t cut = 0; cut < stream.size(); cut += 7) {
      const Bytes truncated(stream.begin(), stream.begin() + static_cast<long>(cut));
      EXPECT_TRUE(Code(coder.decode, truncated).empty()) << cut;
    }
    for (int round = 0; round < 300; ++round) {
      Bytes damaged = stream;
      for (int flips = 1 + static_cast<int>(generator() % 4); flips > 0; --flips)
        damaged[4 + generator() % (damaged.size() - 4)] = static_cast<unsigned char>(generator());
      const Bytes decoded = Code(coder.decode, damaged);
      EXPECT_TRUE(decoded.empty() || decoded.size() == input.size());
    }
  }
}

TEST(Lzp1, BigEndianLengthHelpers) {
  unsigned char bytes[4];
  putul(0x01020304, bytes);
  EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(getul(bytes), 0x01020304u);
  unsigned char* none = nullptr;
  FreeMiddle(&none);
  FreeMiddle(nullptr);
}

}  // namespace
