/*
 * Tests the conversion between an RSA key context and a PKISubjectPublicKeyInfo record, and the
 * record's DER encoding and decoding. The first test encodes a generated 1024-bit key and checks
 * that the library reads the DER as the same key. It brings the key back both through the record
 * and through the import control, comparing exported public blobs, then shows absent parameters
 * and a different algorithm refused. The second test feeds the encoder raw parameter bytes:
 * exactly one complete value other than end-of-contents is kept byte for byte and anything else is
 * refused. In every case nothing is left on the library's error queue.
 */
#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <thread>

#include "HexBytes.h"
#include "trade_client/asn1context.h"
#include "trade_client/certpki.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptpkc.h"
#include "trade_client/pkisubjectpublickeyinfo.h"

namespace {

// Exports into a 600-byte buffer, passing length in and out, then shrinks the buffer to what was
// written so blobs compare by content.
Bytes publicBlobOf(PkcContext* context) {
  Bytes blob(600);
  int length = int(blob.size());
  EXPECT_EQ(pkcCtrl(context, HCRYPT_PKC_EXPORT_PUBLIC_BLOB, 0, blob.data(), &length, nullptr), HCRYPT_OK);
  blob.resize(std::size_t(length));
  return blob;
}

// result and der/length hold the encoder's outputs; queued holds the first code on the thread's
// error queue, with 0 meaning empty.
struct Encoding {
  int result = HCRYPT_OK;
  const unsigned char* der = nullptr;
  int length = 0;
  unsigned long queued = 0;
};

// Encodes on a thread of its own, so that nothing an earlier test left on this one counts as
// queued by the encoder.
Encoding encodeAlone(Asn1Context* asn1, const PKISubjectPublicKeyInfo& info) {
  Encoding encoding;
  // The library error queue is kept per thread, so a fresh thread starts empty and ERR_peek_error
  // sees only the encoder's errors. Capturing by reference holds because join returns before
  // encoding is read.
  std::thread([&] {
    encoding.result = asn1EncodeSubjectPublicKeyInfo(asn1, &info, &encoding.der, &encoding.length);
    encoding.queued = ERR_peek_error();
  }).join();
  return encoding;
}

TEST(certSubjectPublicKeyInfo, KeyContextRoundTripsThroughTheDerForm) {
  PkcContext* key = nullptr;
  ASSERT_EQ(pkcCreate(HCRYPT_PKC_RSA, &key), HCRYPT_OK);
  ASSERT_EQ(pkcCtrl(key, HCRYPT_PKC_GENERATE, 1024, nullptr, nullptr, nullptr), HCRYPT_OK);
  Asn1Context* asn1 = nullptr;
  ASSERT_EQ(asn1CreateContext(&asn1), HCRYPT_OK);

  PKISubjectPublicKeyInfo info{};
  ASSERT_EQ(certPKCCtxToPKISubjectPublicKeyInfo(asn1, key, &info), HCRYPT_OK);
  EXPECT_TRUE(pki::isRsaEncryption(info.algorithm));
  EXPECT_TRUE(pki::hasNullParameters(info.algorithm));
  const unsigned char* der = nullptr;
  int length = 0;
  ASSERT_EQ(asn1EncodeSubjectPublicKeyInfo(asn1, &info, &der, &length), HCRYPT_OK);

  // The library reads the encoding as the same RSA key.
  const unsigned char* cursor = der;
  // d2i_PUBKEY advances its own cursor, so der still points at the start for the decoding below.
  EVP_PKEY* parsed = d2i_PUBKEY(nullptr, &cursor, length);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(EVP_PKEY_get_base_id(parsed), EVP_PKEY_RSA);
  EXPECT_EQ(EVP_PKEY_get_bits(parsed), 1024);
  EVP_PKEY_free(parsed);

  PKISubjectPublicKeyInfo decoded{};
  ASSERT_EQ(asn1DecodeSubjectPublicKeyInfo(asn1, der, length, &decoded), HCRYPT_OK);
  PkcContext* imported = nullptr;
  ASSERT_EQ(certPKISubjectPublicKeyInfoToPKCCtx(&decoded, &imported), HCRYPT_OK);
  EXPECT_EQ(publicBlobOf(imported), publicBlobOf(key));
  pkcDestroy(imported);

  PkcContext* viaControl = nullptr;
  ASSERT_EQ(pkcCreate(HCRYPT_PKC_RSA, &viaControl), HCRYPT_OK);
  // The import control takes the DER length as its value argument and the DER bytes as its data
  // pointer.
  EXPECT_EQ(pkcCtrl(viaControl, HCRYPT_PKC_IMPORT_SUBJECT_PUBLIC_KEY, length, const_cast<unsigned char*>(der),
                    nullptr, nullptr),
            HCRYPT_OK);
  EXPECT_EQ(publicBlobOf(viaControl), publicBlobOf(key));
  pkcDestroy(viaControl);

  // Parameters other than NULL, then another algorithm.
  PKISubjectPublicKeyInfo odd = decoded;
  // With the parameters marked absent, the conversion refuses the record as malformed.
  odd.algorithm.parametersPresent = 0;
  EXPECT_EQ(certPKISubjectPublicKeyInfoToPKCCtx(&odd, &imported), HCRYPT_ERR_MALFORMED);
  const unsigned char dsaOid[] = {0x2A, 0x86, 0x48, 0xCE, 0x38, 0x04, 0x01};
  odd = decoded;
  odd.algorithm.algorithm = dsaOid;
  odd.algorithm.algorithmLength = int(sizeof(dsaOid));
  // A different algorithm identifier is refused as an algorithm error, and the output context
  // stays null.
  EXPECT_EQ(certPKISubjectPublicKeyInfoToPKCCtx(&odd, &imported), HCRYPT_ERR_ALGORITHM);
  EXPECT_EQ(imported, nullptr);
  asn1DestroyContext(asn1);
  pkcDestroy(key);
}

TEST(certSubjectPublicKeyInfo, ParametersKeepTheirValueAndAnythingButOneValueIsRefusedWithNoErrorQueued) {
  struct Case {
    const char* parametersHex;
    bool encodes;
  };
  const Case cases[] = {
      {"0500", true}, {"0101FF", true}, {"010100", true}, {"0402ABCD", true},
      // Decodes as end-of-contents, which is no value.
      {"0000", false},
      // Do not decode: a lone tag, a length past the bytes, a long length form missing its length byte.
      {"05", false}, {"0402AB", false}, {"0581", false},
      // A value and a byte after it.
      {"050000", false},
  };
  // The key bytes stay fixed across cases; their bit count is the byte count times eight.
  const unsigned char key[] = {0x30, 0x03, 0x02, 0x01, 0x05};
  Asn1Context* asn1 = nullptr;
  ASSERT_EQ(asn1CreateContext(&asn1), HCRYPT_OK);
  for (const Case& c : cases) {
    const Bytes parameters = hexBytes(c.parametersHex);
    PKISubjectPublicKeyInfo info{};
    pki::setRsaEncryption(&info.algorithm);
    info.algorithm.parameters = parameters.data();
    info.algorithm.parametersLength = int(parameters.size());
    info.subjectPublicKey = key;
    info.subjectPublicKeyBits = int(sizeof(key)) * 8;
    const Encoding encoding = encodeAlone(asn1, info);
    // The queue must be empty even for refused cases, so the encoder may not leave library errors
    // behind when it rejects input.
    EXPECT_EQ(encoding.queued, 0u) << c.parametersHex << ": " << ERR_reason_error_string(encoding.queued);
    if (!c.encodes) {
      EXPECT_EQ(encoding.result, HCRYPT_ERR_MALFORMED) << c.parametersHex;
      continue;
    }
    ASSERT_EQ(encoding.result, HCRYPT_OK) << c.parametersHex;
    PKISubjectPublicKeyInfo decoded{};
    ASSERT_EQ(asn1DecodeSubjectPublicKeyInfo(asn1, encoding.der, encoding.length, &decoded), HCRYPT_OK);
    // Parameters come back as exactly the bytes given; for example "0101FF" decodes as "0101FF".
    EXPECT_EQ(toHex(decoded.algorithm.parameters, std::size_t(decoded.algorithm.parametersLength)),
              c.parametersHex);
  }

  // A constructed element of tag 0 decodes, and comes back as end-of-contents.
  const Bytes tagZero = hexBytes("3017300D06092A864886F70D01010120000306003003020105");
  PKISubjectPublicKeyInfo decoded{};
  ASSERT_EQ(asn1DecodeSubjectPublicKeyInfo(asn1, tagZero.data(), int(tagZero.size()), &decoded), HCRYPT_OK);
  EXPECT_EQ(toHex(decoded.algorithm.parameters, std::size_t(decoded.algorithm.parametersLength)), "0000");
  const unsigned char* der = nullptr;
  int length = 0;
  // The decoder accepted the constructed tag-0 element, but re-encoding its end-of-contents
  // parameters is refused, as in the "0000" case above.
  EXPECT_EQ(asn1EncodeSubjectPublicKeyInfo(asn1, &decoded, &der, &length), HCRYPT_ERR_MALFORMED);
  asn1DestroyContext(asn1);
}

}  // namespace
