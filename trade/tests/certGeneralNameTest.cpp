/*
 * Tests conversion between the library's GENERAL_NAME records and CERTGeneralName records, in both
 * directions. The first test reads a fixture list holding all nine alternatives. It checks that
 * each record's choice sits one above the library type and that text, directory and byte contents
 * come through. The second test builds records and converts each one, and then the whole list, to
 * library form and back. The third test shows that records with nothing to encode are refused and
 * leave no output behind.
 */
#include <gtest/gtest.h>

#include <openssl/x509v3.h>

#include <vector>

#include "CertFixtures.h"
#include "CertRecords.h"
#include "trade_client/certgeneralname.h"

namespace {

using namespace certrecords;
using certfixtures::derOf;

// Deleter so the fixture list is released with GENERAL_NAMES_free, which also frees every name
// held in the stack.
struct NamesFree {
  void operator()(GENERAL_NAMES* names) const { GENERAL_NAMES_free(names); }
};

TEST(certGeneralName, AllNineAlternativesConvertFromTheLibrary) {
  auto context = newContext();
  std::unique_ptr<GENERAL_NAMES, NamesFree> pkiNames(certfixtures::newAllGeneralNames());
  CERTGeneralNames names{};
  ASSERT_EQ(certPKIGeneralNamesToCERTGeneralNames(context.get(), pkiNames.get(), &names), HCRYPT_OK);
  ASSERT_EQ(names.count, 9);
  // Choices number the alternatives from 1, one above the library's GEN_* type, so entry i holds
  // choice i + 1; the reverse direction is checked as type == choice - 1 in the next test.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(names.names[i].choice, i + 1);
  // Entries follow the library's type order: 1 is the email address, 2 the DNS name, 4 the
  // directory name, 6 the URI, 7 the IP address and 8 the registered identifier.
  EXPECT_STREQ(names.names[1].u.text, "ops@server.test");
  EXPECT_STREQ(names.names[2].u.text, "server.test");
  ASSERT_EQ(names.names[4].u.directoryName.count, 5);
  EXPECT_EQ(valueText(names.names[4].u.directoryName.elements[3].value), "server.test");
  EXPECT_STREQ(names.names[6].u.text, "http://server.test/");
  EXPECT_EQ(bytesOf(names.names[7].u.bytes), hexBytes("0A000001"));
  // The registered identifier comes out as plain bytes that must equal the fixture's identifier
  // bytes.
  EXPECT_EQ(bytesOf(names.names[8].u.bytes), certfixtures::kRegisteredOid);

  // Converting a single entry must give the same record as the list conversion did for that entry;
  // entry 6 is the URI.
  CERTGeneralName single{};
  ASSERT_EQ(certPKIGeneralNameToCERTGeneralName(context.get(), sk_GENERAL_NAME_value(pkiNames.get(), 6), &single),
            HCRYPT_OK);
  expectSameGeneralName(single, names.names[6]);
}

TEST(certGeneralName, EveryAlternativeWithContentRoundTripsThroughTheLibrary) {
  const Bytes address = hexBytes("20010DB8000000000000000000000001");
  CERTNameElem directory[] = {element(CERT_NAME_COUNTRY, textValue(CERT_TAG_PRINTABLE, "CN")),
                              element(CERT_NAME_COMMON_NAME, textValue(CERT_TAG_UTF8, "server.test"))};
  // Only the six alternatives that carry text, a directory or bytes appear here; the other three
  // are refused in the test below.
  const CERTGeneralName cases[] = {
      textGeneralName(CERT_GN_RFC822_NAME, "ops@server.test"),
      textGeneralName(CERT_GN_DNS_NAME, "server.test"),
      directoryGeneralName(directory, 2),
      textGeneralName(CERT_GN_URI, "http://server.test/"),
      bytesGeneralName(CERT_GN_IP_ADDRESS, address),
      bytesGeneralName(CERT_GN_REGISTERED_ID, certfixtures::kRegisteredOid),
  };
  auto context = newContext();
  for (const CERTGeneralName& name : cases) {
    SCOPED_TRACE(int(name.choice));
    GENERAL_NAME* pkiName = nullptr;
    ASSERT_EQ(certCERTGeneralNameToPKIGeneralName(context.get(), &name, &pkiName), HCRYPT_OK);
    EXPECT_EQ(pkiName->type, name.choice - 1);
    CERTGeneralName back{};
    ASSERT_EQ(certPKIGeneralNameToCERTGeneralName(context.get(), pkiName, &back), HCRYPT_OK);
    expectSameGeneralName(back, name);
  }
  // The list points straight at the cases array, so converting it back must return the same six
  // records in the same order.
  const CERTGeneralNames list{int(std::size(cases)), const_cast<CERTGeneralName*>(cases)};
  GENERAL_NAMES* pkiNames = nullptr;
  ASSERT_EQ(certCERTGeneralNamesToPKIGeneralNames(context.get(), &list, &pkiNames), HCRYPT_OK);
  CERTGeneralNames back{};
  ASSERT_EQ(certPKIGeneralNamesToCERTGeneralNames(context.get(), pkiNames, &back), HCRYPT_OK);
  expectSameGeneralNames(back, list);
}

TEST(certGeneralName, RecordsWithoutContentToEncodeAreRefused) {
  const Bytes notAnIdentifier = hexBytes("80");
  // Refused records are: the other-name, X.400 and EDI-party alternatives; a DNS name with null
  // text; a registered identifier whose bytes form no identifier; and the choices 0 and 10, which
  // lie outside 1 to 9.
  const CERTGeneralName cases[] = {
      textGeneralName(CERT_GN_OTHER_NAME, "x"),
      textGeneralName(CERT_GN_X400_ADDRESS, "x"),
      textGeneralName(CERT_GN_EDI_PARTY_NAME, "x"),
      textGeneralName(CERT_GN_DNS_NAME, nullptr),
      bytesGeneralName(CERT_GN_REGISTERED_ID, notAnIdentifier),
      textGeneralName(0, "x"),
      textGeneralName(10, "x"),
  };
  auto context = newContext();
  for (const CERTGeneralName& name : cases) {
    SCOPED_TRACE(int(name.choice));
    GENERAL_NAME* pkiName = nullptr;
    EXPECT_EQ(certCERTGeneralNameToPKIGeneralName(context.get(), &name, &pkiName), HCRYPT_ERR_MALFORMED);
    // On refusal the output pointer is left null, so the caller has nothing to free.
    EXPECT_EQ(pkiName, nullptr);
  }
}

}  // namespace
