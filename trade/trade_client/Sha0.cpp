/*
 * Computes SHA-0 in three steps. init loads the five starting words. update adds to the byte
 * count, lets feedDigestBlocks hand each full 64-byte block to compress, and keeps the remainder
 * in pending_. final appends the 0x80 marker, zero padding and the 64-bit big-endian bit count,
 * then writes the five state words big-endian. The order must be init, any number of updates, then
 * one final; final changes the state, so another digest needs init again.
 */
#include "trade_client/Sha0.h"

#include "trade_client/DigestBlockFeed.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t rotateLeft(std::uint32_t value, int bits) {
  // The callers pass only 5 and 30.
  return (value << bits) | (value >> (32 - bits));
}

std::uint32_t loadBigEndian(const unsigned char* bytes) {
  return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
         (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

void storeBigEndian(std::uint64_t value, unsigned char* bytes, int count) {
  for (int i = count - 1; i >= 0; --i) {
    bytes[i] = static_cast<unsigned char>(value);
    value >>= 8;
  }
}

// The four 20-round stages use choose, parity, majority and parity, each with its own additive
// constant.
std::uint32_t roundFunction(int round, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  if (round < 20) return ((b & c) | (~b & d)) + 0x5A827999u;
  if (round < 40) return (b ^ c ^ d) + 0x6ED9EBA1u;
  if (round < 60) return ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDCu;
  return (b ^ c ^ d) + 0xCA62C1D6u;
}

}  // namespace

void Sha0::init() {
  static const std::uint32_t initial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                           0xC3D2E1F0u};
  std::memcpy(state_, initial, sizeof(state_));
  totalBytes_ = 0;
  pendingLength_ = 0;
}

void Sha0::compress(const unsigned char block[kBlockLength]) {
  std::uint32_t schedule[80];
  for (int i = 0; i < 16; ++i) schedule[i] = loadBigEndian(block + 4 * i);
  // SHA-1 rotates this XOR left by one bit; SHA-0 does not.
  for (int i = 16; i < 80; ++i)
    schedule[i] = schedule[i - 3] ^ schedule[i - 8] ^ schedule[i - 14] ^ schedule[i - 16];
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (int round = 0; round < 80; ++round) {
    // The five words shift down one place per round, with b rotated by 30 on its way to c.
    const std::uint32_t next = rotateLeft(a, 5) + roundFunction(round, b, c, d) + e + schedule[round];
    e = d;
    d = c;
    c = rotateLeft(b, 30);
    b = a;
    a = next;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
}

void Sha0::update(const unsigned char* data, std::size_t length) {
  totalBytes_ += length;
  feedDigestBlocks(pending_, pendingLength_, data, length,
                   [this](const unsigned char* block) { compress(block); });
}

void Sha0::final(unsigned char digest[kDigestLength]) {
  // The count is taken before padding, because the update calls below also add the padding bytes
  // to totalBytes_.
  const std::uint64_t totalBits = totalBytes_ * 8;
  static const unsigned char padding[kBlockLength] = {0x80};
  // The padding brings the pending bytes to 56 mod 64, leaving 8 bytes for the length. With 10
  // pending, 46 bytes are added; with 60 pending, 60 bytes are added, making 120, and the length
  // then completes two blocks. padLength ranges from 1 to 64, which always fits in padding.
  const std::size_t padLength =
      (pendingLength_ < 56 ? 56 : 56 + kBlockLength) - pendingLength_;
  update(padding, padLength);
  unsigned char lengthBytes[8];
  storeBigEndian(totalBits, lengthBytes, 8);
  update(lengthBytes, 8);
  for (int i = 0; i < 5; ++i) storeBigEndian(state_[i], digest + 4 * i, 4);
}
