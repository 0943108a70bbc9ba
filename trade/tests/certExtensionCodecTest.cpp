/*
 * Tests the certificate-extension codecs, each a certEncodeExt/certDecodeExt pair over one record
 * type, plus the GeneralNames pair. An encoder works from a record, or from a library structure
 * when the record is null, and returns DER through an output pointer and a length. A decoder fills
 * a record, a library structure, both or neither. Where expected DER is given, encodings are
 * compared byte for byte, and they are also parsed back by the library through libraryDecode.
 * Decodings are compared with the original records using the CertRecords helpers, and later tests
 * re-encode fixtures, feed broken input to every decoder and push encoders past their work
 * buffers.
 */
#include <gtest/gtest.h>

#include <openssl/x509v3.h>

#include <functional>
#include <string>
#include <vector>

#include "CertFixtures.h"
#include "CertRecords.h"
#include "trade_client/certextensions.h"

namespace {

using namespace certrecords;
using certfixtures::derOf;

// Decoded by the library itself, as the independent check of an encoding.
template <typename T>
std::unique_ptr<T, void (*)(T*)> libraryDecode(T* (*d2i)(T**, const unsigned char**, long), void (*release)(T*),
                                               const Bytes& der) {
  const unsigned char* cursor = der.data();
  // The release function travels with the pointer, so the structure is freed when the caller drops
  // it; a null result is only flagged, not stopped.
  std::unique_ptr<T, void (*)(T*)> decoded(d2i(nullptr, &cursor, long(der.size())), release);
  EXPECT_NE(decoded, nullptr);
  // The cursor must stop exactly at the end, so a valid prefix followed by extra bytes still fails
  // the test.
  EXPECT_EQ(cursor, der.data() + der.size());
  return decoded;
}

// Returns the OID's content bytes without tag or length, the form in which records carry purpose
// and method identifiers.
Bytes contentOf(const ASN1_OBJECT* object) {
  return Bytes(OBJ_get0_data(object), OBJ_get0_data(object) + OBJ_length(object));
}

TEST(certExtensionCodec, KeyUsageMaskBitIIsBit7MinusIModulo8OfByteIOver8) {
  struct Case {
    unsigned int mask;
    const char* der;
  };
  // Worked: mask 0x21 sets bits 0 and 5, which land in byte 0 at bits 7 and 2 to give 0x84. Six
  // bits are used, so 2 are unused: 03 02 02 84. Mask 0x100 sets bit 8, which is byte 1 bit 7,
  // giving 00 80 with 16 - 9 = 7 unused bits. An empty mask leaves only the unused-bits byte.
  const Case cases[] = {
      {0x21, "03020284"},      // digitalSignature and keyCertSign: 6 bits
      {0x01, "03020780"},      // digitalSignature alone: 1 bit
      {0x80, "03020001"},      // encipherOnly: 8 bits
      {0x100, "0303070080"},   // decipherOnly: 9 bits
      {0x0, "030100"},         // no bit
  };
  auto context = newContext();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.der);
    const CERTKeyUsage usage{test.mask};
    const unsigned char* der = nullptr;
    int length = 0;
    // The null argument is the library structure; with a record given, the encoder builds from the
    // record.
    ASSERT_EQ(certEncodeExtKeyUsage(context.get(), &usage, nullptr, &der, &length), HCRYPT_OK);
    EXPECT_EQ(toHex(der, std::size_t(length)), test.der);
    auto bits = libraryDecode(d2i_ASN1_BIT_STRING, ASN1_BIT_STRING_free, bytesOf(der, length));
    // Each of the first 16 bits, as the library reads them, must match the mask bit with the same
    // index.
    for (int bit = 0; bit < 16; ++bit) EXPECT_EQ(ASN1_BIT_STRING_get_bit(bits.get(), bit), int(test.mask >> bit & 1));
    CERTKeyUsage decoded{};
    // Passing null for the library structure asks for the record alone.
    ASSERT_EQ(certDecodeExtKeyUsage(context.get(), der, length, &decoded, nullptr), HCRYPT_OK);
    EXPECT_EQ(decoded.mask, test.mask);
  }
  // Bits past 15 are not encoded; bits past 31 do not fit the mask.
  const CERTKeyUsage wide{0x10021};
  const unsigned char* der = nullptr;
  int length = 0;
  ASSERT_EQ(certEncodeExtKeyUsage(context.get(), &wide, nullptr, &der, &length), HCRYPT_OK);
  EXPECT_EQ(toHex(der, std::size_t(length)), "03020284");
  // Five content bytes with the top bit of the fifth set, which is bit 4*8 = 32 in the numbering
  // above and has no place in the mask.
  const Bytes bit32 = hexBytes("03060000000000" "80");
  CERTKeyUsage decoded{};
  EXPECT_EQ(certDecodeExtKeyUsage(context.get(), bit32.data(), int(bit32.size()), &decoded, nullptr),
            HCRYPT_ERR_MALFORMED);
}

