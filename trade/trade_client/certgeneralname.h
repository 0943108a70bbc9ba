#pragma once
// General names in flat form and their conversions to and from the library's GENERAL_NAME and
// GENERAL_NAMES. Results: see hcrypt.h; what a conversion hands out lives in the Asn1Context.

#include "trade_client/certbytes.h"
#include "trade_client/certname.h"
#include "trade_client/certowned.h"

// The alternatives of a general name.
enum {
  CERT_GN_OTHER_NAME = 1,
  CERT_GN_RFC822_NAME = 2,
  CERT_GN_DNS_NAME = 3,
  CERT_GN_X400_ADDRESS = 4,
  CERT_GN_DIRECTORY_NAME = 5,
  CERT_GN_EDI_PARTY_NAME = 6,
  CERT_GN_URI = 7,
  CERT_GN_IP_ADDRESS = 8,
  CERT_GN_REGISTERED_ID = 9,
};

// Texts (zero-terminated IA5) for 2, 3 and 7, a name for 5, bytes for 8 and the identifier's
// content octets for 9; the other alternatives carry nothing and cannot be encoded from a record.
typedef struct CERTGeneralName {
  unsigned char choice;
  union {
    const char* text;
    CERTName directoryName;
    CERTBytes bytes;
  } u;
} CERTGeneralName;

typedef struct CERTGeneralNames {
  int count;
  CERTGeneralName* names;
} CERTGeneralNames;

extern "C" {

int certPKIGeneralNameToCERTGeneralName(Asn1Context* context, const GENERAL_NAME* pkiName, CERTGeneralName* name);
// HCRYPT_ERR_MALFORMED for alternatives 1, 4 and 6, a missing text or an invalid identifier.
int certCERTGeneralNameToPKIGeneralName(Asn1Context* context, const CERTGeneralName* name, GENERAL_NAME** pkiName);
int certPKIGeneralNamesToCERTGeneralNames(Asn1Context* context, const GENERAL_NAMES* pkiNames, CERTGeneralNames* names);
int certCERTGeneralNamesToPKIGeneralNames(Asn1Context* context, const CERTGeneralNames* names,
                                          GENERAL_NAMES** pkiNames);

}

namespace cert {

int generalNameOfRecord(const CERTGeneralName& name, Owned<GENERAL_NAME>* pkiName);
int recordOfGeneralName(Asn1Context* context, const GENERAL_NAME* pkiName, CERTGeneralName* name);
int generalNamesOfRecord(const CERTGeneralNames& names, Owned<GENERAL_NAMES>* pkiNames);
int recordOfGeneralNames(Asn1Context* context, const GENERAL_NAMES* pkiNames, CERTGeneralNames* names);

}  // namespace cert
