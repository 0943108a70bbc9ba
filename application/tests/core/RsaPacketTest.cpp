#include "Public/PacketDes.h"
#include "Public/QvMD5.h"
#include "Public/RsaPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace qvcrypto;

namespace {

using Bytes = std::vector<unsigned char>;
constexpr unsigned char kGuard = 0xEE;

struct KeyPair {
    R_RSA_PUBLIC_KEY publicKey;
    R_RSA_PRIVATE_KEY privateKey;
};

const KeyPair& sharedPair()
{
    static const KeyPair pair = [] {
        KeyPair p{};
        EXPECT_TRUE(GenerateRsaKeyPair(&p.publicKey, &p.privateKey));
        return p;
    }();
    return pair;
}

Bytes message(std::size_t length)
{
    Bytes data(length);
    for (std::size_t i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 3);
    return data;
}

Bytes sign(const Bytes& data, const R_RSA_PRIVATE_KEY& key)
{
    Bytes signature(kMaxRsaModulusLength);
    unsigned int length = 0;
    EXPECT_TRUE(SignPacket(data.data(), static_cast<unsigned int>(data.size()), signature.data(), &length, &key));
    signature.resize(length);
    return signature;
}

Bytes encrypt(const Bytes& data, const R_RSA_PUBLIC_KEY& key)
{
    Bytes out(kMaxRsaModulusLength);
    unsigned int length = 0;
    EXPECT_TRUE(EncryptPacket(data.data(), static_cast<unsigned int>(data.size()), out.data(), &length, &key));
    out.resize(length);
    return out;
}

const unsigned char kTextSecret[] = "trading secret";

} // namespace

TEST(RsaPacket, KeyRecordsHaveTheirFixedSizes)
{
    int publicSize = 0;
    int privateSize = 0;
    Rx_GetRSAKeySize(&publicSize, &privateSize);
    EXPECT_EQ(publicSize, 514);
    EXPECT_EQ(privateSize, 1410);
    Rx_GetRSAKeySize(nullptr, nullptr);
}

TEST(RsaPacket, WithoutAKeyEveryOperationFailsAndWritesNothing)
{
    const Bytes data = message(20);
    Bytes out(kMaxRsaModulusLength, kGuard);
    unsigned int length = 77;
    EXPECT_FALSE(SignPacket(data.data(), 20, out.data(), &length, nullptr));
    EXPECT_FALSE(EncryptPacket(data.data(), 20, out.data(), &length, nullptr));
    EXPECT_FALSE(DecryptPacket(data.data(), 20, out.data(), &length, nullptr));
    EXPECT_FALSE(VerifyPacketSignature(data.data(), 20, out.data(), nullptr));
    EXPECT_EQ(length, 77u);
    EXPECT_EQ(out, Bytes(kMaxRsaModulusLength, kGuard));
}

TEST(RsaPacket, GeneratedKeysHaveTheRequestedSizeAndExponent65537)
{
    const KeyPair& pair = sharedPair();
    EXPECT_EQ(pair.publicKey.bits, 512);
    EXPECT_EQ(pair.privateKey.bits, 512);
    const unsigned char f4[3] = {0x01, 0x00, 0x01};
    EXPECT_EQ(std::memcmp(pair.publicKey.exponent + kMaxRsaModulusLength - 3, f4, 3), 0);
    EXPECT_EQ(std::memcmp(pair.publicKey.modulus, pair.privateKey.modulus, kMaxRsaModulusLength), 0);

    KeyPair large{};
    ASSERT_TRUE(Rx_GenerateRSAKey(&large.publicKey, &large.privateKey, 1024));
    EXPECT_EQ(large.publicKey.bits, 1024);
    for (unsigned int bits : {256u, 4096u})
        EXPECT_FALSE(Rx_GenerateRSAKey(&large.publicKey, &large.privateKey, bits)) << bits;
}

TEST(RsaPacket, TwoGeneratedPairsDiffer)
{
    KeyPair first{};
    KeyPair second{};
    ASSERT_TRUE(GenerateRsaKeyPair(&first.publicKey, &first.privateKey));
    ASSERT_TRUE(GenerateRsaKeyPair(&second.publicKey, &second.privateKey));
    EXPECT_NE(std::memcmp(first.publicKey.modulus, second.publicKey.modulus, kMaxRsaModulusLength), 0);
    EXPECT_NE(std::memcmp(first.privateKey.exponent, second.privateKey.exponent, kMaxRsaModulusLength), 0);
}

TEST(RsaPacket, SignatureVerifiesOnlyForTheSameDataAndKey)
{
    const KeyPair& pair = sharedPair();
    const Bytes data = message(100);
    const Bytes signature = sign(data, pair.privateKey);
    ASSERT_EQ(signature.size(), 64u);
    EXPECT_TRUE(VerifyPacketSignature(data.data(), 100, signature.data(), &pair.publicKey));

    Bytes changedData = data;
    changedData[50] ^= 1;
    EXPECT_FALSE(VerifyPacketSignature(changedData.data(), 100, signature.data(), &pair.publicKey));
    Bytes changedSignature = signature;
    changedSignature[10] ^= 1;
    EXPECT_FALSE(VerifyPacketSignature(data.data(), 100, changedSignature.data(), &pair.publicKey));

    KeyPair other{};
    ASSERT_TRUE(GenerateRsaKeyPair(&other.publicKey, &other.privateKey));
    EXPECT_FALSE(VerifyPacketSignature(data.data(), 100, signature.data(), &other.publicKey));
}