TEST(certExtensionCodec, AuthorityKeyIdentifierRoundTripsWithAllPartsAndWithNone) {
  CERTBytes keyId = bytesRecord(certfixtures::kKeyIdentifier);
  CERTNameElem directory[] = {element(CERT_NAME_COMMON_NAME, textValue(CERT_TAG_UTF8, "Qovan Root"))};
  CERTGeneralName issuerNames[] = {directoryGeneralName(directory, 1),
                                   textGeneralName(CERT_GN_URI, "http://ca.test/")};
  CERTGeneralNames issuer{2, issuerNames};
  const Bytes serialContent = hexBytes("00FF01");
  CERTBytes serial = bytesRecord(serialContent);
  // The second case leaves all three optional parts out, which encodes as an empty SEQUENCE.
  const CERTAuthorityKeyIdentifier cases[] = {{&keyId, &issuer, &serial}, {nullptr, nullptr, nullptr}};
  auto context = newContext();
  for (const CERTAuthorityKeyIdentifier& id : cases) {
    SCOPED_TRACE(id.keyIdentifier != nullptr ? "all parts" : "no part");
    const unsigned char* der = nullptr;
    int length = 0;
    ASSERT_EQ(certEncodeExtAuthorityKeyIdentifier(context.get(), &id, nullptr, &der, &length), HCRYPT_OK);
    auto library = libraryDecode(d2i_AUTHORITY_KEYID, AUTHORITY_KEYID_free, bytesOf(der, length));
    CERTAuthorityKeyIdentifier back{};
    ASSERT_EQ(certDecodeExtAuthorityKeyIdentifier(context.get(), der, length, &back, nullptr), HCRYPT_OK);
    if (id.keyIdentifier == nullptr) {
      EXPECT_EQ(toHex(der, std::size_t(length)), "3000");
      EXPECT_EQ(back.keyIdentifier, nullptr);
      EXPECT_EQ(back.issuer, nullptr);
      EXPECT_EQ(back.serialNumber, nullptr);
      continue;
    }
    // Reads 20 bytes of the key id, the fixture's length, as the subject key id test also shows.
    EXPECT_EQ(Bytes(ASN1_STRING_get0_data(library->keyid), ASN1_STRING_get0_data(library->keyid) + 20),
              certfixtures::kKeyIdentifier);
    EXPECT_EQ(sk_GENERAL_NAME_num(library->issuer), 2);
    // The serial content has a leading zero byte, so the INTEGER stays positive. The library reads
    // its value as 0xFF01, while the decoded record keeps all three content bytes.
    EXPECT_EQ(ASN1_INTEGER_get(library->serial), 0xFF01);
    ASSERT_NE(back.keyIdentifier, nullptr);
    EXPECT_EQ(bytesOf(*back.keyIdentifier), certfixtures::kKeyIdentifier);
    ASSERT_NE(back.issuer, nullptr);
    expectSameGeneralNames(*back.issuer, issuer);
    ASSERT_NE(back.serialNumber, nullptr);
    EXPECT_EQ(bytesOf(*back.serialNumber), serialContent);
  }
}

