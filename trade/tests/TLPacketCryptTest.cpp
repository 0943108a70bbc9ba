#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptpkc.h"
#include "trade_client/tlkeyrecord.h"
#include "trade_client/tlpacketcrypt.h"

namespace {

const char kMd5OfNothing[] = "D41D8CD98F00B204E9800998ECF8427E";

// FIPS 81, appendix C: DES-CBC of "Now is the time for all ".
const char kFips81KeyMaterial[] = "0123456789ABCDEF1234567890ABCDEF";
const char kFips81Plain[] = "4E6F77206973207468652074696D6520666F7220616C6C20";
const char kFips81Cipher[] = "E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6";

Bytes md5Of(const Bytes& data) {
  Bytes digest(16);
  EXPECT_EQ(TL_DigestPacket(data.data(), unsigned(data.size()), digest.data()), 1);
  return digest;
}

TEST(TLDigestPacket, EveryNameGivesTheMd5OfTheData) {
  const Bytes abc = textBytes("abc");
  using Digest = int (*)(const unsigned char*, unsigned int, unsigned char*);
  for (Digest digest : {TL_DigestPacket, DigestPacket, DigestPacket_MD5, Rx_DigestPacket}) {
    unsigned char out[16] = {};
    EXPECT_EQ(digest(abc.data(), 3, out), 1);
    EXPECT_EQ(toHex(out, 16), "900150983CD24FB0D6963F7D28E17F72");
  }
  unsigned char out[20] = {};
  int length = 0;
  EXPECT_EQ(TL_HashDigestPacket(0x1005, abc.data(), 3, out, &length), 1);
  EXPECT_EQ(length, 20);
  EXPECT_EQ(toHex(out, 20), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(HashDigestPacket(0x1001, abc.data(), 3, out, &length), 0);
}

TEST(TLDigestFile, DigestsTheWholeFileOrFailsWhenItIsMissing) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("empty", ""));
  std::string large(20000, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = char(i * 31 + 7);
  ASSERT_TRUE(tree.MakeFile("large", large));
  unsigned char digest[16] = {};
  EXPECT_EQ(TL_DigestFile(tree.Path("empty").c_str(), digest), 1);
  EXPECT_EQ(toHex(digest, 16), kMd5OfNothing);
  EXPECT_EQ(TL_DigestFile(tree.Path("large").c_str(), digest), 1);
  EXPECT_EQ(toHex(digest, 16), toHex(md5Of(textBytes(large))));
  EXPECT_EQ(TL_DigestFile(tree.Path("missing").c_str(), digest), 0);
  EXPECT_EQ(TL_DigestFile(tree.root().c_str(), digest), 0);
}

TEST(TLSDesCBC, EnciphersTheFips81ExampleAndRestoresItInPlace) {
  const Bytes keyMaterial = hexBytes(kFips81KeyMaterial);
  Bytes buffer = hexBytes(kFips81Plain);
  unsigned int length = unsigned(buffer.size());
  TL_SDesCBC(buffer.data(), buffer.data(), &length, keyMaterial.data(), 0);
  EXPECT_EQ(length, 24u);
  EXPECT_EQ(toHex(buffer), kFips81Cipher);
  TL_SDesCBC(buffer.data(), buffer.data(), &length, keyMaterial.data(), 1);
  EXPECT_EQ(length, 24u);
  EXPECT_EQ(toHex(buffer), kFips81Plain);
}

TEST(TLSDesCBC, TheVectorIsBytes8To15AndChangesEveryBlock) {
  Bytes keyMaterial = hexBytes(kFips81KeyMaterial);
  const Bytes plain = hexBytes(kFips81Plain);
  Bytes first(plain.size());
  Bytes second(plain.size());
  unsigned int length = unsigned(plain.size());
  TL_SDesCBC(plain.data(), first.data(), &length, keyMaterial.data(), 0);
  // The same key and vector given apart.
  Bytes apart(plain.size());
  unsigned int apartLength = unsigned(plain.size());
  SDes_CBC(plain.data(), apart.data(), &apartLength, keyMaterial.data(), keyMaterial.data() + 8, 0);
  EXPECT_EQ(apart, first);
  keyMaterial[15] ^= 0x80;
  length = unsigned(plain.size());
  TL_SDesCBC(plain.data(), second.data(), &length, keyMaterial.data(), 0);
  ASSERT_EQ(length, plain.size());
  for (std::size_t block = 0; block < plain.size(); block += 8)
    EXPECT_NE(Bytes(first.begin() + long(block), first.begin() + long(block) + 8),
              Bytes(second.begin() + long(block), second.begin() + long(block) + 8))
        << block;
}

// A failure must never look like success: the length drops to 0 and no output byte is touched.
TEST(TLSDesCBC, LengthsThatAreNotWholeBlocksGiveZeroAndWriteNothing) {
  const Bytes key = hexBytes(kFips81KeyMaterial);
  struct LengthCase {
    const char* what;
    void (*run)(const unsigned char*, unsigned char*, unsigned int*, const unsigned char*, int);
  };
  const LengthCase cases[] = {
      {"TL_SDesCBC", TL_SDesCBC},
      {"TL_PacketDes", TL_PacketDes},
      {"TL_SPacket3Des", TL_SPacket3Des},
  };
  for (const LengthCase& c : cases) {
    for (unsigned int given : {0u, 1u, 12u, 23u}) {
      for (int decrypt : {0, 1}) {
        const Bytes input(32, 0x41);
        Bytes output(32, 0xEE);
        unsigned int length = given;
        c.run(input.data(), output.data(), &length, key.data(), decrypt);
        EXPECT_EQ(length, 0u) << c.what << " " << given;
        EXPECT_EQ(output, Bytes(32, 0xEE)) << c.what << " " << given;
      }
    }
    Bytes output(24, 0xEE);
    unsigned int length = 16;
    c.run(Bytes(24, 0x41).data(), output.data(), &length, key.data(), 1);
    EXPECT_EQ(length, 16u) << c.what;
    EXPECT_EQ(Bytes(output.begin() + 16, output.end()), Bytes(8, 0xEE)) << c.what;
  }
}

TEST(TLSPacket3Des, IsTwoKeyTripleDesInEcbMode) {
  // With both keys equal, E k1 D k1 E k1 is single DES.
  const Bytes key = hexBytes("0123456789ABCDEF0123456789ABCDEF");
  Bytes triple = hexBytes(kFips81Plain);
  Bytes single = triple;
  unsigned int length = unsigned(triple.size());
  TL_SPacket3Des(triple.data(), triple.data(), &length, key.data(), 0);
  unsigned int singleLength = unsigned(single.size());
  PacketDes(single.data(), single.data(), &singleLength, key.data(), 0);
  EXPECT_EQ(length, 24u);
  EXPECT_EQ(triple, single);
  // FIPS 81 ECB: the first block of "Now is the time for all ".
  EXPECT_EQ(toHex(Bytes(single.begin(), single.begin() + 8)), "3FA40E8A984D4815");
}

// A 1024-bit key pair made once for the suite, in both record kinds.
class TLPacketRsa : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TL_GenerateRsaKeyPair(publicRecord_.data(), privateRecord_.data(), 1024), 1);
    ASSERT_EQ(TL_GenerateRsaKeyPair(otherPublic_.data(), otherPrivate_.data(), 1024), 1);
  }
  static std::array<unsigned char, TL_PUBLIC_RECORD_LENGTH> publicRecord_;
  static std::array<unsigned char, TL_PRIVATE_RECORD_LENGTH> privateRecord_;
  static std::array<unsigned char, TL_PUBLIC_RECORD_LENGTH> otherPublic_;
  static std::array<unsigned char, TL_PRIVATE_RECORD_LENGTH> otherPrivate_;
};
std::array<unsigned char, TL_PUBLIC_RECORD_LENGTH> TLPacketRsa::publicRecord_;
std::array<unsigned char, TL_PRIVATE_RECORD_LENGTH> TLPacketRsa::privateRecord_;
std::array<unsigned char, TL_PUBLIC_RECORD_LENGTH> TLPacketRsa::otherPublic_;
std::array<unsigned char, TL_PRIVATE_RECORD_LENGTH> TLPacketRsa::otherPrivate_;

