#pragma once
// Ownership of the library's structures while a conversion builds or reads them; what a
// conversion hands out is kept by the Asn1Context instead (keepIn).

#include <memory>

#include "trade_client/asn1context.h"
#include "trade_client/certpkitypes.h"
#include "trade_client/hcrypt.h"

namespace cert {

template <typename T>
struct Release;

#define CERT_DECLARE_RELEASE(Type) \
  template <>                      \
  struct Release<Type> {           \
    void operator()(Type* object) const; \
  }

CERT_DECLARE_RELEASE(ASN1_STRING);
CERT_DECLARE_RELEASE(ASN1_OBJECT);
CERT_DECLARE_RELEASE(ASN1_TYPE);
CERT_DECLARE_RELEASE(X509_NAME);
CERT_DECLARE_RELEASE(X509_NAME_ENTRY);
CERT_DECLARE_RELEASE(PKIRelativeDistinguishedName);
CERT_DECLARE_RELEASE(GENERAL_NAME);
CERT_DECLARE_RELEASE(GENERAL_NAMES);
CERT_DECLARE_RELEASE(AUTHORITY_KEYID);
CERT_DECLARE_RELEASE(EXTENDED_KEY_USAGE);
CERT_DECLARE_RELEASE(BASIC_CONSTRAINTS);
CERT_DECLARE_RELEASE(DIST_POINT);
CERT_DECLARE_RELEASE(DIST_POINT_NAME);
CERT_DECLARE_RELEASE(CRL_DIST_POINTS);
CERT_DECLARE_RELEASE(ACCESS_DESCRIPTION);
CERT_DECLARE_RELEASE(AUTHORITY_INFO_ACCESS);

#undef CERT_DECLARE_RELEASE

template <typename T>
using Owned = std::unique_ptr<T, Release<T>>;

template <typename T>
void releaseKept(void* object) {
  Release<T>{}(static_cast<T*>(object));
}

// Hands the object to the context and gives it out; null and the context's code when the
// context cannot keep it (the object is then released).
template <typename T>
int keepIn(Asn1Context* context, Owned<T> object, T** out) {
  T* kept = object.release();
  const int result = asn1Keep(context, kept, releaseKept<T>);
  *out = result == HCRYPT_OK ? kept : nullptr;
  return result;
}

}  // namespace cert
