#pragma once
// Object identifiers of digests and of RSA signatures to the layer's algorithm ids and back.
// Identifiers are compared by their DER content octets; the ones handed out are the library's
// built-in objects, which need no freeing. HCRYPT_ERR_ALGORITHM for anything outside the tables.

#include "trade_client/certpkitypes.h"

extern "C" {

// md5, id-sha1, md2, md4 to HCRYPT_HASH_MD5, _SHA1, _MD2, _MD4.
int certASN1OBJIDToHashAlg(const ASN1_OBJECT* identifier, int* hashId);
int certHashAlgToASN1OBJID(int hashId, const ASN1_OBJECT** identifier);
// The PKCS #1 signature identifiers with md5, sha1, md2 and md4, and the OIW md5WithRSA and
// sha1WithRSA, to the digest id and HCRYPT_PKC_RSA.
int certASN1OBJIDToHashSigAlg(const ASN1_OBJECT* identifier, int* hashId, int* pkcId);
// The PKCS #1 identifier; the public-key id must be HCRYPT_PKC_RSA.
int certHashSigAlgToASN1OBJID(int hashId, int pkcId, const ASN1_OBJECT** identifier);

}