Bytes signPacket(const Bytes& data, const unsigned char* privateRecord) {
  Bytes signature(256, 0xEE);
  unsigned int length = 0;
  EXPECT_EQ(TL_SignPacket(data.data(), unsigned(data.size()), signature.data(), &length, privateRecord), 1);
  signature.resize(length);
  return signature;
}

TEST_F(TLPacketRsa, RecordsHoldTheBitsAndRightAlignedNumbers) {
  EXPECT_EQ(publicRecord_[0], 0x00);
  EXPECT_EQ(publicRecord_[1], 0x04);
  // A 1024-bit modulus fills the last 128 of its 256 bytes; the exponent is 65537.
  EXPECT_EQ(Bytes(publicRecord_.begin() + 2, publicRecord_.begin() + 130), Bytes(128, 0));
  EXPECT_GE(publicRecord_[130], 0x80);
  EXPECT_EQ(toHex(Bytes(publicRecord_.end() - 3, publicRecord_.end())), "010001");
  EXPECT_EQ(Bytes(privateRecord_.begin(), privateRecord_.begin() + 514),
            Bytes(publicRecord_.begin(), publicRecord_.end()));
}

TEST_F(TLPacketRsa, SignatureOf128BytesPassesOnlyForItsDataAndKey) {
  const Bytes data = textBytes("ND=1.0\r\nfunction=1\r\n");
  const Bytes signature = signPacket(data, privateRecord_.data());
  ASSERT_EQ(signature.size(), 128u);
  EXPECT_EQ(TL_VerifyPacketSignature(data.data(), unsigned(data.size()), signature.data(), publicRecord_.data()), 1);
  EXPECT_EQ(Rx_VerifyPacketSignature(data.data(), unsigned(data.size()), signature.data(), publicRecord_.data()), 1);

  Bytes changed = data;
  changed[3] ^= 0x01;
  EXPECT_EQ(TL_VerifyPacketSignature(changed.data(), unsigned(changed.size()), signature.data(), publicRecord_.data()),
            0);
  EXPECT_EQ(TL_VerifyPacketSignature(data.data(), unsigned(data.size()), signature.data(), otherPublic_.data()), 0);
  auto wrongBits = publicRecord_;
  wrongBits[0] = 0x00;
  wrongBits[1] = 0x02;  // 512 bits: a 64-byte signature
  EXPECT_EQ(TL_VerifyPacketSignature(data.data(), unsigned(data.size()), signature.data(), wrongBits.data()), 0);
  wrongBits[1] = 0x08;  // 2048 bits: longer than the modulus
  EXPECT_EQ(TL_VerifyPacketSignature(data.data(), unsigned(data.size()), signature.data(), wrongBits.data()), 0);
}

