/*
 * Moves an RSA public key between an X.509 SubjectPublicKeyInfo and a key context, going through
 * the DER form of the key. The import owns the new context until the key is in, and destroys it on
 * failure. The export asks for the key's size with one query and fills the bytes with a second.
 */
#include "trade_client/certpki.h"

#include "trade_client/hcrypt.h"
#include "trade_client/hcryptpkc.h"
#include "trade_client/asn1context.h"
#include "trade_client/pkisubjectpublickeyinfo.h"

extern "C" {

int certPKISubjectPublicKeyInfoToPKCCtx(const PKISubjectPublicKeyInfo* info, PkcContext** context) {
  *context = nullptr;
  if (!pki::hasNullParameters(info->algorithm)) return HCRYPT_ERR_MALFORMED;
  if (!pki::isRsaEncryption(info->algorithm)) return HCRYPT_ERR_ALGORITHM;
  PkcContext* created = nullptr;
  int result = pkcCreate(HCRYPT_PKC_RSA, &created);
  if (result == HCRYPT_OK)
    result = pkcCtrl(created, HCRYPT_PKC_IMPORT_PUBLIC_DER, info->subjectPublicKeyBits / 8,
                     const_cast<unsigned char*>(info->subjectPublicKey), nullptr, nullptr);
  if (result != HCRYPT_OK) {
    pkcDestroy(created);
    return result;
  }
  *context = created;
  return HCRYPT_OK;
}

int certPKCCtxToPKISubjectPublicKeyInfo(Asn1Context* asn1, PkcContext* context, PKISubjectPublicKeyInfo* info) {
  int id = 0;
  pkcCtrl(context, HCRYPT_PKC_CTRL_ID, 0, &id, nullptr, nullptr);
  if (id != HCRYPT_PKC_RSA) return HCRYPT_ERR_ALGORITHM;
  int length = 0;
  int result = pkcCtrl(context, HCRYPT_PKC_EXPORT_PUBLIC_DER, 0, nullptr, &length, nullptr);
  if (result != HCRYPT_OK) return result;
  auto* key = static_cast<unsigned char*>(asn1Alloc(asn1, length));
  if (key == nullptr) return HCRYPT_ERR_NO_MEMORY;
  // The bytes from asn1Alloc belong to the Asn1Context, so they are not freed here when this
  // second export fails.
  result = pkcCtrl(context, HCRYPT_PKC_EXPORT_PUBLIC_DER, 0, key, &length, nullptr);
  if (result != HCRYPT_OK) return result;
  info->subjectPublicKey = key;
  info->subjectPublicKeyBits = length * 8;
  pki::setRsaEncryption(&info->algorithm);
  return HCRYPT_OK;
}

}
