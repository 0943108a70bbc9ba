/*
 * Hands key material to the trade client's crypto layer and discards every result. Record forms
 * are padded to a fixed length and used to encrypt, verify, sign and decrypt a fixed text. Blob
 * and DER forms are imported into a fresh RSA context, which then exports its public blob and
 * encrypts. The subject-public-key-info form is decoded, re-encoded, and turned into a context and
 * back.
 */
#include "FuzzTarget.h"

#include "trade_client/asn1context.h"
#include "trade_client/certpki.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptpkc.h"
#include "trade_client/pkisubjectpublickeyinfo.h"
#include "trade_client/tlkeyrecord.h"
#include "trade_client/tlpacketcrypt.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Key material a trade server or a key file hands us: the first byte picks the form, the rest is
// the key. Key records and raw blobs go through the packet functions and the RSA object's blob
// controls; the DER forms through each import control of the RSA object.
namespace {

// The order fixes each form's selector value; FormCount, ten, is the modulus and not a form.
enum Form {
    PublicRecord,
    PrivateRecord,
    PublicBlob,
    PrivateBlob,
    PublicDer,
    PrivateDer,
    PrivateInfo,
    EncryptedInfo,
    SubjectPublicKey,
    SubjectPublicKeyInfo,
    FormCount
};

// Fixed plaintext; sizeof counts its trailing zero, while the encrypt calls take only its first 16
// bytes.
const unsigned char kData[] = "ND=1.0\r\nfunction=1\r\n";

// The private forms' password argument: its length, then "fuzz".
std::vector<unsigned char> fuzzPassword()
{
    // An int length in native byte order followed by four bytes, eight bytes in all with a 4-byte
    // int.
    std::vector<unsigned char> argument(sizeof(int) + 4);
    const int length = 4;
    std::memcpy(argument.data(), &length, sizeof(length));
    std::memcpy(argument.data() + sizeof(int), "fuzz", 4);
    return argument;
}

// The record's fixed size, zero-filled past the input.
std::vector<unsigned char> record(const std::uint8_t* data, std::size_t size, std::size_t recordLength)
{
    // Shorter input is zero-padded and longer input is cut, so the key functions always read
    // exactly recordLength bytes.
    std::vector<unsigned char> fixed(recordLength, 0);
    std::memcpy(fixed.data(), data, std::min(size, recordLength));
    return fixed;
}

void usePublicRecord(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> key = record(data, size, TL_PUBLIC_RECORD_LENGTH);
    unsigned char output[256];
    unsigned int length = 0;
    TL_EncryptPacket(kData, 16, output, &length, key.data());
    // First byte 1, the other 255 zero.
    const unsigned char signature[256] = {1};
    TL_VerifyPacketSignature(kData, sizeof(kData), signature, key.data());
}

void usePrivateRecord(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> key = record(data, size, TL_PRIVATE_RECORD_LENGTH);
    unsigned char output[256];
    unsigned int length = 0;
    TL_SignPacket(kData, sizeof(kData), output, &length, key.data());
    const unsigned char block[128] = {1};
    // A 128-byte block, first byte 1, decrypted with the record as the private key.
    TL_DecryptPacket(block, sizeof(block), output, &length, key.data());
}

void importInto(int control, const std::uint8_t* data, std::size_t size, bool checkKey)
{
    PkcContext* context = nullptr;
    if (pkcCreate(HCRYPT_PKC_RSA, &context) != HCRYPT_OK)
        return;
    static const std::vector<unsigned char> password = fuzzPassword();
    int ignored = 0;
    // With checkKey set the fourth argument is null, otherwise a scratch int; the shared password
    // goes last.
    const int result = pkcCtrl(context, control, int(size), const_cast<std::uint8_t*>(data),
                               checkKey ? nullptr : &ignored, password.data());
    if (result == HCRYPT_OK) {
        unsigned char output[600];
        // The export gets the full 600-byte capacity; the length is then reset to zero before 16
        // bytes of the text are encrypted.
        int length = int(sizeof(output));
        pkcCtrl(context, HCRYPT_PKC_EXPORT_PUBLIC_BLOB, 0, output, &length, nullptr);
        length = 0;
        pkcEncrypt(context, kData, 16, output, &length, HCRYPT_PKC_PKCS1_PADDING);
    }
    pkcDestroy(context);
}

void useSubjectPublicKeyInfo(const std::uint8_t* data, std::size_t size)
{
    Asn1Context* asn1 = nullptr;
    if (asn1CreateContext(&asn1) != HCRYPT_OK)
        return;
    PKISubjectPublicKeyInfo info{};
    // Only a decoded structure is re-encoded and converted to an RSA context and back into the
    // same structure.
    if (asn1DecodeSubjectPublicKeyInfo(asn1, data, int(size), &info) == HCRYPT_OK) {
        const unsigned char* der = nullptr;
        int length = 0;
        asn1EncodeSubjectPublicKeyInfo(asn1, &info, &der, &length);
        PkcContext* context = nullptr;
        if (certPKISubjectPublicKeyInfoToPKCCtx(&info, &context) == HCRYPT_OK)
            certPKCCtxToPKISubjectPublicKeyInfo(asn1, context, &info);
        pkcDestroy(context);
    }
    asn1DestroyContext(asn1);
}

}  // namespace

QOVAN_FUZZ_TARGET(trade_key_material)
{
    if (size < 1)
        return;
    // The low seven bits modulo ten pick the form, and the top bit asks for the key check: 0x85
    // gives 5, PrivateDer, checked only if the whole input is at most 1300 bytes.
    const int form = (data[0] & 0x7F) % FormCount;
    // The key check of a private key costs primality tests; keep it to keys of modest size.
    const bool checkKey = (data[0] & 0x80) != 0 && size <= 1300;
    // The selector is dropped; every form sees only the rest.
    ++data;
    --size;
    switch (form) {
    case PublicRecord: usePublicRecord(data, size); break;
    case PrivateRecord: usePrivateRecord(data, size); break;
    case PublicBlob: importInto(HCRYPT_PKC_IMPORT_PUBLIC_BLOB, data, size, false); break;
    case PrivateBlob: importInto(HCRYPT_PKC_IMPORT_PRIVATE_BLOB, data, size, false); break;
    case PublicDer: importInto(HCRYPT_PKC_IMPORT_PUBLIC_DER, data, size, false); break;
    case PrivateDer: importInto(HCRYPT_PKC_IMPORT_PRIVATE_DER, data, size, checkKey); break;
    case PrivateInfo: importInto(HCRYPT_PKC_IMPORT_PRIVATE_INFO, data, size, checkKey); break;
    case EncryptedInfo: importInto(HCRYPT_PKC_IMPORT_ENCRYPTED_INFO, data, size, checkKey); break;
    case SubjectPublicKey: importInto(HCRYPT_PKC_IMPORT_SUBJECT_PUBLIC_KEY, data, size, false); break;
    // Only form 9, SubjectPublicKeyInfo, reaches here.
    default: useSubjectPublicKeyInfo(data, size); break;
    }
}