TEST(certExtensionCodec, SubjectKeyIdentifierRoundTrips) {
  auto context = newContext();
  const CERTSubjectKeyIdentifier id{bytesRecord(certfixtures::kKeyIdentifier)};
  const unsigned char* der = nullptr;
  int length = 0;
  ASSERT_EQ(certEncodeExtSubjectKeyIdentifier(context.get(), &id, nullptr, &der, &length), HCRYPT_OK);
  auto library = libraryDecode(d2i_ASN1_OCTET_STRING, ASN1_OCTET_STRING_free, bytesOf(der, length));
  EXPECT_EQ(ASN1_STRING_length(library.get()), 20);
  CERTSubjectKeyIdentifier back{};
  ASSERT_EQ(certDecodeExtSubjectKeyIdentifier(context.get(), der, length, &back, nullptr), HCRYPT_OK);
  EXPECT_EQ(bytesOf(back.keyIdentifier), certfixtures::kKeyIdentifier);
}

TEST(certExtensionCodec, ExtendedKeyUsageRoundTripsWithEveryPurposeAndAnOtherOne) {
  std::vector<CERTKeyPurpose> purposes;
  // Relies on the purpose constants from server authentication to time stamping being consecutive:
  // eight values, matching nids in order. Known purposes carry an empty identifier.
  for (unsigned char type = CERT_PURPOSE_SERVER_AUTH; type <= CERT_PURPOSE_TIME_STAMPING; ++type)
    purposes.push_back(CERTKeyPurpose{type, {}});
  purposes.push_back(CERTKeyPurpose{CERT_PURPOSE_OTHER, bytesRecord(certfixtures::kOtherPurposeOid)});
  const int nids[] = {NID_server_auth,    NID_client_auth,  NID_code_sign, NID_email_protect,
                      NID_ipsecEndSystem, NID_ipsecTunnel,  NID_ipsecUser, NID_time_stamp};
  auto context = newContext();
  const CERTExtKeyUsage usage{int(purposes.size()), purposes.data()};
  const unsigned char* der = nullptr;
  int length = 0;
  ASSERT_EQ(certEncodeExtExtKeyUsage(context.get(), &usage, nullptr, &der, &length), HCRYPT_OK);
  auto library = libraryDecode(d2i_EXTENDED_KEY_USAGE, EXTENDED_KEY_USAGE_free, bytesOf(der, length));
  ASSERT_EQ(sk_ASN1_OBJECT_num(library.get()), 9);
  // The first eight map to the library's NIDs; the ninth is unknown to it, so its raw content is
  // compared instead.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(OBJ_obj2nid(sk_ASN1_OBJECT_value(library.get(), i)), nids[i]);
  EXPECT_EQ(contentOf(sk_ASN1_OBJECT_value(library.get(), 8)), certfixtures::kOtherPurposeOid);
  CERTExtKeyUsage back{};
  ASSERT_EQ(certDecodeExtExtKeyUsage(context.get(), der, length, &back, nullptr), HCRYPT_OK);
  ASSERT_EQ(back.count, 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(back.purposes[i].type, purposes[std::size_t(i)].type);
  EXPECT_EQ(bytesOf(back.purposes[8].identifier), certfixtures::kOtherPurposeOid);
  // On decode, known purposes also get their identifier filled with the OID's content bytes.
  EXPECT_EQ(bytesOf(back.purposes[0].identifier), hexBytes("2B06010505070301"));
}

TEST(certExtensionCodec, GeneralNamesRoundTrip) {
  // Four bytes, the length of an IPv4 address.
  const Bytes address = hexBytes("0A000001");
  CERTNameElem directory[] = {element(CERT_NAME_ORGANIZATION, textValue(CERT_TAG_PRINTABLE, "Qovan"))};
  CERTGeneralName list[] = {textGeneralName(CERT_GN_DNS_NAME, "server.test"), directoryGeneralName(directory, 1),
                            bytesGeneralName(CERT_GN_IP_ADDRESS, address)};
  const CERTGeneralNames names{3, list};
  auto context = newContext();
  const unsigned char* der = nullptr;
  int length = 0;
  ASSERT_EQ(certEncodeGeneralNames(context.get(), &names, nullptr, &der, &length), HCRYPT_OK);
  auto library = libraryDecode(d2i_GENERAL_NAMES, GENERAL_NAMES_free, bytesOf(der, length));
  ASSERT_EQ(sk_GENERAL_NAME_num(library.get()), 3);
  EXPECT_EQ(sk_GENERAL_NAME_value(library.get(), 0)->type, GEN_DNS);
  EXPECT_EQ(sk_GENERAL_NAME_value(library.get(), 1)->type, GEN_DIRNAME);
  EXPECT_EQ(sk_GENERAL_NAME_value(library.get(), 2)->type, GEN_IPADD);
  CERTGeneralNames back{};
  ASSERT_EQ(certDecodeGeneralNames(context.get(), der, length, &back, nullptr), HCRYPT_OK);
  expectSameGeneralNames(back, names);
}

TEST(certExtensionCodec, BasicConstraintsRoundTripWithAndWithoutAPathLength) {
  int pathLength = 3;
  struct Case {
    CERTBasicConstraints constraints;
    const char* der;
  };
  // With cA set and path length 3, both fields appear. With cA clear and no path length the
  // SEQUENCE is empty, because DER omits a FALSE default.
  const Case cases[] = {{{1, &pathLength}, "30060101FF020103"}, {{0, nullptr}, "3000"}};
  auto context = newContext();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.der);
    const unsigned char* der = nullptr;
    int length = 0;
    ASSERT_EQ(certEncodeExtBasicConstraints(context.get(), &test.constraints, nullptr, &der, &length), HCRYPT_OK);
    EXPECT_EQ(toHex(der, std::size_t(length)), test.der);
    auto library = libraryDecode(d2i_BASIC_CONSTRAINTS, BASIC_CONSTRAINTS_free, bytesOf(der, length));
    EXPECT_EQ(library->ca != 0, test.constraints.cA != 0);
    // The library only shows whether a path length is present; its value is checked through the
    // decoded record.
    EXPECT_EQ(library->pathlen != nullptr, test.constraints.pathLength != nullptr);
    CERTBasicConstraints back{};
    ASSERT_EQ(certDecodeExtBasicConstraints(context.get(), der, length, &back, nullptr), HCRYPT_OK);
    EXPECT_EQ(back.cA, test.constraints.cA);
    ASSERT_EQ(back.pathLength != nullptr, test.constraints.pathLength != nullptr);
    if (back.pathLength != nullptr) {
      EXPECT_EQ(*back.pathLength, 3);
    }
  }
  // A negative path length does not encode and does not decode.
  int negative = -1;
  const CERTBasicConstraints refused{1, &negative};
  const unsigned char* der = nullptr;
  int length = 0;
  EXPECT_EQ(certEncodeExtBasicConstraints(context.get(), &refused, nullptr, &der, &length), HCRYPT_ERR_MALFORMED);
  // Same as the first case, but with the INTEGER -1.
  const Bytes negativeDer = hexBytes("30060101FF0201FF");
  CERTBasicConstraints back{};
  EXPECT_EQ(certDecodeExtBasicConstraints(context.get(), negativeDer.data(), int(negativeDer.size()), &back, nullptr),
            HCRYPT_ERR_MALFORMED);
}

