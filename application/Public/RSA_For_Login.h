#pragma once

#include "Public/OpenSslHandles.h"

#include <memory>

class QByteArray;
class QString;

namespace qvcrypto {

class LoginTrustStore;

// Encrypts login data for the server with the RSA public key of its certificate, in chunks of
// (block size - 11) bytes with PKCS #1 v1.5 padding. Only a certificate that chains to the trust
// store yields an encryptor.
class RSA_For_Login {
public:
    // The certificate bundled as the "public_key.der" resource; builds ship none, so this gives
    // no object unless one is added.
    static std::unique_ptr<RSA_For_Login> init(const LoginTrustStore& trust);
    static std::unique_ptr<RSA_For_Login> init(const QByteArray& certificateDer, const LoginTrustStore& trust);
    ~RSA_For_Login();

    // The text as UTF-8, encrypted as below.
    QByteArray encryptWithString(const QString& text) const;
    // The encrypted blocks in order, or empty when any chunk fails.
    QByteArray encryptWithData(const QByteArray& data) const;

private:
    explicit RSA_For_Login(EvpKeyPtr key);

    EvpKeyPtr publicKey;
};

} // namespace qvcrypto
