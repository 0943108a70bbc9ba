#pragma once
// SHA-0: SHA-1 without the one-bit rotation in the message schedule. The cryptographic library
// no longer carries it. Plain state, copyable byte for byte.

#include <cstddef>
#include <cstdint>

struct Sha0 {
  static constexpr int kDigestLength = 20;
  static constexpr int kBlockLength = 64;

  void init();
  void update(const unsigned char* data, std::size_t length);
  void final(unsigned char digest[kDigestLength]);

 private:
  void compress(const unsigned char block[kBlockLength]);

  std::uint32_t state_[5];
  std::uint64_t totalBytes_;
  unsigned char pending_[kBlockLength];
  std::size_t pendingLength_;
};
