/*
 * Converts general names between flat records and the library's GENERAL_NAME and GENERAL_NAMES.
 * Record choices run one above the library's types, and the two helpers shift between them.
 * Building goes through contentOf, which makes the untyped value that GENERAL_NAME_set0_value
 * takes over. Reading copies the text, name, bytes or identifier into the Asn1Context and leaves
 * other names, X.400 addresses and EDI party names empty. The list forms use stackOfRecords and
 * recordsOfStack to apply the single conversions to each element.
 */
#include "trade_client/certgeneralname.h"

#include <openssl/x509v3.h>

#include <cstring>

#include "trade_client/certasn1.h"

namespace {

// The library numbers the alternatives from 0.
int choiceOf(int type) { return type + 1; }
// Reverses choiceOf. For example, CERT_GN_URI (7) becomes the library's type 6, and GEN_DNS (2)
// read back becomes choice 3.
int typeOf(int choice) { return choice - 1; }

int contentOf(const CERTGeneralName& name, void** content) {
  switch (name.choice) {
    case CERT_GN_RFC822_NAME:
    case CERT_GN_DNS_NAME:
    case CERT_GN_URI:
      // Texts are measured with strlen, so a text ends at its first zero byte.
      if (name.u.text == nullptr) return HCRYPT_ERR_MALFORMED;
      *content = cert::stringOf(V_ASN1_IA5STRING, name.u.text, int(std::strlen(name.u.text))).release();
      break;
    case CERT_GN_DIRECTORY_NAME: {
      cert::Owned<X509_NAME> directory;
      const int result = cert::nameOfRecord(name.u.directoryName, &directory);
      if (result != HCRYPT_OK) return result;
      *content = directory.release();
      break;
    }
    case CERT_GN_IP_ADDRESS: {
      cert::Owned<ASN1_STRING> address;
      const int result = cert::octetStringOf(name.u.bytes, &address);
      if (result != HCRYPT_OK) return result;
      *content = address.release();
      break;
    }
    case CERT_GN_REGISTERED_ID:
      *content = cert::objectOfContent(name.u.bytes.data, name.u.bytes.length).release();
      // A null identifier means the content octets are invalid, so this case returns its own
      // result instead of falling through to the lack-of-memory check.
      return *content != nullptr ? HCRYPT_OK : HCRYPT_ERR_MALFORMED;
    default:
      // The other name, X.400 and EDI party alternatives carry no data in the record, so they
      // cannot be built.
      return HCRYPT_ERR_MALFORMED;
  }
  return *content != nullptr ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY;
}

}  // namespace

namespace cert {

int generalNameOfRecord(const CERTGeneralName& name, Owned<GENERAL_NAME>* pkiName) {
  Owned<GENERAL_NAME> built(GENERAL_NAME_new());
  if (built == nullptr) return HCRYPT_ERR_NO_MEMORY;
  void* content = nullptr;
  const int result = contentOf(name, &content);
  // On failure the empty GENERAL_NAME is released with built, and no content exists to leak.
  if (result != HCRYPT_OK) return result;
  // The content is handed over to built here, so it must not be freed separately.
  GENERAL_NAME_set0_value(built.get(), typeOf(name.choice), content);
  *pkiName = std::move(built);
  return HCRYPT_OK;
}

int recordOfGeneralName(Asn1Context* context, const GENERAL_NAME* pkiName, CERTGeneralName* name) {
  // The record is zeroed first, so the alternatives that are skipped below leave an all-zero
  // union.
  std::memset(static_cast<void*>(name), 0, sizeof(*name));
  // The choice is set before the switch, so even an unknown type leaves its shifted number in the
  // record when malformed input is reported.
  name->choice = static_cast<unsigned char>(choiceOf(pkiName->type));
  switch (pkiName->type) {
    case GEN_EMAIL:
    case GEN_DNS:
    case GEN_URI:
      return copyText(context, pkiName->d.ia5, &name->u.text);
    case GEN_DIRNAME:
      return recordOfName(context, pkiName->d.directoryName, &name->u.directoryName);
    case GEN_IPADD:
      return copyString(context, pkiName->d.iPAddress, &name->u.bytes);
    case GEN_RID:
      return copyObject(context, pkiName->d.registeredID, &name->u.bytes);
    case GEN_OTHERNAME:
    case GEN_X400:
    case GEN_EDIPARTY:
      return HCRYPT_OK;
    default:
      return HCRYPT_ERR_MALFORMED;
  }
}

int generalNamesOfRecord(const CERTGeneralNames& names, Owned<GENERAL_NAMES>* pkiNames) {
  return stackOfRecords<GENERAL_NAME>(names.names, names.count, pkiNames, generalNameOfRecord);
}

int recordOfGeneralNames(Asn1Context* context, const GENERAL_NAMES* pkiNames, CERTGeneralNames* names) {
  return recordsOfStack<GENERAL_NAME>(context, pkiNames, &names->names, &names->count,
                                      [context](const GENERAL_NAME* pkiName, CERTGeneralName* name) {
                                        return recordOfGeneralName(context, pkiName, name);
                                      });
}

}  // namespace cert

extern "C" {

int certPKIGeneralNameToCERTGeneralName(Asn1Context* context, const GENERAL_NAME* pkiName, CERTGeneralName* name) {
  return cert::recordOfGeneralName(context, pkiName, name);
}

int certCERTGeneralNameToPKIGeneralName(Asn1Context* context, const CERTGeneralName* name, GENERAL_NAME** pkiName) {
  cert::Owned<GENERAL_NAME> built;
  const int result = cert::generalNameOfRecord(*name, &built);
  // On success keepIn hands the structure to the context, which then owns it, and stores it in the
  // output.
  return result != HCRYPT_OK ? result : cert::keepIn(context, std::move(built), pkiName);
}

int certPKIGeneralNamesToCERTGeneralNames(Asn1Context* context, const GENERAL_NAMES* pkiNames,
                                          CERTGeneralNames* names) {
  return cert::recordOfGeneralNames(context, pkiNames, names);
}

int certCERTGeneralNamesToPKIGeneralNames(Asn1Context* context, const CERTGeneralNames* names,
                                          GENERAL_NAMES** pkiNames) {
  cert::Owned<GENERAL_NAMES> built;
  const int result = cert::generalNamesOfRecord(*names, &built);
  return result != HCRYPT_OK ? result : cert::keepIn(context, std::move(built), pkiNames);
}

}
