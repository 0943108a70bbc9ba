#pragma once
// Certificate extensions in flat form: the records of the ten known extensions, the decoders
// and encoders of their values, and the conversion of a certificate's extension list. Results:
// see hcrypt.h; what a conversion hands out lives in the Asn1Context.
//
// Decoders take one extension value (DER) and fill the record and/or hand out the library's
// structure; either may be null. Encoders encode the given library structure unchanged, or else
// build it from the record. Each encoding must fit its work buffer (1024 bytes for authority key
// identifiers, general names, CRL distribution points and authority information access, 256 for
// extended key usage, 32 for basic constraints, key usage and subject key identifiers); a longer
// one fails with HCRYPT_ERR_BUFFER_SMALL and writes nothing.

#include "trade_client/certbytes.h"
#include "trade_client/certgeneralname.h"
#include "trade_client/certname.h"

enum {
  CERT_EXT_OTHER = 0,
  CERT_EXT_AUTHORITY_KEY_ID = 1,
  CERT_EXT_SUBJECT_KEY_ID = 2,
  CERT_EXT_KEY_USAGE = 3,
  CERT_EXT_EXT_KEY_USAGE = 4,
  CERT_EXT_PRIVATE_KEY_USAGE_PERIOD = 5,  // typed, not decoded
  CERT_EXT_SUBJECT_ALT_NAME = 6,
  CERT_EXT_ISSUER_ALT_NAME = 7,
  CERT_EXT_BASIC_CONSTRAINTS = 8,
  CERT_EXT_CRL_DIST_POINTS = 9,
  CERT_EXT_AUTHORITY_INFO_ACCESS = 10,
};

// Each member null when absent.
typedef struct CERTAuthorityKeyIdentifier {
  CERTBytes* keyIdentifier;
  CERTGeneralNames* issuer;
  CERTBytes* serialNumber;  // content octets of the INTEGER
} CERTAuthorityKeyIdentifier;

typedef struct CERTSubjectKeyIdentifier {
  CERTBytes keyIdentifier;
} CERTSubjectKeyIdentifier;

// Bit i is the key usage bit i (bit 0 digitalSignature).
typedef struct CERTKeyUsage {
  unsigned int mask;
} CERTKeyUsage;

enum {
  CERT_PURPOSE_OTHER = 0,
  CERT_PURPOSE_SERVER_AUTH = 1,
  CERT_PURPOSE_CLIENT_AUTH = 2,
  CERT_PURPOSE_CODE_SIGNING = 3,
  CERT_PURPOSE_EMAIL_PROTECTION = 4,
  CERT_PURPOSE_IPSEC_END_SYSTEM = 5,
  CERT_PURPOSE_IPSEC_TUNNEL = 6,
  CERT_PURPOSE_IPSEC_USER = 7,
  CERT_PURPOSE_TIME_STAMPING = 8,
};

// A non-zero type encodes as its standard identifier; type 0 as its own.
typedef struct CERTKeyPurpose {
  unsigned char type;
  CERTBytes identifier;
} CERTKeyPurpose;

typedef struct CERTExtKeyUsage {
  int count;
  CERTKeyPurpose* purposes;
} CERTExtKeyUsage;

typedef struct CERTBasicConstraints {
  unsigned char cA;
  int* pathLength;  // null when absent
} CERTBasicConstraints;

enum { CERT_POINT_FULL_NAME = 1, CERT_POINT_RELATIVE_NAME = 2 };

typedef struct CERTDistPointName {
  unsigned char choice;
  union {
    CERTGeneralNames fullName;
    CERTNameElem relativeName;  // relative to the CRL issuer
  } u;
} CERTDistPointName;

// Each member null when absent; bit i of the reasons is the reason flag bit i.
typedef struct CERTDistPoint {
  CERTDistPointName* name;
  unsigned int* reasons;
  CERTGeneralNames* crlIssuer;
} CERTDistPoint;

typedef struct CERTCRLDistPoints {
  int count;
  CERTDistPoint* points;
} CERTCRLDistPoints;

enum { CERT_ACCESS_OTHER = 0, CERT_ACCESS_OCSP = 1, CERT_ACCESS_CA_ISSUERS = 2 };

