/*
 * Tests conversion of distinguished names between the library's X509_NAME and relative-name forms
 * and CERTName records, and printing a CERTName as DN text. Each CERTNameElem maps to a relative
 * name of exactly one attribute. A relative name with two attributes is refused wherever it turns
 * up, including inside a general name, an encoded general-name list and a CRL distribution point.
 * Elements of type CERT_NAME_OTHER need an identifier of their own and are left out of the printed
 * text. The printed text runs from the last element to the first and converts UTF-8 and BMP values
 * to the local code page. It returns the conversion's code on failure and drops any element that
 * would take the text to 1008 bytes.
 */
#include <gtest/gtest.h>

#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <string>
#include <vector>

#include "CertFixtures.h"
#include "CertRecords.h"
#include "config/osresult.h"
#include "trade_client/certextensions.h"
#include "trade_client/certgeneralname.h"
#include "trade_client/certname.h"

namespace {

using namespace certrecords;
using certfixtures::derOf;

// The records of certfixtures::newServerName().
std::vector<CERTNameElem> serverNameElements() {
  // Order and values match the fixture name; the third element has type other and carries the
  // serial-number identifier bytes, since its type alone names no attribute.
  return {
      element(CERT_NAME_COUNTRY, textValue(CERT_TAG_PRINTABLE, "CN")),
      element(CERT_NAME_ORGANIZATION, textValue(CERT_TAG_UTF8, "Qovan Test")),
      element(CERT_NAME_OTHER, textValue(CERT_TAG_PRINTABLE, "42"), bytesRecord(certfixtures::kSerialNumberOid)),
      element(CERT_NAME_COMMON_NAME, textValue(CERT_TAG_UTF8, "server.test")),
      element(CERT_NAME_EMAIL, textValue(CERT_TAG_UTF8, "ops@server.test")),
  };
}

// Deleter so fixture names are released with X509_NAME_free.
struct NameFree {
  void operator()(X509_NAME* name) const { X509_NAME_free(name); }
};

TEST(certName, LibraryNameConvertsElementByElementInSequenceOrder) {
  auto context = newContext();
  std::unique_ptr<X509_NAME, NameFree> pkiName(certfixtures::newServerName());
  CERTName name{};
  ASSERT_EQ(certPKINameToCERTName(context.get(), pkiName.get(), &name), HCRYPT_OK);
  std::vector<CERTNameElem> expected = serverNameElements();
  expectSameName(name, CERTName{int(expected.size()), expected.data()});
  // Tags are read back from the library strings, so the email element comes back as IA5 even
  // though serverNameElements records it as UTF-8.
  EXPECT_EQ(name.elements[0].value.tag, CERT_TAG_PRINTABLE);
  EXPECT_EQ(name.elements[3].value.tag, CERT_TAG_UTF8);
  // Identifier bytes are filled in on decoding even for an element whose type already names the
  // attribute.
  EXPECT_EQ(bytesOf(name.elements[3].identifier), certfixtures::kCommonNameOid);
  EXPECT_EQ(name.elements[4].value.tag, CERT_TAG_IA5);
}

TEST(certName, RecordEncodesAsTheLibraryEncodesTheSameName) {
  auto context = newContext();
  std::vector<CERTNameElem> elements = serverNameElements();
  const CERTName name{int(elements.size()), elements.data()};
  X509_NAME* pkiName = nullptr;
  ASSERT_EQ(certCERTNameToPKIName(context.get(), &name, &pkiName), HCRYPT_OK);
  // The email element goes out as IA5String although its record says UTF-8.
  EXPECT_EQ(toHex(derOf(i2d_X509_NAME, pkiName)), toHex(certfixtures::nameDer()));
  CERTName back{};
  // Decoding the encoded name must give back the same elements as the record it came from.
  ASSERT_EQ(certPKINameToCERTName(context.get(), pkiName, &back), HCRYPT_OK);
  expectSameName(back, name);
}

TEST(certName, ElementBecomesARelativeNameOfOneAttributeAndBack) {
  auto context = newContext();
  // The email is recorded as PrintableString, yet it is encoded as IA5 and read back as IA5.
  const CERTNameElem email = element(CERT_NAME_EMAIL, textValue(CERT_TAG_PRINTABLE, "ops@server.test"));
  PKIRelativeDistinguishedName* rdn = nullptr;
  ASSERT_EQ(certCERTNameElemToPKIRelativeDistinguishedName(context.get(), &email, &rdn), HCRYPT_OK);
  // An element becomes a relative name holding exactly one entry.
  ASSERT_EQ(sk_X509_NAME_ENTRY_num(rdn), 1);
  const X509_NAME_ENTRY* entry = sk_X509_NAME_ENTRY_value(rdn, 0);
  EXPECT_EQ(OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry)), NID_pkcs9_emailAddress);
  EXPECT_EQ(ASN1_STRING_type(X509_NAME_ENTRY_get_data(entry)), V_ASN1_IA5STRING);
  CERTNameElem back{};
  ASSERT_EQ(certPKIRelativeDistinguishedNameToCERTNameElem(context.get(), rdn, &back), HCRYPT_OK);
  expectSameElement(back, email);
  EXPECT_EQ(back.value.tag, CERT_TAG_IA5);
}

