#pragma once
// The cryptographic library's ASN.1 structures that the certificate conversions take and hand
// out, declared without its X.509 headers.

#include <openssl/types.h>

typedef struct X509_name_entry_st X509_NAME_ENTRY;
typedef struct X509_extension_st X509_EXTENSION;
typedef struct GENERAL_NAME_st GENERAL_NAME;
typedef struct stack_st_GENERAL_NAME GENERAL_NAMES;
typedef struct stack_st_ASN1_OBJECT EXTENDED_KEY_USAGE;
typedef struct BASIC_CONSTRAINTS_st BASIC_CONSTRAINTS;
typedef struct stack_st_DIST_POINT CRL_DIST_POINTS;
typedef struct stack_st_ACCESS_DESCRIPTION AUTHORITY_INFO_ACCESS;
typedef struct stack_st_X509_EXTENSION X509_EXTENSIONS;
// One relative distinguished name: its attributes, as the library holds a CRL distribution
// point's name relative to the issuer.
typedef struct stack_st_X509_NAME_ENTRY PKIRelativeDistinguishedName;
typedef struct DIST_POINT_NAME_st DIST_POINT_NAME;
typedef struct ACCESS_DESCRIPTION_st ACCESS_DESCRIPTION;