TEST(certExtensionCodec, CrlDistributionPointsRoundTripWithFullNameRelativeNameAndReasons) {
  CERTGeneralName fullNames[] = {textGeneralName(CERT_GN_URI, "http://crl.test/full.crl")};
  CERTDistPointName full{};
  full.choice = CERT_POINT_FULL_NAME;
  full.u.fullName = CERTGeneralNames{1, fullNames};
  // Uses the same bit numbering as key usage, so 0x21 encodes as 03 02 02 84, as the library check
  // below expects.
  unsigned int reasons = 0x21;
  CERTDistPointName relative{};
  relative.choice = CERT_POINT_RELATIVE_NAME;
  relative.u.relativeName = element(CERT_NAME_COMMON_NAME, textValue(CERT_TAG_UTF8, "CRL1"));
  CERTGeneralName issuerNames[] = {textGeneralName(CERT_GN_DNS_NAME, "crl.test")};
  CERTGeneralNames issuer{1, issuerNames};
  // The first point has a full name and reasons, the second a relative name and a CRL issuer;
  // absent parts are null.
  CERTDistPoint list[] = {{&full, &reasons, nullptr}, {&relative, nullptr, &issuer}};
  const CERTCRLDistPoints points{2, list};
  auto context = newContext();
  const unsigned char* der = nullptr;
  int length = 0;
  ASSERT_EQ(certEncodeExtCRLDistPoints(context.get(), &points, nullptr, &der, &length), HCRYPT_OK);

  auto library = libraryDecode(d2i_CRL_DIST_POINTS, CRL_DIST_POINTS_free, bytesOf(der, length));
  ASSERT_EQ(sk_DIST_POINT_num(library.get()), 2);
  const DIST_POINT* first = sk_DIST_POINT_value(library.get(), 0);
  // In the library's DIST_POINT_NAME, type 0 is a full name and type 1 is a relative name.
  EXPECT_EQ(first->distpoint->type, 0);
  EXPECT_EQ(toHex(derOf(i2d_ASN1_BIT_STRING, first->reasons)), "03020284");
  const DIST_POINT* second = sk_DIST_POINT_value(library.get(), 1);
  EXPECT_EQ(second->distpoint->type, 1);
  EXPECT_EQ(sk_X509_NAME_ENTRY_num(second->distpoint->name.relativename), 1);
  EXPECT_EQ(sk_GENERAL_NAME_num(second->CRLissuer), 1);

  CERTCRLDistPoints back{};
  ASSERT_EQ(certDecodeExtCRLDistPoints(context.get(), der, length, &back, nullptr), HCRYPT_OK);
  ASSERT_EQ(back.count, 2);
  ASSERT_NE(back.points[0].name, nullptr);
  EXPECT_EQ(back.points[0].name->choice, CERT_POINT_FULL_NAME);
  expectSameGeneralNames(back.points[0].name->u.fullName, full.u.fullName);
  ASSERT_NE(back.points[0].reasons, nullptr);
  EXPECT_EQ(*back.points[0].reasons, 0x21u);
  EXPECT_EQ(back.points[0].crlIssuer, nullptr);
  ASSERT_NE(back.points[1].name, nullptr);
  EXPECT_EQ(back.points[1].name->choice, CERT_POINT_RELATIVE_NAME);
  expectSameElement(back.points[1].name->u.relativeName, relative.u.relativeName);
  EXPECT_EQ(back.points[1].reasons, nullptr);
  ASSERT_NE(back.points[1].crlIssuer, nullptr);
  expectSameGeneralNames(*back.points[1].crlIssuer, issuer);
}

