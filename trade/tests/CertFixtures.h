#pragma once
// DER fixtures of certificate fields, built at test time with the cryptographic library alone:
// names, each extension kind and extension lists. The seeds of the fuzz target
// certificate_fields were written once from them.

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <string>
#include <vector>

#include "HexBytes.h"

namespace certfixtures {

// Content octets of identifiers the fixtures use, written out rather than asked of the library.
inline const Bytes kCommonNameOid = hexBytes("550403");
inline const Bytes kSerialNumberOid = hexBytes("550405");
inline const Bytes kOtherPurposeOid = hexBytes("2A0304");       // 1.2.3.4
inline const Bytes kOtherMethodOid = hexBytes("2A030405");      // 1.2.3.4.5
inline const Bytes kRegisteredOid = hexBytes("2A0304050607");   // 1.2.3.4.5.6.7
inline const Bytes kUnknownExtensionOid = hexBytes("2A03040506");  // 1.2.3.4.5.6

template <typename T>
Bytes derOf(int (*i2d)(const T*, unsigned char**), const T* value) {
  unsigned char* encoded = nullptr;
  const int length = i2d(value, &encoded);
  Bytes der(encoded, encoded + (length > 0 ? length : 0));
  OPENSSL_free(encoded);
  return der;
}

inline ASN1_OBJECT* objectOf(const char* dotted) { return OBJ_txt2obj(dotted, 1); }

inline ASN1_STRING* stringOf(int type, const Bytes& bytes) {
  ASN1_STRING* string = ASN1_STRING_type_new(type);
  ASN1_STRING_set(string, bytes.data(), int(bytes.size()));
  return string;
}

// A string of the given universal tag around the bytes.
inline Bytes charDataDer(int type, const Bytes& bytes) {
  ASN1_STRING* string = stringOf(type, bytes);
  ASN1_TYPE* any = ASN1_TYPE_new();
  ASN1_TYPE_set(any, type, string);
  Bytes der = derOf(i2d_ASN1_TYPE, any);
  ASN1_TYPE_free(any);
  return der;
}

inline void addEntry(X509_NAME* name, int nid, int type, const std::string& value, int set = 0) {
  X509_NAME_add_entry_by_NID(name, nid, type, reinterpret_cast<const unsigned char*>(value.data()), int(value.size()),
                             -1, set);
}

// c=CN, o=Qovan Test, serialNumber=42 (no short name of its own), cn=server.test, email.
inline X509_NAME* newServerName() {
  X509_NAME* name = X509_NAME_new();
  addEntry(name, NID_countryName, V_ASN1_PRINTABLESTRING, "CN");
  addEntry(name, NID_organizationName, V_ASN1_UTF8STRING, "Qovan Test");
  addEntry(name, NID_serialNumber, V_ASN1_PRINTABLESTRING, "42");
  addEntry(name, NID_commonName, V_ASN1_UTF8STRING, "server.test");
  addEntry(name, NID_pkcs9_emailAddress, V_ASN1_IA5STRING, "ops@server.test");
  return name;
}

inline Bytes nameDer() {
  X509_NAME* name = newServerName();
  Bytes der = derOf(i2d_X509_NAME, name);
  X509_NAME_free(name);
  return der;
}

// o=Qovan Test, then one relative name of cn and ou together.
inline X509_NAME* newMultiValuedName() {
  X509_NAME* name = X509_NAME_new();
  addEntry(name, NID_organizationName, V_ASN1_UTF8STRING, "Qovan Test");
  addEntry(name, NID_commonName, V_ASN1_UTF8STRING, "server.test");
  addEntry(name, NID_organizationalUnitName, V_ASN1_UTF8STRING, "Trading", -1);
  return name;
}

inline GENERAL_NAME* textName(int type, const char* text) {
  GENERAL_NAME* name = GENERAL_NAME_new();
  GENERAL_NAME_set0_value(name, type, stringOf(V_ASN1_IA5STRING, textBytes(text)));
  return name;
}

inline GENERAL_NAME* decodedName(const char* hex) {
  const Bytes der = hexBytes(hex);
  const unsigned char* cursor = der.data();
  return d2i_GENERAL_NAME(nullptr, &cursor, long(der.size()));
}

// One general name of each of the nine alternatives, in their order.
inline GENERAL_NAMES* newAllGeneralNames() {
  GENERAL_NAMES* names = sk_GENERAL_NAME_new_null();
  GENERAL_NAME* other = GENERAL_NAME_new();
  ASN1_TYPE* otherValue = ASN1_TYPE_new();
  ASN1_TYPE_set(otherValue, V_ASN1_UTF8STRING, stringOf(V_ASN1_UTF8STRING, textBytes("other")));
  GENERAL_NAME_set0_othername(other, objectOf("1.2.3.4"), otherValue);
  sk_GENERAL_NAME_push(names, other);
  sk_GENERAL_NAME_push(names, textName(GEN_EMAIL, "ops@server.test"));
  sk_GENERAL_NAME_push(names, textName(GEN_DNS, "server.test"));
  sk_GENERAL_NAME_push(names, decodedName("A300"));  // an empty x400Address
  GENERAL_NAME* directory = GENERAL_NAME_new();
  GENERAL_NAME_set0_value(directory, GEN_DIRNAME, newServerName());
  sk_GENERAL_NAME_push(names, directory);
  sk_GENERAL_NAME_push(names, decodedName("A506A1040C026869"));  // ediPartyName, party "hi"
  sk_GENERAL_NAME_push(names, textName(GEN_URI, "http://server.test/"));
  GENERAL_NAME* address = GENERAL_NAME_new();
  GENERAL_NAME_set0_value(address, GEN_IPADD, stringOf(V_ASN1_OCTET_STRING, hexBytes("0A000001")));
  sk_GENERAL_NAME_push(names, address);
  GENERAL_NAME* registered = GENERAL_NAME_new();
  GENERAL_NAME_set0_value(registered, GEN_RID, objectOf("1.2.3.4.5.6.7"));
  sk_GENERAL_NAME_push(names, registered);
  return names;
}

inline Bytes generalNamesDer() {
  GENERAL_NAMES* names = newAllGeneralNames();
  Bytes der = derOf(i2d_GENERAL_NAMES, names);
  GENERAL_NAMES_free(names);
  return der;
}

// The value of an extension the library builds from its configuration text.
inline Bytes configuredValue(int nid, const char* text) {
  X509_EXTENSION* extension = X509V3_EXT_nconf_nid(nullptr, nullptr, nid, text);
  const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(extension);
  Bytes der(ASN1_STRING_get0_data(value), ASN1_STRING_get0_data(value) + ASN1_STRING_length(value));
  X509_EXTENSION_free(extension);
  return der;
}

inline Bytes keyUsageDer() { return configuredValue(NID_key_usage, "digitalSignature,keyCertSign,cRLSign"); }
inline Bytes extKeyUsageDer() {
  return configuredValue(NID_ext_key_usage, "serverAuth,clientAuth,timeStamping,1.2.3.4");
}
inline Bytes basicConstraintsDer() { return configuredValue(NID_basic_constraints, "critical,CA:TRUE,pathlen:3"); }
inline Bytes authorityInfoAccessDer() {
  return configuredValue(NID_info_access, "OCSP;URI:http://ocsp.test/,caIssuers;URI:http://ca.test/ca.crt,"
                                          "1.2.3.4.5;URI:http://other.test/");
}

inline const Bytes kKeyIdentifier = hexBytes("00112233445566778899AABBCCDDEEFF01234567");

inline Bytes subjectKeyIdDer() {
  ASN1_OCTET_STRING* id = stringOf(V_ASN1_OCTET_STRING, kKeyIdentifier);
  Bytes der = derOf(i2d_ASN1_OCTET_STRING, id);
  ASN1_OCTET_STRING_free(id);
  return der;
}

inline Bytes authorityKeyIdDer() {
  AUTHORITY_KEYID* id = AUTHORITY_KEYID_new();
  id->keyid = stringOf(V_ASN1_OCTET_STRING, kKeyIdentifier);
  id->issuer = sk_GENERAL_NAME_new_null();
  GENERAL_NAME* directory = GENERAL_NAME_new();
  GENERAL_NAME_set0_value(directory, GEN_DIRNAME, newServerName());
  sk_GENERAL_NAME_push(id->issuer, directory);
  id->serial = ASN1_INTEGER_new();
  ASN1_INTEGER_set(id->serial, 0x0123);
  Bytes der = derOf(i2d_AUTHORITY_KEYID, id);
  AUTHORITY_KEYID_free(id);
  return der;
}

// A point by full name with the reasons keyCompromise and cessationOfOperation; a point by a
// name relative to its CRL issuer, which is named.
inline Bytes crlDistPointsDer() {
  CRL_DIST_POINTS* points = sk_DIST_POINT_new_null();
  DIST_POINT* full = DIST_POINT_new();
  full->distpoint = DIST_POINT_NAME_new();
  full->distpoint->type = 0;
  full->distpoint->name.fullname = sk_GENERAL_NAME_new_null();
  sk_GENERAL_NAME_push(full->distpoint->name.fullname, textName(GEN_URI, "http://crl.test/full.crl"));
  full->reasons = ASN1_BIT_STRING_new();
  ASN1_BIT_STRING_set_bit(full->reasons, 1, 1);
  ASN1_BIT_STRING_set_bit(full->reasons, 5, 1);
  sk_DIST_POINT_push(points, full);
  DIST_POINT* relative = DIST_POINT_new();
  relative->distpoint = DIST_POINT_NAME_new();
  relative->distpoint->type = 1;
  relative->distpoint->name.relativename = sk_X509_NAME_ENTRY_new_null();
  sk_X509_NAME_ENTRY_push(relative->distpoint->name.relativename,
                          X509_NAME_ENTRY_create_by_NID(nullptr, NID_commonName, V_ASN1_UTF8STRING,
                                                        reinterpret_cast<const unsigned char*>("CRL1"), 4));
  relative->CRLissuer = sk_GENERAL_NAME_new_null();
  sk_GENERAL_NAME_push(relative->CRLissuer, textName(GEN_DNS, "crl.test"));
  sk_DIST_POINT_push(points, relative);
  Bytes der = derOf(i2d_CRL_DIST_POINTS, points);
  CRL_DIST_POINTS_free(points);
  return der;
}

inline Bytes privateKeyUsagePeriodDer() {
  PKEY_USAGE_PERIOD* period = PKEY_USAGE_PERIOD_new();
  period->notBefore = ASN1_GENERALIZEDTIME_new();
  ASN1_GENERALIZEDTIME_set_string(period->notBefore, "20260101000000Z");
  Bytes der = derOf(i2d_PKEY_USAGE_PERIOD, period);
  PKEY_USAGE_PERIOD_free(period);
  return der;
}

inline X509_EXTENSION* extensionOf(ASN1_OBJECT* identifier, bool critical, const Bytes& value) {
  ASN1_OCTET_STRING* data = stringOf(V_ASN1_OCTET_STRING, value);
  X509_EXTENSION* extension = X509_EXTENSION_create_by_OBJ(nullptr, identifier, critical ? 1 : 0, data);
  ASN1_OCTET_STRING_free(data);
  ASN1_OBJECT_free(identifier);
  return extension;
}

inline X509_EXTENSION* extensionOf(int nid, bool critical, const Bytes& value) {
  return extensionOf(OBJ_nid2obj(nid), critical, value);
}

inline Bytes extensionsDer(const std::vector<X509_EXTENSION*>& list) {
  X509_EXTENSIONS* extensions = sk_X509_EXTENSION_new_null();
  for (X509_EXTENSION* extension : list) sk_X509_EXTENSION_push(extensions, extension);
  Bytes der = derOf(i2d_X509_EXTENSIONS, extensions);
  sk_X509_EXTENSION_pop_free(extensions, X509_EXTENSION_free);
  return der;
}

// One extension of each of the ten known kinds, in the order of their types, then an unknown one.
inline Bytes allExtensionsDer() {
  return extensionsDer({
      extensionOf(NID_authority_key_identifier, false, authorityKeyIdDer()),
      extensionOf(NID_subject_key_identifier, false, subjectKeyIdDer()),
      extensionOf(NID_key_usage, true, keyUsageDer()),
      extensionOf(NID_ext_key_usage, false, extKeyUsageDer()),
      extensionOf(NID_private_key_usage_period, false, privateKeyUsagePeriodDer()),
      extensionOf(NID_subject_alt_name, false, generalNamesDer()),
      extensionOf(NID_issuer_alt_name, false, generalNamesDer()),
      extensionOf(NID_basic_constraints, true, basicConstraintsDer()),
      extensionOf(NID_crl_distribution_points, false, crlDistPointsDer()),
      extensionOf(NID_info_access, false, authorityInfoAccessDer()),
      extensionOf(objectOf("1.2.3.4.5.6"), true, hexBytes("0403010203")),
  });
}

inline X509_EXTENSIONS* decodeExtensions(const Bytes& der) {
  const unsigned char* cursor = der.data();
  return d2i_X509_EXTENSIONS(nullptr, &cursor, long(der.size()));
}

}  // namespace certfixtures