TEST(RsaPacket, SignatureCoversTheFirst65535Bytes)
{
    const KeyPair& pair = sharedPair();
    Bytes data = message(70000);
    const Bytes signature = sign(data, pair.privateKey);
    data[69999] ^= 0xFF;
    EXPECT_TRUE(VerifyPacketSignature(data.data(), 70000, signature.data(), &pair.publicKey));
    EXPECT_TRUE(VerifyPacketSignature(data.data(), 65535, signature.data(), &pair.publicKey));
}

TEST(RsaPacket, EncryptionRoundTripsWithFreshPaddingEachTime)
{
    const KeyPair& pair = sharedPair();
    const Bytes data = message(53);
    const Bytes first = encrypt(data, pair.publicKey);
    const Bytes second = encrypt(data, pair.publicKey);
    ASSERT_EQ(first.size(), 64u);
    EXPECT_NE(first, second);

    Bytes plain(kMaxRsaModulusLength);
    unsigned int length = 0;
    ASSERT_TRUE(DecryptPacket(first.data(), 64, plain.data(), &length, &pair.privateKey));
    plain.resize(length);
    EXPECT_EQ(plain, data);
}

TEST(RsaPacket, FailedEncryptionOrDecryptionWritesNothing)
{
    const KeyPair& pair = sharedPair();
    const Bytes tooLong = message(54);
    Bytes out(kMaxRsaModulusLength, kGuard);
    unsigned int length = 77;
    EXPECT_FALSE(EncryptPacket(tooLong.data(), 54, out.data(), &length, &pair.publicKey));

    KeyPair other{};
    ASSERT_TRUE(GenerateRsaKeyPair(&other.publicKey, &other.privateKey));
    const Bytes cipher = encrypt(message(20), other.publicKey);
    EXPECT_FALSE(DecryptPacket(cipher.data(), 64, out.data(), &length, &pair.privateKey));
    EXPECT_EQ(length, 77u);
    EXPECT_EQ(out, Bytes(kMaxRsaModulusLength, kGuard));
}

TEST(RsaPacket, MalformedKeyRecordsAreRefused)
{
    const Bytes data = message(20);
    Bytes out(kMaxRsaModulusLength);
    unsigned int length = 0;

    R_RSA_PUBLIC_KEY tooLarge = sharedPair().publicKey;
    tooLarge.bits = 3000;
    EXPECT_FALSE(EncryptPacket(data.data(), 20, out.data(), &length, &tooLarge));
    R_RSA_PUBLIC_KEY wrongBits = sharedPair().publicKey;
    wrongBits.bits = 1024;
    EXPECT_FALSE(EncryptPacket(data.data(), 20, out.data(), &length, &wrongBits));
    R_RSA_PRIVATE_KEY empty{};
    empty.bits = 512;
    EXPECT_FALSE(SignPacket(data.data(), 20, out.data(), &length, &empty));
}

TEST(RsaPacket, EncipheredKeyRecordVerifiesOnlyUnderItsSecret)
{
    unsigned char rawSecret[16];
    for (int i = 0; i < 16; ++i)
        rawSecret[i] = static_cast<unsigned char>(0xC0 + i);
    const struct {
        const char* name;
        const unsigned char* secret;
        int digestSecret;
    } cases[] = {{"text secret", kTextSecret, 1}, {"raw key", rawSecret, 0}};
    for (const auto& c : cases) {
        R_RSA_PUBLIC_KEY publicKey{};
        Bytes record(kKeyRecordLength, 0);
        ASSERT_TRUE(GenerateRsaKeyPairAndDES(c.secret, c.digestSecret, &publicKey, record.data())) << c.name;
        EXPECT_TRUE(VerifyRsaPrivKey(c.secret, c.digestSecret, record.data())) << c.name;
        EXPECT_FALSE(VerifyRsaPrivKey(reinterpret_cast<const unsigned char*>("wrong secret!!!!"), c.digestSecret,
                                      record.data()))
            << c.name;
        Bytes damaged = record;
        damaged[700] ^= 1;
        EXPECT_FALSE(VerifyRsaPrivKey(c.secret, c.digestSecret, damaged.data())) << c.name;
    }
}

TEST(RsaPacket, EncipheredKeyRecordHoldsThePrivateKeyOfThePairAndKeepsTheCallerTail)
{
    R_RSA_PUBLIC_KEY publicKey{};
    Bytes record(kKeyRecordLength, 0);
    for (unsigned int i = 1426; i < kKeyRecordLength; ++i)
        record[i] = static_cast<unsigned char>(i);
    ASSERT_TRUE(GenerateRsaKeyPairAndDES(kTextSecret, 1, &publicKey, record.data()));

    // The record key of a text secret is the MD5 of the text.
    unsigned char key[16];
    qv_MD5_CTX context;
    qv_MD5Init(&context);
    qv_MD5Update(&context, kTextSecret, static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(kTextSecret))));
    qv_MD5Final(key, &context);
    Bytes plain(kKeyRecordLength);
    unsigned int length = kKeyRecordLength;
    Packet3Des(record.data(), plain.data(), &length, key, key + 8, 1);

    for (unsigned int i = 1426; i < kKeyRecordLength; ++i)
        EXPECT_EQ(plain[i], static_cast<unsigned char>(i));
    R_RSA_PRIVATE_KEY privateKey;
    std::memcpy(&privateKey, plain.data() + 16, sizeof privateKey);
    const Bytes data = message(40);
    const Bytes signature = sign(data, privateKey);
    EXPECT_TRUE(VerifyPacketSignature(data.data(), 40, signature.data(), &publicKey));
}
