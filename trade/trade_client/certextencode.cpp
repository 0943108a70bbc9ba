/*
 * Encodes the value of each of eight certificate extensions as DER, either from a library
 * structure the caller already has or from a flat record built into one first. Each public encoder
 * hands its structure, its encode function and its buffer limit to encodeExtension, which prefers
 * the given structure and otherwise calls a builder. The builders work bottom-up. optionalPart
 * fills the members whose record pointer is set, and stackOfRecords turns counted arrays into
 * library stacks. Every builder writes its output only once all its parts succeed, so on failure
 * the partly built structure is dropped.
 */
#include <openssl/x509v3.h>

#include "trade_client/certasn1.h"
#include "trade_client/certexttables.h"
#include "trade_client/certextensions.h"

namespace {

// Encodes the given structure, or else the one built from the record, within the limit.
template <typename Pki, typename Record, typename Build>
int encodeExtension(Asn1Context* context, const Record* record, const Pki* pki, int (*i2d)(const Pki*, unsigned char**),
                    int limit, const unsigned char** der, int* length, Build build) {
  // A given structure wins: the record is then not read at all, even when it is also set.
  if (pki != nullptr) return cert::encodeWithin(context, i2d, pki, limit, der, length);
  // With neither a structure nor a record there is nothing to encode, so this is reported as
  // malformed input.
  if (record == nullptr) return HCRYPT_ERR_MALFORMED;
  cert::Owned<Pki> built;
  // The built structure lives only in this call; only the encoding made within the limit is handed
  // out.
  const int result = build(*record, &built);
  return result != HCRYPT_OK ? result : cert::encodeWithin(context, i2d, built.get(), limit, der, length);
}

// Builds an optional part of a structure into the member, which frees it with the structure.
template <typename Record, typename Part, typename Build>
int optionalPart(const Record* record, Part** member, Build build) {
  // A null record is not an error: the member keeps its prior value and the part is left out of
  // the encoding.
  if (record == nullptr) return HCRYPT_OK;
  cert::Owned<Part> part;
  // The part is stored even when the build fails, so whatever was built is released along with the
  // caller's structure, which the caller then drops.
  const int result = build(*record, &part);
  *member = part.release();
  return result;
}

// Shared by key usage and by the reason flags of distribution points. A null bit string can only
// mean the allocation failed.
int maskPart(unsigned int mask, cert::Owned<ASN1_STRING>* bits) {
  *bits = cert::bitStringOfMask(mask);
  return *bits != nullptr ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY;
}

// Here a null integer means the content octets could not form an INTEGER, so it reports malformed
// input rather than a lack of memory.
int integerPart(const CERTBytes& content, cert::Owned<ASN1_STRING>* integer) {
  *integer = cert::integerOfContent(content.data, content.length);
  return *integer != nullptr ? HCRYPT_OK : HCRYPT_ERR_MALFORMED;
}

// The key identifier, issuer and serial number are built in that order, and the first failure
// stops the rest. Because id is set only on success, a failed build leaves the caller's holder
// untouched.
int authorityKeyIdOf(const CERTAuthorityKeyIdentifier& record, cert::Owned<AUTHORITY_KEYID>* id) {
  cert::Owned<AUTHORITY_KEYID> built(AUTHORITY_KEYID_new());
  if (built == nullptr) return HCRYPT_ERR_NO_MEMORY;
  int result = optionalPart(record.keyIdentifier, &built->keyid, cert::octetStringOf);
  if (result == HCRYPT_OK) result = optionalPart(record.issuer, &built->issuer, cert::generalNamesOfRecord);
  if (result == HCRYPT_OK) result = optionalPart(record.serialNumber, &built->serial, integerPart);
  if (result == HCRYPT_OK) *id = std::move(built);
  return result;
}

// Adapts the record to the builder signature that encodeExtension expects; the octet string holds
// the key identifier bytes as given.
int subjectKeyIdOf(const CERTSubjectKeyIdentifier& record, cert::Owned<ASN1_STRING>* id) {
  return cert::octetStringOf(record.keyIdentifier, id);
}

int keyUsageOf(const CERTKeyUsage& record, cert::Owned<ASN1_STRING>* bits) { return maskPart(record.mask, bits); }

// One purpose becomes one object; the stack builder calls this once for each of the count
// purposes.
int purposeOf(const CERTKeyPurpose& purpose, cert::Owned<ASN1_OBJECT>* object) {
  return cert::objectOfType(cert::kKeyPurposes, purpose.type, purpose.identifier, object);
}

int extKeyUsageOf(const CERTExtKeyUsage& record, cert::Owned<EXTENDED_KEY_USAGE>* usage) {
  return cert::stackOfRecords<ASN1_OBJECT>(record.purposes, record.count, usage, purposeOf);
}

// A negative length is rejected before anything is allocated. ASN1_INTEGER_set returns 1 on
// success, so any other result is treated as a lack of memory.
int pathLengthOf(const int& pathLength, cert::Owned<ASN1_STRING>* integer) {
  if (pathLength < 0) return HCRYPT_ERR_MALFORMED;
  integer->reset(ASN1_INTEGER_new());
  return *integer != nullptr && ASN1_INTEGER_set(integer->get(), pathLength) == 1 ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY;
}

int basicConstraintsOf(const CERTBasicConstraints& record, cert::Owned<BASIC_CONSTRAINTS>* constraints) {
  cert::Owned<BASIC_CONSTRAINTS> built(BASIC_CONSTRAINTS_new());
  if (built == nullptr) return HCRYPT_ERR_NO_MEMORY;
  // Any non-zero cA is stored as 0xFF, so a cA of 1 and a cA of 2 encode alike.
  built->ca = record.cA != 0 ? 0xFF : 0;
  const int result = optionalPart(record.pathLength, &built->pathlen, pathLengthOf);
  if (result == HCRYPT_OK) *constraints = std::move(built);
  return result;
}

int pointNameOf(const CERTDistPointName& record, cert::Owned<DIST_POINT_NAME>* name) {
  cert::Owned<DIST_POINT_NAME> built(DIST_POINT_NAME_new());
  if (built == nullptr) return HCRYPT_ERR_NO_MEMORY;
  // An unknown choice skips both branches and keeps this result. For example, a choice of 3 gives
  // malformed input.
  int result = HCRYPT_ERR_MALFORMED;
  if (record.choice == CERT_POINT_FULL_NAME) {
    // The library tells the full name (type 0) from the relative name (type 1) by this field,
    // which must agree with the union member filled below.
    built->type = 0;
    result = optionalPart(&record.u.fullName, &built->name.fullname, cert::generalNamesOfRecord);
  } else if (record.choice == CERT_POINT_RELATIVE_NAME) {
    built->type = 1;
    result = optionalPart(&record.u.relativeName, &built->name.relativename, cert::relativeNameOfElem);
  }
  if (result == HCRYPT_OK) *name = std::move(built);
  return result;
}

int pointOf(const CERTDistPoint& record, cert::Owned<DIST_POINT>* point) {
  cert::Owned<DIST_POINT> built(DIST_POINT_new());
  if (built == nullptr) return HCRYPT_ERR_NO_MEMORY;
  // The name, reasons and CRL issuer are each optional and are built in that order; the first
  // failure stops the rest.
  int result = optionalPart(record.name, &built->distpoint, pointNameOf);
  if (result == HCRYPT_OK) result = optionalPart(record.reasons, &built->reasons, maskPart);
  if (result == HCRYPT_OK) result = optionalPart(record.crlIssuer, &built->CRLissuer, cert::generalNamesOfRecord);
  if (result == HCRYPT_OK) *point = std::move(built);
  return result;
}

int crlDistPointsOf(const CERTCRLDistPoints& record, cert::Owned<CRL_DIST_POINTS>* points) {
  return cert::stackOfRecords<DIST_POINT>(record.points, record.count, points, pointOf);
}

int accessOf(const CERTAccessDescription& record, cert::Owned<ACCESS_DESCRIPTION>* access) {
  cert::Owned<ASN1_OBJECT> method;
  // The method and location are built before the description, so a failure in either allocates no
  // description.
  int result = cert::objectOfType(cert::kAccessMethods, record.method, record.methodIdentifier, &method);
  cert::Owned<GENERAL_NAME> location;
  if (result == HCRYPT_OK) result = cert::generalNameOfRecord(record.location, &location);
  if (result != HCRYPT_OK) return result;
  cert::Owned<ACCESS_DESCRIPTION> built(ACCESS_DESCRIPTION_new());
  if (built == nullptr) return HCRYPT_ERR_NO_MEMORY;
  // A new description comes with an empty location of its own.
  ASN1_OBJECT_free(built->method);
  built->method = method.release();
  GENERAL_NAME_free(built->location);
  built->location = location.release();
  *access = std::move(built);
  return HCRYPT_OK;
}

int authorityInfoAccessOf(const CERTAuthorityInfoAccess& record, cert::Owned<AUTHORITY_INFO_ACCESS>* access) {
  return cert::stackOfRecords<ACCESS_DESCRIPTION>(record.descriptions, record.count, access, accessOf);
}

}  // namespace