TEST(certExtensionCodec, AuthorityInfoAccessRoundTripsWithOcspCaIssuersAndAnOtherMethod) {
  // Known methods carry an empty identifier; only the other method carries its OID content.
  CERTAccessDescription list[] = {
      {CERT_ACCESS_OCSP, {}, textGeneralName(CERT_GN_URI, "http://ocsp.test/")},
      {CERT_ACCESS_CA_ISSUERS, {}, textGeneralName(CERT_GN_URI, "http://ca.test/ca.crt")},
      {CERT_ACCESS_OTHER, bytesRecord(certfixtures::kOtherMethodOid), textGeneralName(CERT_GN_DNS_NAME, "other.test")},
  };
  const CERTAuthorityInfoAccess access{3, list};
  auto context = newContext();
  const unsigned char* der = nullptr;
  int length = 0;
  ASSERT_EQ(certEncodeExtAuthorityInfoAccess(context.get(), &access, nullptr, &der, &length), HCRYPT_OK);
  auto library = libraryDecode(d2i_AUTHORITY_INFO_ACCESS, AUTHORITY_INFO_ACCESS_free, bytesOf(der, length));
  ASSERT_EQ(sk_ACCESS_DESCRIPTION_num(library.get()), 3);
  EXPECT_EQ(OBJ_obj2nid(sk_ACCESS_DESCRIPTION_value(library.get(), 0)->method), NID_ad_OCSP);
  EXPECT_EQ(OBJ_obj2nid(sk_ACCESS_DESCRIPTION_value(library.get(), 1)->method), NID_ad_ca_issuers);
  EXPECT_EQ(contentOf(sk_ACCESS_DESCRIPTION_value(library.get(), 2)->method), certfixtures::kOtherMethodOid);
  CERTAuthorityInfoAccess back{};
  ASSERT_EQ(certDecodeExtAuthorityInfoAccess(context.get(), der, length, &back, nullptr), HCRYPT_OK);
  ASSERT_EQ(back.count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.descriptions[i].method, list[i].method);
    expectSameGeneralName(back.descriptions[i].location, list[i].location);
  }
  // As with purposes, the decoder fills the OCSP method's identifier with its OID content.
  EXPECT_EQ(bytesOf(back.descriptions[0].methodIdentifier), hexBytes("2B06010505073001"));
  EXPECT_EQ(bytesOf(back.descriptions[2].methodIdentifier), certfixtures::kOtherMethodOid);
}

