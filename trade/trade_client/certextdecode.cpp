/*
 * Decodes X.509 extension DER into flat records in the context and, when asked, hands out the
 * library's structure too. Every public decoder goes through decodeExtension: decodeWhole parses
 * exactly the given bytes, and a converter fills the record from the structure. The structure then
 * goes to keepIn with the context. Optional parts go through optionalRecord, which allocates a
 * zeroed record only when the part is present, and lists go through recordsOfStack. Everything a
 * record points to lives in the context until it is destroyed.
 */
#include <openssl/x509v3.h>

#include <climits>
#include <cstdint>

#include "trade_client/certasn1.h"
#include "trade_client/certexttables.h"
#include "trade_client/certextensions.h"

namespace {

// Decodes exactly length bytes, fills the record when asked, hands out the structure when asked.
template <typename Pki, typename Record, typename Convert>
int decodeExtension(Asn1Context* context, Pki* (*d2i)(Pki**, const unsigned char**, long), const unsigned char* der,
                    int length, Record* record, Pki** pki, Convert convert) {
  // The structure pointer is cleared first, so a failure before keepIn leaves it null.
  if (pki != nullptr) *pki = nullptr;
  cert::Owned<Pki> decoded = cert::decodeWhole(d2i, der, length);
  if (decoded == nullptr) return HCRYPT_ERR_MALFORMED;
  // A null record skips conversion, so a caller can check the encoding or obtain only the
  // structure.
  if (record != nullptr) {
    const int result = convert(context, *decoded, record);
    // A failed conversion returns with the record partly filled; what it already allocated stays
    // in the context.
    if (result != HCRYPT_OK) return result;
  }
  // The structure is moved to keepIn only when the caller asks for it.
  return pki != nullptr ? cert::keepIn(context, std::move(decoded), pki) : HCRYPT_OK;
}

// A record in the context for an optional part, null when the part is absent.
template <typename Source, typename Record, typename Convert>
int optionalRecord(Asn1Context* context, const Source* source, Record** record, Convert convert) {
  *record = nullptr;
  // An absent part is not an error: the record pointer stays null.
  if (source == nullptr) return HCRYPT_OK;
  const int result = cert::newRecord(context, record);
  // On a conversion failure the pointer still refers to the partly filled record.
  return result != HCRYPT_OK ? result : convert(context, source, *record);
}

// Ignores the context so that maskOfBitString fits the converter shape that optionalRecord calls.
int maskRecord(Asn1Context*, const ASN1_BIT_STRING* bits, unsigned int* mask) {
  return cert::maskOfBitString(bits, mask);
}

int authorityKeyIdRecord(Asn1Context* context, const AUTHORITY_KEYID& id, CERTAuthorityKeyIdentifier* record) {
  // Key identifier, issuer and serial are each optional and converted in that order, stopping at
  // the first failure; the serial keeps its two's complement content octets.
  int result = optionalRecord(context, id.keyid, &record->keyIdentifier, cert::copyString);
  if (result == HCRYPT_OK) result = optionalRecord(context, id.issuer, &record->issuer, cert::recordOfGeneralNames);
  if (result == HCRYPT_OK) result = optionalRecord(context, id.serial, &record->serialNumber, cert::copyInteger);
  return result;
}

int subjectKeyIdRecord(Asn1Context* context, const ASN1_OCTET_STRING& id, CERTSubjectKeyIdentifier* record) {
  return cert::copyString(context, &id, &record->keyIdentifier);
}

int keyUsageRecord(Asn1Context* context, const ASN1_BIT_STRING& bits, CERTKeyUsage* record) {
  return maskRecord(context, &bits, &record->mask);
}

int purposeRecord(Asn1Context* context, const ASN1_OBJECT* purpose, CERTKeyPurpose* record) {
  // An identifier missing from kKeyPurposes gives type 0; the identifier itself is copied either
  // way, so unknown purposes survive.
  record->type = static_cast<unsigned char>(cert::typeOfObject(cert::kKeyPurposes, purpose));
  return cert::copyObject(context, purpose, &record->identifier);
}

int extKeyUsageRecord(Asn1Context* context, const EXTENDED_KEY_USAGE& usage, CERTExtKeyUsage* record) {
  // Each object of the stack becomes one purpose record; an empty list gives count 0.
  return cert::recordsOfStack<ASN1_OBJECT>(context, &usage, &record->purposes, &record->count,
                                           [context](const ASN1_OBJECT* purpose, CERTKeyPurpose* converted) {
                                             return purposeRecord(context, purpose, converted);
                                           });
}

int generalNamesRecord(Asn1Context* context, const GENERAL_NAMES& names, CERTGeneralNames* record) {
  return cert::recordOfGeneralNames(context, &names, record);
}

int pathLengthRecord(Asn1Context*, const ASN1_INTEGER* integer, int* pathLength) {
  std::int64_t value = 0;
  // ASN1_INTEGER_get_int64 fails on values beyond 64 bits. Negatives and values above INT_MAX are
  // refused too, so -1 or 2^31 give HCRYPT_ERR_MALFORMED.
  if (ASN1_INTEGER_get_int64(&value, integer) != 1 || value < 0 || value > INT_MAX) return HCRYPT_ERR_MALFORMED;
  *pathLength = int(value);
  return HCRYPT_OK;
}

int basicConstraintsRecord(Asn1Context* context, const BASIC_CONSTRAINTS& constraints, CERTBasicConstraints* record) {
  // Any non-zero ca becomes 1; pathLength stays null when the constraint has no length.
  record->cA = constraints.ca != 0 ? 1 : 0;
  return optionalRecord(context, constraints.pathlen, &record->pathLength, pathLengthRecord);
}

int pointNameRecord(Asn1Context* context, const DIST_POINT_NAME* name, CERTDistPointName* record) {
  // The library's choice 0 is the full name and 1 the relative name; any other value is malformed.
  switch (name->type) {
    case 0:
      record->choice = CERT_POINT_FULL_NAME;
      return cert::recordOfGeneralNames(context, name->name.fullname, &record->u.fullName);
    case 1:
      record->choice = CERT_POINT_RELATIVE_NAME;
      return cert::elemOfRelativeName(context, name->name.relativename, &record->u.relativeName);
    default:
      return HCRYPT_ERR_MALFORMED;
  }
}

int pointRecord(Asn1Context* context, const DIST_POINT* point, CERTDistPoint* record) {
  // Name, reasons and CRL issuer are each optional. Reasons go through the same bit mapping as key
  // usage, so a reason past bit 31 fails.
  int result = optionalRecord(context, point->distpoint, &record->name, pointNameRecord);
  if (result == HCRYPT_OK) result = optionalRecord(context, point->reasons, &record->reasons, maskRecord);
  if (result == HCRYPT_OK)
    result = optionalRecord(context, point->CRLissuer, &record->crlIssuer, cert::recordOfGeneralNames);
  return result;
}

int crlDistPointsRecord(Asn1Context* context, const CRL_DIST_POINTS& points, CERTCRLDistPoints* record) {
  return cert::recordsOfStack<DIST_POINT>(context, &points, &record->points, &record->count,
                                          [context](const DIST_POINT* point, CERTDistPoint* converted) {
                                            return pointRecord(context, point, converted);
                                          });
}

int accessRecord(Asn1Context* context, const ACCESS_DESCRIPTION* access, CERTAccessDescription* record) {
  // Unknown methods get type 0 with the identifier kept, as for key purposes; the location is
  // required and converted directly.
  record->method = static_cast<unsigned char>(cert::typeOfObject(cert::kAccessMethods, access->method));
  const int result = cert::copyObject(context, access->method, &record->methodIdentifier);
  return result != HCRYPT_OK ? result : cert::recordOfGeneralName(context, access->location, &record->location);
}

int authorityInfoAccessRecord(Asn1Context* context, const AUTHORITY_INFO_ACCESS& access,
                              CERTAuthorityInfoAccess* record) {
  return cert::recordsOfStack<ACCESS_DESCRIPTION>(
      context, &access, &record->descriptions, &record->count,
      [context](const ACCESS_DESCRIPTION* description, CERTAccessDescription* converted) {
        return accessRecord(context, description, converted);
      });
}

}  // namespace

