#pragma once
// Distinguished names in flat form: elements of one attribute each, in the order of the name's
// sequence, with their conversions to and from the library's names and relative names, and the
// text form. Results: see hcrypt.h; what a conversion hands out lives in the Asn1Context.

#include "trade_client/certbytes.h"
#include "trade_client/certchardata.h"
#include "trade_client/certowned.h"

// Attribute types of name elements; 0 is any other attribute, carried by its own identifier.
enum {
  CERT_NAME_OTHER = 0,
  CERT_NAME_COUNTRY = 1,
  CERT_NAME_LOCALITY = 2,
  CERT_NAME_STATE_OR_PROVINCE = 3,
  CERT_NAME_ORGANIZATION = 4,
  CERT_NAME_ORGANIZATIONAL_UNIT = 5,
  CERT_NAME_COMMON_NAME = 6,
  CERT_NAME_EMAIL = 7,  // its value is always encoded as IA5String
};

typedef struct CERTNameElem {
  unsigned char type;
  CERTBytes identifier;  // encoded only for type 0; set for every decoded element
  CERTCharData value;
} CERTNameElem;

typedef struct CERTName {
  int count;
  CERTNameElem* elements;
} CERTName;

extern "C" {

// A relative name of the one attribute; HCRYPT_ERR_MALFORMED for type 0 without a valid
// identifier or a type past the table.
int certCERTNameElemToPKIRelativeDistinguishedName(Asn1Context* context, const CERTNameElem* element,
                                                    PKIRelativeDistinguishedName** rdn);
// HCRYPT_ERR_MALFORMED unless the relative name holds exactly one attribute.
int certPKIRelativeDistinguishedNameToCERTNameElem(Asn1Context* context, const PKIRelativeDistinguishedName* rdn,
                                                    CERTNameElem* element);
// One relative name per element, in order.
int certCERTNameToPKIName(Asn1Context* context, const CERTName* name, X509_NAME** pkiName);
// HCRYPT_ERR_MALFORMED when a relative name holds more than one attribute.
int certPKINameToCERTName(Asn1Context* context, const X509_NAME* pkiName, CERTName* name);
// "cn=...,o=...,c=..." from the last element to the first: elements of type 0 are skipped,
// BMP and UTF-8 values converted to the local code page through a 256-byte buffer (its codes
// end the function), and an element that would bring the text to 1008 bytes or more is left
// out. The text is zero-terminated; its length does not count the zero.
int certCERTNameToDN(Asn1Context* context, const CERTName* name, const char** text, int* length);

}

namespace cert {

int relativeNameOfElem(const CERTNameElem& element, Owned<PKIRelativeDistinguishedName>* rdn);
int elemOfRelativeName(Asn1Context* context, const PKIRelativeDistinguishedName* rdn, CERTNameElem* element);
int nameOfRecord(const CERTName& name, Owned<X509_NAME>* pkiName);
int recordOfName(Asn1Context* context, const X509_NAME* pkiName, CERTName* name);

}  // namespace cert
