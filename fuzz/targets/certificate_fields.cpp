/*
 * Runs one input through the certificate-field decoders, sharing one Asn1Context that is created
 * and destroyed on each run. The OpenSSL DER decoders read it as an extension list and as a name;
 * each result is converted into the library's records, and a converted name is also printed as a
 * DN, checked and converted back. The library's own decoders read it as a character string and as
 * eight extension kinds. Each decode that succeeds is followed by encoding again, and roundTrip
 * encodes twice: once from the record alone and once from the OpenSSL-side structure alone.
 */
#include "FuzzTarget.h"

#include <openssl/x509.h>

#include "trade_client/asn1context.h"
#include "trade_client/certchardata.h"
#include "trade_client/certextensions.h"
#include "trade_client/certgeneralname.h"
#include "trade_client/certname.h"
#include "trade_client/hcrypt.h"

// Certificate fields a peer hands us: the input is decoded as a certificate's extension list,
// as a name (then printed and checked), as a character string and as each extension value;
// whatever decodes is encoded again, from its record and from the library's structure.
namespace {

void useExtensionList(Asn1Context* context, const unsigned char* data, int size) {
    // d2i advances the pointer it is given, so a copy is passed to keep data for the later
    // decoders.
    const unsigned char* cursor = data;
    X509_EXTENSIONS* list = d2i_X509_EXTENSIONS(nullptr, &cursor, size);
    if (list == nullptr)
        return;
    CERTExtensions extensions{};
    certPKIExtensionsToCERTExtensions(context, list, &extensions);
    // Frees each extension and the stack once the conversion has read them.
    sk_X509_EXTENSION_pop_free(list, X509_EXTENSION_free);
}

void useName(Asn1Context* context, const unsigned char* data, int size) {
    const unsigned char* cursor = data;
    X509_NAME* pkiName = d2i_X509_NAME(nullptr, &cursor, size);
    if (pkiName == nullptr)
        return;
    CERTName name{};
    // Only a name that converts is printed, checked element by element and converted back.
    if (certPKINameToCERTName(context, pkiName, &name) == HCRYPT_OK) {
        const char* text = nullptr;
        int length = 0;
        certCERTNameToDN(context, &name, &text, &length);
        for (int i = 0; i < name.count; ++i)
            certCheckDirectoryString(&name.elements[i].value, 64);
        X509_NAME* encoded = nullptr;
        certCERTNameToPKIName(context, &name, &encoded);
    }
    // The OpenSSL name is freed whether or not the conversion succeeded.
    X509_NAME_free(pkiName);
}

void useCharData(Asn1Context* context, const unsigned char* data, int size) {
    CERTCharData value{};
    // On failure, nothing is encoded.
    if (certDecodeCharData(context, data, size, &value) != HCRYPT_OK)
        return;
    const unsigned char* der = nullptr;
    int length = 0;
    certEncodeCharData(context, &value, &der, &length);
}

// Record and Pki are deduced from the two function pointers, so a decoder and encoder whose types
// do not match fail to compile.
template <typename Record, typename Pki>
void roundTrip(Asn1Context* context, const unsigned char* data, int size,
               int (*decode)(Asn1Context*, const unsigned char*, int, Record*, Pki**),
               int (*encode)(Asn1Context*, const Record*, const Pki*, const unsigned char**, int*)) {
    Record record{};
    Pki* pki = nullptr;
    if (decode(context, data, size, &record, &pki) != HCRYPT_OK)
        return;
    const unsigned char* der = nullptr;
    int length = 0;
    // Encodes from the record alone, with no OpenSSL structure.
    encode(context, &record, nullptr, &der, &length);
    // Encodes from the OpenSSL structure alone, with no record, reusing der and length.
    encode(context, nullptr, pki, &der, &length);
}

}  // namespace

QOVAN_FUZZ_TARGET(certificate_fields)
{
    // The conversions take int lengths.
    if (size > 1 << 16)
        return;
    // If the context cannot be created, no decoder runs and there is nothing to destroy.
    Asn1Context* context = nullptr;
    if (asn1CreateContext(&context) != HCRYPT_OK)
        return;
    const int length = int(size);
    useExtensionList(context, data, length);
    useName(context, data, length);
    useCharData(context, data, length);
    roundTrip(context, data, length, certDecodeExtAuthorityKeyIdentifier, certEncodeExtAuthorityKeyIdentifier);
    roundTrip(context, data, length, certDecodeExtSubjectKeyIdentifier, certEncodeExtSubjectKeyIdentifier);
    roundTrip(context, data, length, certDecodeExtKeyUsage, certEncodeExtKeyUsage);
    roundTrip(context, data, length, certDecodeExtExtKeyUsage, certEncodeExtExtKeyUsage);
    roundTrip(context, data, length, certDecodeGeneralNames, certEncodeGeneralNames);
    roundTrip(context, data, length, certDecodeExtBasicConstraints, certEncodeExtBasicConstraints);
    roundTrip(context, data, length, certDecodeExtCRLDistPoints, certEncodeExtCRLDistPoints);
    roundTrip(context, data, length, certDecodeExtAuthorityInfoAccess, certEncodeExtAuthorityInfoAccess);
    // Reached only after a context was created.
    asn1DestroyContext(context);
}
