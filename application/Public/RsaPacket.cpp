/*
 * Generates RSA key records, seals a private key record under a 3DES key, and signs, verifies,
 * encrypts and decrypts packets, converting the records to EVP keys on each call. A sealed record
 * starts with an MD5 digest of its body, followed at kKeyRecordDigestLength by the private key
 * record. The whole record is enciphered with a key taken from a secret or from its MD5, and
 * verification deciphers it and compares the digests. Stack copies of private keys and decrypted
 * bytes are cleansed on scope exit. The pointer wrappers reject null keys before calling the Rx_
 * functions.
 */
#include "Public/RsaPacket.h"

#include "Public/PacketDes.h"
#include "Public/PacketDigest.h"
#include "Public/PacketStdlib.h"
#include "Public/QvMD5.h"
#include "Public/RsaKeyConversion.h"
#include "Public/RsaOperation.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <array>
#include <cstring>
#include <vector>

namespace qvcrypto {
namespace {

constexpr unsigned int kPairBits = 512;
constexpr unsigned int kDigestLength = 16;
// The public exponent given to every generated key.
constexpr unsigned long kPublicExponent = 65537;

struct PkeyContextDeleter {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// Wipes key material held on the stack when it goes out of scope.
template <typename T>
struct Wiped {
    // Value-initialised, so a record starts zeroed before any field is filled.
    T value{};
    // OPENSSL_cleanse is used so the wipe is not optimised away, unlike a plain memset.
    ~Wiped() { OPENSSL_cleanse(&value, sizeof value); }
};

struct WipedBytes {
    std::vector<unsigned char> bytes;
    // Runs before the vector member frees its storage, so the bytes are wiped while still owned.
    ~WipedBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

EvpKeyPtr generateKey(unsigned int bits)
{
    std::unique_ptr<EVP_PKEY_CTX, PkeyContextDeleter> context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    std::unique_ptr<BIGNUM, decltype(&BN_free)> exponent(BN_new(), BN_free);
    if (!context || !exponent || !BN_set_word(exponent.get(), kPublicExponent)
        || EVP_PKEY_keygen_init(context.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), static_cast<int>(bits)) <= 0
        || EVP_PKEY_CTX_set1_rsa_keygen_pubexp(context.get(), exponent.get()) <= 0)
        return nullptr;
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_generate(context.get(), &key) <= 0)
        return nullptr;
    return EvpKeyPtr(key);
}

// The output must have room for result.size() bytes, at most the key size. It always returns true,
// so it can end an && chain.
bool copyOut(const std::vector<unsigned char>& result, unsigned char* output, unsigned int* outputLength)
{
    MM_Memcpy(output, result.data(), result.size());
    *outputLength = static_cast<unsigned int>(result.size());
    return true;
}

using RecordKey = Wiped<std::array<unsigned char, 16>>;

// K1 is bytes 0-7 and K2 bytes 8-15 of the secret, or of the MD5 of the secret text.
void makeRecordKey(const unsigned char* secret, int digestSecret, RecordKey& key)
{
    // With digestSecret zero, the first 16 bytes of the secret are used as they are. Otherwise the
    // secret is read as zero-terminated text and hashed.
    if (!digestSecret) {
        MM_Memcpy(key.value.data(), secret, key.value.size());
        return;
    }
    qv_MD5_CTX context;
    qv_MD5Init(&context);
    qv_MD5Update(&context, secret, static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(secret))));
    // MD5 yields exactly the 16 bytes the two key halves need.
    qv_MD5Final(key.value.data(), &context);
}

void digestRecordBody(const unsigned char* record, unsigned char digest[kDigestLength])
{
    qv_MD5_CTX context;
    qv_MD5Init(&context);
    // The digest covers everything after the digest area, so it can be written into the same
    // record without changing its own input.
    qv_MD5Update(&context, record + kKeyRecordDigestLength, kKeyRecordLength - kKeyRecordDigestLength);
    qv_MD5Final(digest, &context);
}

void cipherRecord(const unsigned char* input, unsigned char* output, const RecordKey& key, int decipher)
{
    unsigned int length = kKeyRecordLength;
    // decipher 0 enciphers and 1 deciphers, over the whole record. K1 and K2 are passed as the two
    // 8-byte halves of the record key.
    Packet3Des(input, output, &length, key.value.data(), key.value.data() + 8, decipher);
}

} // namespace

bool Rx_GenerateRSAKey(R_RSA_PUBLIC_KEY* publicKey, R_RSA_PRIVATE_KEY* privateKey, unsigned int bits)
{
    // The range is checked before any key is generated.
    if (!publicKey || !privateKey || bits < kMinRsaModulusBits || bits > kMaxRsaModulusBits)
        return false;
    const EvpKeyPtr key = generateKey(bits);
    // Results go into locals and reach the callers' records only on success, so a failure leaves
    // the outputs untouched.
    R_RSA_PUBLIC_KEY newPublic{};
    Wiped<R_RSA_PRIVATE_KEY> newPrivate;
    if (!key || !keyRecordsFromEvp(key.get(), newPublic, newPrivate.value))
        return false;
    *publicKey = newPublic;
    *privateKey = newPrivate.value;
    return true;
}

bool GenerateRsaKeyPair(R_RSA_PUBLIC_KEY* publicKey, R_RSA_PRIVATE_KEY* privateKey)
{
    return Rx_GenerateRSAKey(publicKey, privateKey, kPairBits);
}

