#pragma once
// Flat certificate records for the tests: a context that lives as long as the test, builders of
// records over test-owned bytes, and comparisons of records.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HexBytes.h"
#include "trade_client/asn1context.h"
#include "trade_client/certextensions.h"
#include "trade_client/certgeneralname.h"
#include "trade_client/certname.h"
#include "trade_client/hcrypt.h"

namespace certrecords {

struct ContextFree {
  void operator()(Asn1Context* context) const { asn1DestroyContext(context); }
};
using ContextPtr = std::unique_ptr<Asn1Context, ContextFree>;

inline ContextPtr newContext() {
  Asn1Context* context = nullptr;
  EXPECT_EQ(asn1CreateContext(&context), HCRYPT_OK);
  return ContextPtr(context);
}

inline CERTBytes bytesRecord(const Bytes& bytes) { return CERTBytes{int(bytes.size()), bytes.data()}; }
inline Bytes bytesOf(const CERTBytes& bytes) { return Bytes(bytes.data, bytes.data + bytes.length); }
inline Bytes bytesOf(const unsigned char* der, int length) { return Bytes(der, der + length); }

inline CERTCharData textValue(unsigned char tag, const char* text) {
  return CERTCharData{tag, int(std::char_traits<char>::length(text)), text};
}

inline CERTNameElem element(unsigned char type, CERTCharData value, CERTBytes identifier = {}) {
  return CERTNameElem{type, identifier, value};
}

inline CERTGeneralName textGeneralName(unsigned char choice, const char* text) {
  CERTGeneralName name{};
  name.choice = choice;
  name.u.text = text;
  return name;
}

inline CERTGeneralName bytesGeneralName(unsigned char choice, const Bytes& bytes) {
  CERTGeneralName name{};
  name.choice = choice;
  name.u.bytes = bytesRecord(bytes);
  return name;
}

inline CERTGeneralName directoryGeneralName(CERTNameElem* elements, int count) {
  CERTGeneralName name{};
  name.choice = CERT_GN_DIRECTORY_NAME;
  name.u.directoryName = CERTName{count, elements};
  return name;
}

inline std::string valueText(const CERTCharData& value) {
  return std::string(static_cast<const char*>(value.data), std::size_t(value.length));
}

inline void expectSameElement(const CERTNameElem& actual, const CERTNameElem& expected) {
  EXPECT_EQ(actual.type, expected.type);
  if (expected.type == CERT_NAME_OTHER) {
    EXPECT_EQ(bytesOf(actual.identifier), bytesOf(expected.identifier));
  }
  EXPECT_EQ(valueText(actual.value), valueText(expected.value));
}

inline void expectSameName(const CERTName& actual, const CERTName& expected) {
  ASSERT_EQ(actual.count, expected.count);
  for (int i = 0; i < expected.count; ++i) expectSameElement(actual.elements[i], expected.elements[i]);
}

inline void expectSameGeneralName(const CERTGeneralName& actual, const CERTGeneralName& expected) {
  ASSERT_EQ(actual.choice, expected.choice);
  switch (expected.choice) {
    case CERT_GN_RFC822_NAME:
    case CERT_GN_DNS_NAME:
    case CERT_GN_URI:
      EXPECT_STREQ(actual.u.text, expected.u.text);
      break;
    case CERT_GN_DIRECTORY_NAME:
      expectSameName(actual.u.directoryName, expected.u.directoryName);
      break;
    case CERT_GN_IP_ADDRESS:
    case CERT_GN_REGISTERED_ID:
      EXPECT_EQ(bytesOf(actual.u.bytes), bytesOf(expected.u.bytes));
      break;
    default:
      break;
  }
}

inline void expectSameGeneralNames(const CERTGeneralNames& actual, const CERTGeneralNames& expected) {
  ASSERT_EQ(actual.count, expected.count);
  for (int i = 0; i < expected.count; ++i) expectSameGeneralName(actual.names[i], expected.names[i]);
}

}  // namespace certrecords
