/*
 * Computes a 16-byte digest from two 8-byte chaining halves. Each block is DES-encrypted under a
 * key built from each half and XORed with the block, and then the two results trade their right
 * four bytes. init must run first; update gathers input through feedDigestBlocks and compresses
 * each full block; final zero-pads any remainder, compresses it, and writes the upper half and
 * then the lower half.
 */
#include "trade_client/Mdc2.h"

#include "trade_client/DigestBlockFeed.h"

#include <openssl/crypto.h>
#include <openssl/des.h>

#include <algorithm>
#include <cstring>

namespace {

// The library's block type drops the const it means.
const_DES_cblock* asDesBlock(const unsigned char* block) {
  return reinterpret_cast<const_DES_cblock*>(const_cast<unsigned char*>(block));
}

// E_key(block) XOR block, the key taken from a chaining half with two bits fixed and odd parity.
void encryptWithHalf(const unsigned char half[8], unsigned char fixedBits, const unsigned char block[8],
                     unsigned char out[8]) {
  DES_cblock key;
  std::memcpy(key, half, 8);
  // Clears bits 0x60 of the first key byte and sets one of them: the upper half uses 0x40 and the
  // lower half 0x20, so the two keys differ even when the halves are equal.
  key[0] = static_cast<unsigned char>((key[0] & 0x9F) | fixedBits);
  // Parity is set after the bits are forced, so the key's parity accounts for them.
  DES_set_odd_parity(&key);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&key, &schedule);
  DES_ecb_encrypt(asDesBlock(block), reinterpret_cast<DES_cblock*>(out),
                  &schedule, DES_ENCRYPT);
  for (int i = 0; i < 8; ++i) out[i] ^= block[i];
  // The schedule and the copy of the key are wiped, because they come from the chaining state.
  OPENSSL_cleanse(&schedule, sizeof(schedule));
  OPENSSL_cleanse(key, sizeof(key));
}

}  // namespace

void Mdc2::init() {
  // Fixed starting values for the halves; a digest taken without init starts from whatever the
  // halves held before.
  std::memset(upper_, 0x52, sizeof(upper_));
  std::memset(lower_, 0x25, sizeof(lower_));
  pendingLength_ = 0;
}

void Mdc2::compress(const unsigned char block[kBlockLength]) {
  unsigned char fromUpper[8];
  unsigned char fromLower[8];
  encryptWithHalf(upper_, 0x40, block, fromUpper);
  encryptWithHalf(lower_, 0x20, block, fromLower);
  // The halves swap their right four bytes.
  std::memcpy(upper_, fromUpper, 4);
  std::memcpy(upper_ + 4, fromLower + 4, 4);
  std::memcpy(lower_, fromLower, 4);
  std::memcpy(lower_ + 4, fromUpper + 4, 4);
}

void Mdc2::update(const unsigned char* data, std::size_t length) {
  feedDigestBlocks(pending_, pendingLength_, data, length,
                   [this](const unsigned char* block) { compress(block); });
}

void Mdc2::final(unsigned char digest[kDigestLength]) {
  // Input that is an exact multiple of the block length gets no padding block, and empty input
  // yields the starting halves unchanged.
  if (pendingLength_ > 0) {
    std::memset(pending_ + pendingLength_, 0, kBlockLength - pendingLength_);
    compress(pending_);
    pendingLength_ = 0;
  }
  // The halves are not reset here, so computing another digest needs init again.
  std::memcpy(digest, upper_, 8);
  std::memcpy(digest + 8, lower_, 8);
}
