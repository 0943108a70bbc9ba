/*
 * Runs a single RSA primitive with PKCS #1 v1.5 padding through an EVP context. stepsFor picks the
 * init and run functions for the operation. runRsaPkcs1 creates the context, sets the padding,
 * sizes the output to the key size and trims it to the length actually written.
 */
#include "Public/RsaOperation.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

namespace qvcrypto {
namespace {

struct PkeyContextDeleter {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

using InitStep = int (*)(EVP_PKEY_CTX*);
using RunStep = int (*)(EVP_PKEY_CTX*, unsigned char*, std::size_t*, const unsigned char*, std::size_t);

struct Steps {
    InitStep init;
    RunStep run;
};

Steps stepsFor(RsaOperation operation)
{
    switch (operation) {
    // No digest is set on the context, so signing pads and transforms the raw input as given.
    case RsaOperation::PrivateEncrypt: return {EVP_PKEY_sign_init, EVP_PKEY_sign};
    case RsaOperation::PublicDecrypt: return {EVP_PKEY_verify_recover_init, EVP_PKEY_verify_recover};
    case RsaOperation::PublicEncrypt: return {EVP_PKEY_encrypt_init, EVP_PKEY_encrypt};
    case RsaOperation::PrivateDecrypt: break;
    }
    // PrivateDecrypt, and any value outside the enum, falls through to decryption.
    return {EVP_PKEY_decrypt_init, EVP_PKEY_decrypt};
}

} // namespace

bool runRsaPkcs1(EVP_PKEY* key, RsaOperation operation, const unsigned char* input, std::size_t inputLength,
                 std::vector<unsigned char>& output)
{
    const Steps steps = stepsFor(operation);
    std::unique_ptr<EVP_PKEY_CTX, PkeyContextDeleter> context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!context || steps.init(context.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0)
        return false;
    // The key size bounds what any of the four operations writes. The run step lowers length to
    // the real count, for example 16 bytes recovered from a 64-byte block.
    std::size_t length = static_cast<std::size_t>(EVP_PKEY_get_size(key));
    output.assign(length, 0);
    if (steps.run(context.get(), output.data(), &length, input, inputLength) <= 0)
        return false;
    output.resize(length);
    return true;
}

} // namespace qvcrypto
