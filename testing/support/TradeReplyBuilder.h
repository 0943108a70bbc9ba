#pragma once
// Builds trade server replies byte for byte, for the fake trade server, the tests that feed the
// session directly and the fuzz seeds. A reply is first built in its decoded form (the 321-byte
// fixed part, the data part, extension records), then sealed for the wire in one of the forms a
// session of a given key mode accepts. The crypto is OpenSSL and zlib directly (BrokerCrypto),
// never the trade library's own functions, so a fault there cannot cancel out.

#include <cstddef>
#include <map>
#include <string>

#include "support/BrokerCrypto.h"

namespace testsupport {

// Bytes written at fixed offsets of a reply, last of all; an offset beyond the end extends the
// reply with zero bytes (fixed records such as the stock information need 495 bytes).
using ReplyFields = std::map<std::size_t, std::string>;

// A reply in its decoded form.
struct TradeReply {
  unsigned short typeWord = 0;   // bits 0-11 reply type, 8-11 data kind, 0x1000 trade-password reply
  unsigned int sequence = 0;     // of the request answered; 0 for a push
  short errorCode = 0;
  std::string errorMessage;      // at 146, zero-terminated, when errorCode is not 0
  char dataType = 0;             // at 208, for the data kinds 0x900, 0xB00 and 0xD00
  std::string dataPart;          // its length at 317, the bytes at 321
  std::string trailer;           // after the data part: extension records
  ReplyFields fields;
};

// The decoded reply: marker FD FF, session word, type word, zero digest area, stamp, sequence,
// error code and text, data part, trailer, fields.
std::string buildReply(const TradeReply& reply, unsigned int sessionWord = 0);
std::string buildReply(unsigned short typeWord, unsigned int sequence, short errorCode, const std::string& message,
                       char dataType, const std::string& dataPart, const ReplyFields& fixedFields = {});

// One extension record: "EX" or "SX", its 3-character type at 3-5, "EXL"/"SXL" at 7-9, its
// decimal total length from 11, then the text.
std::string extensionRecord(const std::string& kind, const std::string& type, const std::string& text);

// How a decoded reply travels:
//   Clear           the type word gets 0x4000 (not enciphered); nothing else changes;
//   Outer           outer form FD FF W FF FF, flags, body enciphered with the session key;
//   OuterCompressed the same with flag 0x1000: u32 LE uncompressed length, then a zlib stream;
//   OuterClear      the outer form with flag 0x4000 (body in clear);
//   Signed          key-pair session: padded to whole DES blocks from byte 8, MD5 of the padded
//                   reply (8-135 zero) signed with the server's private key into 8-135, then
//                   DES-CBC from byte 8.
// An Outer* seal of a reply whose bytes 8-11 are zero puts the MD5 of the reply (8-135 zeroed)
// at 8-23 when withDigest is set.
enum class SealMode { Clear, Outer, OuterCompressed, OuterClear, Signed };

struct SealKeys {
  TradeKeyMaterial key{};                 // DES key, then initial vector
  const BrokerRsaKey* serverKey = nullptr;  // Signed only
  unsigned int sessionWord = 0;
  bool withDigest = true;
  // One byte of the digest (Outer*) or the signature (Signed) flipped: the reply cannot be read.
  bool spoilt = false;
};

std::string sealReply(const std::string& reply, SealMode mode, const SealKeys& keys);
// The outer form around a body as given (flags 0x4000 clear, 0x1000 zlib, 0x2000 another
// compression), for packets no honest server sends.
std::string outerPacket(unsigned int sessionWord, unsigned short flags, const std::string& body);

// The session the fuzz target and its seeds share: account, initial vector, session word.
inline constexpr char kDemoTradeAccount[] = "12345678";
inline constexpr char kDemoTradeIv[] = "IV345678";
inline constexpr unsigned int kDemoSessionWord = 0x11223344;

// Login replies (type 16, sequence echoed, error code 0).
struct LoginKeyReply {
  unsigned int sequence = 0;
  unsigned int sessionWord = 0;
  std::string iv = std::string(8, '\0');  // the session's initial vector
  bool compress = false;                  // "Z" at 291
  bool typeFifteenOnly = false;           // quick packet: bit 0x4 at 214
  bool defaultCommPassword = false;       // key-info packet: "D" at 290
  bool withDigest = true;                 // false: a zero digest area, the check is skipped
};

// Quick key packet (330 bytes unless padded): IV in clear at 317-324, MD5 (8-135 zeroed) at 8-23.
std::string buildQuickKeyReply(const LoginKeyReply& reply);
// Key-info packet (2401 bytes): the client's private record under two-key 3DES-ECB keyed with
// MD5(commPassword) at 319, the server's public record at 1759, the RSA-enciphered IV at 2273
// (its length at 317), the digest made over the form with the IV in clear at 2273.
std::string buildKeyInfoReply(const LoginKeyReply& reply, const std::string& commPassword, const BrokerRsaKey& clientKey,
                              const BrokerRsaKey& serverKey);

}  // namespace testsupport
