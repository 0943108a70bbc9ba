/*
 * Converts a certificate's list of library extensions into flat records held in the Asn1Context.
 * For each extension, entryOf looks up a type number, copies the identifier, the criticality flag
 * and the raw value, and then runs the decoder that kDecoders holds at that type number.
 * decodeInto adapts each typed decoder to one untyped signature. It allocates the record in the
 * context, and stores the record and the structure only if the decoding succeeds.
 */
#include "trade_client/certextensions.h"

#include <openssl/x509.h>

#include <iterator>

#include "trade_client/certasn1.h"
#include "trade_client/certexttables.h"

namespace {

using DecodeInto = int (*)(Asn1Context* context, const unsigned char* der, int length, void** record, void** pki);

// A decoder whose record and structure are kept for the extension's entry.
template <typename Record, typename Pki, int (*Decode)(Asn1Context*, const unsigned char*, int, Record*, Pki**)>
int decodeInto(Asn1Context* context, const unsigned char* der, int length, void** record, void** pki) {
  Record* decoded = nullptr;
  int result = cert::newRecord(context, &decoded);
  Pki* structure = nullptr;
  // The decoder runs only after the record was allocated; if either step fails, neither output
  // pointer is written.
  if (result == HCRYPT_OK) result = Decode(context, der, length, decoded, &structure);
  if (result != HCRYPT_OK) return result;
  *record = decoded;
  *pki = structure;
  return HCRYPT_OK;
}

// By extension type; none for other extensions and the private key usage period.
constexpr DecodeInto kDecoders[] = {
    nullptr,
    decodeInto<CERTAuthorityKeyIdentifier, AUTHORITY_KEYID, certDecodeExtAuthorityKeyIdentifier>,
    decodeInto<CERTSubjectKeyIdentifier, ASN1_OCTET_STRING, certDecodeExtSubjectKeyIdentifier>,
    decodeInto<CERTKeyUsage, ASN1_BIT_STRING, certDecodeExtKeyUsage>,
    decodeInto<CERTExtKeyUsage, EXTENDED_KEY_USAGE, certDecodeExtExtKeyUsage>,
    nullptr,
    decodeInto<CERTGeneralNames, GENERAL_NAMES, certDecodeGeneralNames>,
    decodeInto<CERTGeneralNames, GENERAL_NAMES, certDecodeGeneralNames>,
    decodeInto<CERTBasicConstraints, BASIC_CONSTRAINTS, certDecodeExtBasicConstraints>,
    decodeInto<CERTCRLDistPoints, CRL_DIST_POINTS, certDecodeExtCRLDistPoints>,
    decodeInto<CERTAuthorityInfoAccess, AUTHORITY_INFO_ACCESS, certDecodeExtAuthorityInfoAccess>,
};
// The array is indexed directly by extension type, so its length must track the last type number.
static_assert(std::size(kDecoders) == CERT_EXT_AUTHORITY_INFO_ACCESS + 1);

int entryOf(Asn1Context* context, const X509_EXTENSION* extension, CERTExtension* entry) {
  // The library's getters take the extension as mutable but do not change it.
  auto* readable = const_cast<X509_EXTENSION*>(extension);
  const ASN1_OBJECT* identifier = X509_EXTENSION_get_object(readable);
  entry->type = static_cast<unsigned char>(cert::typeOfObject(cert::kExtensionTypes, identifier));
  // Any positive result counts as critical and maps to exactly 1; everything else maps to 0.
  entry->critical = X509_EXTENSION_get_critical(extension) > 0 ? 1 : 0;
  int result = cert::copyObject(context, identifier, &entry->identifier);
  if (result == HCRYPT_OK) result = cert::copyString(context, X509_EXTENSION_get_data(readable), &entry->value);
  // The decoder reads the value copied into the context just above, not the library's own data.
  const DecodeInto decode = kDecoders[entry->type];
  if (result != HCRYPT_OK || decode == nullptr) return result;
  // A decoding error is returned as is, which ends the whole conversion at this extension.
  return decode(context, entry->value.data, entry->value.length, &entry->decoded, &entry->pkiDecoded);
}

}  // namespace

extern "C" {

int certPKIExtensionsToCERTExtensions(Asn1Context* context, const X509_EXTENSIONS* pkiExtensions,
                                      CERTExtensions* extensions) {
  // Builds one entry for each extension in the stack, passing the context through the lambda so
  // every copy lands in the same Asn1Context.
  return cert::recordsOfStack<X509_EXTENSION>(context, pkiExtensions, &extensions->entries, &extensions->count,
                                              [context](const X509_EXTENSION* extension, CERTExtension* entry) {
                                                return entryOf(context, extension, entry);
                                              });
}

}
