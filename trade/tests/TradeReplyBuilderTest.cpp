/*
 * Checks the test-side builder of trade server replies against the trade library's own functions.
 * buildReply lays out the fixed head, data part, trailer and fields at set offsets. sealReply
 * wraps a reply in outer, compressed, clear or signed packets, which are opened here with
 * TL_SDesCBC, Inflate and TL_VerifyPacketSignature and checked against TL_DigestPacket. The login
 * key replies are checked byte by byte down to their digests, and the demo RSA keys and account
 * key derivation are pinned last.
 */
#include <gtest/gtest.h>

#include "HexBytes.h"
#include "TradeSessionTestKit.h"
#include "support/BrokerCrypto.h"
#include "support/TradeReplyBuilder.h"
#include "trade_client/tlkeyrecord.h"
#include "trade_client/tlpacketcrypt.h"

// The builder's forms are opened here by the trade library's own crypto functions: two
// independent implementations have to agree.

namespace {

using testsupport::BrokerRsaKey;
using testsupport::SealKeys;
using testsupport::SealMode;
using tradekit::U16At;
using tradekit::U32At;

// Views string bytes as unsigned char for the library's C functions; valid only while the string
// lives unchanged.
const unsigned char* U8(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Returns a copy with bytes [from, to) set to zero. Digests and signatures are taken over a packet
// whose own slot is zero, e.g. Zeroed(body, 8, 24) blanks the 16 digest bytes.
std::string Zeroed(std::string bytes, std::size_t from, std::size_t to) {
  bytes.replace(from, to - from, std::string(to - from, '\0'));
  return bytes;
}

// Session key from account "12345678" and IV "IV345678", with a session word that the packets must
// carry at offset 2.
SealKeys QuickKeys() {
  SealKeys keys;
  keys.key = testsupport::AccountKeyMaterial("12345678", "IV345678");
  keys.sessionWord = 0x11223344;
  return keys;
}

}  // namespace

TEST(TradeReplyBuilder, WritesTheFixedPartDataPartTrailerAndFields) {
  testsupport::TradeReply reply;
  reply.typeWord = 0x905;
  reply.sequence = 77;
  reply.errorCode = -3;
  reply.errorMessage = "refused";
  reply.dataType = '4';
  reply.dataPart = "DATA";
  reply.trailer = "TRAIL";
  reply.fields = {{242, "F123"}, {500, "X"}};
  const std::string bytes = testsupport::buildReply(reply, 0x44332211);

  // The field at offset 500 is the furthest byte written, so the reply is 501 bytes long; fields
  // land at absolute offsets over the head or data.
  ASSERT_EQ(bytes.size(), 501u);
  EXPECT_EQ(U16At(bytes, 0), 0xFFFDu);
  EXPECT_EQ(U32At(bytes, 2), 0x44332211u);
  EXPECT_EQ(U16At(bytes, 6), 0x905u);
  EXPECT_EQ(U32At(bytes, 140), 77u);
  // The error code -3 is stored in 16 bits, 65536 - 3 = 0xFFFD, the same value as the marker at
  // offset 0.
  EXPECT_EQ(U16At(bytes, 144), 0xFFFDu);
  EXPECT_STREQ(bytes.c_str() + 146, "refused");
  EXPECT_EQ(bytes[208], '4');
  // The length at 317 counts only the 4-byte data part; the trailer follows the data at 321 with
  // no length of its own.
  EXPECT_EQ(U32At(bytes, 317), 4u);
  EXPECT_EQ(bytes.substr(321, 9), "DATATRAIL");
  EXPECT_EQ(bytes.substr(242, 4), "F123");
  EXPECT_EQ(bytes[500], 'X');
}

TEST(TradeReplyBuilder, ExtensionRecordCountsItsWholeLength) {
  // The three text sizes give records of very different lengths, so the decimal count at 11 must
  // include its own digits; stoul stops at the first non-digit after them.
  for (const std::string& text : {std::string("a=1"), std::string(95, 'x'), std::string(995, 'y')}) {
    const std::string record = testsupport::extensionRecord("EX", "ABC", text);
    EXPECT_EQ(record.substr(0, 2), "EX");
    EXPECT_EQ(record.substr(3, 3), "ABC");
    EXPECT_EQ(record.substr(7, 3), "EXL");
    EXPECT_EQ(std::stoul(record.substr(11)), record.size());
    EXPECT_EQ(record.substr(record.size() - text.size()), text);
  }
}

TEST(TradeReplyBuilder, OuterFormsOpenToTheDigestedReply) {
  const std::string reply = testsupport::buildReply(0x605, 9, 0, "", 0, std::string(400, 'q'));
  const SealKeys keys = QuickKeys();
  for (SealMode mode : {SealMode::Outer, SealMode::OuterCompressed, SealMode::OuterClear}) {
    const std::string packet = testsupport::sealReply(reply, mode, keys);
    // Outer packets carry 0xFFFF at 6, the session word at 2 and flags at 8; the body starts at
    // 10.
    ASSERT_EQ(U16At(packet, 6), 0xFFFFu);
    EXPECT_EQ(U32At(packet, 2), keys.sessionWord);
    const unsigned int flags = U16At(packet, 8);
    std::string body = packet.substr(10);
    // With flag 0x4000 unset, the body is DES-CBC ciphered under the session key; deciphering must
    // keep its length, so the body is whole blocks.
    if ((flags & 0x4000) == 0) {
      unsigned int length = static_cast<unsigned int>(body.size());
      TL_SDesCBC(U8(body), reinterpret_cast<unsigned char*>(body.data()), &length, keys.key.data(), 1);
      ASSERT_EQ(length, body.size());
    }
    // Flag 0x1000 means compressed: the first 4 bytes give the inflated size, and the compressed
    // data follows.
    if (flags & 0x1000) body = testsupport::Inflate(body.substr(4), U32At(body, 0));
    ASSERT_GE(body.size(), reply.size());
    // The opened body may be padded past the reply; with its digest slot zeroed, its start equals
    // the reply.
    EXPECT_EQ(Zeroed(body, 8, 24).substr(0, reply.size()), reply);
    unsigned char digest[16];
    // The digest covers the whole opened body, padding included, with bytes 8 to 24 zeroed.
    TL_DigestPacket(U8(Zeroed(body, 8, 24)), static_cast<unsigned int>(body.size()), digest);
    EXPECT_EQ(body.substr(8, 16), std::string(reinterpret_cast<char*>(digest), 16));
  }
}

TEST(TradeReplyBuilder, SignedFormCarriesTheServerSignatureUnderTheSessionKey) {
  const std::string reply = testsupport::buildReply(0x200, 5, 0, "", 0, "abc");
  SealKeys keys = QuickKeys();
  keys.serverKey = &BrokerRsaKey::DemoServerKey();
  const std::string packet = testsupport::sealReply(reply, SealMode::Signed, keys);
  // Everything after the 8-byte head is ciphered, so it must come in whole 8-byte blocks.
  ASSERT_EQ((packet.size() - 8) % 8, 0u);
  std::string opened = packet;
  unsigned int length = static_cast<unsigned int>(opened.size() - 8);
  TL_SDesCBC(U8(packet) + 8, reinterpret_cast<unsigned char*>(opened.data()) + 8, &length, keys.key.data(), 1);
  // The 128-byte signature sits at 8 and is verified over the packet with that slot zeroed, under
  // the server's public record.
  const std::string signature = opened.substr(8, 128);
  const std::string unsigned_ = Zeroed(opened, 8, 136);
  EXPECT_EQ(unsigned_.substr(0, reply.size()), reply);
  const std::string publicRecord = keys.serverKey->PublicRecord();
  EXPECT_EQ(TL_VerifyPacketSignature(U8(unsigned_), static_cast<unsigned int>(unsigned_.size()), U8(signature),
                                     U8(publicRecord)),
            1);
}

TEST(TradeReplyBuilder, QuickKeyReplyHoldsItsIvFlagsAndDigest) {
  testsupport::LoginKeyReply login;
  login.sequence = 3;
  login.sessionWord = 0x11223344;
  login.iv = "IV345678";
  login.compress = true;
  login.typeFifteenOnly = true;
  const std::string packet = testsupport::buildQuickKeyReply(login);
  // 317 head bytes plus 13 more give 330. The test expects the options to set bytes 291 and 214,
  // with the IV at 317.
  ASSERT_EQ(packet.size(), 330u);
  EXPECT_EQ(U16At(packet, 6), 16u);
  EXPECT_EQ(U32At(packet, 140), 3u);
  EXPECT_EQ(packet[291], 'Z');
  EXPECT_EQ(packet[214], 0x4);
  EXPECT_EQ(packet.substr(317, 8), "IV345678");
  // The digest is MD5 over the packet with the whole 128-byte slot from 8 zeroed, and it fills the
  // slot's first 16 bytes.
  EXPECT_EQ(packet.substr(8, 16), testsupport::Md5(Zeroed(packet, 8, 136)));

  login.withDigest = false;
  // Without the digest the whole slot stays zero.
  EXPECT_EQ(testsupport::buildQuickKeyReply(login).substr(8, 128), std::string(128, '\0'));
}

TEST(TradeReplyBuilder, KeyInfoReplyGivesThePrivateRecordAndIvToThePassword) {
  testsupport::LoginKeyReply login;
  login.iv = "KEYINFO8";
  login.defaultCommPassword = true;
  const BrokerRsaKey& client = BrokerRsaKey::DemoClientKey();
  const BrokerRsaKey& server = BrokerRsaKey::DemoServerKey();
  const std::string packet = testsupport::buildKeyInfoReply(login, "246135", client, server);
  // Layout checked below: u16 128 at 317, 1440 ciphered bytes at 319, the server's 514-byte public
  // record at 1759, and the 128-byte ciphered IV at 2273, ending at 2401.
  ASSERT_EQ(packet.size(), 2401u);
  EXPECT_EQ(packet[290], 'D');
  EXPECT_EQ(U16At(packet, 317), 128u);
  EXPECT_EQ(packet.substr(1759, 514), server.PublicRecord());

  std::string block = packet.substr(319, 1440);
  unsigned int length = 1440;
  // The block's 3DES key is the MD5 of the password; pinning its hex makes a wrong key show up
  // here rather than as a failed decipher.
  const std::string key = testsupport::Md5("246135");
  EXPECT_EQ(toHex(U8(key), 16), "4D1C61B1DF4F3C589AA06177EE125D32");
  TL_SPacket3Des(U8(block), reinterpret_cast<unsigned char*>(block.data()), &length, U8(key), 1);
  ASSERT_EQ(length, 1440u);
  // Deciphered, the block holds an MD5 of the rest, then the client's private record.
  EXPECT_EQ(block.substr(0, 16), testsupport::Md5(block.substr(16)));
  EXPECT_EQ(block.substr(16, TL_PRIVATE_RECORD_LENGTH), client.PrivateRecord());

  unsigned char iv[128];
  unsigned int ivLength = 0;
  // The IV at 2273 opens with the private record just taken from the block, which is why the block
  // is deciphered first.
  ASSERT_EQ(TL_DecryptPacket(U8(packet) + 2273, 128, iv, &ivLength, U8(block) + 16), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(iv), ivLength), "KEYINFO8");

