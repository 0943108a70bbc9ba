/*
 * Tests certPKIExtensionsToCERTExtensions, which turns the library's list of X509 extensions into
 * CERTExtensions entries. Each entry keeps the extension's type, its OID content bytes, its
 * critical flag and its raw value; known kinds also get a decoded record and a library structure.
 * Inputs are DER lists from certfixtures, parsed by decodeExtensions and held in ExtensionsPtr.
 */
#include <gtest/gtest.h>

#include <openssl/x509.h>

#include "CertFixtures.h"
#include "CertRecords.h"
#include "trade_client/certextensions.h"

namespace {

using namespace certrecords;

struct ExtensionsFree {
  // Frees each extension, then the stack itself.
  void operator()(X509_EXTENSIONS* extensions) const { sk_X509_EXTENSION_pop_free(extensions, X509_EXTENSION_free); }
};
using ExtensionsPtr = std::unique_ptr<X509_EXTENSIONS, ExtensionsFree>;

ExtensionsPtr decodedList(const Bytes& der) {
  ExtensionsPtr list(certfixtures::decodeExtensions(der));
  EXPECT_NE(list, nullptr);
  return list;
}

TEST(certExtensions, AnUnknownExtensionIsCopiedAndKeptAsTypeZero) {
  auto context = newContext();
  const Bytes value = hexBytes("0403010203");
  ExtensionsPtr list = decodedList(
      certfixtures::extensionsDer({certfixtures::extensionOf(certfixtures::objectOf("1.2.3.4.5.6"), true, value)}));
  CERTExtensions extensions{};
  ASSERT_EQ(certPKIExtensionsToCERTExtensions(context.get(), list.get(), &extensions), HCRYPT_OK);
  ASSERT_EQ(extensions.count, 1);
  const CERTExtension& entry = extensions.entries[0];
  // Unknown kinds get the other type; their identifier and value are copied, but they have no
  // decoded record or library structure.
  EXPECT_EQ(entry.type, CERT_EXT_OTHER);
  EXPECT_EQ(bytesOf(entry.identifier), certfixtures::kUnknownExtensionOid);
  EXPECT_EQ(entry.critical, 1);
  EXPECT_EQ(bytesOf(entry.value), value);
  EXPECT_EQ(entry.decoded, nullptr);
  EXPECT_EQ(entry.pkiDecoded, nullptr);
}

TEST(certExtensions, OneOfEachKnownKindIsDecodedIntoItsRecord) {
  auto context = newContext();
  ExtensionsPtr list = decodedList(certfixtures::allExtensionsDer());
  CERTExtensions extensions{};
  ASSERT_EQ(certPKIExtensionsToCERTExtensions(context.get(), list.get(), &extensions), HCRYPT_OK);
  ASSERT_EQ(extensions.count, 11);
  // The fixture holds one extension of each known kind in type order, types 1 to 10, with an
  // unknown one last.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const CERTExtension& entry = extensions.entries[i];
    EXPECT_EQ(entry.type, i + 1);
    // Private key usage period is kept but not decoded, so it has neither pointer.
    const bool decoded = entry.type != CERT_EXT_PRIVATE_KEY_USAGE_PERIOD;
    EXPECT_EQ(entry.decoded != nullptr, decoded);
    EXPECT_EQ(entry.pkiDecoded != nullptr, decoded);
    // In this fixture only key usage and basic constraints are marked critical.
    EXPECT_EQ(entry.critical, entry.type == CERT_EXT_KEY_USAGE || entry.type == CERT_EXT_BASIC_CONSTRAINTS);
    EXPECT_GT(entry.value.length, 0);
  }
  const auto* authority = static_cast<const CERTAuthorityKeyIdentifier*>(extensions.entries[0].decoded);
  EXPECT_EQ(bytesOf(*authority->keyIdentifier), certfixtures::kKeyIdentifier);
  const auto* subject = static_cast<const CERTSubjectKeyIdentifier*>(extensions.entries[1].decoded);
  EXPECT_EQ(bytesOf(subject->keyIdentifier), certfixtures::kKeyIdentifier);
  EXPECT_EQ(static_cast<const CERTKeyUsage*>(extensions.entries[2].decoded)->mask, 0x61u);
  EXPECT_EQ(static_cast<const CERTExtKeyUsage*>(extensions.entries[3].decoded)->count, 4);
  EXPECT_EQ(static_cast<const CERTGeneralNames*>(extensions.entries[5].decoded)->count, 9);
  EXPECT_EQ(static_cast<const CERTGeneralNames*>(extensions.entries[6].decoded)->count, 9);
  EXPECT_EQ(*static_cast<const CERTBasicConstraints*>(extensions.entries[7].decoded)->pathLength, 3);
  EXPECT_EQ(static_cast<const CERTCRLDistPoints*>(extensions.entries[8].decoded)->count, 2);
  EXPECT_EQ(static_cast<const CERTAuthorityInfoAccess*>(extensions.entries[9].decoded)->count, 3);
  EXPECT_EQ(ASN1_INTEGER_get(static_cast<const BASIC_CONSTRAINTS*>(extensions.entries[7].pkiDecoded)->pathlen), 3);
  EXPECT_EQ(extensions.entries[10].type, CERT_EXT_OTHER);
}

TEST(certExtensions, AMalformedKnownExtensionEndsTheConversionWithItsError) {
  auto context = newContext();
  ExtensionsPtr list = decodedList(certfixtures::extensionsDer({
      certfixtures::extensionOf(NID_subject_key_identifier, false, certfixtures::subjectKeyIdDer()),
      certfixtures::extensionOf(NID_key_usage, true, hexBytes("0403010203")),
  }));
  CERTExtensions extensions{};
  EXPECT_EQ(certPKIExtensionsToCERTExtensions(context.get(), list.get(), &extensions), HCRYPT_ERR_MALFORMED);
  // The error stops the whole conversion and the count stays 0, even though the subject key id
  // before it was well formed.
  EXPECT_EQ(extensions.count, 0);
}

}  // namespace
