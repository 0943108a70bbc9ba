/*
 * Frees owned OpenSSL keys and certificates through their own free functions, and parses DER
 * certificates.
 */
#include "Public/OpenSslHandles.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QByteArray>

namespace qvcrypto {

void EvpKeyDeleter::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

void CertificateDeleter::operator()(X509* certificate) const { X509_free(certificate); }

CertificatePtr certificateFromDer(const QByteArray& der)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    const unsigned char* end = bytes + der.size();
    CertificatePtr certificate(d2i_X509(nullptr, &bytes, der.size()));
    // d2i_X509 moves bytes past what it read, so stopping short of end means trailing bytes, and
    // the parsed certificate is dropped.
    if (bytes != end)
        certificate.reset();
    return certificate;
}

} // namespace qvcrypto
