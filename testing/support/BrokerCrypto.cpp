// The trade server's protocol is written in OpenSSL's DES and RSA functions of the older
// interface; the fake speaks it with them directly.
#define OPENSSL_API_COMPAT 0x10100000L

#include "support/BrokerCrypto.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/TradeWireLayout.h"

namespace testsupport {

namespace {

using namespace tradewire;

constexpr std::size_t kBitsSize = 2;
constexpr std::size_t kNumberWidth = 256;
constexpr std::size_t kHalfWidth = 128;
// Public record: 2 + 2 × 256 = 514 bytes; private record: 2 + 3 × 256 + 5 × 128 = 1410.
constexpr std::size_t kPublicRecordSize = kBitsSize + 2 * kNumberWidth;
constexpr std::size_t kPrivateRecordSize = kBitsSize + 3 * kNumberWidth + 5 * kHalfWidth;

const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// The first 8 bytes of the material are the key and the last 8 the initial vector, which is copied
// so the chaining leaves the caller's material untouched. Parity is not checked, so derived keys
// need no odd parity.
std::string DesCbc(const std::string& data, const TradeKeyMaterial& key, int direction) {
  DES_cblock desKey;
  DES_cblock iv;
  std::memcpy(desKey, key.data(), kDesBlock);
  std::memcpy(iv, key.data() + kDesBlock, kDesBlock);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&desKey, &schedule);
  std::string out(data.size(), '\0');
  DES_ncbc_encrypt(Bytes(data), Bytes(out), static_cast<long>(data.size()), &schedule, &iv, direction);
  return out;
}

// A number right-aligned in a field of the given width.
void PutNumber(std::string& record, std::size_t at, std::size_t width, const BIGNUM* number) {
  BN_bn2binpad(number, Bytes(record) + at, static_cast<int>(width));
}

// The key size goes low byte first: 1024 bits gives 0x00 0x04.
std::string RecordHead(int bits) {
  std::string record(kBitsSize, '\0');
  record[0] = static_cast<char>(bits & 0xFF);
  record[1] = static_cast<char>(bits >> 8);
  return record;
}

// Reads a fixture whole from the trade-keys directory under the build's fixture path; a missing
// file throws.
std::string ReadFixture(const char* name) {
  const std::string path = std::string(QOVAN_FIXTURES_DIR) + "/trade-keys/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing key fixture " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Throws instead of returning null, so a broken fixture fails the first demo-key call loudly.
std::unique_ptr<BrokerRsaKey> LoadFixture(const char* name) {
  auto key = BrokerRsaKey::FromPem(ReadFixture(name));
  if (!key) throw std::runtime_error(std::string("not an RSA key: ") + name);
  return key;
}

}  // namespace

unsigned int U32At(const std::string& bytes, std::size_t at) {
  unsigned int value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

unsigned int U16At(const std::string& bytes, std::size_t at) {
  // Assembled low byte first: 0x34 0x12 gives 0x1234.
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// A shorter account leaves the rest of a zero, and a shorter iv leaves the vector's tail zero.
// E.g. account "12345678" gives k0 = 0x31|0x80 = 0xB1 and k1 = 0x31 ^ 0xB2 = 0x83.
TradeKeyMaterial AccountKeyMaterial(const std::string& account, const std::string& iv) {
  unsigned char a[kDesBlock] = {};
  std::memcpy(a, account.data(), account.size() < kDesBlock ? account.size() : kDesBlock);
  TradeKeyMaterial key{};
  key[0] = a[0] | 0x80;
  for (std::size_t i = 1; i < kDesBlock; ++i) key[i] = a[i - 1] ^ (a[i] | 0x80);
  std::memcpy(key.data() + kDesBlock, iv.data(), iv.size() < kDesBlock ? iv.size() : kDesBlock);
  return key;
}

std::string DesCbcEncipher(const std::string& data, const TradeKeyMaterial& key) {
  return DesCbc(data, key, DES_ENCRYPT);
}

std::string DesCbcDecipher(const std::string& data, const TradeKeyMaterial& key) {
  return DesCbc(data, key, DES_DECRYPT);
}

// Each whole block goes through DES_ecb2_encrypt, which enciphers with K1, deciphers with K2 and
// enciphers with K1 again; the bytes of a trailing partial block stay zero.
std::string TripleDesEcbEncipher(const std::string& data, const std::string& key16) {
  DES_cblock k1;
  DES_cblock k2;
  std::memcpy(k1, key16.data(), kDesBlock);
  std::memcpy(k2, key16.data() + kDesBlock, kDesBlock);
  DES_key_schedule s1;
  DES_key_schedule s2;
  DES_set_key_unchecked(&k1, &s1);
  DES_set_key_unchecked(&k2, &s2);
  std::string out(data.size(), '\0');
  for (std::size_t at = 0; at + kDesBlock <= data.size(); at += kDesBlock) {
    DES_cblock in;
    std::memcpy(in, data.data() + at, kDesBlock);
    DES_ecb2_encrypt(&in, reinterpret_cast<DES_cblock*>(Bytes(out) + at), &s1, &s2, DES_ENCRYPT);
  }
  return out;
}

std::string Md5(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
  return std::string(reinterpret_cast<char*>(digest), length);
}

std::string Deflate(const std::string& data) {
  // compressBound is the worst-case size, so the buffer is big enough. On success the result
  // shrinks to the real length; on any zlib error it is empty.
  uLongf length = compressBound(data.size());
  std::string out(length, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
               data.size()) != Z_OK)
    return std::string();
  out.resize(length);
  return out;
}

std::string Inflate(const std::string& data, std::size_t size) {
  // size is the expected inflated length. A stream that inflates to more makes uncompress fail and
  // gives empty; one that inflates to less is cut to its real length.
  std::string out(size, '\0');
  uLongf length = size;
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                 data.size()) != Z_OK)
    return std::string();
  out.resize(length);
  return out;
}

