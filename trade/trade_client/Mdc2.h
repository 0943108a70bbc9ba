#pragma once
// MDC-2 over single DES (ISO/IEC 10118-2), with a partial last block padded with zero bytes and
// no padding after whole blocks. The cryptographic library no longer carries it. Plain state,
// copyable byte for byte.

#include <cstddef>

struct Mdc2 {
  static constexpr int kDigestLength = 16;
  static constexpr int kBlockLength = 8;

  void init();
  void update(const unsigned char* data, std::size_t length);
  void final(unsigned char digest[kDigestLength]);

 private:
  void compress(const unsigned char block[kBlockLength]);

  unsigned char upper_[kBlockLength];
  unsigned char lower_[kBlockLength];
  unsigned char pending_[kBlockLength];
  std::size_t pendingLength_;
};
