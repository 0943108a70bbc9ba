#pragma once
// The RSA key object (id 0x3000) of the crypto layer: key generation, raw key blobs, the DER
// forms of PKCS #1, PKCS #8 and X.509, and the RSA operations. A context is wiped before it is
// freed. Results: see hcrypt.h.
//
// Raw public blob: two 16-bit big-endian lengths (modulus, public exponent), then the numbers as
// unsigned big-endian integers. Raw private blob: eight lengths (modulus, public exponent,
// private exponent, first and second prime, first and second prime exponent, coefficient), then
// the eight numbers. Import accepts numbers with leading zero bytes.
//
// Password argument of controls 4 and 8: a native 32-bit length followed by the password bytes.

enum { HCRYPT_PKC_RSA = 0x3000 };

// Controls of pkcCtrl: value, data, length in/out, password.
enum {
  HCRYPT_PKC_CTRL_ID = 0,                   // data: int out
  HCRYPT_PKC_EXPORT_PUBLIC_DER = 1,         // data: output or null; length: capacity in, length out
  HCRYPT_PKC_EXPORT_PRIVATE_DER = 2,        // RSAPrivateKey
  HCRYPT_PKC_EXPORT_PRIVATE_INFO = 3,       // PrivateKeyInfo
  HCRYPT_PKC_EXPORT_ENCRYPTED_INFO = 4,     // EncryptedPrivateKeyInfo; password required
  HCRYPT_PKC_IMPORT_PUBLIC_DER = 5,         // value: input length; data: input
  HCRYPT_PKC_IMPORT_PRIVATE_DER = 6,        // as 5; a null length asks for the key check
  HCRYPT_PKC_IMPORT_PRIVATE_INFO = 7,
  HCRYPT_PKC_IMPORT_ENCRYPTED_INFO = 8,     // password required
  HCRYPT_PKC_MODULUS_BYTES = 9,             // data: int out
  HCRYPT_PKC_GENERATE = 10,                 // value: modulus bits; public exponent 65537
  HCRYPT_PKC_EXPORT_PUBLIC_BLOB = 11,       // the needed length is always written
  HCRYPT_PKC_IMPORT_PUBLIC_BLOB = 12,       // value: blob length; data: blob
  HCRYPT_PKC_IMPORT_SUBJECT_PUBLIC_KEY = 19,
  HCRYPT_PKC_IMPORT_PRIVATE_BLOB = 20,
  HCRYPT_PKC_EXPORT_PRIVATE_BLOB = 21,
};

// Flags of pkcEncrypt and pkcDecrypt: the library's padding mode, plus a bit that forces the
// public key.
enum { HCRYPT_PKC_PKCS1_PADDING = 1, HCRYPT_PKC_USE_PUBLIC = 0x10 };

// Keys larger than this are refused on import (the library's own limit).
enum { HCRYPT_PKC_MAX_MODULUS_BITS = 16384 };

struct PkcContext;

extern "C" {

// HCRYPT_ERR_ALGORITHM for any id but 0x3000; 1 when the key object cannot be made.
int pkcCreate(int id, PkcContext** context);
void pkcDestroy(PkcContext* context);
int pkcCtrl(PkcContext* context, int control, int value, void* data, int* length, const void* password);
// The output holds the modulus size (control 9) in bytes. The public key is used when flags
// has HCRYPT_PKC_USE_PUBLIC or the key has no private exponent, else the private key.
int pkcEncrypt(PkcContext* context, const unsigned char* input, int inputLength, unsigned char* output,
               int* outLength, int flags);
int pkcDecrypt(PkcContext* context, const unsigned char* input, int inputLength, unsigned char* output,
               int* outLength, int flags);
// The library's signature with its digest identifier: 1 on success, 0 on failure.
int pkcSign(PkcContext* context, int digestType, const unsigned char* digest, int digestLength,
            unsigned char* signature, int* signatureLength);
int pkcVerify(PkcContext* context, int digestType, const unsigned char* digest, int digestLength,
              const unsigned char* signature, int signatureLength);

}
