#pragma once
// Password-based encryption (PBES1 of PKCS #5) and the conversions between an RSA key context
// and an X.509 SubjectPublicKeyInfo. Results: see hcrypt.h.

struct Asn1Context;
struct PkcContext;
struct PKISubjectPublicKeyInfo;

extern "C" {

// Key and initial vector from PBKDF1: T = digest^count(password, salt); the key is T from its
// first byte, the initial vector follows it. Padding on; direction as convInit. The output holds
// the input length plus one block.
int certPBECrypt(int hashId, int cipherId, int direction, const unsigned char* password, int passwordLength,
                 const unsigned char* salt, int saltLength, int count, const unsigned char* input,
                 int inputLength, unsigned char* output, int* outLength);

// The parameters must be the DER NULL (HCRYPT_ERR_MALFORMED) and the algorithm rsaEncryption
// (HCRYPT_ERR_ALGORITHM); a new context receives the key.
int certPKISubjectPublicKeyInfoToPKCCtx(const PKISubjectPublicKeyInfo* info, PkcContext** context);
// Fills info from an RSA key context; its key bytes are allocated in the Asn1Context.
int certPKCCtxToPKISubjectPublicKeyInfo(Asn1Context* asn1, PkcContext* context, PKISubjectPublicKeyInfo* info);

}