extern "C" {

int certEncodeExtAuthorityKeyIdentifier(Asn1Context* context, const CERTAuthorityKeyIdentifier* record,
                                        const AUTHORITY_KEYID* pki, const unsigned char** der, int* length) {
  // Each public encoder differs only in its types, its encode function and its limit constant; the
  // byte sizes are listed with the declarations.
  return encodeExtension(context, record, pki, i2d_AUTHORITY_KEYID, cert::kAuthorityKeyIdLimit, der, length,
                         authorityKeyIdOf);
}

int certEncodeExtSubjectKeyIdentifier(Asn1Context* context, const CERTSubjectKeyIdentifier* record,
                                      const ASN1_OCTET_STRING* pki, const unsigned char** der, int* length) {
  return encodeExtension(context, record, pki, i2d_ASN1_OCTET_STRING, cert::kSubjectKeyIdLimit, der, length,
                         subjectKeyIdOf);
}

int certEncodeExtKeyUsage(Asn1Context* context, const CERTKeyUsage* record, const ASN1_BIT_STRING* pki,
                          const unsigned char** der, int* length) {
  return encodeExtension(context, record, pki, i2d_ASN1_BIT_STRING, cert::kKeyUsageLimit, der, length, keyUsageOf);
}

int certEncodeExtExtKeyUsage(Asn1Context* context, const CERTExtKeyUsage* record, const EXTENDED_KEY_USAGE* pki,
                             const unsigned char** der, int* length) {
  return encodeExtension(context, record, pki, i2d_EXTENDED_KEY_USAGE, cert::kExtKeyUsageLimit, der, length,
                         extKeyUsageOf);
}

int certEncodeGeneralNames(Asn1Context* context, const CERTGeneralNames* record, const GENERAL_NAMES* pki,
                           const unsigned char** der, int* length) {
  // Serves both the subject and the issuer alternative names, whose values have the same form.
  return encodeExtension(context, record, pki, i2d_GENERAL_NAMES, cert::kGeneralNamesLimit, der, length,
                         cert::generalNamesOfRecord);
}

int certEncodeExtBasicConstraints(Asn1Context* context, const CERTBasicConstraints* record,
                                  const BASIC_CONSTRAINTS* pki, const unsigned char** der, int* length) {
  return encodeExtension(context, record, pki, i2d_BASIC_CONSTRAINTS, cert::kBasicConstraintsLimit, der, length,
                         basicConstraintsOf);
}

int certEncodeExtCRLDistPoints(Asn1Context* context, const CERTCRLDistPoints* record, const CRL_DIST_POINTS* pki,
                               const unsigned char** der, int* length) {
  return encodeExtension(context, record, pki, i2d_CRL_DIST_POINTS, cert::kCrlDistPointsLimit, der, length,
                         crlDistPointsOf);
}

int certEncodeExtAuthorityInfoAccess(Asn1Context* context, const CERTAuthorityInfoAccess* record,
                                     const AUTHORITY_INFO_ACCESS* pki, const unsigned char** der, int* length) {
  return encodeExtension(context, record, pki, i2d_AUTHORITY_INFO_ACCESS, cert::kAuthorityInfoAccessLimit, der,
                         length, authorityInfoAccessOf);
}

}
