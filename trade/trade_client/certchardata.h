#pragma once
// Character strings of certificates in flat form, with their DER codec and the directory-string
// check. Results: see hcrypt.h; decoded characters live in the Asn1Context.

#include "trade_client/certowned.h"

// ASN.1 universal tags of the strings; 0 stands for PrintableString when encoding.
enum {
  CERT_TAG_UTF8 = 12,
  CERT_TAG_NUMERIC = 18,
  CERT_TAG_PRINTABLE = 19,
  CERT_TAG_TELETEX = 20,
  CERT_TAG_VIDEOTEX = 21,
  CERT_TAG_IA5 = 22,
  CERT_TAG_GRAPHIC = 25,
  CERT_TAG_VISIBLE = 26,
  CERT_TAG_GENERAL = 27,
  CERT_TAG_UNIVERSAL = 28,
  CERT_TAG_BMP = 30,
};

typedef struct CERTCharData {
  unsigned char tag;
  int length;  // bytes
  // BMPString: 16-bit units in the machine's order, ended by a zero unit; else bytes. Decoded
  // values are always zero-terminated.
  const void* data;
} CERTCharData;

extern "C" {

// The DER of the string. BMPString takes its units up to the zero unit; other tags with length
// 0 take the bytes up to the zero byte. HCRYPT_ERR_MALFORMED for a tag outside the list.
int certEncodeCharData(Asn1Context* context, const CERTCharData* value, const unsigned char** der, int* length);
// The record of a DER string of a listed tag; a BMPString becomes units, length = units * 2.
// HCRYPT_ERR_MALFORMED for any other tag or a malformed encoding.
int certDecodeCharData(Asn1Context* context, const unsigned char* der, int length, CERTCharData* value);
// Length and alphabet by tag (UTF-8 counted in characters, Universal in 4-byte and BMP in 2-byte
// characters, Printable and Teletex in bytes), 1 to maximum; maximum 0 or less: no upper bound.
// OS_ERR_BAD_UTF8 for malformed UTF-8; HCRYPT_ERR_MALFORMED for every other failure.
int certCheckDirectoryString(const CERTCharData* value, int maximum);

}

namespace cert {

// A string of the value's tag (0 as PrintableString) with its bytes as encoded, BMP units in
// network order; HCRYPT_ERR_MALFORMED for a tag outside the list or a missing value.
int stringOfCharData(const CERTCharData& value, Owned<ASN1_STRING>* string);
// The string's value copied into the context; HCRYPT_ERR_MALFORMED for a type outside the list.
int charDataOfString(Asn1Context* context, const ASN1_STRING* string, CERTCharData* value);
// The bytes of a value that is not BMP, up to its length, or to its zero byte when the length is 0.
int charDataByteLength(const CERTCharData& value);

}  // namespace cert