TEST(certName, RelativeNameOfTwoAttributesIsRefusedEveryWay) {
  auto context = newContext();
  std::unique_ptr<X509_NAME, NameFree> multiValued(certfixtures::newMultiValuedName());
  CERTName name{};
  EXPECT_EQ(certPKINameToCERTName(context.get(), multiValued.get(), &name), HCRYPT_ERR_MALFORMED);

  // The two attributes of the last relative name, as one relative name.
  PKIRelativeDistinguishedName* rdn = sk_X509_NAME_ENTRY_new_null();
  // Entries 1 and 2 of the fixture are duplicated so rdn owns its own copies; rdn is later handed
  // to the distribution point and freed together with it.
  for (int i = 1; i < 3; ++i)
    sk_X509_NAME_ENTRY_push(rdn, X509_NAME_ENTRY_dup(X509_NAME_get_entry(multiValued.get(), i)));
  CERTNameElem elem{};
  EXPECT_EQ(certPKIRelativeDistinguishedNameToCERTNameElem(context.get(), rdn, &elem), HCRYPT_ERR_MALFORMED);

  // The same relative name inside a directory name and a CRL distribution point.
  GENERAL_NAMES* names = sk_GENERAL_NAME_new_null();
  GENERAL_NAME* directory = GENERAL_NAME_new();
  // GENERAL_NAME_set0_value takes ownership of the duplicated name, so GENERAL_NAMES_free below
  // releases it.
  GENERAL_NAME_set0_value(directory, GEN_DIRNAME, X509_NAME_dup(multiValued.get()));
  sk_GENERAL_NAME_push(names, directory);
  CERTGeneralName general{};
  // The same name is refused both when converted directly and when its DER list is decoded.
  EXPECT_EQ(certPKIGeneralNameToCERTGeneralName(context.get(), directory, &general), HCRYPT_ERR_MALFORMED);
  const Bytes namesDer = derOf(i2d_GENERAL_NAMES, names);
  CERTGeneralNames decodedNames{};
  EXPECT_EQ(certDecodeGeneralNames(context.get(), namesDer.data(), int(namesDer.size()), &decodedNames, nullptr),
            HCRYPT_ERR_MALFORMED);
  GENERAL_NAMES_free(names);

  CRL_DIST_POINTS* points = sk_DIST_POINT_new_null();
  DIST_POINT* point = DIST_POINT_new();
  point->distpoint = DIST_POINT_NAME_new();
  // Type 1 selects the relative-name alternative of DIST_POINT_NAME; type 0 would be the full
  // name.
  point->distpoint->type = 1;
  // The point now owns rdn, so CRL_DIST_POINTS_free releases it and it must not be freed on its
  // own.
  point->distpoint->name.relativename = rdn;
  sk_DIST_POINT_push(points, point);
  const Bytes pointsDer = derOf(i2d_CRL_DIST_POINTS, points);
  CERTCRLDistPoints decodedPoints{};
  EXPECT_EQ(certDecodeExtCRLDistPoints(context.get(), pointsDer.data(), int(pointsDer.size()), &decodedPoints, nullptr),
            HCRYPT_ERR_MALFORMED);
  CRL_DIST_POINTS_free(points);
}