extern "C" {

int certDecodeExtAuthorityKeyIdentifier(Asn1Context* context, const unsigned char* der, int length,
                                        CERTAuthorityKeyIdentifier* record, AUTHORITY_KEYID** pki) {
  return decodeExtension(context, d2i_AUTHORITY_KEYID, der, length, record, pki, authorityKeyIdRecord);
}

int certDecodeExtSubjectKeyIdentifier(Asn1Context* context, const unsigned char* der, int length,
                                      CERTSubjectKeyIdentifier* record, ASN1_OCTET_STRING** pki) {
  // The subject key identifier is a bare OCTET STRING, so the library's generic decoder is used.
  return decodeExtension(context, d2i_ASN1_OCTET_STRING, der, length, record, pki, subjectKeyIdRecord);
}

int certDecodeExtKeyUsage(Asn1Context* context, const unsigned char* der, int length, CERTKeyUsage* record,
                          ASN1_BIT_STRING** pki) {
  // Key usage is a bare BIT STRING, read into the mask through maskOfBitString.
  return decodeExtension(context, d2i_ASN1_BIT_STRING, der, length, record, pki, keyUsageRecord);
}

int certDecodeExtExtKeyUsage(Asn1Context* context, const unsigned char* der, int length, CERTExtKeyUsage* record,
                             EXTENDED_KEY_USAGE** pki) {
  return decodeExtension(context, d2i_EXTENDED_KEY_USAGE, der, length, record, pki, extKeyUsageRecord);
}

int certDecodeGeneralNames(Asn1Context* context, const unsigned char* der, int length, CERTGeneralNames* record,
                           GENERAL_NAMES** pki) {
  return decodeExtension(context, d2i_GENERAL_NAMES, der, length, record, pki, generalNamesRecord);
}

int certDecodeExtBasicConstraints(Asn1Context* context, const unsigned char* der, int length,
                                  CERTBasicConstraints* record, BASIC_CONSTRAINTS** pki) {
  return decodeExtension(context, d2i_BASIC_CONSTRAINTS, der, length, record, pki, basicConstraintsRecord);
}

int certDecodeExtCRLDistPoints(Asn1Context* context, const unsigned char* der, int length, CERTCRLDistPoints* record,
                               CRL_DIST_POINTS** pki) {
  return decodeExtension(context, d2i_CRL_DIST_POINTS, der, length, record, pki, crlDistPointsRecord);
}

int certDecodeExtAuthorityInfoAccess(Asn1Context* context, const unsigned char* der, int length,
                                     CERTAuthorityInfoAccess* record, AUTHORITY_INFO_ACCESS** pki) {
  return decodeExtension(context, d2i_AUTHORITY_INFO_ACCESS, der, length, record, pki, authorityInfoAccessRecord);
}

}
