#pragma once
// Internal: the RSA key of a public-key context and the key forms of its controls. Each import
// replaces the context's key only when it succeeds. Results: see hcrypt.h.

#include <openssl/types.h>

struct PkcContext {
  int id;
  RSA* rsa;
};

namespace hcrypt {

// True when the key has a modulus and public exponent to work with.
bool hasPublicKey(const RSA* rsa);
bool hasPrivateKey(const RSA* rsa);
// Replaces the context's key.
void replaceKey(PkcContext* context, RSA* rsa);
// Copies an encoding into the caller's output: a null output asks for the length; a short
// capacity gives HCRYPT_ERR_BUFFER_SMALL. The needed length is written in every case.
int deliver(const unsigned char* bytes, int length, void* output, int* capacity);

int exportPublicBlob(const RSA* rsa, void* output, int* capacity);
int exportPrivateBlob(const RSA* rsa, void* output, int* capacity);
int importPublicBlob(PkcContext* context, const unsigned char* blob, int length);
int importPrivateBlob(PkcContext* context, const unsigned char* blob, int length);

int exportPublicDer(const RSA* rsa, void* output, int* capacity);
int exportPrivateDer(const RSA* rsa, void* output, int* capacity);
int exportPrivateInfo(const RSA* rsa, void* output, int* capacity);
int exportEncryptedInfo(const RSA* rsa, const void* password, void* output, int* capacity);
int importPublicDer(PkcContext* context, const unsigned char* der, int length);
int importSubjectPublicKey(PkcContext* context, const unsigned char* der, int length);
// checkKey asks the library's consistency check of the imported key.
int importPrivateDer(PkcContext* context, const unsigned char* der, int length, bool checkKey);
int importPrivateInfo(PkcContext* context, const unsigned char* der, int length, bool checkKey);
int importEncryptedInfo(PkcContext* context, const unsigned char* der, int length, const void* password,
                        bool checkKey);

}  // namespace hcrypt