TEST(certExtensionCodec, LibraryFixturesDecodeIntoTheirRecords) {
  auto context = newContext();
  const Bytes aki = certfixtures::authorityKeyIdDer();
  CERTAuthorityKeyIdentifier authority{};
  ASSERT_EQ(certDecodeExtAuthorityKeyIdentifier(context.get(), aki.data(), int(aki.size()), &authority, nullptr),
            HCRYPT_OK);
  EXPECT_EQ(bytesOf(*authority.keyIdentifier), certfixtures::kKeyIdentifier);
  ASSERT_EQ(authority.issuer->count, 1);
  EXPECT_EQ(authority.issuer->names[0].choice, CERT_GN_DIRECTORY_NAME);
  // The serial number comes back as its content bytes, here two of them.
  EXPECT_EQ(bytesOf(*authority.serialNumber), hexBytes("0123"));

  const Bytes ku = certfixtures::keyUsageDer();
  CERTKeyUsage usage{};
  ASSERT_EQ(certDecodeExtKeyUsage(context.get(), ku.data(), int(ku.size()), &usage, nullptr), HCRYPT_OK);
  EXPECT_EQ(usage.mask, 0x61u);  // digitalSignature, keyCertSign, cRLSign

  const Bytes eku = certfixtures::extKeyUsageDer();
  CERTExtKeyUsage purposes{};
  ASSERT_EQ(certDecodeExtExtKeyUsage(context.get(), eku.data(), int(eku.size()), &purposes, nullptr), HCRYPT_OK);
  ASSERT_EQ(purposes.count, 4);
  const unsigned char types[] = {CERT_PURPOSE_SERVER_AUTH, CERT_PURPOSE_CLIENT_AUTH, CERT_PURPOSE_TIME_STAMPING,
                                 CERT_PURPOSE_OTHER};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(purposes.purposes[i].type, types[i]);

  const Bytes bc = certfixtures::basicConstraintsDer();
  CERTBasicConstraints constraints{};
  ASSERT_EQ(certDecodeExtBasicConstraints(context.get(), bc.data(), int(bc.size()), &constraints, nullptr), HCRYPT_OK);
  EXPECT_EQ(constraints.cA, 1);
  EXPECT_EQ(*constraints.pathLength, 3);

  const Bytes crl = certfixtures::crlDistPointsDer();
  CERTCRLDistPoints points{};
  ASSERT_EQ(certDecodeExtCRLDistPoints(context.get(), crl.data(), int(crl.size()), &points, nullptr), HCRYPT_OK);
  ASSERT_EQ(points.count, 2);
  EXPECT_EQ(*points.points[0].reasons, 0x22u);  // keyCompromise, cessationOfOperation
  EXPECT_STREQ(points.points[0].name->u.fullName.names[0].u.text, "http://crl.test/full.crl");
  // The relative name holds a single element, whose value is read back as text.
  EXPECT_EQ(valueText(points.points[1].name->u.relativeName.value), "CRL1");
  EXPECT_STREQ(points.points[1].crlIssuer->names[0].u.text, "crl.test");

  const Bytes aia = certfixtures::authorityInfoAccessDer();
  CERTAuthorityInfoAccess access{};
  ASSERT_EQ(certDecodeExtAuthorityInfoAccess(context.get(), aia.data(), int(aia.size()), &access, nullptr), HCRYPT_OK);
  ASSERT_EQ(access.count, 3);
  EXPECT_EQ(access.descriptions[0].method, CERT_ACCESS_OCSP);
  EXPECT_EQ(access.descriptions[1].method, CERT_ACCESS_CA_ISSUERS);
  EXPECT_EQ(access.descriptions[2].method, CERT_ACCESS_OTHER);
  EXPECT_STREQ(access.descriptions[2].location.u.text, "http://other.test/");
}

