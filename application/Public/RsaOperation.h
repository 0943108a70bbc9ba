#pragma once

#include <openssl/types.h>

#include <cstddef>
#include <vector>

// One RSA operation with PKCS #1 v1.5 padding (block type 1 for the private-key encryption that
// signs, block type 2 for public-key encryption) on raw data, without a digest wrapper.
namespace qvcrypto {

enum class RsaOperation { PrivateEncrypt, PublicDecrypt, PublicEncrypt, PrivateDecrypt };

// The output is replaced by the result; false on any error.
bool runRsaPkcs1(EVP_PKEY* key, RsaOperation operation, const unsigned char* input, std::size_t inputLength,
                 std::vector<unsigned char>& output);

} // namespace qvcrypto
