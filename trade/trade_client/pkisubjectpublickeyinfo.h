#pragma once
// The X.509 SubjectPublicKeyInfo in decoded form, with its DER codec. Every pointer points into
// the Asn1Context that decoded or built the structure.

struct Asn1Context;

struct PKIAlgorithmIdentifier {
  const unsigned char* algorithm;  // content bytes of the OBJECT IDENTIFIER
  int algorithmLength;
  int parametersPresent;
  const unsigned char* parameters;  // the whole DER element (05 00 for NULL)
  int parametersLength;
};

struct PKISubjectPublicKeyInfo {
  PKIAlgorithmIdentifier algorithm;
  const unsigned char* subjectPublicKey;
  int subjectPublicKeyBits;
};

extern "C" {

// 0, HCRYPT_ERR_MALFORMED or HCRYPT_ERR_ASN1_ALLOC.
int asn1DecodeSubjectPublicKeyInfo(Asn1Context* context, const unsigned char* der, int length,
                                   PKISubjectPublicKeyInfo* info);
// The encoding, in the context; 0, HCRYPT_ERR_MALFORMED or HCRYPT_ERR_ASN1_ALLOC.
int asn1EncodeSubjectPublicKeyInfo(Asn1Context* context, const PKISubjectPublicKeyInfo* info,
                                   const unsigned char** der, int* length);

}

namespace pki {

// The rsaEncryption identifier and the DER NULL.
bool isRsaEncryption(const PKIAlgorithmIdentifier& algorithm);
bool hasNullParameters(const PKIAlgorithmIdentifier& algorithm);
// Sets rsaEncryption with NULL parameters (static bytes, owned by no context).
void setRsaEncryption(PKIAlgorithmIdentifier* algorithm);

}  // namespace pki
