/*
 * Tests the character-string codec. certEncodeCharData turns a tagged CERTCharData record into
 * DER, certDecodeCharData turns DER back into a record, and certCheckDirectoryString checks a
 * record's length and alphabet against its tag. Encodings are cross-checked by parsing them with
 * the library, and decodings by reading the record's tag, length and data. Each test takes a
 * context from newContext and passes it first to every codec call.
 */
#include <gtest/gtest.h>

#include <openssl/asn1.h>
#include <openssl/err.h>

#include <thread>

#include "CertFixtures.h"
#include "CertRecords.h"
#include "config/osresult.h"
#include "trade_client/certchardata.h"

namespace {

using certfixtures::charDataDer;
using certrecords::bytesOf;
using certrecords::newContext;

// "中国" in the three forms the fixtures use.
const Bytes kUtf8China = hexBytes("E4B8ADE59BBD");
// The BMP form as it travels in DER: two big-endian bytes per unit, four bytes in all.
const Bytes kUtf16BigEndianChina = hexBytes("4E2D56FD");
// The same units in native order, ended by a zero unit, because the BMP encoder reads units up to
// that zero and ignores the record's length.
const unsigned short kUnitsChina[] = {0x4E2D, 0x56FD, 0};

// The library queues its errors on the thread of a failed decode; the decoder drops them, so the
// thread's next reader of that queue (a TLS link, say) does not take them for its own.
TEST(certCharData, ATruncatedStringLeavesNoLibraryErrorQueued) {
  // A UTF8String header that declares more content than follows, so the decode has to fail inside
  // the library.
  const Bytes der = hexBytes("0C0541");
  int result = HCRYPT_OK;
  unsigned long queued = 0;
  // A thread of its own, so that nothing an earlier test left on this one counts.
  std::thread([&] {
    auto context = newContext();
    CERTCharData value{};
    result = certDecodeCharData(context.get(), der.data(), int(der.size()), &value);
    // ERR_peek_error reads the oldest queued error on this thread without removing it; 0 means the
    // queue is empty.
    queued = ERR_peek_error();
  }).join();
  EXPECT_EQ(result, HCRYPT_ERR_MALFORMED);
  // If the check fails, the streamed reason string names the error that was left behind.
  EXPECT_EQ(queued, 0u) << ERR_reason_error_string(queued);
}

TEST(certCharData, EncodesEachValueUnderItsTagAndTagZeroAsPrintable) {
  struct Case {
    unsigned char tag;
    int length;
    const void* data;
    const char* der;
  };
  // Tag 0 encodes as PrintableString, and length 0 means the text runs to its zero byte. BMP reads
  // units to the zero unit, so its length of 99 has no effect on the output.
  const Case cases[] = {
      {0, 2, "AB", "13024142"},
      {CERT_TAG_PRINTABLE, 0, "AB", "13024142"},  // length 0: up to the zero byte
      {CERT_TAG_UTF8, 6, kUtf8China.data(), "0C06E4B8ADE59BBD"},
      {CERT_TAG_IA5, 3, "a@b", "1603614062"},
      {CERT_TAG_TELETEX, 2, "AB", "14024142"},
      {CERT_TAG_UNIVERSAL, 4, "\0\0\x4E\x2D", "1C0400004E2D"},
      {CERT_TAG_BMP, 99, kUnitsChina, "1E044E2D56FD"},  // units up to the zero unit, whatever the length
  };
  auto context = newContext();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.der);
    const CERTCharData value{test.tag, test.length, test.data};
    const unsigned char* der = nullptr;
    int length = 0;
    ASSERT_EQ(certEncodeCharData(context.get(), &value, &der, &length), HCRYPT_OK);
    EXPECT_EQ(toHex(der, std::size_t(length)), test.der);
    const unsigned char* cursor = der;
    // The library parses the encoding on its own; it gets a copy of the pointer because d2i
    // advances the cursor it is given.
    ASN1_TYPE* decoded = d2i_ASN1_TYPE(nullptr, &cursor, length);
    ASSERT_NE(decoded, nullptr);
    // The CERT_TAG values are compared with the library's universal tag numbers directly, so each
    // must equal its V_ASN1 counterpart; only tag 0 maps to another value.
    EXPECT_EQ(ASN1_TYPE_get(decoded), test.tag == 0 ? V_ASN1_PRINTABLESTRING : test.tag);
    ASN1_TYPE_free(decoded);
  }
}

TEST(certCharData, DecodesBmpIntoUnitsWithLengthTwiceTheirCount) {
  auto context = newContext();
  const Bytes der = charDataDer(V_ASN1_BMPSTRING, kUtf16BigEndianChina);
  CERTCharData value{};
  ASSERT_EQ(certDecodeCharData(context.get(), der.data(), int(der.size()), &value), HCRYPT_OK);
  EXPECT_EQ(value.tag, CERT_TAG_BMP);
  // The length counts bytes, two per unit, while the data holds native units with a zero unit
  // after the last.
  EXPECT_EQ(value.length, 4);
  const auto* units = static_cast<const unsigned short*>(value.data);
  EXPECT_EQ(units[0], 0x4E2D);
  EXPECT_EQ(units[1], 0x56FD);
  EXPECT_EQ(units[2], 0);
}

