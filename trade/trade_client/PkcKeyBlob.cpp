/*
 * Converts an RSA key to and from a flat blob: a head of one 16-bit big-endian length per number,
 * then the numbers' big-endian magnitudes in the order modulus, public exponent, private exponent,
 * the two primes and the three CRT values. Public blobs carry the first two numbers and private
 * blobs all eight. Export gathers the numbers with numbersOf, lays out head and bodies in a buffer
 * and wipes that buffer after delivery. Import parses into a Numbers holder, moves the numbers
 * into a new RSA in keyFrom, and only then replaces the context's key.
 */
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/rsa.h>

#include <array>
#include <vector>

#include "trade_client/PkcKey.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptpkc.h"

namespace {

constexpr int kPublicNumbers = 2;
constexpr int kPrivateNumbers = 8;

// Numbers in blob order; a missing one is null.
std::array<const BIGNUM*, kPrivateNumbers> numbersOf(const RSA* rsa) {
  std::array<const BIGNUM*, kPrivateNumbers> numbers{};
  RSA_get0_key(rsa, &numbers[0], &numbers[1], &numbers[2]);
  RSA_get0_factors(rsa, &numbers[3], &numbers[4]);
  RSA_get0_crt_params(rsa, &numbers[5], &numbers[6], &numbers[7]);
  return numbers;
}

int exportBlob(const RSA* rsa, int count, void* output, int* capacity) {
  const auto numbers = numbersOf(rsa);
  // The head takes two bytes per number. For example, a public key with a 128-byte modulus and a
  // 3-byte exponent gives 4 + 128 + 3 = 135 bytes.
  int total = 2 * count;
  for (int i = 0; i < count; ++i) {
    // A key that lacks any number this form needs is refused before anything is allocated.
    if (numbers[std::size_t(i)] == nullptr) return HCRYPT_ERR_KEY_IMPORT;
    total += BN_num_bytes(numbers[std::size_t(i)]);
  }
  std::vector<unsigned char> blob(static_cast<std::size_t>(total));
  unsigned char* cursor = blob.data() + 2 * count;
  for (int i = 0; i < count; ++i) {
    const int length = BN_bn2bin(numbers[std::size_t(i)], cursor);
    // Each length is written high byte first. The 128-byte modulus above gives the head bytes 00
    // 80.
    blob[std::size_t(2 * i)] = static_cast<unsigned char>(length >> 8);
    blob[std::size_t(2 * i + 1)] = static_cast<unsigned char>(length);
    cursor += length;
  }
  const int result = hcrypt::deliver(blob.data(), total, output, capacity);
  // The buffer may hold private numbers, so it is wiped whatever deliver returned.
  OPENSSL_cleanse(blob.data(), blob.size());
  return result;
}

// Owns the parsed numbers until keyFrom moves them into a key. Whatever is still held when it goes
// is cleared and freed, which covers every failed import.
struct Numbers {
  std::array<BIGNUM*, kPrivateNumbers> values{};
  ~Numbers() {
    for (BIGNUM* value : values) BN_clear_free(value);
  }
};

// Reads count numbers behind their head of 16-bit big-endian lengths.
bool readNumbers(const unsigned char* blob, int length, int count, Numbers* numbers) {
  // The head alone must fit. Without this check, reading the lengths could run past the input.
  if (length < 2 * count) return false;
  // The offset is kept as a long, so adding a length of up to 65535 to it cannot overflow. In the
  // 135-byte example, the body starts at offset 4.
  long offset = 2 * count;
  for (int i = 0; i < count; ++i) {
    const int numberLength = (blob[2 * i] << 8) | blob[2 * i + 1];
    // Each body must lie inside the input. In the example, 4 + 128 = 132 and then 132 + 3 = 135,
    // and neither passes 135.
    if (offset + numberLength > length) return false;
    numbers->values[std::size_t(i)] = BN_bin2bn(blob + offset, numberLength, nullptr);
    if (numbers->values[std::size_t(i)] == nullptr) return false;
    offset += numberLength;
  }
  // The modulus is the first number, so the size limit is applied to it.
  return BN_num_bits(numbers->values[0]) <= HCRYPT_PKC_MAX_MODULUS_BITS;
}

// The set0 calls take ownership only when they succeed. For that reason the holder's slots are
// nulled only after success, and anything not taken stays with Numbers to be freed. A public key
// passes no private exponent, so slots 2 to 7 are never touched.
RSA* keyFrom(Numbers* numbers, bool withPrivate) {
  RSA* rsa = RSA_new();
  if (rsa == nullptr) return nullptr;
  auto& v = numbers->values;
  bool set = RSA_set0_key(rsa, v[0], v[1], withPrivate ? v[2] : nullptr) == 1;
  if (set) v[0] = v[1] = v[2] = nullptr;
  if (set && withPrivate) {
    set = RSA_set0_factors(rsa, v[3], v[4]) == 1;
    if (set) v[3] = v[4] = nullptr;
    // The short-circuit skips the CRT values when the factors were refused, so those values stay
    // with Numbers.
    set = set && RSA_set0_crt_params(rsa, v[5], v[6], v[7]) == 1;
    if (set) v[5] = v[6] = v[7] = nullptr;
  }
  if (!set) {
    // This also frees the numbers the key already took.
    RSA_free(rsa);
    return nullptr;
  }
  return rsa;
}

int importBlob(PkcContext* context, const unsigned char* blob, int length, int count) {
  Numbers numbers;
  if (blob == nullptr || !readNumbers(blob, length, count, &numbers)) return HCRYPT_ERR_KEY_IMPORT;
  RSA* rsa = keyFrom(&numbers, count == kPrivateNumbers);
  if (rsa == nullptr) return HCRYPT_ERR_KEY_IMPORT;
  // The old key is replaced only once a complete key exists. Every failure above leaves it in
  // place.
  hcrypt::replaceKey(context, rsa);
  return HCRYPT_OK;
}

}  // namespace

namespace hcrypt {

int exportPublicBlob(const RSA* rsa, void* output, int* capacity) {
  return exportBlob(rsa, kPublicNumbers, output, capacity);
}

int exportPrivateBlob(const RSA* rsa, void* output, int* capacity) {
  return exportBlob(rsa, kPrivateNumbers, output, capacity);
}

int importPublicBlob(PkcContext* context, const unsigned char* blob, int length) {
  return importBlob(context, blob, length, kPublicNumbers);
}

int importPrivateBlob(PkcContext* context, const unsigned char* blob, int length) {
  return importBlob(context, blob, length, kPrivateNumbers);
}

}  // namespace hcrypt