  std::string digestForm = Zeroed(packet, 8, 136);
  // The digest is taken with the plain IV, zero-padded to 128 bytes, in place of the ciphered one,
  // and with the usual 8 to 136 slot zeroed.
  digestForm.replace(2273, 128, "KEYINFO8" + std::string(120, '\0'));
  EXPECT_EQ(packet.substr(8, 16), testsupport::Md5(digestForm));
}

TEST(BrokerCrypto, AccountKeyFollowsTheDerivation) {
  const auto key = testsupport::AccountKeyMaterial("12345678", "");
  // Pins the first 8 key bytes that the derivation gives for this account with an empty IV.
  EXPECT_EQ(toHex(key.data(), 8), "B18381878183818F");
}

TEST(BrokerCrypto, PemKeysGiveRecordsOfTheWireSizes) {
  const BrokerRsaKey& client = BrokerRsaKey::DemoClientKey();
  EXPECT_EQ(client.PublicRecord().size(), static_cast<std::size_t>(TL_PUBLIC_RECORD_LENGTH));
  EXPECT_EQ(client.PrivateRecord().size(), static_cast<std::size_t>(TL_PRIVATE_RECORD_LENGTH));
  EXPECT_EQ(tlkey::recordBits(U8(client.PublicRecord())), 1024);
  // The public record is 2 + 256 + 253 + 3 = 514 bytes, and its last three bytes are 01 00 01.
  EXPECT_EQ(client.PublicRecord().substr(2 + 256 + 253), std::string("\x01\x00\x01", 3));
  EXPECT_NE(client.PublicRecord(), BrokerRsaKey::DemoServerKey().PublicRecord());
  // Text that is not PEM gives a null key.
  EXPECT_EQ(BrokerRsaKey::FromPem("not a key"), nullptr);
}
