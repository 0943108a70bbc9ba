#pragma once
// Digests by numeric id: 0 (null, digest length 0), 0x1001 MD2 (every step fails),
// 0x1002 MD4, 0x1003 MD5, 0x1004 SHA-0, 0x1005 SHA-1, 0x1006 RIPEMD-160, 0x1007 MDC-2.
// A context is wiped with zeros before it is freed. Results: see hcrypt.h.

enum {
  HCRYPT_HASH_NULL = 0,
  HCRYPT_HASH_MD2 = 0x1001,
  HCRYPT_HASH_MD4 = 0x1002,
  HCRYPT_HASH_MD5 = 0x1003,
  HCRYPT_HASH_SHA0 = 0x1004,
  HCRYPT_HASH_SHA1 = 0x1005,
  HCRYPT_HASH_RIPEMD160 = 0x1006,
  HCRYPT_HASH_MDC2 = 0x1007,
};

// Queries of hashCtrl and hashAlgCtrl.
enum { HCRYPT_HASH_QUERY_ID = 0, HCRYPT_HASH_QUERY_LENGTH = 1, HCRYPT_HASH_QUERY_BLOCK = 2 };

// The longest digest of the table, for callers' buffers.
enum { HCRYPT_HASH_MAX_LENGTH = 20 };

struct HashContext;

extern "C" {

int hashCreate(int id, HashContext** context);
void hashDestroy(HashContext* context);
// HCRYPT_ERR_ALGORITHM when the contexts hold different algorithms.
int hashCopy(HashContext* destination, const HashContext* source);
int hashInit(HashContext* context);
int hashUpdate(HashContext* context, const void* data, int length);
// Writes the digest and, when length is given, its length.
int hashFinal(HashContext* context, unsigned char* digest, int* length);
// Init, update and final on an existing context.
int hashData(HashContext* context, const void* data, int length, unsigned char* digest,
             int* digestLength);
// The same in a temporary context, wiped and freed in every case.
int hashAlgData(int id, const void* data, int length, unsigned char* digest, int* digestLength);
int hashCtrl(const HashContext* context, int query, int unused, int* value);
int hashAlgCtrl(int id, int query, int unused, int* value);

}
