#include "Public/Des.h"
#include "Public/PacketDes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <vector>

using namespace qvcrypto;

namespace {

using Bytes = std::vector<unsigned char>;

const unsigned char kKey1[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
const unsigned char kKey2[8] = {0x0E, 0x32, 0x92, 0x32, 0xEA, 0x6D, 0x0D, 0x73};
const unsigned char kTripleKey[24] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                      13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
const unsigned char kIv[8] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
constexpr unsigned char kSentinel = 0xEE;

Bytes ascendingBytes(std::size_t length)
{
    Bytes data(length);
    for (std::size_t i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(i + 1);
    return data;
}

Bytes block(const unsigned char* bytes, const unsigned char* key, int decipher)
{
    Bytes out(8);
    des(bytes, out.data(), key, decipher);
    return out;
}

Bytes reference(const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* iv, const Bytes& input)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, cipher, nullptr, key, iv);
    EVP_CIPHER_CTX_set_padding(context, 0);
    Bytes output(input.size());
    int length = 0;
    EVP_EncryptUpdate(context, output.data(), &length, input.data(), static_cast<int>(input.size()));
    EVP_CIPHER_CTX_free(context);
    return output;
}

} // namespace

TEST(PacketDes, EncipheringPadsTheLastBlockWithZerosAndReportsThePaddedLength)
{
    const Bytes data = ascendingBytes(13);
    Bytes out(24, kSentinel);
    unsigned int length = 13;
    PacketDes(data.data(), out.data(), &length, kKey1, 0);
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), block(data.data(), kKey1, 0));
    const unsigned char padded[8] = {9, 10, 11, 12, 13, 0, 0, 0};
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 16), block(padded, kKey1, 0));
    EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(8, kSentinel));
}

TEST(PacketDes, DecipheringStopsAtTheLastWholeBlockAndKeepsTheLength)
{
    const Bytes data = ascendingBytes(13);
    Bytes out(24, kSentinel);
    unsigned int length = 13;
    PacketDes(data.data(), out.data(), &length, kKey1, 1);
    EXPECT_EQ(length, 13u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), block(data.data(), kKey1, 1));
    EXPECT_EQ(Bytes(out.begin() + 8, out.end()), Bytes(16, kSentinel));
}

TEST(Packet3Des, IsTwoKeyTripleDesAndRoundTrips)
{
    const Bytes data = ascendingBytes(16);
    Bytes cipher(16);
    unsigned int length = 16;
    Packet3Des(data.data(), cipher.data(), &length, kKey1, kKey2, 0);
    EXPECT_EQ(length, 16u);
    unsigned char twoKeys[16];
    std::memcpy(twoKeys, kKey1, 8);
    std::memcpy(twoKeys + 8, kKey2, 8);
    EXPECT_EQ(cipher, reference(EVP_des_ede_ecb(), twoKeys, nullptr, data));

    Bytes plain(16);
    Packet3Des(cipher.data(), plain.data(), &length, kKey1, kKey2, 1);
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(plain, data);

    Bytes viaAlias(16);
    SPacket3Des(data.data(), viaAlias.data(), &length, kKey1, kKey2, 0);
    EXPECT_EQ(viaAlias, cipher);
}

TEST(Packet3Des, PartialInputPadsWhenEncipheringAndIsNeverOverrunWhenDeciphering)
{
    const Bytes data = ascendingBytes(13);
    Bytes cipher(16);
    unsigned int length = 13;
    Packet3Des(data.data(), cipher.data(), &length, kKey1, kKey2, 0);
    ASSERT_EQ(length, 16u);
    Bytes plain(16);
    Packet3Des(cipher.data(), plain.data(), &length, kKey1, kKey2, 1);
    Bytes expected = data;
    expected.resize(16, 0);
    EXPECT_EQ(plain, expected);

    Bytes out(24, kSentinel);
    length = 13;
    Packet3Des(cipher.data(), out.data(), &length, kKey1, kKey2, 1);
    EXPECT_EQ(length, 13u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), Bytes(data.begin(), data.begin() + 8));
    EXPECT_EQ(Bytes(out.begin() + 8, out.end()), Bytes(16, kSentinel));
}

TEST(SDes_CBC, IsThreeKeyTripleDesInCbcModeAndRoundTrips)
{
    const Bytes data = ascendingBytes(32);
    Bytes cipher(32);
    ASSERT_EQ(SDes_CBC(cipher.data(), data.data(), 32, kTripleKey, kIv, 0), kDesStatusOk);
    EXPECT_EQ(cipher, reference(EVP_des_ede3_cbc(), kTripleKey, kIv, data));

    Bytes plain = cipher;
    ASSERT_EQ(SDes_CBC(plain.data(), plain.data(), 32, kTripleKey, kIv, 7), kDesStatusOk);
    EXPECT_EQ(plain, data);
}

TEST(SDes_CBC, LengthThatIsNotAWholeNumberOfBlocksIsAnErrorAndWritesNothing)
{
    const Bytes data = ascendingBytes(12);
    Bytes out(16, kSentinel);
    EXPECT_EQ(SDes_CBC(out.data(), data.data(), 12, kTripleKey, kIv, 0), kDesStatusLength);
    EXPECT_EQ(SDes_CBC(out.data(), data.data(), 12, kTripleKey, kIv, 1), kDesStatusLength);
    EXPECT_EQ(out, Bytes(16, kSentinel));
}
