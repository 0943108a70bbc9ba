/*
 * Converts between fixed-size RSA key records and OpenSSL EVP keys. buildKey turns each
 * right-aligned big-endian field into a BIGNUM, checks that the public exponent is non-zero and
 * that the modulus length matches the bit count, and then assembles the key through an OSSL_PARAM
 * builder. The public and private entry points only choose which fields to pass. keyRecordsFromEvp
 * goes the other way, exporting each component zero-padded into its field and copying the modulus
 * and public exponent into the public record.
 */
#include "Public/RsaKeyConversion.h"

#include "Public/PacketStdlib.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/params.h>

#include <initializer_list>
#include <vector>

namespace qvcrypto {
namespace {

// BN_clear_free wipes the digits before freeing them, because these numbers may be private key
// parts.
struct BignumDeleter {
    void operator()(BIGNUM* number) const { BN_clear_free(number); }
};
using BignumPtr = std::unique_ptr<BIGNUM, BignumDeleter>;

struct ParamBuilderDeleter {
    void operator()(OSSL_PARAM_BLD* builder) const { OSSL_PARAM_BLD_free(builder); }
};
struct ParamsDeleter {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct PkeyContextDeleter {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// A field as stored in a record: the full field width, with leading zero bytes before the number.
struct NumberField {
    const char* name;
    const unsigned char* bytes;
    int length;
};

struct OutputField {
    const char* name;
    unsigned char* bytes;
    int length;
};

// Accepts 512 to 2048 bits, both ends included.
bool validBitCount(unsigned int bits) { return bits >= kMinRsaModulusBits && bits <= kMaxRsaModulusBits; }

// The modulus must fill exactly the bytes its bit count announces.
bool modulusMatches(const BIGNUM* modulus, unsigned int bits)
{
    // For bits = 1024 (or 1023) the modulus must take exactly 128 bytes. A modulus with a leading
    // zero byte has 127 bytes and is rejected.
    return BN_num_bytes(modulus) == static_cast<int>((bits + 7) / 8);
}

// The fields start with the modulus and the public exponent.
EvpKeyPtr buildKey(std::initializer_list<NumberField> fields, unsigned int bits, int selection)
{
    std::unique_ptr<OSSL_PARAM_BLD, ParamBuilderDeleter> builder(OSSL_PARAM_BLD_new());
    if (!builder)
        return nullptr;
    // The builder keeps pointers to these BIGNUMs until OSSL_PARAM_BLD_to_param, so they stay
    // alive in this vector until the function returns.
    std::vector<BignumPtr> numbers;
    for (const NumberField& field : fields) {
        // Leading zero bytes of the full-width field drop out, so a right-aligned number reads at
        // its real value.
        numbers.emplace_back(BN_bin2bn(field.bytes, field.length, nullptr));
        if (!numbers.back() || !OSSL_PARAM_BLD_push_BN(builder.get(), field.name, numbers.back().get()))
            return nullptr;
    }
    // Depends on the caller's field order: index 0 is the modulus and index 1 the public exponent.
    if (BN_is_zero(numbers[1].get()) || !modulusMatches(numbers[0].get(), bits))
        return nullptr;
    std::unique_ptr<OSSL_PARAM, ParamsDeleter> params(OSSL_PARAM_BLD_to_param(builder.get()));
    std::unique_ptr<EVP_PKEY_CTX, PkeyContextDeleter> context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    // The selection decides whether the key is built as public-only or as a full key pair.
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0
        || EVP_PKEY_fromdata(context.get(), &key, selection, params.get()) <= 0)
        return nullptr;
    return EvpKeyPtr(key);
}

bool allZero(const unsigned char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Fails when the key lacks the component, or when the number does not fit the field, because
// BN_bn2binpad then returns -1.
bool exportField(const EVP_PKEY* key, const OutputField& field)
{
    BIGNUM* raw = nullptr;
    if (!EVP_PKEY_get_bn_param(key, field.name, &raw))
        return false;
    const BignumPtr number(raw);
    // Right-aligns the number: a 64-byte prime in a 128-byte field gets 64 leading zero bytes.
    return BN_bn2binpad(number.get(), field.bytes, field.length) == field.length;
}

} // namespace

EvpKeyPtr evpFromPublicKey(const R_RSA_PUBLIC_KEY& record)
{
    if (!validBitCount(record.bits))
        return nullptr;
    // Both numbers are read at the full modulus width, matching the record layout.
    return buildKey({{OSSL_PKEY_PARAM_RSA_N, record.modulus, kMaxRsaModulusLength},
                     {OSSL_PKEY_PARAM_RSA_E, record.exponent, kMaxRsaModulusLength}},
                    record.bits, EVP_PKEY_PUBLIC_KEY);
}

EvpKeyPtr evpFromPrivateKey(const R_RSA_PRIVATE_KEY& record)
{
    if (!validBitCount(record.bits))
        return nullptr;
    const NumberField modulus{OSSL_PKEY_PARAM_RSA_N, record.modulus, kMaxRsaModulusLength};
    const NumberField publicExponent{OSSL_PKEY_PARAM_RSA_E, record.publicExponent, kMaxRsaModulusLength};
    const NumberField exponent{OSSL_PKEY_PARAM_RSA_D, record.exponent, kMaxRsaModulusLength};
    // Records without primes still work, only more slowly.
    if (allZero(record.prime[0], sizeof record.prime))
        return buildKey({modulus, publicExponent, exponent}, record.bits, EVP_PKEY_KEYPAIR);
    // When any prime byte is set, all eight components are passed, with the prime parts read at
    // half the modulus width.
    return buildKey({modulus, publicExponent, exponent,
                     {OSSL_PKEY_PARAM_RSA_FACTOR1, record.prime[0], kMaxRsaPrimeLength},
                     {OSSL_PKEY_PARAM_RSA_FACTOR2, record.prime[1], kMaxRsaPrimeLength},
                     {OSSL_PKEY_PARAM_RSA_EXPONENT1, record.primeExponent[0], kMaxRsaPrimeLength},
                     {OSSL_PKEY_PARAM_RSA_EXPONENT2, record.primeExponent[1], kMaxRsaPrimeLength},
                     {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, record.coefficient, kMaxRsaPrimeLength}},
                    record.bits, EVP_PKEY_KEYPAIR);
}

bool keyRecordsFromEvp(const EVP_PKEY* key, R_RSA_PUBLIC_KEY& publicKey, R_RSA_PRIVATE_KEY& privateKey)
{
    // The && order checks that the key is RSA before the bit count is trusted.
    const int bits = EVP_PKEY_get_bits(key);
    if (!EVP_PKEY_is_a(key, "RSA") || !validBitCount(static_cast<unsigned int>(bits)))
        return false;
    // The value fits a u16 because validBitCount caps it at 2048.
    publicKey.bits = privateKey.bits = static_cast<std::uint16_t>(bits);
    const int modulusLength = kMaxRsaModulusLength;
    const int primeLength = kMaxRsaPrimeLength;
    // Every component must export. A key without primes or CRT parts therefore makes the whole
    // call fail.
    for (const OutputField& field : {OutputField{OSSL_PKEY_PARAM_RSA_N, privateKey.modulus, modulusLength},
                                     OutputField{OSSL_PKEY_PARAM_RSA_E, privateKey.publicExponent, modulusLength},
                                     OutputField{OSSL_PKEY_PARAM_RSA_D, privateKey.exponent, modulusLength},
                                     OutputField{OSSL_PKEY_PARAM_RSA_FACTOR1, privateKey.prime[0], primeLength},
                                     OutputField{OSSL_PKEY_PARAM_RSA_FACTOR2, privateKey.prime[1], primeLength},
                                     OutputField{OSSL_PKEY_PARAM_RSA_EXPONENT1, privateKey.primeExponent[0], primeLength},
                                     OutputField{OSSL_PKEY_PARAM_RSA_EXPONENT2, privateKey.primeExponent[1], primeLength},
                                     OutputField{OSSL_PKEY_PARAM_RSA_COEFFICIENT1, privateKey.coefficient, primeLength}})
        if (!exportField(key, field))
            return false;
    // The public record is filled only after every export has succeeded.
    MM_Memcpy(publicKey.modulus, privateKey.modulus, kMaxRsaModulusLength);
    MM_Memcpy(publicKey.exponent, privateKey.publicExponent, kMaxRsaModulusLength);
    return true;
}

} // namespace qvcrypto
