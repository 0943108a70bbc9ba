/*
 * Tests the mapping between algorithm object identifiers and the hcrypt hash and public-key ids.
 * Identifiers are built from the hex of their content bytes by objectOfContent. Encoded results
 * are compared back as hex through contentOf. Digest identifiers map to a hash id alone, while
 * signature identifiers map to a hash id paired with RSA; the two OIW forms are checked on
 * decoding only. Unknown identifiers, unknown ids, and a digest or signature identifier passed to
 * the wrong conversion are all refused with HCRYPT_ERR_ALGORITHM.
 */
#include <gtest/gtest.h>

#include <openssl/objects.h>

#include "HexBytes.h"
#include "trade_client/certalgorithm.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcrypthash.h"
#include "trade_client/hcryptpkc.h"

namespace {

struct ObjectFree {
  void operator()(ASN1_OBJECT* object) const { ASN1_OBJECT_free(object); }
};
using ObjectPtr = std::unique_ptr<ASN1_OBJECT, ObjectFree>;

// Prepends the OBJECT IDENTIFIER tag 0x06 and a one-byte short-form length, so the content must
// stay under 128 bytes; for example "2B0E03021A" is five bytes and becomes 06 05 followed by them.
// d2i_ASN1_OBJECT returns null if the bytes do not parse.
ObjectPtr objectOfContent(const char* hex) {
  const Bytes content = hexBytes(hex);
  Bytes der{0x06, static_cast<unsigned char>(content.size())};
  der.insert(der.end(), content.begin(), content.end());
  const unsigned char* cursor = der.data();
  return ObjectPtr(d2i_ASN1_OBJECT(nullptr, &cursor, long(der.size())));
}

// OBJ_get0_data and OBJ_length give the content without tag and length, the same form the tables
// below are written in.
std::string contentOf(const ASN1_OBJECT* object) { return toHex(OBJ_get0_data(object), OBJ_length(object)); }

// One table row: a label for SCOPED_TRACE, the hex of the identifier content, and the hcrypt hash
// id it must map to.
struct Algorithm {
  const char* name;
  const char* content;
  int hashId;
};

const Algorithm kDigests[] = {
    {"md5", "2A864886F70D0205", HCRYPT_HASH_MD5},
    {"id-sha1", "2B0E03021A", HCRYPT_HASH_SHA1},
    {"md2", "2A864886F70D0202", HCRYPT_HASH_MD2},
    {"md4", "2A864886F70D0204", HCRYPT_HASH_MD4},
};

const Algorithm kSignatures[] = {
    {"md5WithRSAEncryption", "2A864886F70D010104", HCRYPT_HASH_MD5},
    {"sha1WithRSAEncryption", "2A864886F70D010105", HCRYPT_HASH_SHA1},
    {"md2WithRSAEncryption", "2A864886F70D010102", HCRYPT_HASH_MD2},
    {"md4WithRSAEncryption", "2A864886F70D010103", HCRYPT_HASH_MD4},
};

const Algorithm kOiwSignatures[] = {
    {"OIW md5WithRSA", "2B0E030203", HCRYPT_HASH_MD5},
    {"OIW sha1WithRSA", "2B0E03021D", HCRYPT_HASH_SHA1},
};

TEST(certHashAlg, DigestIdentifiersAndIdsConvertBothWays) {
  for (const Algorithm& digest : kDigests) {
    SCOPED_TRACE(digest.name);
    int hashId = 0;
    ASSERT_EQ(certASN1OBJIDToHashAlg(objectOfContent(digest.content).get(), &hashId), HCRYPT_OK);
    EXPECT_EQ(hashId, digest.hashId);
    const ASN1_OBJECT* identifier = nullptr;
    ASSERT_EQ(certHashAlgToASN1OBJID(digest.hashId, &identifier), HCRYPT_OK);
    EXPECT_EQ(contentOf(identifier), digest.content);
  }
}

// Shared by both signature tables, so every row in them must decode to RSA as its public-key
// algorithm.
void ExpectDecodesAsRsaSignature(const Algorithm& signature) {
  int hashId = 0;
  int pkcId = 0;
  ASSERT_EQ(certASN1OBJIDToHashSigAlg(objectOfContent(signature.content).get(), &hashId, &pkcId), HCRYPT_OK);
  EXPECT_EQ(hashId, signature.hashId);
  EXPECT_EQ(pkcId, HCRYPT_PKC_RSA);
}

TEST(certHashAlg, SignatureIdentifiersConvertBothWaysAndTheOiwFormsOnDecoding) {
  for (const Algorithm& signature : kSignatures) {
    SCOPED_TRACE(signature.name);
    ExpectDecodesAsRsaSignature(signature);
    const ASN1_OBJECT* identifier = nullptr;
    ASSERT_EQ(certHashSigAlgToASN1OBJID(signature.hashId, HCRYPT_PKC_RSA, &identifier), HCRYPT_OK);
    EXPECT_EQ(contentOf(identifier), signature.content);
  }
  // The OIW rows are only decoded; encoding is checked for the kSignatures rows alone.
  for (const Algorithm& signature : kOiwSignatures) {
    SCOPED_TRACE(signature.name);
    ExpectDecodesAsRsaSignature(signature);
  }
}

TEST(certHashAlg, UnknownIdentifiersAndIdsAreRefused) {
  int hashId = 0;
  int pkcId = 0;
  const ASN1_OBJECT* identifier = nullptr;
  // sha256, and a digest identifier given where a signature is expected and the reverse.
  EXPECT_EQ(certASN1OBJIDToHashAlg(objectOfContent("608648016503040201").get(), &hashId), HCRYPT_ERR_ALGORITHM);
  EXPECT_EQ(certASN1OBJIDToHashAlg(objectOfContent("2A864886F70D010104").get(), &hashId), HCRYPT_ERR_ALGORITHM);
  EXPECT_EQ(certASN1OBJIDToHashSigAlg(objectOfContent("2A864886F70D0205").get(), &hashId, &pkcId),
            HCRYPT_ERR_ALGORITHM);
  // Each of these ids is refused both by the digest encoder and by the signature encoder paired
  // with RSA.
  const int unknown[] = {HCRYPT_HASH_NULL, HCRYPT_HASH_SHA0, HCRYPT_HASH_RIPEMD160, HCRYPT_HASH_MDC2, 0x1008};
  for (int id : unknown) {
    SCOPED_TRACE(id);
    EXPECT_EQ(certHashAlgToASN1OBJID(id, &identifier), HCRYPT_ERR_ALGORITHM);
    EXPECT_EQ(certHashSigAlgToASN1OBJID(id, HCRYPT_PKC_RSA, &identifier), HCRYPT_ERR_ALGORITHM);
  }
  // SHA-1 is a known hash, yet an unknown public-key id (0x3001 or 0) still fails, so both halves
  // of the pair must be known.
  EXPECT_EQ(certHashSigAlgToASN1OBJID(HCRYPT_HASH_SHA1, 0x3001, &identifier), HCRYPT_ERR_ALGORITHM);
  EXPECT_EQ(certHashSigAlgToASN1OBJID(HCRYPT_HASH_SHA1, 0, &identifier), HCRYPT_ERR_ALGORITHM);
}

}  // namespace
