/*
 * Builds an RSA encryptor only from a DER certificate that the trust store accepts and whose
 * public key is RSA, read from the bundled resource or from given bytes. encryptWithData cuts the
 * data into chunks small enough for PKCS #1 v1.5 padding and joins the encrypted blocks in order.
 */
#include "Public/RSA_For_Login.h"

#include "Public/LoginTrustStore.h"
#include "Public/RsaOperation.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace qvcrypto {
namespace {

// PKCS #1 v1.5 padding takes at least this many bytes of each RSA block.
constexpr int kPkcs1PaddingLength = 11;
const char kCertificateResource[] = ":/public_key.der";

} // namespace

RSA_For_Login::RSA_For_Login(EvpKeyPtr key)
    : publicKey(std::move(key))
{
}

RSA_For_Login::~RSA_For_Login() = default;

std::unique_ptr<RSA_For_Login> RSA_For_Login::init(const LoginTrustStore& trust)
{
    QFile resource(QString::fromLatin1(kCertificateResource));
    // A missing resource yields no encryptor rather than an error.
    if (!resource.open(QIODevice::ReadOnly))
        return nullptr;
    return init(resource.readAll(), trust);
}

std::unique_ptr<RSA_For_Login> RSA_For_Login::init(const QByteArray& certificateDer, const LoginTrustStore& trust)
{
    const CertificatePtr certificate = certificateFromDer(certificateDer);
    if (!certificate || !trust.trusts(certificate.get()))
        return nullptr;
    EvpKeyPtr key(X509_get_pubkey(certificate.get()));
    // Rejects certificates that carry a non-RSA key, for example an EC key.
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA"))
        return nullptr;
    return std::unique_ptr<RSA_For_Login>(new RSA_For_Login(std::move(key)));
}

QByteArray RSA_For_Login::encryptWithString(const QString& text) const { return encryptWithData(text.toUtf8()); }

QByteArray RSA_For_Login::encryptWithData(const QByteArray& data) const
{
    // A 2048-bit key has 256-byte blocks, so each chunk holds 245 bytes. Input of 500 bytes splits
    // into chunks of 245, 245 and 10, giving three 256-byte blocks.
    const qsizetype chunkLength = EVP_PKEY_get_size(publicKey.get()) - kPkcs1PaddingLength;
    QByteArray encrypted;
    std::vector<unsigned char> block;
    // Empty input skips the loop and returns an empty result, the same value a failure gives.
    for (qsizetype offset = 0; offset < data.size(); offset += chunkLength) {
        const auto* chunk = reinterpret_cast<const unsigned char*>(data.constData() + offset);
        const auto length = static_cast<std::size_t>(std::min(chunkLength, data.size() - offset));
        if (!runRsaPkcs1(publicKey.get(), RsaOperation::PublicEncrypt, chunk, length, block))
            return {};
        encrypted.append(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
    }
    return encrypted;
}

} // namespace qvcrypto
