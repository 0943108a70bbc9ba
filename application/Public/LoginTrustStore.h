#pragma once

#include <openssl/types.h>

class QByteArray;

namespace qvcrypto {

// The anchors against which the login certificate is judged. Default-constructed it trusts
// nothing; system() trusts the machine's certificate authorities. Movable, not copyable.
class LoginTrustStore {
public:
    LoginTrustStore();
    ~LoginTrustStore();
    LoginTrustStore(LoginTrustStore&& other) noexcept;
    LoginTrustStore& operator=(LoginTrustStore&& other) noexcept;
    LoginTrustStore(const LoginTrustStore&) = delete;
    LoginTrustStore& operator=(const LoginTrustStore&) = delete;

    static LoginTrustStore system();

    // Adds a DER-encoded certificate as an anchor; false when it does not parse.
    bool addCertificate(const QByteArray& der);
    // True only when a chain from the certificate to an anchor verifies.
    bool trusts(X509* certificate) const;

private:
    X509_STORE* m_store;
};

} // namespace qvcrypto
