/*
 * Converts distinguished names and single relative names between flat records and the library's
 * X509_NAME and X509_NAME_ENTRY. kNameTypes maps seven common attribute types to their
 * identifiers, and any other type is carried by its own identifier. entryOfElem builds one entry
 * from an element, and elemOfEntry copies one back into the Asn1Context. Names are flat lists in
 * which each relative name holds exactly one entry. Building gives each element a relative name of
 * its own, and reading rejects any relative name that has more than one entry.
 */
#include "trade_client/certname.h"

#include <openssl/objects.h>
#include <openssl/x509.h>

#include "trade_client/certasn1.h"

namespace {

constexpr cert::TypedNid kNameTypes[] = {
    {CERT_NAME_COUNTRY, NID_countryName},
    {CERT_NAME_LOCALITY, NID_localityName},
    {CERT_NAME_STATE_OR_PROVINCE, NID_stateOrProvinceName},
    {CERT_NAME_ORGANIZATION, NID_organizationName},
    {CERT_NAME_ORGANIZATIONAL_UNIT, NID_organizationalUnitName},
    {CERT_NAME_COMMON_NAME, NID_commonName},
    {CERT_NAME_EMAIL, NID_pkcs9_emailAddress},
};

int entryOfElem(const CERTNameElem& element, cert::Owned<X509_NAME_ENTRY>* entry) {
  cert::Owned<ASN1_OBJECT> identifier;
  int result = cert::objectOfType(kNameTypes, element.type, element.identifier, &identifier);
  if (result != HCRYPT_OK) return result;
  CERTCharData value = element.value;
  // An email address is always stored as IA5, whatever tag the element carries.
  if (element.type == CERT_NAME_EMAIL) value.tag = CERT_TAG_IA5;
  cert::Owned<ASN1_STRING> string;
  result = cert::stringOfCharData(value, &string);
  if (result != HCRYPT_OK) return result;
  // The entry takes its string type and bytes from the converted string, so the tag chosen above
  // decides the encoding.
  entry->reset(X509_NAME_ENTRY_create_by_OBJ(nullptr, identifier.get(), ASN1_STRING_type(string.get()),
                                             ASN1_STRING_get0_data(string.get()), ASN1_STRING_length(string.get())));
  return *entry != nullptr ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY;
}

int elemOfEntry(Asn1Context* context, const X509_NAME_ENTRY* entry, CERTNameElem* element) {
  const ASN1_OBJECT* identifier = X509_NAME_ENTRY_get_object(entry);
  // An attribute missing from kNameTypes gets type 0 but keeps its identifier, copied next.
  element->type = static_cast<unsigned char>(cert::typeOfObject(kNameTypes, identifier));
  const int result = cert::copyObject(context, identifier, &element->identifier);
  if (result != HCRYPT_OK) return result;
  return cert::charDataOfString(context, X509_NAME_ENTRY_get_data(entry), &element->value);
}

}  // namespace

namespace cert {

int relativeNameOfElem(const CERTNameElem& element, Owned<PKIRelativeDistinguishedName>* rdn) {
  // Builds a relative name that holds just this one element.
  return stackOfRecords<X509_NAME_ENTRY>(&element, 1, rdn, entryOfElem);
}

int elemOfRelativeName(Asn1Context* context, const PKIRelativeDistinguishedName* rdn, CERTNameElem* element) {
  // Only single-entry relative names fit the record, so both an empty one and one with two entries
  // are malformed.
  if (sk_X509_NAME_ENTRY_num(rdn) != 1) return HCRYPT_ERR_MALFORMED;
  return elemOfEntry(context, sk_X509_NAME_ENTRY_value(rdn, 0), element);
}

int nameOfRecord(const CERTName& name, Owned<X509_NAME>* pkiName) {
  // A negative count, or a positive count without elements, is malformed; a count of 0 builds an
  // empty name.
  if (name.count < 0 || (name.count > 0 && name.elements == nullptr)) return HCRYPT_ERR_MALFORMED;
  Owned<X509_NAME> built(X509_NAME_new());
  if (built == nullptr) return HCRYPT_ERR_NO_MEMORY;
  for (int i = 0; i < name.count; ++i) {
    Owned<X509_NAME_ENTRY> entry;
    const int result = entryOfElem(name.elements[i], &entry);
    // A failed element stops the build, and the partly built name is dropped with built.
    if (result != HCRYPT_OK) return result;
    // Each entry opens a relative name of its own.
    if (X509_NAME_add_entry(built.get(), entry.get(), -1, 0) != 1) return HCRYPT_ERR_NO_MEMORY;
  }
  *pkiName = std::move(built);
  return HCRYPT_OK;
}

int recordOfName(Asn1Context* context, const X509_NAME* pkiName, CERTName* name) {
  const int count = X509_NAME_entry_count(pkiName);
  // The elements are allocated in the context before the loop, and the name is set only once every
  // entry has converted.
  CERTNameElem* elements = newRecords<CERTNameElem>(context, count);
  if (elements == nullptr) return HCRYPT_ERR_ASN1_ALLOC;
  for (int i = 0; i < count; ++i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(pkiName, i);
    // Entries of one relative name share its index.
    if (i > 0 && X509_NAME_ENTRY_set(entry) == X509_NAME_ENTRY_set(X509_NAME_get_entry(pkiName, i - 1)))
      return HCRYPT_ERR_MALFORMED;
    const int result = elemOfEntry(context, entry, &elements[i]);
    if (result != HCRYPT_OK) return result;
  }
  name->count = count;
  name->elements = elements;
  return HCRYPT_OK;
}

}  // namespace cert

extern "C" {

int certCERTNameElemToPKIRelativeDistinguishedName(Asn1Context* context, const CERTNameElem* element,
                                                    PKIRelativeDistinguishedName** rdn) {
  cert::Owned<PKIRelativeDistinguishedName> built;
  const int result = cert::relativeNameOfElem(*element, &built);
  // The relative name built from one element is handed to the context only on success.
  return result != HCRYPT_OK ? result : cert::keepIn(context, std::move(built), rdn);
}

int certPKIRelativeDistinguishedNameToCERTNameElem(Asn1Context* context, const PKIRelativeDistinguishedName* rdn,
                                                    CERTNameElem* element) {
  return cert::elemOfRelativeName(context, rdn, element);
}

int certCERTNameToPKIName(Asn1Context* context, const CERTName* name, X509_NAME** pkiName) {
  cert::Owned<X509_NAME> built;
  const int result = cert::nameOfRecord(*name, &built);
  return result != HCRYPT_OK ? result : cert::keepIn(context, std::move(built), pkiName);
}

int certPKINameToCERTName(Asn1Context* context, const X509_NAME* pkiName, CERTName* name) {
  return cert::recordOfName(context, pkiName, name);
}

}