// Decodes a value into the library's structure alone and encodes that structure again.
using Reencode = std::function<int(Asn1Context*, const Bytes&, const unsigned char**, int*)>;

// Builds a Reencode that decodes into the library structure only, passing a null record. It then
// encodes that structure, again with a null record, so the encoder works from the library
// structure alone.
template <typename Record, typename Pki>
Reencode reencodeWith(int (*decode)(Asn1Context*, const unsigned char*, int, Record*, Pki**),
                      int (*encode)(Asn1Context*, const Record*, const Pki*, const unsigned char**, int*)) {
  return [decode, encode](Asn1Context* context, const Bytes& der, const unsigned char** out, int* length) {
    Pki* pki = nullptr;
    const int result = decode(context, der.data(), int(der.size()), nullptr, &pki);
    // A failed decode returns its error without calling the encoder.
    return result != HCRYPT_OK ? result : encode(context, nullptr, pki, out, length);
  };
}

// One fixture with its re-encoder, named for SCOPED_TRACE.
struct Codec {
  const char* name;
  Bytes der;
  Reencode reencode;
};

// One entry per codec under test, eight in all, each paired with the fixture DER it must
// reproduce.
std::vector<Codec> allCodecs() {
  return {
      {"authority key id", certfixtures::authorityKeyIdDer(),
       reencodeWith(certDecodeExtAuthorityKeyIdentifier, certEncodeExtAuthorityKeyIdentifier)},
      {"subject key id", certfixtures::subjectKeyIdDer(),
       reencodeWith(certDecodeExtSubjectKeyIdentifier, certEncodeExtSubjectKeyIdentifier)},
      {"key usage", certfixtures::keyUsageDer(), reencodeWith(certDecodeExtKeyUsage, certEncodeExtKeyUsage)},
      {"extended key usage", certfixtures::extKeyUsageDer(),
       reencodeWith(certDecodeExtExtKeyUsage, certEncodeExtExtKeyUsage)},
      {"general names", certfixtures::generalNamesDer(), reencodeWith(certDecodeGeneralNames, certEncodeGeneralNames)},
      {"basic constraints", certfixtures::basicConstraintsDer(),
       reencodeWith(certDecodeExtBasicConstraints, certEncodeExtBasicConstraints)},
      {"CRL distribution points", certfixtures::crlDistPointsDer(),
       reencodeWith(certDecodeExtCRLDistPoints, certEncodeExtCRLDistPoints)},
      {"authority information access", certfixtures::authorityInfoAccessDer(),
       reencodeWith(certDecodeExtAuthorityInfoAccess, certEncodeExtAuthorityInfoAccess)},
  };
}

TEST(certExtensionCodec, AGivenLibraryStructureIsEncodedUnchanged) {
  auto context = newContext();
  for (const Codec& codec : allCodecs()) {
    SCOPED_TRACE(codec.name);
    const unsigned char* der = nullptr;
    int length = 0;
    ASSERT_EQ(codec.reencode(context.get(), codec.der, &der, &length), HCRYPT_OK);
    // Byte-for-byte equality shows that the encoder reproduces each fixture exactly from the
    // library structure.
    EXPECT_EQ(toHex(der, std::size_t(length)), toHex(codec.der));
  }
}

TEST(certExtensionCodec, MalformedValuesAreRefusedByEveryDecoder) {
  auto context = newContext();
  for (const Codec& codec : allCodecs()) {
    SCOPED_TRACE(codec.name);
    // The fixture minus its last byte, and below the fixture plus one zero byte; these join the
    // empty input and a DER NULL.
    Bytes truncated(codec.der.begin(), codec.der.end() - 1);
    Bytes trailing = codec.der;
    trailing.push_back(0);
    for (const Bytes& der : {Bytes{}, hexBytes("0500"), truncated, trailing}) {
      SCOPED_TRACE(toHex(der));
      const unsigned char* out = nullptr;
      int length = 0;
      // Each input fails in the decode step, so the encoder never runs.
      EXPECT_EQ(codec.reencode(context.get(), der, &out, &length), HCRYPT_ERR_MALFORMED);
    }
  }
}