// Owns the OpenSSL key; RSA_free does nothing on null, so an Impl whose parse failed is freed
// without harm.
struct BrokerRsaKey::Impl {
  RSA* rsa = nullptr;
  ~Impl() { RSA_free(rsa); }
};

BrokerRsaKey::BrokerRsaKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
BrokerRsaKey::~BrokerRsaKey() = default;

std::unique_ptr<BrokerRsaKey> BrokerRsaKey::FromPem(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  auto impl = std::make_unique<Impl>();
  // The BIO only reads pem's bytes and is freed at once; a parse failure makes the result null.
  impl->rsa = PEM_read_bio_RSAPrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (impl->rsa == nullptr) return nullptr;
  return std::unique_ptr<BrokerRsaKey>(new BrokerRsaKey(std::move(impl)));
}

const BrokerRsaKey& BrokerRsaKey::DemoClientKey() {
  // Loaded on first use and kept for the program's life; a load that throws leaves the static
  // uninitialised, so the next call tries again.
  static const std::unique_ptr<BrokerRsaKey> key = LoadFixture("client.pem");
  return *key;
}

const BrokerRsaKey& BrokerRsaKey::DemoServerKey() {
  static const std::unique_ptr<BrokerRsaKey> key = LoadFixture("server.pem");
  return *key;
}

std::string BrokerRsaKey::PublicRecord() const {
  // n then e, each big-endian and right-aligned in 256 bytes, so a 1024-bit n fills only the last
  // 128 bytes of its field.
  std::string record = RecordHead(RSA_bits(impl_->rsa));
  record.resize(kPublicRecordSize, '\0');
  PutNumber(record, kBitsSize, kNumberWidth, RSA_get0_n(impl_->rsa));
  PutNumber(record, kBitsSize + kNumberWidth, kNumberWidth, RSA_get0_e(impl_->rsa));
  return record;
}