bool GenerateRsaKeyPairAndDES(const unsigned char* secret, int digestSecret, R_RSA_PUBLIC_KEY* publicKey,
                              unsigned char record[kKeyRecordLength])
{
    if (!secret || !publicKey || !record)
        return false;
    R_RSA_PUBLIC_KEY newPublic{};
    Wiped<R_RSA_PRIVATE_KEY> newPrivate;
    if (!GenerateRsaKeyPair(&newPublic, &newPrivate.value))
        return false;
    RecordKey key;
    makeRecordKey(secret, digestSecret, key);
    // The order matters. The body is placed first, then digested into the front, then the whole
    // record, digest included, is enciphered.
    MM_Memcpy(record + kKeyRecordDigestLength, &newPrivate.value, sizeof newPrivate.value);
    digestRecordBody(record, record);
    // Enciphers the record in place, input and output being the same buffer.
    cipherRecord(record, record, key, 0);
    *publicKey = newPublic;
    return true;
}

bool VerifyRsaPrivKey(const unsigned char* secret, int digestSecret, const unsigned char record[kKeyRecordLength])
{
    if (!secret || !record)
        return false;
    RecordKey key;
    makeRecordKey(secret, digestSecret, key);
    WipedBytes plain{std::vector<unsigned char>(kKeyRecordLength)};
    cipherRecord(record, plain.bytes.data(), key, 1);
    unsigned char digest[kDigestLength];
    digestRecordBody(plain.bytes.data(), digest);
    // True only when the stored digest equals the one recomputed from the deciphered body; this is
    // how the correct secret is recognised.
    return MM_Memcmp(digest, plain.bytes.data(), kDigestLength) == 0;
}

bool Rx_SignPacket(const unsigned char* data, unsigned int length, unsigned char* signature,
                   unsigned int* signatureLength, const R_RSA_PRIVATE_KEY& privateKey)
{
    unsigned char digest[kDigestLength];
    const EvpKeyPtr key = evpFromPrivateKey(privateKey);
    std::vector<unsigned char> result;
    // Short-circuits in order: convert the key, digest the packet, then sign the 16-byte digest
    // with private-key padding.
    return key && Rx_DigestPacket(data, length, digest)
        && runRsaPkcs1(key.get(), RsaOperation::PrivateEncrypt, digest, sizeof digest, result)
        && copyOut(result, signature, signatureLength);
}

bool Rx_VerifyPacketSignature(const unsigned char* data, unsigned int length, const unsigned char* signature,
                              const R_RSA_PUBLIC_KEY& publicKey)
{
    unsigned char digest[kDigestLength];
    const EvpKeyPtr key = evpFromPublicKey(publicKey);
    std::vector<unsigned char> recovered;
    // The signature must be exactly key-size bytes. Only the first 16 recovered bytes are
    // compared, after checking that at least 16 came back.
    return key && Rx_DigestPacket(data, length, digest)
        && runRsaPkcs1(key.get(), RsaOperation::PublicDecrypt, signature,
                       static_cast<std::size_t>(EVP_PKEY_get_size(key.get())), recovered)
        && recovered.size() >= kDigestLength && MM_Memcmp(recovered.data(), digest, kDigestLength) == 0;
}

bool Rx_EncryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                      unsigned int* outputLength, const R_RSA_PUBLIC_KEY& publicKey)
{
    const EvpKeyPtr key = evpFromPublicKey(publicKey);
    std::vector<unsigned char> result;
    // Encrypts a single block with no chunking, so data longer than the key size minus 11 makes
    // runRsaPkcs1 fail.
    return key && runRsaPkcs1(key.get(), RsaOperation::PublicEncrypt, data, length, result)
        && copyOut(result, output, outputLength);
}

bool Rx_DecryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                      unsigned int* outputLength, const R_RSA_PRIVATE_KEY& privateKey)
{
    const EvpKeyPtr key = evpFromPrivateKey(privateKey);
    WipedBytes result;
    // The decrypted bytes sit in WipedBytes, so they are cleansed once they have been copied out.
    return key && runRsaPkcs1(key.get(), RsaOperation::PrivateDecrypt, data, length, result.bytes)
        && copyOut(result.bytes, output, outputLength);
}

bool SignPacket(const unsigned char* data, unsigned int length, unsigned char* signature,
                unsigned int* signatureLength, const R_RSA_PRIVATE_KEY* privateKey)
{
    // A null key returns false without touching the outputs.
    return privateKey && Rx_SignPacket(data, length, signature, signatureLength, *privateKey);
}

bool VerifyPacketSignature(const unsigned char* data, unsigned int length, const unsigned char* signature,
                           const R_RSA_PUBLIC_KEY* publicKey)
{
    return publicKey && Rx_VerifyPacketSignature(data, length, signature, *publicKey);
}

bool EncryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                   unsigned int* outputLength, const R_RSA_PUBLIC_KEY* publicKey)
{
    return publicKey && Rx_EncryptPacket(data, length, output, outputLength, *publicKey);
}

bool DecryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                   unsigned int* outputLength, const R_RSA_PRIVATE_KEY* privateKey)
{
    return privateKey && Rx_DecryptPacket(data, length, output, outputLength, *privateKey);
}

} // namespace qvcrypto