TEST(certExtensionCodec, EncodingsPastTheirWorkBufferFailAndWriteNothing) {
  // 40 purposes of 11 content bytes each pass 256 bytes.
  std::vector<Bytes> identifiers;
  std::vector<CERTKeyPurpose> purposes;
  for (int i = 0; i < 40; ++i) {
    // A ten-byte prefix plus one distinct byte per i gives forty different 11-byte identifiers.
    // With tag and length each OID takes 13 bytes, 520 in all.
    identifiers.push_back(hexBytes("2B0601040182E05A0101"));
    identifiers.back().push_back(static_cast<unsigned char>(i));
  }
  for (const Bytes& identifier : identifiers)
    purposes.push_back(CERTKeyPurpose{CERT_PURPOSE_OTHER, bytesRecord(identifier)});
  const CERTExtKeyUsage usage{int(purposes.size()), purposes.data()};
  const Bytes keyId30(30, 0xAB);
  const Bytes keyId31(31, 0xAB);
  // An OCTET STRING of 30 bytes plus tag and length is 32 bytes, the largest that fits; 31 bytes
  // make 33.
  const CERTSubjectKeyIdentifier fits{bytesRecord(keyId30)};
  const CERTSubjectKeyIdentifier tooLong{bytesRecord(keyId31)};
  // A 19-character prefix plus 1010 characters gives a 1029-character URI, more than 1024 bytes
  // before any tag is added.
  const std::string longUri = "http://server.test/" + std::string(1010, 'u');
  CERTGeneralName uri[] = {textGeneralName(CERT_GN_URI, longUri.c_str())};
  const CERTGeneralNames names{1, uri};
  struct Case {
    const char* name;
    std::function<int(Asn1Context*, const unsigned char**, int*)> encode;
    int result;
  };
  const Case cases[] = {
      {"extended key usage over 256", [&](Asn1Context* c, const unsigned char** d, int* l) {
         return certEncodeExtExtKeyUsage(c, &usage, nullptr, d, l);
       }, HCRYPT_ERR_BUFFER_SMALL},
      {"subject key id of 32 bytes", [&](Asn1Context* c, const unsigned char** d, int* l) {
         return certEncodeExtSubjectKeyIdentifier(c, &fits, nullptr, d, l);
       }, HCRYPT_OK},
      {"subject key id of 33 bytes", [&](Asn1Context* c, const unsigned char** d, int* l) {
         return certEncodeExtSubjectKeyIdentifier(c, &tooLong, nullptr, d, l);
       }, HCRYPT_ERR_BUFFER_SMALL},
      {"general names over 1024", [&](Asn1Context* c, const unsigned char** d, int* l) {
         return certEncodeGeneralNames(c, &names, nullptr, d, l);
       }, HCRYPT_ERR_BUFFER_SMALL},
  };
  auto context = newContext();
  // der and length start at values no encoder would write, so a failing case can show it left both
  // untouched.
  const unsigned char sentinel = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const unsigned char* der = &sentinel;
    int length = -7;
    EXPECT_EQ(test.encode(context.get(), &der, &length), test.result);
    // A successful encode replaces both values, so only failures are compared.
    if (test.result == HCRYPT_OK) continue;
    EXPECT_EQ(der, &sentinel);
    EXPECT_EQ(length, -7);
  }
}

TEST(certExtensionCodec, DecodersFillWhatIsAskedFor) {
  auto context = newContext();
  const Bytes der = certfixtures::basicConstraintsDer();
  // With both outputs null, the decoder only validates the input.
  EXPECT_EQ(certDecodeExtBasicConstraints(context.get(), der.data(), int(der.size()), nullptr, nullptr), HCRYPT_OK);
  BASIC_CONSTRAINTS* pki = nullptr;
  ASSERT_EQ(certDecodeExtBasicConstraints(context.get(), der.data(), int(der.size()), nullptr, &pki), HCRYPT_OK);
  ASSERT_NE(pki, nullptr);
  // Asked for the library structure, the decoder hands one back with its fields set.
  EXPECT_EQ(ASN1_INTEGER_get(pki->pathlen), 3);
}

}  // namespace