TEST(certName, ElementOfTypeZeroNeedsAValidIdentifierOfItsOwn) {
  const Bytes notAnIdentifier = hexBytes("80");
  struct Case {
    const char* name;
    CERTNameElem element;
  };
  // Refused cases are: type other with no identifier bytes, type other with bytes that form no
  // identifier, type 8 beyond the type table, and a value whose tag 4 is not a string tag.
  const Case cases[] = {
      {"no identifier", element(CERT_NAME_OTHER, textValue(CERT_TAG_UTF8, "x"))},
      {"invalid identifier", element(CERT_NAME_OTHER, textValue(CERT_TAG_UTF8, "x"), bytesRecord(notAnIdentifier))},
      {"type past the table", element(8, textValue(CERT_TAG_UTF8, "x"))},
      {"value of no string tag", element(CERT_NAME_COMMON_NAME, textValue(4, "x"))},
  };
  auto context = newContext();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PKIRelativeDistinguishedName* rdn = nullptr;
    EXPECT_EQ(certCERTNameElemToPKIRelativeDistinguishedName(context.get(), &test.element, &rdn), HCRYPT_ERR_MALFORMED);
    EXPECT_EQ(rdn, nullptr);
    // Wrapped as a one-element name, the same element must also fail through the whole-name
    // conversion.
    const CERTName name{1, const_cast<CERTNameElem*>(&test.element)};
    X509_NAME* pkiName = nullptr;
    EXPECT_EQ(certCERTNameToPKIName(context.get(), &name, &pkiName), HCRYPT_ERR_MALFORMED);
  }
}

// Prints the elements as DN text and returns it; on failure it returns an empty string and reports
// the code through result if one is given. On success it also checks that the text ends with a
// zero byte exactly at the reported length.
std::string dnOf(Asn1Context* context, std::vector<CERTNameElem> elements, int* result = nullptr) {
  const CERTName name{int(elements.size()), elements.data()};
  const char* text = nullptr;
  int length = -1;
  const int converted = certCERTNameToDN(context, &name, &text, &length);
  if (result != nullptr) *result = converted;
  if (converted != HCRYPT_OK) return {};
  EXPECT_EQ(std::strlen(text), std::size_t(length));
  return std::string(text, std::size_t(length));
}

TEST(certNameDN, PrintsFromTheLastElementToTheFirstWithoutATrailingComma) {
  auto context = newContext();
  // Elements print last first, as lower-case short type names joined by commas: cn, then o, then
  // c.
  EXPECT_EQ(dnOf(context.get(), {element(CERT_NAME_COUNTRY, textValue(CERT_TAG_PRINTABLE, "CN")),
                                 element(CERT_NAME_ORGANIZATION, textValue(CERT_TAG_PRINTABLE, "Qovan Test")),
                                 element(CERT_NAME_COMMON_NAME, textValue(CERT_TAG_PRINTABLE, "server.test"))}),
            "cn=server.test,o=Qovan Test,c=CN");
  // sp stands for state or province and email for the email element.
  EXPECT_EQ(dnOf(context.get(), {element(CERT_NAME_LOCALITY, textValue(CERT_TAG_PRINTABLE, "Pudong")),
                                 element(CERT_NAME_STATE_OR_PROVINCE, textValue(CERT_TAG_PRINTABLE, "Shanghai")),
                                 element(CERT_NAME_ORGANIZATIONAL_UNIT, textValue(CERT_TAG_PRINTABLE, "Ops")),
                                 element(CERT_NAME_EMAIL, textValue(CERT_TAG_IA5, "ops@server.test"))}),
            "email=ops@server.test,ou=Ops,sp=Shanghai,l=Pudong");
  // An empty name prints as empty text and still succeeds.
  EXPECT_EQ(dnOf(context.get(), {}), "");
}

