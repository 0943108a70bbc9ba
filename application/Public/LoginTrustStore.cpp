/*
 * Wraps an OpenSSL X509_STORE holding the trust anchors and checks a certificate against it. The
 * store is created in the constructor and freed in the destructor, and moves hand the pointer
 * over, so only one object frees a given store. trusts() builds a new verification context for
 * each call and frees it on return.
 */
#include "Public/LoginTrustStore.h"

#include "Public/OpenSslHandles.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <utility>

namespace qvcrypto {
namespace {

struct StoreContextDeleter {
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};

} // namespace

LoginTrustStore::LoginTrustStore()
    : m_store(X509_STORE_new())
{
}

// X509_STORE_free accepts null, which is what a moved-from object holds.
LoginTrustStore::~LoginTrustStore() { X509_STORE_free(m_store); }

LoginTrustStore::LoginTrustStore(LoginTrustStore&& other) noexcept
    : m_store(std::exchange(other.m_store, nullptr))
{
}

LoginTrustStore& LoginTrustStore::operator=(LoginTrustStore&& other) noexcept
{
    // Swapping hands this object's old store to the source object, whose destructor then frees it.
    std::swap(m_store, other.m_store);
    return *this;
}

LoginTrustStore LoginTrustStore::system()
{
    LoginTrustStore store;
    if (store.m_store)
        X509_STORE_set_default_paths(store.m_store);
    return store;
}

bool LoginTrustStore::addCertificate(const QByteArray& der)
{
    const CertificatePtr certificate = certificateFromDer(der);
    return m_store && certificate && X509_STORE_add_cert(m_store, certificate.get()) == 1;
}

bool LoginTrustStore::trusts(X509* certificate) const
{
    const std::unique_ptr<X509_STORE_CTX, StoreContextDeleter> context(X509_STORE_CTX_new());
    // No untrusted chain is passed, so any intermediate certificate must already be in the store
    // as an anchor. A null store, certificate or context counts as untrusted.
    if (!m_store || !certificate || !context
        || X509_STORE_CTX_init(context.get(), m_store, certificate, nullptr) != 1)
        return false;
    // The evaluation succeeding is not enough: its verdict must be a trusted chain.
    return X509_verify_cert(context.get()) == 1 && X509_STORE_CTX_get_error(context.get()) == X509_V_OK;
}

} // namespace qvcrypto
