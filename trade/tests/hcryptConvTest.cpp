/*
 * Tests the hcrypt symmetric cipher layer. It covers contexts from convCreate and convDestroy,
 * one-shot convData, the convInit/convUpdate/convFinal sequence, the padding and key-length
 * controls, table queries, RC2 effective bits, convBytesToKey and the null cipher. Known-answer
 * vectors run with padding off, since padding on adds a whole block. Sliced runs must match the
 * one-shot result in both directions. The legacy test calls hcryptInit first and hcryptEnd at its
 * end.
 */
#include <gtest/gtest.h>

#include <string>

#include "HexBytes.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptconv.h"
#include "trade_client/hcrypthash.h"

namespace {

// FIPS 81, appendix C: DES-CBC of "Now is the time for all ".
const char kFips81Key[] = "0123456789ABCDEF";
const char kFips81Iv[] = "1234567890ABCDEF";
const char kFips81Plain[] = "4E6F77206973207468652074696D6520666F7220616C6C20";
const char kFips81Cipher[] = "E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6";

// One cipher context for one test, destroyed with it.
struct ScopedConv {
  // EXPECT rather than ASSERT, since a constructor cannot return early; if creation fails the
  // context stays null and the destructor passes null to convDestroy.
  explicit ScopedConv(int id) { EXPECT_EQ(convCreate(id, &context), HCRYPT_OK); }
  ~ScopedConv() { convDestroy(context); }
  ConvContext* context = nullptr;
};

// convData with room for the input and one more block.
int runData(ConvContext* context, const Bytes& key, const Bytes& iv, int direction, const Bytes& input,
            Bytes* output) {
  // The output is prefilled with 0xEE, with room for the input plus 32 bytes. An empty vector is
  // passed as a null pointer, as the RC4 and null cipher cases need.
  output->assign(input.size() + 32, 0xEE);
  int length = -1;
  const int result = convData(context, key.data(), iv.empty() ? nullptr : iv.data(), direction, input.data(),
                              int(input.size()), output->data(), &length);
  // The output is trimmed only on success; on failure it keeps the filler.
  if (result == HCRYPT_OK) output->resize(std::size_t(length));
  return result;
}

// Init, then update in slices of the given sizes (repeated), then final.
Bytes runSliced(ConvContext* context, const Bytes& key, const Bytes& iv, int direction, const Bytes& input,
                int slice) {
  Bytes output(input.size() + 32);
  EXPECT_EQ(convInit(context, key.data(), iv.data(), direction), HCRYPT_OK);
  int total = 0;
  // Each update takes slice bytes and the last takes the rest: 45 bytes in slices of 5 make nine
  // updates, and in slices of 3 fifteen. Each update writes at total, right after the previous
  // output.
  for (std::size_t at = 0; at < input.size(); at += std::size_t(slice)) {
    const int length = int(std::min<std::size_t>(std::size_t(slice), input.size() - at));
    int written = -1;
    EXPECT_EQ(convUpdate(context, input.data() + at, length, output.data() + total, &written), HCRYPT_OK);
    total += written;
  }
  int written = -1;
  EXPECT_EQ(convFinal(context, output.data() + total, &written), HCRYPT_OK);
  output.resize(std::size_t(total + written));
  return output;
}

TEST(hcryptConv, DesCbcMatchesFips81WithPaddingOff) {
  ScopedConv des(HCRYPT_CONV_DES_CBC);
  // With padding off, 24 plaintext bytes give exactly 24 cipher bytes, as in the vector.
  ASSERT_EQ(convCtrl(des.context, HCRYPT_CONV_CTRL_PADDING, 0, nullptr, 0, 0), HCRYPT_OK);
  Bytes output;
  ASSERT_EQ(runData(des.context, hexBytes(kFips81Key), hexBytes(kFips81Iv), HCRYPT_ENCIPHER, hexBytes(kFips81Plain),
                    &output),
            HCRYPT_OK);
  EXPECT_EQ(toHex(output), kFips81Cipher);
  // The same context is reused; convData re-keys it for each call, so the earlier encipherment
  // does not affect this one.
  ASSERT_EQ(runData(des.context, hexBytes(kFips81Key), hexBytes(kFips81Iv), HCRYPT_DECIPHER,
                    hexBytes(kFips81Cipher), &output),
            HCRYPT_OK);
  EXPECT_EQ(toHex(output), kFips81Plain);
}

// After hcryptInit the ciphers and digests the default provider refuses still work.
TEST(hcryptConv, LegacyAlgorithmsWorkAfterInit) {
  ASSERT_EQ(hcryptInit(), HCRYPT_OK);
  struct CipherCase {
    int id;
    int keyLength;
    const char* key;
    const char* iv;
    const char* plain;
    const char* cipher;
  };
  // Published vectors: Blowfish CBC of its authors' test set, RFC 2144 B.1 (CAST5), RFC 2268
  // (RC2, one block, zero vector), the RC4 test of its first publication.
  const CipherCase cases[] = {
      {HCRYPT_CONV_BF_CBC, 16, "0123456789ABCDEFF0E1D2C3B4A59687", "FEDCBA9876543210",
       "37363534333231204E6F77206973207468652074696D6520666F722000000000",
       "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC"},
      {HCRYPT_CONV_CAST5_CBC, 16, "0123456712345678234567893456789A", "0000000000000000", "0123456789ABCDEF",
       "238B4FE5847E44B2"},
      {HCRYPT_CONV_RC2_128_CBC, 16, "88BCA90E90875A7F0F79C384627BAFB2", "0000000000000000", "0000000000000000",
       "2269552AB0F85CA6"},
      {HCRYPT_CONV_RC4_128, 8, "0123456789ABCDEF", "", "0123456789ABCDEF", "75B7878099E0C596"},
      {HCRYPT_CONV_DES_CBC, 8, kFips81Key, kFips81Iv, kFips81Plain, kFips81Cipher},
  };
  for (const CipherCase& c : cases) {
    ScopedConv cipher(c.id);
    // Padding is switched off so that the output length equals the vector's length.
    ASSERT_EQ(convCtrl(cipher.context, HCRYPT_CONV_CTRL_PADDING, 0, nullptr, 0, 0), HCRYPT_OK);
    // The key length is set before keying, since these ciphers take variable-length keys; for RC4
    // it is eight bytes.
    ASSERT_EQ(convCtrl(cipher.context, HCRYPT_CONV_CTRL_SET_KEY_LENGTH, c.keyLength, nullptr, 0, 0), HCRYPT_OK);
    Bytes output;
    ASSERT_EQ(runData(cipher.context, hexBytes(c.key), hexBytes(c.iv), HCRYPT_ENCIPHER, hexBytes(c.plain), &output),
              HCRYPT_OK)
        << std::hex << c.id;
    EXPECT_EQ(toHex(output), c.cipher) << std::hex << c.id;
  }
  unsigned char digest[16] = {};
  // MD4 of the three bytes "abc", a digest the default provider alone would refuse.
  ASSERT_EQ(hashAlgData(HCRYPT_HASH_MD4, "abc", 3, digest, nullptr), HCRYPT_OK);
  EXPECT_EQ(toHex(digest, 16), "A448017AAF21D8525FC10AE87AA6729D");
  // Pairs with hcryptInit at the start of this test.
  hcryptEnd();
}

TEST(hcryptConv, PaddingAddsAWholeBlockAndComesOffAgain) {
  ScopedConv des(HCRYPT_CONV_DES_CBC);
  const Bytes key = hexBytes(kFips81Key);
  const Bytes iv = hexBytes(kFips81Iv);
  // Exactly one DES block, so padding adds a whole second block and the output is 16 bytes.
  const Bytes plain = textBytes("8 bytes!");
  Bytes cipher;
  ASSERT_EQ(runData(des.context, key, iv, HCRYPT_ENCIPHER, plain, &cipher), HCRYPT_OK);
  ASSERT_EQ(cipher.size(), 16u);
  Bytes restored;
  ASSERT_EQ(runData(des.context, key, iv, HCRYPT_DECIPHER, cipher, &restored), HCRYPT_OK);
  EXPECT_EQ(restored, plain);
}

TEST(hcryptConv, DecipheringRefusesBadPaddingAndIncompleteBlocks) {
  const Bytes key = hexBytes(kFips81Key);
  const Bytes iv = hexBytes(kFips81Iv);
  // A block whose last byte, 9, exceeds the block size of 8.
  Bytes badPadding;
  {
    ScopedConv raw(HCRYPT_CONV_DES_CBC);
    // The crafted block is enciphered with padding off, so deciphering with padding on meets it as
    // the last block and checks its padding bytes.
    convCtrl(raw.context, HCRYPT_CONV_CTRL_PADDING, 0, nullptr, 0, 0);
    ASSERT_EQ(runData(raw.context, key, iv, HCRYPT_ENCIPHER, hexBytes("0102030405060709"), &badPadding), HCRYPT_OK);
  }
  // Padding bytes that disagree with the last one.
  Bytes mixedPadding;
  {
    ScopedConv raw(HCRYPT_CONV_DES_CBC);
    convCtrl(raw.context, HCRYPT_CONV_CTRL_PADDING, 0, nullptr, 0, 0);
    ASSERT_EQ(runData(raw.context, key, iv, HCRYPT_ENCIPHER, hexBytes("0102030405020303"), &mixedPadding),
              HCRYPT_OK);
  }
  struct FailureCase {
    const char* what;
    bool padding;
    Bytes input;
    int result;
  };
  // Twelve bytes are not a multiple of the 8-byte block, and empty input with padding on holds no
  // final block to strip padding from.
  const FailureCase cases[] = {
      {"last byte 9", true, badPadding, HCRYPT_ERR_BAD_PADDING},
      {"padding bytes differ", true, mixedPadding, HCRYPT_ERR_BAD_PADDING},
      {"12 bytes with padding", true, Bytes(12, 0x55), HCRYPT_ERR_INCOMPLETE_BLOCK},
      {"no input with padding", true, Bytes(), HCRYPT_ERR_INCOMPLETE_BLOCK},
      {"12 bytes without padding", false, Bytes(12, 0x55), HCRYPT_ERR_INCOMPLETE_BLOCK},
  };
  for (const FailureCase& c : cases) {
    ScopedConv des(HCRYPT_CONV_DES_CBC);
    convCtrl(des.context, HCRYPT_CONV_CTRL_PADDING, c.padding ? 1 : 0, nullptr, 0, 0);
    Bytes output;
    EXPECT_EQ(runData(des.context, key, iv, HCRYPT_DECIPHER, c.input, &output), c.result) << c.what;
  }
  ScopedConv des(HCRYPT_CONV_DES_CBC);
  convCtrl(des.context, HCRYPT_CONV_CTRL_PADDING, 0, nullptr, 0, 0);
  Bytes output;
  // Enciphering twelve bytes with padding off is refused as well, since no padding can complete
  // the block.
  EXPECT_EQ(runData(des.context, key, iv, HCRYPT_ENCIPHER, Bytes(12, 0x55), &output), HCRYPT_ERR_INCOMPLETE_BLOCK);
}

TEST(hcryptConv, AnySlicingGivesTheOneShotResultBothWays) {
  const int ids[] = {HCRYPT_CONV_DES_CBC, HCRYPT_CONV_DES_EDE_ECB, HCRYPT_CONV_AES128_CBC, HCRYPT_CONV_RC4_128};
  Bytes input(45);
  // The bytes follow i * 7 + 1, so no two neighbouring bytes are equal.
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<unsigned char>(i * 7 + 1);
  const Bytes key = hexBytes("000102030405060708090A0B0C0D0E0F1011121314151617");
  const Bytes iv = hexBytes("F0E1D2C3B4A5968778695A4B3C2D1E0F");
  for (int id : ids) {
    for (int padding : {1, 0}) {
      ScopedConv cipher(id);
      convCtrl(cipher.context, HCRYPT_CONV_CTRL_PADDING, padding, nullptr, 0, 0);
      // Without padding the input must be whole blocks.
      const Bytes plain(input.begin(), input.begin() + (padding ? 45 : 32));
      Bytes oneShot;
      ASSERT_EQ(runData(cipher.context, key, iv, HCRYPT_ENCIPHER, plain, &oneShot), HCRYPT_OK) << id;
      // Slices of 1, 3 and 5 do not divide the block size, so updates must carry partial blocks
      // from call to call.
      for (int slice : {1, 3, 5}) {
        EXPECT_EQ(runSliced(cipher.context, key, iv, HCRYPT_ENCIPHER, plain, slice), oneShot)
            << std::hex << id << " padding " << padding << " slice " << slice;
        EXPECT_EQ(runSliced(cipher.context, key, iv, HCRYPT_DECIPHER, oneShot, slice), plain)
            << std::hex << id << " padding " << padding << " slice " << slice;
      }
    }
  }
}

TEST(hcryptConv, UpdateAndFinalWriteOnlyWhatTheyReport) {
  ScopedConv des(HCRYPT_CONV_DES_CBC);
  const Bytes key = hexBytes(kFips81Key);
  const Bytes iv = hexBytes(kFips81Iv);
  const Bytes plain(12, 0x41);
  Bytes cipher(32, 0xEE);
  int written = -1;
  ASSERT_EQ(convInit(des.context, key.data(), iv.data(), HCRYPT_ENCIPHER), HCRYPT_OK);
  ASSERT_EQ(convUpdate(des.context, plain.data(), 12, cipher.data(), &written), HCRYPT_OK);
  // Of twelve bytes in, one 8-byte block is written and four are held back; the bytes past 8 keep
  // their 0xEE filler.
  EXPECT_EQ(written, 8);
  EXPECT_EQ(Bytes(cipher.begin() + 8, cipher.end()), Bytes(24, 0xEE));
  ASSERT_EQ(convFinal(des.context, cipher.data() + 8, &written), HCRYPT_OK);
  // Final pads the four held bytes to one block and writes 8 bytes, for 16 in all.
  EXPECT_EQ(written, 8);
  EXPECT_EQ(Bytes(cipher.begin() + 16, cipher.end()), Bytes(16, 0xEE));

  Bytes restored(32, 0xEE);
  // Null key and vector make the context reuse the earlier ones, as the plaintext coming back
  // shows.
  ASSERT_EQ(convInit(des.context, nullptr, nullptr, HCRYPT_DECIPHER), HCRYPT_OK);
  ASSERT_EQ(convUpdate(des.context, cipher.data(), 16, restored.data(), &written), HCRYPT_OK);
  EXPECT_EQ(written, 8);  // the last block may hold the padding
  EXPECT_EQ(Bytes(restored.begin() + 8, restored.end()), Bytes(24, 0xEE));
  ASSERT_EQ(convFinal(des.context, restored.data() + 8, &written), HCRYPT_OK);
  // Final strips four bytes of padding from the last block and returns the remaining four, so 8 +
  // 4 = 12 bytes in all.
  EXPECT_EQ(written, 4);
  EXPECT_EQ(Bytes(restored.begin(), restored.begin() + 12), plain);
  EXPECT_EQ(Bytes(restored.begin() + 12, restored.end()), Bytes(20, 0xEE));
}

TEST(hcryptConv, KeyLengthChangesOnlyForVariableKeyCiphers) {
  ScopedConv blowfish(HCRYPT_CONV_BF_CBC);
  ScopedConv des(HCRYPT_CONV_DES_CBC);
  int value = 0;
  // Blowfish takes a 32-byte key length. Setting 0 returns OK but leaves the length at 32, and DES
  // returns OK while keeping its fixed 8.
  EXPECT_EQ(convCtrl(blowfish.context, HCRYPT_CONV_CTRL_SET_KEY_LENGTH, 32, nullptr, 0, 0), HCRYPT_OK);
  EXPECT_EQ(convCtrl(blowfish.context, HCRYPT_CONV_CTRL_KEY_LENGTH, 0, &value, 0, 0), HCRYPT_OK);
  EXPECT_EQ(value, 32);
  EXPECT_EQ(convCtrl(blowfish.context, HCRYPT_CONV_CTRL_SET_KEY_LENGTH, 0, nullptr, 0, 0), HCRYPT_OK);
  EXPECT_EQ(convCtrl(blowfish.context, HCRYPT_CONV_CTRL_KEY_LENGTH, 0, &value, 0, 0), HCRYPT_OK);
  EXPECT_EQ(value, 32);
  EXPECT_EQ(convCtrl(des.context, HCRYPT_CONV_CTRL_SET_KEY_LENGTH, 32, nullptr, 0, 0), HCRYPT_OK);
  EXPECT_EQ(convCtrl(des.context, HCRYPT_CONV_CTRL_KEY_LENGTH, 0, &value, 0, 0), HCRYPT_OK);
  EXPECT_EQ(value, 8);
}

TEST(hcryptConv, ControlsAndQueriesAnswerTheTable) {
  ScopedConv aes(HCRYPT_CONV_AES256_CBC);
  int value = 0;
  EXPECT_EQ(convCtrl(aes.context, HCRYPT_CONV_CTRL_ID, 0, &value, 0, 0), HCRYPT_OK);
  EXPECT_EQ(value, 8210);
  EXPECT_EQ(convCtrl(aes.context, HCRYPT_CONV_CTRL_IV_LENGTH, 0, &value, 0, 0), HCRYPT_OK);
  EXPECT_EQ(value, 16);
  EXPECT_EQ(convCtrl(aes.context, HCRYPT_CONV_CTRL_KEY_LENGTH, 0, &value, 0, 0), HCRYPT_OK);
  EXPECT_EQ(value, 32);
  // The RC2 bits query is unsupported on an AES context.
  EXPECT_EQ(convCtrl(aes.context, HCRYPT_CONV_CTRL_RC2_GET_BITS, 0, &value, 0, 0), HCRYPT_ERR_UNSUPPORTED);
  // convAlgCtrl queries the table without a context: RC2-40 has a five-byte key and DES-ECB a
  // zero-length vector.
  EXPECT_EQ(convAlgCtrl(HCRYPT_CONV_RC2_40_CBC, HCRYPT_CONV_CTRL_KEY_LENGTH, 0, &value), HCRYPT_OK);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(convAlgCtrl(HCRYPT_CONV_DES_ECB, HCRYPT_CONV_CTRL_IV_LENGTH, 0, &value), HCRYPT_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(convAlgCtrl(HCRYPT_CONV_DES_ECB, 4, 0, &value), HCRYPT_ERR_UNSUPPORTED);
  // An id that is not in the table is refused both by the query and by convCreate.
  EXPECT_EQ(convAlgCtrl(0x2082, 0, 0, &value), HCRYPT_ERR_ALGORITHM);
  ConvContext* context = nullptr;
  EXPECT_EQ(convCreate(0x2082, &context), HCRYPT_ERR_ALGORITHM);
}

TEST(hcryptConv, Rc2EffectiveBitsFollowTheKeyOrSetIt) {
  const Bytes key = hexBytes("000102030405060708090A0B0C0D0E0F");
  const Bytes iv(8, 0);
  {
    ScopedConv rc2(HCRYPT_CONV_RC2_128_CBC);
    int bits = -1;
    // Before keying the effective bits read 0; after keying with a 16-byte key they read 128,
    // which is 16 × 8.
    EXPECT_EQ(convCtrl(rc2.context, HCRYPT_CONV_CTRL_RC2_GET_BITS, 0, &bits, 0, 0), HCRYPT_OK);
    EXPECT_EQ(bits, 0);
    ASSERT_EQ(convInit(rc2.context, key.data(), iv.data(), HCRYPT_ENCIPHER), HCRYPT_OK);
    EXPECT_EQ(convCtrl(rc2.context, HCRYPT_CONV_CTRL_RC2_GET_BITS, 0, &bits, 0, 0), HCRYPT_OK);
    EXPECT_EQ(bits, 128);
  }
  ScopedConv rc2(HCRYPT_CONV_RC2_128_CBC);
  // Setting 40 bits before keying makes the key length 5 bytes, so only the first five key bytes
  // take part.
  ASSERT_EQ(convCtrl(rc2.context, HCRYPT_CONV_CTRL_RC2_SET_BITS, 40, nullptr, 0, 0), HCRYPT_OK);
  ASSERT_EQ(convInit(rc2.context, key.data(), iv.data(), HCRYPT_ENCIPHER), HCRYPT_OK);
  int keyLength = 0;
  EXPECT_EQ(convCtrl(rc2.context, HCRYPT_CONV_CTRL_KEY_LENGTH, 0, &keyLength, 0, 0), HCRYPT_OK);
  EXPECT_EQ(keyLength, 5);
  // A 40-bit RC2 context with the same five key bytes enciphers alike.
  ScopedConv rc2Forty(HCRYPT_CONV_RC2_40_CBC);
  Bytes fromSetBits;
  Bytes fromForty;
  ASSERT_EQ(runData(rc2.context, key, iv, HCRYPT_ENCIPHER, Bytes(16, 0x33), &fromSetBits), HCRYPT_OK);
  ASSERT_EQ(runData(rc2Forty.context, key, iv, HCRYPT_ENCIPHER, Bytes(16, 0x33), &fromForty), HCRYPT_OK);
  EXPECT_EQ(fromSetBits, fromForty);
}

TEST(hcryptConv, BytesToKeyWithOneRoundIsTheDigestOfDataAndSalt) {
  const Bytes data = textBytes("password");
  const Bytes salt = hexBytes("0102030405060708");
  Bytes joined = data;
  joined.insert(joined.end(), salt.begin(), salt.end());
  unsigned char expected[16] = {};
  ASSERT_EQ(hashAlgData(HCRYPT_HASH_MD5, joined.data(), int(joined.size()), expected, nullptr), HCRYPT_OK);
  unsigned char derived[16] = {};
  // One round with a 16-byte output gives exactly the MD5 digest of the data followed by the salt.
  ASSERT_EQ(convBytesToKey(HCRYPT_HASH_MD5, data.data(), int(data.size()), salt.data(), int(salt.size()), 1, derived,
                           16),
            HCRYPT_OK);
  EXPECT_EQ(toHex(derived, 16), toHex(expected, 16));

  // A longer output continues with digest(D1, data, salt).
  unsigned char longer[24] = {};
  ASSERT_EQ(convBytesToKey(HCRYPT_HASH_MD5, data.data(), int(data.size()), salt.data(), int(salt.size()), 1, longer,
                           24),
            HCRYPT_OK);
  Bytes second(expected, expected + 16);
  second.insert(second.end(), joined.begin(), joined.end());
  unsigned char next[16] = {};
  ASSERT_EQ(hashAlgData(HCRYPT_HASH_MD5, second.data(), int(second.size()), next, nullptr), HCRYPT_OK);
  // Bytes 16 to 23 of the longer output equal the first eight bytes of that second digest.
  EXPECT_EQ(toHex(longer + 16, 8), toHex(next, 8));
  // MD2 is refused as a digest; the null salt comes with a length of 0.
  EXPECT_EQ(convBytesToKey(HCRYPT_HASH_MD2, data.data(), 8, nullptr, 0, 1, derived, 16), HCRYPT_ERR_DIGEST);
}

TEST(hcryptConv, NullCipherCopiesItsInput) {
  ScopedConv null(HCRYPT_CONV_NULL);
  Bytes output;
  // The key is a single zero byte, and the empty vector becomes a null pointer in runData.
  ASSERT_EQ(runData(null.context, Bytes(1), Bytes(), HCRYPT_ENCIPHER, textBytes("as is"), &output), HCRYPT_OK);
  EXPECT_EQ(output, textBytes("as is"));
}

}  // namespace