typedef struct CERTAccessDescription {
  unsigned char method;
  CERTBytes methodIdentifier;  // encoded only for method 0; set for every decoded description
  CERTGeneralName location;
} CERTAccessDescription;

typedef struct CERTAuthorityInfoAccess {
  int count;
  CERTAccessDescription* descriptions;
} CERTAuthorityInfoAccess;

typedef struct CERTExtension {
  unsigned char type;
  CERTBytes identifier;
  unsigned char critical;
  CERTBytes value;
  void* decoded;  // the record of the type above; null for types 0 and 5
  void* pkiDecoded;  // the library's structure the decoder handed out
} CERTExtension;

typedef struct CERTExtensions {
  int count;
  CERTExtension* entries;
} CERTExtensions;

extern "C" {

// Copies every extension; the known ones are typed and decoded, and the first decoding error
// ends the conversion.
int certPKIExtensionsToCERTExtensions(Asn1Context* context, const X509_EXTENSIONS* pkiExtensions,
                                      CERTExtensions* extensions);

int certDecodeExtAuthorityKeyIdentifier(Asn1Context* context, const unsigned char* der, int length,
                                        CERTAuthorityKeyIdentifier* record, AUTHORITY_KEYID** pki);
int certDecodeExtSubjectKeyIdentifier(Asn1Context* context, const unsigned char* der, int length,
                                      CERTSubjectKeyIdentifier* record, ASN1_OCTET_STRING** pki);
// HCRYPT_ERR_MALFORMED when a bit past 31 is set.
int certDecodeExtKeyUsage(Asn1Context* context, const unsigned char* der, int length, CERTKeyUsage* record,
                          ASN1_BIT_STRING** pki);
int certDecodeExtExtKeyUsage(Asn1Context* context, const unsigned char* der, int length, CERTExtKeyUsage* record,
                             EXTENDED_KEY_USAGE** pki);
int certDecodeGeneralNames(Asn1Context* context, const unsigned char* der, int length, CERTGeneralNames* record,
                           GENERAL_NAMES** pki);
// HCRYPT_ERR_MALFORMED for a path length outside 0 to INT_MAX.
int certDecodeExtBasicConstraints(Asn1Context* context, const unsigned char* der, int length,
                                  CERTBasicConstraints* record, BASIC_CONSTRAINTS** pki);
int certDecodeExtCRLDistPoints(Asn1Context* context, const unsigned char* der, int length, CERTCRLDistPoints* record,
                               CRL_DIST_POINTS** pki);
int certDecodeExtAuthorityInfoAccess(Asn1Context* context, const unsigned char* der, int length,
                                     CERTAuthorityInfoAccess* record, AUTHORITY_INFO_ACCESS** pki);

int certEncodeExtAuthorityKeyIdentifier(Asn1Context* context, const CERTAuthorityKeyIdentifier* record,
                                        const AUTHORITY_KEYID* pki, const unsigned char** der, int* length);
int certEncodeExtSubjectKeyIdentifier(Asn1Context* context, const CERTSubjectKeyIdentifier* record,
                                      const ASN1_OCTET_STRING* pki, const unsigned char** der, int* length);
// Bits 0 to 15 of the mask; the bit count is one more than the highest bit set.
int certEncodeExtKeyUsage(Asn1Context* context, const CERTKeyUsage* record, const ASN1_BIT_STRING* pki,
                          const unsigned char** der, int* length);
int certEncodeExtExtKeyUsage(Asn1Context* context, const CERTExtKeyUsage* record, const EXTENDED_KEY_USAGE* pki,
                             const unsigned char** der, int* length);
int certEncodeGeneralNames(Asn1Context* context, const CERTGeneralNames* record, const GENERAL_NAMES* pki,
                           const unsigned char** der, int* length);
int certEncodeExtBasicConstraints(Asn1Context* context, const CERTBasicConstraints* record,
                                  const BASIC_CONSTRAINTS* pki, const unsigned char** der, int* length);
int certEncodeExtCRLDistPoints(Asn1Context* context, const CERTCRLDistPoints* record, const CRL_DIST_POINTS* pki,
                               const unsigned char** der, int* length);
int certEncodeExtAuthorityInfoAccess(Asn1Context* context, const CERTAuthorityInfoAccess* record,
                                     const AUTHORITY_INFO_ACCESS* pki, const unsigned char** der, int* length);

}
