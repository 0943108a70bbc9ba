#pragma once

#include <openssl/types.h>

#include <memory>

class QByteArray;

// Owning handles for the OpenSSL objects the crypto functions keep.
namespace qvcrypto {

struct EvpKeyDeleter {
    void operator()(EVP_PKEY* key) const;
};
using EvpKeyPtr = std::unique_ptr<EVP_PKEY, EvpKeyDeleter>;

struct CertificateDeleter {
    void operator()(X509* certificate) const;
};
using CertificatePtr = std::unique_ptr<X509, CertificateDeleter>;

// Null unless the bytes are exactly one DER-encoded certificate.
CertificatePtr certificateFromDer(const QByteArray& der);

} // namespace qvcrypto
