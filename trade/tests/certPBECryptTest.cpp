/*
 * Tests certPBECrypt against a derivation computed here. The key material is the digest of the
 * password followed by the salt, digested again once per extra iteration. Its first eight bytes
 * key DES-CBC and the next eight form the vector. The first test checks one MD5 round against
 * convData directly, then the round trip, and shows MD2 refused with HCRYPT_ERR_DIGEST and an
 * unknown cipher id refused with HCRYPT_ERR_ALGORITHM. The second test checks three SHA-1 rounds.
 */
#include <gtest/gtest.h>

#include "HexBytes.h"
#include "trade_client/certpki.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptconv.h"
#include "trade_client/hcrypthash.h"

namespace {

TEST(certPBECrypt, OneMd5RoundKeysDesWithTheDigestOfPasswordAndSalt) {
  const Bytes password = textBytes("secret");
  const Bytes salt = hexBytes("A1B2C3D4E5F60718");
  Bytes joined = password;
  joined.insert(joined.end(), salt.begin(), salt.end());
  unsigned char derived[16] = {};
  ASSERT_EQ(hashAlgData(HCRYPT_HASH_MD5, joined.data(), int(joined.size()), derived, nullptr), HCRYPT_OK);

  const Bytes plain = textBytes("private key info");
  // Room for the input plus one more DES block, which padding may add.
  Bytes expected(plain.size() + 8);
  int expectedLength = 0;
  ConvContext* des = nullptr;
  ASSERT_EQ(convCreate(HCRYPT_CONV_DES_CBC, &des), HCRYPT_OK);
  // The 16-byte MD5 digest is split: bytes 0 to 7 are the DES key and bytes 8 to 15 the CBC
  // vector.
  ASSERT_EQ(convData(des, derived, derived + 8, HCRYPT_ENCIPHER, plain.data(), int(plain.size()), expected.data(),
                     &expectedLength),
            HCRYPT_OK);
  convDestroy(des);
  expected.resize(std::size_t(expectedLength));

  Bytes cipher(plain.size() + 8);
  int cipherLength = 0;
  ASSERT_EQ(certPBECrypt(HCRYPT_HASH_MD5, HCRYPT_CONV_DES_CBC, HCRYPT_ENCIPHER, password.data(),
                         int(password.size()), salt.data(), int(salt.size()), 1, plain.data(), int(plain.size()),
                         cipher.data(), &cipherLength),
            HCRYPT_OK);
  cipher.resize(std::size_t(cipherLength));
  // certPBECrypt with one iteration must give the same bytes as deriving the key here and
  // enciphering directly.
  EXPECT_EQ(cipher, expected);

  Bytes restored(cipher.size());
  int restoredLength = 0;
  ASSERT_EQ(certPBECrypt(HCRYPT_HASH_MD5, HCRYPT_CONV_DES_CBC, HCRYPT_DECIPHER, password.data(),
                         int(password.size()), salt.data(), int(salt.size()), 1, cipher.data(), int(cipher.size()),
                         restored.data(), &restoredLength),
            HCRYPT_OK);
  restored.resize(std::size_t(restoredLength));
  EXPECT_EQ(restored, plain);
  // The bare 6, 8 and 16 are the lengths of password, salt and plaintext.
  EXPECT_EQ(certPBECrypt(HCRYPT_HASH_MD2, HCRYPT_CONV_DES_CBC, HCRYPT_ENCIPHER, password.data(), 6, salt.data(), 8,
                         1, plain.data(), 16, cipher.data(), &cipherLength),
            HCRYPT_ERR_DIGEST);
  EXPECT_EQ(certPBECrypt(HCRYPT_HASH_MD5, 0x2099, HCRYPT_ENCIPHER, password.data(), 6, salt.data(), 8, 1,
                         plain.data(), 16, cipher.data(), &cipherLength),
            HCRYPT_ERR_ALGORITHM);
}

TEST(certPBECrypt, MoreIterationsDigestTheDigestAgain) {
  const Bytes password = textBytes("pw");
  const Bytes salt = hexBytes("0001020304050607");
  Bytes joined = password;
  joined.insert(joined.end(), salt.begin(), salt.end());
  unsigned char derived[20] = {};
  ASSERT_EQ(hashAlgData(HCRYPT_HASH_SHA1, joined.data(), int(joined.size()), derived, nullptr), HCRYPT_OK);
  // Rounds 2 and 3 each digest the previous 20-byte digest in place, so an iteration count of 3
  // means three digests in all.
  for (int round = 1; round < 3; ++round)
    ASSERT_EQ(hashAlgData(HCRYPT_HASH_SHA1, derived, 20, derived, nullptr), HCRYPT_OK);
  ConvContext* des = nullptr;
  ASSERT_EQ(convCreate(HCRYPT_CONV_DES_CBC, &des), HCRYPT_OK);
  Bytes expected(16);
  int expectedLength = 0;
  // The salt serves as eight bytes of plaintext. The key is SHA-1 bytes 0 to 7 and the vector
  // bytes 8 to 15; the last four digest bytes are unused.
  ASSERT_EQ(convData(des, derived, derived + 8, HCRYPT_ENCIPHER, salt.data(), 8, expected.data(), &expectedLength),
            HCRYPT_OK);
  convDestroy(des);
  Bytes cipher(16);
  int cipherLength = 0;
  // Password length 2 and an iteration count of 3 must reproduce the derivation above.
  ASSERT_EQ(certPBECrypt(HCRYPT_HASH_SHA1, HCRYPT_CONV_DES_CBC, HCRYPT_ENCIPHER, password.data(), 2, salt.data(), 8,
                         3, salt.data(), 8, cipher.data(), &cipherLength),
            HCRYPT_OK);
  EXPECT_EQ(cipherLength, expectedLength);
  EXPECT_EQ(cipher, expected);
}

}  // namespace