// A type-1 block that begins with the digest but carries one more byte is no signature.
TEST_F(TLPacketRsa, RecoveredBlockLongerThanTheDigestIsRefused) {
  const Bytes data = textBytes("order 600000 100 shares");
  Bytes longer = md5Of(data);
  longer.push_back(0x00);
  PkcContext* key = nullptr;
  ASSERT_EQ(pkcCreate(HCRYPT_PKC_RSA, &key), HCRYPT_OK);
  Bytes blob(TL_PRIVATE_BLOB_LENGTH);
  unsigned int blobLength = 0;
  PKCS_PrivateKey(privateRecord_.data(), blob.data(), &blobLength);
  ASSERT_EQ(pkcCtrl(key, HCRYPT_PKC_IMPORT_PRIVATE_BLOB, int(blobLength), blob.data(), nullptr, nullptr), HCRYPT_OK);
  Bytes signature(128);
  int signatureLength = 0;
  ASSERT_EQ(pkcEncrypt(key, longer.data(), int(longer.size()), signature.data(), &signatureLength,
                       HCRYPT_PKC_PKCS1_PADDING),
            HCRYPT_OK);
  pkcDestroy(key);
  ASSERT_EQ(signatureLength, 128);
  EXPECT_EQ(TL_VerifyPacketSignature(data.data(), unsigned(data.size()), signature.data(), publicRecord_.data()), 0);
}

TEST_F(TLPacketRsa, EncryptedPacketDecryptsWithThePrivateRecord) {
  const Bytes secret = hexBytes("00112233445566778899AABBCCDDEEFF");
  Bytes cipher(128);
  unsigned int cipherLength = 0;
  ASSERT_EQ(TL_EncryptPacket(secret.data(), unsigned(secret.size()), cipher.data(), &cipherLength,
                             publicRecord_.data()),
            1);
  ASSERT_EQ(cipherLength, 128u);
  Bytes plain(128, 0xEE);
  unsigned int plainLength = 0;
  ASSERT_EQ(Rx_DecryptPacket(cipher.data(), cipherLength, plain.data(), &plainLength, privateRecord_.data()), 1);
  ASSERT_EQ(plainLength, 16u);
  EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 16), secret);
  EXPECT_EQ(Bytes(plain.begin() + 16, plain.end()), Bytes(112, 0xEE));
  EXPECT_EQ(TL_DecryptPacket(cipher.data(), cipherLength, plain.data(), &plainLength, otherPrivate_.data()), 0);
}

TEST_F(TLPacketRsa, RecordsAndBlobsConvertBothWays) {
  unsigned char publicBlob[TL_PUBLIC_BLOB_LENGTH];
  unsigned int length = 0;
  PKCS_PublicKey(publicRecord_.data(), publicBlob, &length);
  ASSERT_EQ(length, 516u);
  EXPECT_EQ(toHex(publicBlob, 4), "01000100");
  std::array<unsigned char, TL_PUBLIC_RECORD_LENGTH> publicBack{};
  R_PKCS_PublicKey(publicBlob, publicBack.data(), &length, 1024);
  EXPECT_EQ(length, 514u);
  EXPECT_EQ(publicBack, publicRecord_);

  unsigned char privateBlob[TL_PRIVATE_BLOB_LENGTH];
  PKCS_PrivateKey(privateRecord_.data(), privateBlob, &length);
  ASSERT_EQ(length, 1424u);
  EXPECT_EQ(toHex(privateBlob, 16), "01000100010000800080008000800080");
  std::array<unsigned char, TL_PRIVATE_RECORD_LENGTH> privateBack{};
  R_PKCS_PrivateKey(privateBlob, privateBack.data(), &length, 1024);
  EXPECT_EQ(length, 1410u);
  EXPECT_EQ(privateBack, privateRecord_);

  // A number wider than its field is refused.
  publicBlob[0] = 0x01;
  publicBlob[1] = 0x01;
  R_PKCS_PublicKey(publicBlob, publicBack.data(), &length, 1024);
  EXPECT_EQ(length, 0u);
}