std::string BrokerRsaKey::PrivateRecord() const {
  const RSA* rsa = impl_->rsa;
  std::string record = RecordHead(RSA_bits(rsa));
  record.resize(kPrivateRecordSize, '\0');
  std::size_t at = kBitsSize;
  // The fields follow in this order: n, e and d in full-width fields, then p, q, the two CRT
  // exponents and the CRT coefficient in half-width fields.
  for (const BIGNUM* number : {RSA_get0_n(rsa), RSA_get0_e(rsa), RSA_get0_d(rsa)}) {
    PutNumber(record, at, kNumberWidth, number);
    at += kNumberWidth;
  }
  for (const BIGNUM* number :
       {RSA_get0_p(rsa), RSA_get0_q(rsa), RSA_get0_dmp1(rsa), RSA_get0_dmq1(rsa), RSA_get0_iqmp(rsa)}) {
    PutNumber(record, at, kHalfWidth, number);
    at += kHalfWidth;
  }
  return record;
}

std::string BrokerRsaKey::SignMd5(const std::string& data) const {
  // The bare 16-byte MD5 is padded with PKCS #1 type 1 and raised to the private exponent, without
  // the DigestInfo wrapper that RSA_sign would add; a failure gives an empty signature.
  const std::string digest = Md5(data);
  std::string signature(static_cast<std::size_t>(RSA_size(impl_->rsa)), '\0');
  const int length = RSA_private_encrypt(static_cast<int>(digest.size()), Bytes(digest), Bytes(signature),
                                         impl_->rsa, RSA_PKCS1_PADDING);
  signature.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return signature;
}

std::string BrokerRsaKey::Encrypt(const std::string& plain) const {
  // A failure, such as plain text longer than the key size minus 11 bytes, gives an empty result.
  std::string cipher(static_cast<std::size_t>(RSA_size(impl_->rsa)), '\0');
  const int length = RSA_public_encrypt(static_cast<int>(plain.size()), Bytes(plain), Bytes(cipher), impl_->rsa,
                                        RSA_PKCS1_PADDING);
  cipher.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return cipher;
}

bool SignatureHoldsMd5(const std::string& signature, const std::string& data, const unsigned char* publicRecord) {
  RSA* rsa = RSA_new();
  // Rebuilds the public key from the record's n and e. RSA_set0_key hands both numbers to rsa, so
  // RSA_free releases them. A failed opening returns -1 and the check is false.
  BIGNUM* n = BN_bin2bn(publicRecord + kBitsSize, kNumberWidth, nullptr);
  BIGNUM* e = BN_bin2bn(publicRecord + kBitsSize + kNumberWidth, kNumberWidth, nullptr);
  RSA_set0_key(rsa, n, e, nullptr);
  std::vector<unsigned char> recovered(static_cast<std::size_t>(RSA_size(rsa)));
  const int length = RSA_public_decrypt(static_cast<int>(signature.size()), Bytes(signature), recovered.data(), rsa,
                                        RSA_PKCS1_PADDING);
  RSA_free(rsa);
  return length == 16 && std::string(reinterpret_cast<char*>(recovered.data()), 16) == Md5(data);
}

std::string OpenPacket(const std::string& packet, const TradeKeyMaterial& key) {
  // A packet that is too short gives empty. Bit 0x20 of byte 7 marks compression: when it is
  // unset, the first 8 bytes stay plain and the rest is deciphered whole.
  if (packet.size() < kZipHead) return std::string();
  if ((static_cast<unsigned char>(packet[7]) & 0x20) == 0)
    return packet.substr(0, kDesBlock) + DesCbcDecipher(packet.substr(kDesBlock), key);
  // When the bit is set, the part after the compressed head is deciphered, cut to the 16-bit
  // length at byte 12, and inflated to the size at byte 14.
  const std::string zipped = DesCbcDecipher(packet.substr(kZipHead), key).substr(0, U16At(packet, 12));
  return Inflate(zipped, U16At(packet, 14));
}

}  // namespace testsupport
