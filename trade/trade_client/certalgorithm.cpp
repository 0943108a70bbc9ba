/*
 * Translates digest and RSA signature identifiers to the layer's algorithm ids and back through
 * two tables of id and identifier pairs. Identifier lookups compare content octets and take the
 * first matching entry. Id lookups take the first entry with that id, so in the signature table
 * the PKCS #1 entries are the ones encoded, since they come before the OIW ones that share their
 * digest ids. Signature lookups report HCRYPT_PKC_RSA as the key id, and encoding refuses any
 * other key id.
 */
#include "trade_client/certalgorithm.h"

#include <openssl/objects.h>

#include "trade_client/certasn1.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcrypthash.h"
#include "trade_client/hcryptpkc.h"

namespace {

constexpr cert::TypedNid kDigests[] = {
    {HCRYPT_HASH_MD5, NID_md5},
    {HCRYPT_HASH_SHA1, NID_sha1},
    {HCRYPT_HASH_MD2, NID_md2},
    {HCRYPT_HASH_MD4, NID_md4},
};

// The PKCS #1 identifiers come first: they are the ones encoded.
constexpr cert::TypedNid kSignatures[] = {
    {HCRYPT_HASH_MD5, NID_md5WithRSAEncryption}, {HCRYPT_HASH_SHA1, NID_sha1WithRSAEncryption},
    {HCRYPT_HASH_MD2, NID_md2WithRSAEncryption}, {HCRYPT_HASH_MD4, NID_md4WithRSAEncryption},
    {HCRYPT_HASH_MD5, NID_md5WithRSA},           {HCRYPT_HASH_SHA1, NID_sha1WithRSA},
};

// A null identifier counts as no match; the id is written only when a match is found.
int idOf(std::span<const cert::TypedNid> table, const ASN1_OBJECT* identifier, int* id) {
  const int found = identifier != nullptr ? cert::typeOfObject(table, identifier) : 0;
  if (found == 0) return HCRYPT_ERR_ALGORITHM;
  *id = found;
  return HCRYPT_OK;
}

// Id 0 is refused outright, whatever the table holds; the identifier is written only on success.
int identifierOf(std::span<const cert::TypedNid> table, int id, const ASN1_OBJECT** identifier) {
  const int nid = cert::nidOfType(table, id);
  if (id == 0 || nid == NID_undef) return HCRYPT_ERR_ALGORITHM;
  *identifier = OBJ_nid2obj(nid);
  return HCRYPT_OK;
}

}  // namespace

extern "C" {

int certASN1OBJIDToHashAlg(const ASN1_OBJECT* identifier, int* hashId) { return idOf(kDigests, identifier, hashId); }

int certHashAlgToASN1OBJID(int hashId, const ASN1_OBJECT** identifier) {
  return identifierOf(kDigests, hashId, identifier);
}

int certASN1OBJIDToHashSigAlg(const ASN1_OBJECT* identifier, int* hashId, int* pkcId) {
  const int result = idOf(kSignatures, identifier, hashId);
  if (result == HCRYPT_OK) *pkcId = HCRYPT_PKC_RSA;
  return result;
}

// For example HCRYPT_HASH_SHA1 gives sha1WithRSAEncryption, never sha1WithRSA, because the lookup
// stops at the first sha1 entry.
int certHashSigAlgToASN1OBJID(int hashId, int pkcId, const ASN1_OBJECT** identifier) {
  if (pkcId != HCRYPT_PKC_RSA) return HCRYPT_ERR_ALGORITHM;
  return identifierOf(kSignatures, hashId, identifier);
}

}