TEST(certCharData, DecodesByteStringsOfEveryListedTagAsZeroTerminatedText) {
  const int tags[] = {V_ASN1_UTF8STRING,    V_ASN1_NUMERICSTRING, V_ASN1_PRINTABLESTRING, V_ASN1_T61STRING,
                      V_ASN1_VIDEOTEXSTRING, V_ASN1_IA5STRING,     V_ASN1_GRAPHICSTRING,   V_ASN1_VISIBLESTRING,
                      V_ASN1_GENERALSTRING,  V_ASN1_UNIVERSALSTRING};
  auto context = newContext();
  const Bytes text = textBytes("1234");
  for (int tag : tags) {
    SCOPED_TRACE(tag);
    const Bytes der = charDataDer(tag, text);
    CERTCharData value{};
    ASSERT_EQ(certDecodeCharData(context.get(), der.data(), int(der.size()), &value), HCRYPT_OK);
    EXPECT_EQ(value.tag, tag);
    EXPECT_EQ(value.length, 4);
    // The data is zero-terminated so it reads as C text; length 4 leaves the terminator out, and
    // value.tag keeps the DER tag number unchanged.
    EXPECT_STREQ(static_cast<const char*>(value.data), "1234");
  }
}

TEST(certCharData, RefusesOtherTagsAndMalformedEncodings) {
  const char* cases[] = {
      "1F1F0141",    // universal tag 31
      "04024142",    // OCTET STRING
      "020101",      // INTEGER
      "3003020101",  // SEQUENCE
      "1E03004E2D",  // BMP of odd length
      "0C0541",      // truncated
      "0C014141",    // a byte after the string
      "",
  };
  auto context = newContext();
  for (const char* hex : cases) {
    SCOPED_TRACE(hex);
    const Bytes der = hexBytes(hex);
    CERTCharData value{};
    // Every case fails the same way, whether the tag is foreign or the bytes are broken or empty.
    EXPECT_EQ(certDecodeCharData(context.get(), der.data(), int(der.size()), &value), HCRYPT_ERR_MALFORMED);
  }
  const unsigned char* der = nullptr;
  int length = 0;
  // Tags outside the encoder's string set are refused whatever the data. der and length are reused
  // across cases and are not inspected after the failure.
  for (unsigned char tag : {31, 4, 13}) {
    const CERTCharData value{tag, 2, "AB"};
    EXPECT_EQ(certEncodeCharData(context.get(), &value, &der, &length), HCRYPT_ERR_MALFORMED);
  }
}

TEST(certCheckDirectoryString, ChecksLengthAndAlphabetByTag) {
  struct Case {
    const char* name;
    unsigned char tag;
    Bytes bytes;
    int maximum;
    int result;
  };
  // A maximum of 0 sets no limit. UTF-8 is counted in characters, so six bytes make two characters
  // and fit a maximum of 2. Universal is counted in four-byte units and BMP in two-byte units, so
  // lengths off those multiples are malformed. '@' is outside the Printable alphabet but accepted
  // under Teletex. IA5 is refused outright, and bad UTF-8 reports OS_ERR_BAD_UTF8 rather than a
  // malformed value.
  const Case cases[] = {
      {"UTF-8 of 10 characters, maximum 5", CERT_TAG_UTF8, textBytes("0123456789"), 5, HCRYPT_ERR_MALFORMED},
      {"UTF-8 of 10 characters, no maximum", CERT_TAG_UTF8, textBytes("0123456789"), 0, HCRYPT_OK},
      {"UTF-8 counted in characters", CERT_TAG_UTF8, kUtf8China, 2, HCRYPT_OK},
      {"malformed UTF-8", CERT_TAG_UTF8, hexBytes("E4B8"), 0, OS_ERR_BAD_UTF8},
      {"empty UTF-8", CERT_TAG_UTF8, {}, 0, HCRYPT_ERR_MALFORMED},
      {"Printable", CERT_TAG_PRINTABLE, textBytes("Qovan (Test) Ltd."), 64, HCRYPT_OK},
      {"Printable with @", CERT_TAG_PRINTABLE, textBytes("ops@server"), 0, HCRYPT_ERR_MALFORMED},
      {"Printable over maximum", CERT_TAG_PRINTABLE, textBytes("ABC"), 2, HCRYPT_ERR_MALFORMED},
      {"Teletex", CERT_TAG_TELETEX, textBytes("@any"), 4, HCRYPT_OK},
      {"Universal of 8 bytes", CERT_TAG_UNIVERSAL, hexBytes("00004E2D000056FD"), 2, HCRYPT_OK},
      {"Universal of 6 bytes", CERT_TAG_UNIVERSAL, hexBytes("00004E2D0000"), 0, HCRYPT_ERR_MALFORMED},
      {"Universal over maximum", CERT_TAG_UNIVERSAL, hexBytes("00004E2D000056FD"), 1, HCRYPT_ERR_MALFORMED},
      {"BMP of 4 bytes", CERT_TAG_BMP, kUtf16BigEndianChina, 2, HCRYPT_OK},
      {"BMP of odd length", CERT_TAG_BMP, hexBytes("4E2D56"), 0, HCRYPT_ERR_MALFORMED},
      {"BMP over maximum", CERT_TAG_BMP, kUtf16BigEndianChina, 1, HCRYPT_ERR_MALFORMED},
      {"IA5 (tag 22)", CERT_TAG_IA5, textBytes("ops@server"), 0, HCRYPT_ERR_MALFORMED},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // For the empty case the record carries length 0, and the vector's data pointer may be null.
    const CERTCharData value{test.tag, int(test.bytes.size()), test.bytes.data()};
    EXPECT_EQ(certCheckDirectoryString(&value, test.maximum), test.result);
  }
}

}  // namespace
