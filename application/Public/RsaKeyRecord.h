#pragma once

#include <cstdint>

// RSA keys as fixed-size records: the bit count in a leading u16 (host byte order), then
// big-endian numbers right-aligned in their fields. Moduli of up to 2048 bits fit.
namespace qvcrypto {

constexpr unsigned int kMinRsaModulusBits = 512;
constexpr unsigned int kMaxRsaModulusBits = 2048;
constexpr unsigned int kMaxRsaModulusLength = kMaxRsaModulusBits / 8;
constexpr unsigned int kMaxRsaPrimeLength = kMaxRsaModulusLength / 2;

struct R_RSA_PUBLIC_KEY {
    std::uint16_t bits;
    unsigned char modulus[kMaxRsaModulusLength];
    unsigned char exponent[kMaxRsaModulusLength];
};

struct R_RSA_PRIVATE_KEY {
    std::uint16_t bits;
    unsigned char modulus[kMaxRsaModulusLength];
    unsigned char publicExponent[kMaxRsaModulusLength];
    unsigned char exponent[kMaxRsaModulusLength];
    unsigned char prime[2][kMaxRsaPrimeLength];
    unsigned char primeExponent[2][kMaxRsaPrimeLength];
    unsigned char coefficient[kMaxRsaPrimeLength];
};

static_assert(sizeof(R_RSA_PUBLIC_KEY) == 514);
static_assert(sizeof(R_RSA_PRIVATE_KEY) == 1410);

// Sizes of the public and private key records; either pointer may be null.
void Rx_GetRSAKeySize(int* publicKeySize, int* privateKeySize);

} // namespace qvcrypto
