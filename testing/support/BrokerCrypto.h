#pragma once
// The trade server's half of the session crypto, written with OpenSSL and zlib directly so that
// the fake trade server and the tests never check the trade library with its own functions.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace testsupport {

// Little-endian fields of wire bytes; the caller keeps at inside them.
unsigned int U32At(const std::string& bytes, std::size_t at);
unsigned int U16At(const std::string& bytes, std::size_t at);

// The DES key, then the initial vector.
using TradeKeyMaterial = std::array<unsigned char, 16>;

// The DES key the server derives from the account's first 8 bytes (k0 = a0|0x80,
// ki = a(i-1) ^ (ai|0x80)), then the initial vector.
TradeKeyMaterial AccountKeyMaterial(const std::string& account, const std::string& iv);

// DES-CBC without padding; the length must be a multiple of 8.
std::string DesCbcEncipher(const std::string& data, const TradeKeyMaterial& key);
std::string DesCbcDecipher(const std::string& data, const TradeKeyMaterial& key);
// Two-key triple DES in ECB mode without padding; key16 is K1 ‖ K2.
std::string TripleDesEcbEncipher(const std::string& data, const std::string& key16);
std::string Md5(const std::string& data);
// zlib's compress / uncompress of a whole stream; Inflate gives empty on failure.
std::string Deflate(const std::string& data);
std::string Inflate(const std::string& data, std::size_t size);

// An RSA key pair kept as a PEM fixture, with the fixed-size records that cross the wire
// (public 514 bytes, private 1410 bytes: bits LE, then big-endian numbers right-aligned).
class BrokerRsaKey {
 public:
  // Null when the text is not an RSA private key in PEM.
  static std::unique_ptr<BrokerRsaKey> FromPem(const std::string& pem);
  // The fixed test pairs (RSA-1024, e = 65537) of testing/fixtures/trade-keys/, loaded once.
  static const BrokerRsaKey& DemoClientKey();
  static const BrokerRsaKey& DemoServerKey();
  ~BrokerRsaKey();
  BrokerRsaKey(const BrokerRsaKey&) = delete;
  BrokerRsaKey& operator=(const BrokerRsaKey&) = delete;

  std::string PublicRecord() const;
  std::string PrivateRecord() const;
  // PKCS #1 type 1 block holding MD5(data), 128 bytes.
  std::string SignMd5(const std::string& data) const;
  // PKCS #1 v1.5 encryption under the public key, 128 bytes.
  std::string Encrypt(const std::string& plain) const;

 private:
  struct Impl;
  explicit BrokerRsaKey(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Whether the signature, opened with the public record's key, holds exactly MD5(data).
bool SignatureHoldsMd5(const std::string& signature, const std::string& data, const unsigned char* publicRecord);

// A packed request as the server reads it: the plain form deciphered from byte 8, or the
// compressed form deciphered from 16 and inflated; the zero padding of the plain form kept.
std::string OpenPacket(const std::string& packet, const TradeKeyMaterial& key);

}  // namespace testsupport