TEST_F(TLPacketRsa, KeysAboveTheRecordsSizeAreNotGenerated) {
  std::array<unsigned char, TL_PUBLIC_RECORD_LENGTH> publicRecord{};
  std::array<unsigned char, TL_PRIVATE_RECORD_LENGTH> privateRecord{};
  EXPECT_EQ(GenerateRsaKeyPair(publicRecord.data(), privateRecord.data(), 4096), 0);
  EXPECT_EQ(TL_CryptInit(), HCRYPT_OK);
  TL_CryptEnd();
}

TEST(TLGenerateRsaKeyPairAndDES, BlockDeciphersUnderTheDigestOfThePassPhrase) {
  const char passPhrase[] = "trade pass phrase";
  std::array<unsigned char, TL_PUBLIC_RECORD_LENGTH> publicRecord{};
  Bytes block(TL_ENCRYPTED_KEY_BLOCK_LENGTH);
  ASSERT_EQ(TL_GenerateRsaKeyPairAndDES(reinterpret_cast<const unsigned char*>(passPhrase), 1, publicRecord.data(),
                                        block.data(), 1024),
            1);
  const Bytes key = md5Of(textBytes(passPhrase));
  unsigned int length = unsigned(block.size());
  TL_SPacket3Des(block.data(), block.data(), &length, key.data(), 1);
  ASSERT_EQ(length, 1440u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 16), md5Of(Bytes(block.begin() + 16, block.end())));
  // The record inside belongs to the public record: what it signs, the public record verifies.
  const Bytes data = textBytes("key info");
  const Bytes signature = signPacket(data, block.data() + 16);
  EXPECT_EQ(TL_VerifyPacketSignature(data.data(), unsigned(data.size()), signature.data(), publicRecord.data()), 1);
  EXPECT_EQ(Bytes(block.begin() + 1426, block.end()), Bytes(14, 0));

  // Without the hash flag the first 16 bytes are the key itself.
  const Bytes rawKey = hexBytes("00112233445566778899AABBCCDDEEFF");
  ASSERT_EQ(GenerateRsaKeyPairAndDES(rawKey.data(), 0, publicRecord.data(), block.data(), 1024), 1);
  TL_SPacket3Des(block.data(), block.data(), &length, rawKey.data(), 1);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 16), md5Of(Bytes(block.begin() + 16, block.end())));
}

TEST_F(TLPacketRsa, TwoThreadsSignAndVerifyAsOneThreadDoes) {
  constexpr int kPackets = 1000;
  auto packet = [](int thread, int index) {
    return textBytes("thread=" + std::to_string(thread) + "&packet=" + std::to_string(index));
  };
  std::vector<std::vector<Bytes>> expected(2);
  for (int thread = 0; thread < 2; ++thread)
    for (int index = 0; index < kPackets; ++index)
      expected[std::size_t(thread)].push_back(signPacket(packet(thread, index), privateRecord_.data()));

  std::vector<std::vector<Bytes>> signatures(2);
  std::vector<int> verified(2, 0);
  testsupport::ThreadStartBarrier barrier(2);
  barrier.Run([&](int thread) {
    for (int index = 0; index < kPackets; ++index) {
      const Bytes data = packet(thread, index);
      Bytes signature(128);
      unsigned int length = 0;
      if (TL_SignPacket(data.data(), unsigned(data.size()), signature.data(), &length, privateRecord_.data()) != 1)
        continue;
      signature.resize(length);
      verified[std::size_t(thread)] +=
          TL_VerifyPacketSignature(data.data(), unsigned(data.size()), signature.data(), publicRecord_.data());
      signatures[std::size_t(thread)].push_back(signature);
    }
  });
  ASSERT_TRUE(barrier.JoinFor(std::chrono::seconds(60)));
  for (int thread = 0; thread < 2; ++thread) {
    EXPECT_EQ(verified[std::size_t(thread)], kPackets);
    EXPECT_EQ(signatures[std::size_t(thread)], expected[std::size_t(thread)]);
  }
}

}  // namespace
