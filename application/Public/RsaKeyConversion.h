#pragma once

#include "Public/OpenSslHandles.h"
#include "Public/RsaKeyRecord.h"

// Moves RSA keys between the fixed-size key records and OpenSSL key objects.
namespace qvcrypto {

// Null when the record is not a usable key (bit count out of range, modulus of another length).
EvpKeyPtr evpFromPublicKey(const R_RSA_PUBLIC_KEY& record);
EvpKeyPtr evpFromPrivateKey(const R_RSA_PRIVATE_KEY& record);

// Fills both records from an RSA key pair of at most 2048 bits; false leaves them unspecified.
bool keyRecordsFromEvp(const EVP_PKEY* key, R_RSA_PUBLIC_KEY& publicKey, R_RSA_PRIVATE_KEY& privateKey);

} // namespace qvcrypto
