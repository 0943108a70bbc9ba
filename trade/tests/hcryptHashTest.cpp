/*
 * Checks the hash layer against known digests: the one-shot call must return the listed code and,
 * on success, the listed digest and length. It then checks three more things. Create, init, update
 * and final over uneven slices must give the one-shot digest. Copying carries mid-stream state
 * only between contexts of one algorithm. The control queries report id, digest length and block
 * size.
 */
#include <gtest/gtest.h>

#include <string>

#include "HexBytes.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcrypthash.h"

namespace {

// One row of the vector table: an algorithm id, its input, the code the one-shot call must return,
// and the expected digest when that code is HCRYPT_OK.
struct DigestCase {
  int id;
  std::string input;
  int result;
  std::string digest;  // upper-case hex; empty for none
};

// Published vectors: RFC 1320 (MD4), RFC 1321 (MD5), FIPS 180 (SHA-0, SHA-1), the RIPEMD-160
// authors' list, ISO/IEC 10118-2 (MDC-2 over DES).
const DigestCase kDigestCases[] = {
    {HCRYPT_HASH_NULL, "abc", HCRYPT_OK, ""},
    {HCRYPT_HASH_MD2, "abc", HCRYPT_ERR_DIGEST, ""},
    {0x1008, "abc", HCRYPT_ERR_ALGORITHM, ""},
    {HCRYPT_HASH_MD5, "", HCRYPT_OK, "D41D8CD98F00B204E9800998ECF8427E"},
    {HCRYPT_HASH_MD5, "abc", HCRYPT_OK, "900150983CD24FB0D6963F7D28E17F72"},
    {HCRYPT_HASH_MD4, "", HCRYPT_OK, "31D6CFE0D16AE931B73C59D7E0C089C0"},
    {HCRYPT_HASH_MD4, "abc", HCRYPT_OK, "A448017AAF21D8525FC10AE87AA6729D"},
    {HCRYPT_HASH_MD4, "message digest", HCRYPT_OK, "D9130A8164549FE818874806E1C7014B"},
    {HCRYPT_HASH_SHA0, "abc", HCRYPT_OK, "0164B8A914CD2A5E74C4F7FF082C4D97F1EDF880"},
    {HCRYPT_HASH_SHA0, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", HCRYPT_OK,
     "D2516EE1ACFA5BAF33DFC1C471E438449EF134C8"},
    {HCRYPT_HASH_SHA1, "abc", HCRYPT_OK, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
    {HCRYPT_HASH_SHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", HCRYPT_OK,
     "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
    {HCRYPT_HASH_RIPEMD160, "", HCRYPT_OK, "9C1185A5C5E9FC54612808977EE8F548B2258D31"},
    {HCRYPT_HASH_RIPEMD160, "abc", HCRYPT_OK, "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
    {HCRYPT_HASH_MDC2, "Now is the time for all ", HCRYPT_OK, "42E50CD224BACEBA760BDD2BD409281A"},
    {HCRYPT_HASH_MDC2, "The quick brown fox jumps over the lazy dog", HCRYPT_OK,
     "000ED54E093D61679AEFBEAE05BFE33A"},
};

TEST(hcryptHash, OneShotDigestsMatchPublishedVectors) {
  for (const DigestCase& c : kDigestCases) {
    unsigned char digest[HCRYPT_HASH_MAX_LENGTH] = {};
    // Starting at -1 shows the call writes the length; for the null algorithm it must come back 0,
    // since the empty expected digest gives 0 / 2.
    int length = -1;
    EXPECT_EQ(hashAlgData(c.id, c.input.data(), int(c.input.size()), digest, &length), c.result)
        << std::hex << c.id << " " << c.input;
    // A refused id or digest leaves no output worth checking, so only the code is compared.
    if (c.result != HCRYPT_OK) continue;
    EXPECT_EQ(length, int(c.digest.size() / 2)) << std::hex << c.id;
    EXPECT_EQ(toHex(digest, std::size_t(length)), c.digest) << std::hex << c.id << " " << c.input;
  }
}

TEST(hcryptHash, IncrementalDigestInAnySlicingEqualsOneShot) {
  const std::string input(200, 'q');
  for (const DigestCase& c : kDigestCases) {
    // Only accepted rows are rerun, once per row, so an algorithm listed twice is checked twice.
    if (c.result != HCRYPT_OK) continue;
    unsigned char expected[HCRYPT_HASH_MAX_LENGTH] = {};
    // The one-shot digest of 200 'q' bytes is the reference; the length pointer may be null.
    ASSERT_EQ(hashAlgData(c.id, input.data(), int(input.size()), expected, nullptr), HCRYPT_OK);
    HashContext* context = nullptr;
    ASSERT_EQ(hashCreate(c.id, &context), HCRYPT_OK);
    ASSERT_EQ(hashInit(context), HCRYPT_OK);
    // Slice sizes cycle 1 to 7, 28 bytes a cycle; after seven cycles at byte 196 the slices are 1,
    // 2, then 3 clipped to the single byte left, so the updates cross block boundaries at odd
    // offsets.
    for (std::size_t at = 0, slice = 1; at < input.size(); at += slice, slice = slice % 7 + 1)
      ASSERT_EQ(hashUpdate(context, input.data() + at, int(std::min(slice, input.size() - at))), HCRYPT_OK);
    unsigned char digest[HCRYPT_HASH_MAX_LENGTH] = {};
    int length = 0;
    ASSERT_EQ(hashFinal(context, digest, &length), HCRYPT_OK);
    EXPECT_EQ(toHex(digest, std::size_t(length)), toHex(expected, std::size_t(length))) << std::hex << c.id;
    hashDestroy(context);
  }
}

TEST(hcryptHash, CopyCarriesTheStateOnlyBetweenContextsOfOneAlgorithm) {
  HashContext* md5 = nullptr;
  HashContext* sha1 = nullptr;
  HashContext* copy = nullptr;
  ASSERT_EQ(hashCreate(HCRYPT_HASH_MD5, &md5), HCRYPT_OK);
  ASSERT_EQ(hashCreate(HCRYPT_HASH_SHA1, &sha1), HCRYPT_OK);
  ASSERT_EQ(hashCreate(HCRYPT_HASH_MD5, &copy), HCRYPT_OK);
  // hashCopy takes the destination first; a copy between MD5 and SHA-1 is refused in either
  // direction.
  EXPECT_EQ(hashCopy(sha1, md5), HCRYPT_ERR_ALGORITHM);
  EXPECT_EQ(hashCopy(md5, sha1), HCRYPT_ERR_ALGORITHM);

  ASSERT_EQ(hashInit(md5), HCRYPT_OK);
  ASSERT_EQ(hashUpdate(md5, "ab", 2), HCRYPT_OK);
  // The state after "ab" is copied, so adding "c" to the copy must give the table's MD5 of "abc".
  ASSERT_EQ(hashCopy(copy, md5), HCRYPT_OK);
  ASSERT_EQ(hashUpdate(copy, "c", 1), HCRYPT_OK);
  unsigned char digest[16] = {};
  ASSERT_EQ(hashFinal(copy, digest, nullptr), HCRYPT_OK);
  EXPECT_EQ(toHex(digest, 16), "900150983CD24FB0D6963F7D28E17F72");
  hashDestroy(md5);
  hashDestroy(sha1);
  hashDestroy(copy);
  hashDestroy(nullptr);
}

TEST(hcryptHash, QueriesGiveIdLengthAndBlockSize) {
  struct QueryCase {
    int id;
    int length;
    int block;
  };
  // MD2 creates and answers queries although its one-shot digest is expected to fail; the null
  // algorithm reports 0 for both sizes.
  const QueryCase cases[] = {{HCRYPT_HASH_NULL, 0, 0},  {HCRYPT_HASH_MD2, 16, 16},  {HCRYPT_HASH_MD5, 16, 64},
                             {HCRYPT_HASH_SHA0, 20, 64}, {HCRYPT_HASH_SHA1, 20, 64}, {HCRYPT_HASH_MDC2, 16, 8}};
  for (const QueryCase& c : cases) {
    HashContext* context = nullptr;
    ASSERT_EQ(hashCreate(c.id, &context), HCRYPT_OK);
    int value = -1;
    EXPECT_EQ(hashCtrl(context, HCRYPT_HASH_QUERY_ID, 0, &value), HCRYPT_OK);
    EXPECT_EQ(value, c.id);
    EXPECT_EQ(hashCtrl(context, HCRYPT_HASH_QUERY_LENGTH, 0, &value), HCRYPT_OK);
    EXPECT_EQ(value, c.length);
    EXPECT_EQ(hashCtrl(context, HCRYPT_HASH_QUERY_BLOCK, 0, &value), HCRYPT_OK);
    EXPECT_EQ(value, c.block);
    // A control number other than the three queries is refused as unsupported.
    EXPECT_EQ(hashCtrl(context, 3, 0, &value), HCRYPT_ERR_UNSUPPORTED);
    hashDestroy(context);
  }
  int value = 0;
  EXPECT_EQ(hashAlgCtrl(HCRYPT_HASH_SHA1, HCRYPT_HASH_QUERY_LENGTH, 0, &value), HCRYPT_OK);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(hashAlgCtrl(0x1008, HCRYPT_HASH_QUERY_ID, 0, &value), HCRYPT_ERR_ALGORITHM);
  HashContext* context = nullptr;
  // An unknown id fails creation and leaves the output pointer null.
  EXPECT_EQ(hashCreate(0x1008, &context), HCRYPT_ERR_ALGORITHM);
  EXPECT_EQ(context, nullptr);
}

}  // namespace
