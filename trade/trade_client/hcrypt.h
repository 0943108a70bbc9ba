#pragma once
// The crypto layer's start and end and its result codes. Every function of the layer answers 0
// or one of the negative codes below. Contexts are created per use and belong to the caller; the
// layer shares no state between them, takes no lock and needs no hcryptInit before use: the
// cryptographic library's providers are loaded on the first call of any create function.

#include "config/oslock.h"

enum {
  HCRYPT_OK = 0,
  HCRYPT_ERR_DIGEST = -1005,
  HCRYPT_ERR_ALGORITHM = -1201,
  HCRYPT_ERR_NO_MEMORY = -1202,
  HCRYPT_ERR_UNSUPPORTED = -1203,
  HCRYPT_ERR_INCOMPLETE_BLOCK = -1204,
  HCRYPT_ERR_BAD_PADDING = -1205,
  HCRYPT_ERR_BUFFER_SMALL = -1207,
  HCRYPT_ERR_KEY_GENERATION = -1208,
  HCRYPT_ERR_KEY_CHECK = -1209,
  HCRYPT_ERR_KEY_IMPORT = -1210,
  HCRYPT_ERR_RSA = -1212,
  HCRYPT_ERR_RANDOM = -1213,
  HCRYPT_ERR_MALFORMED = -1251,
  HCRYPT_ERR_ASN1_ALLOC = -1100,
};

extern "C" {

// Held for callers that serialise their own use of the random generator and of RSA keys; no
// function of the layer takes them. Null before hcryptInit and after hcryptEnd.
extern osLockHandle randLock;
extern osLockHandle rsaLock;

// 0 at once when already initialised; else creates the locks (undoing everything and answering
// the portability layer's code when one cannot be made) and loads the providers.
int hcryptInit(void);
// Destroys the locks when initialised; does nothing otherwise.
void hcryptEnd(void);
// Frees memory the layer allocated with the C allocator; null is ignored.
void hcryptFree(void* memory);

}