TEST(certNameDN, LeavesOutElementsOfTypeZero) {
  auto context = newContext();
  std::vector<CERTNameElem> elements = serverNameElements();
  // The other-typed serial-number element is skipped, so a name made of that element alone prints
  // as empty text.
  EXPECT_EQ(dnOf(context.get(), elements), "email=ops@server.test,cn=server.test,o=Qovan Test,c=CN");
  EXPECT_EQ(dnOf(context.get(), {elements[2]}), "");
}

TEST(certNameDN, ConvertsUtf8AndBmpValuesToTheLocalCodePage) {
  // The same two characters are given as UTF-8 bytes, as BMP code units with a closing zero, and
  // as the local code-page bytes expected in the output.
  const Bytes utf8China = hexBytes("E4B8ADE59BBD");
  const unsigned short unitsChina[] = {0x4E2D, 0x56FD, 0};
  const std::string gbkChina = "\xD6\xD0\xB9\xFA";
  auto context = newContext();
  const CERTCharData utf8{CERT_TAG_UTF8, int(utf8China.size()), utf8China.data()};
  EXPECT_EQ(dnOf(context.get(), {element(CERT_NAME_COUNTRY, utf8)}), "c=" + gbkChina);
  // The length 4 counts bytes, meaning the two 16-bit units; the closing zero is not counted.
  const CERTCharData bmp{CERT_TAG_BMP, 4, unitsChina};
  EXPECT_EQ(dnOf(context.get(), {element(CERT_NAME_COMMON_NAME, bmp)}), "cn=" + gbkChina);
}

TEST(certNameDN, ConversionFailuresEndItWithTheConversionCode) {
  // 300 BMP units, given with a length of 600 bytes, are too many for the conversion buffer, which
  // reports OS_ERR_BUFFER_SMALL.
  std::vector<unsigned short> longBmp(300, u'A');
  longBmp.push_back(0);
  const Bytes brokenUtf8 = hexBytes("41E4B8");
  struct Case {
    const char* name;
    CERTCharData value;
    int result;
  };
  const Case cases[] = {
      {"BMP of 300 characters", {CERT_TAG_BMP, 600, longBmp.data()}, OS_ERR_BUFFER_SMALL},
      {"malformed UTF-8", {CERT_TAG_UTF8, int(brokenUtf8.size()), brokenUtf8.data()}, OS_ERR_BAD_UTF8},
  };
  auto context = newContext();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    int result = 0;
    // Printing starts with the country, which converts fine, yet a failed common name still ends
    // the whole call with the conversion's code.
    dnOf(context.get(),
         {element(CERT_NAME_COMMON_NAME, test.value), element(CERT_NAME_COUNTRY, textValue(CERT_TAG_PRINTABLE, "CN"))},
         &result);
    EXPECT_EQ(result, test.result);
  }
}

TEST(certNameDN, LeavesOutAnElementThatWouldBringTheTextTo1008Bytes) {
  // "cn=server.test," is 15 bytes; an organisational unit of n bytes fits while 15 + n < 1008,
  // and once it is in, the country no longer fits.
  struct Case {
    std::size_t unitLength;
    bool printed;
  };
  // 992 bytes of unit still fit, 993 do not, and 1200 is far past the limit.
  const Case cases[] = {{992, true}, {993, false}, {1200, false}};
  auto context = newContext();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.unitLength);
    const std::string unit(test.unitLength, 'U');
    const std::string text =
        dnOf(context.get(), {element(CERT_NAME_COUNTRY, textValue(CERT_TAG_PRINTABLE, "CN")),
                             element(CERT_NAME_ORGANIZATIONAL_UNIT, textValue(CERT_TAG_PRINTABLE, unit.c_str())),
                             element(CERT_NAME_COMMON_NAME, textValue(CERT_TAG_PRINTABLE, "server.test"))});
    // A dropped element does not end the printing: once the unit is left out, the short country
    // still fits and is printed.
    EXPECT_EQ(text, test.printed ? "cn=server.test,ou=" + unit : "cn=server.test,c=CN");
  }
}

}  // namespace
