/*
 * Pairs the extension, key purpose and access method numbers with the library's object
 * identifiers. The lookups in the certificate code use these tables to map in both directions.
 * Number 0 (other) is in none of the tables.
 */
#include "trade_client/certexttables.h"

#include <openssl/objects.h>

#include "trade_client/certextensions.h"

namespace {

// Ten rows, one for each known extension type, including the private key usage period, which gets
// a type but no decoder.
constexpr cert::TypedNid kExtensionTypeTable[] = {
    {CERT_EXT_AUTHORITY_KEY_ID, NID_authority_key_identifier},
    {CERT_EXT_SUBJECT_KEY_ID, NID_subject_key_identifier},
    {CERT_EXT_KEY_USAGE, NID_key_usage},
    {CERT_EXT_EXT_KEY_USAGE, NID_ext_key_usage},
    {CERT_EXT_PRIVATE_KEY_USAGE_PERIOD, NID_private_key_usage_period},
    {CERT_EXT_SUBJECT_ALT_NAME, NID_subject_alt_name},
    {CERT_EXT_ISSUER_ALT_NAME, NID_issuer_alt_name},
    {CERT_EXT_BASIC_CONSTRAINTS, NID_basic_constraints},
    {CERT_EXT_CRL_DIST_POINTS, NID_crl_distribution_points},
    {CERT_EXT_AUTHORITY_INFO_ACCESS, NID_info_access},
};

// The eight standard key purposes; any other purpose is encoded from its own identifier.
constexpr cert::TypedNid kKeyPurposeTable[] = {
    {CERT_PURPOSE_SERVER_AUTH, NID_server_auth},         {CERT_PURPOSE_CLIENT_AUTH, NID_client_auth},
    {CERT_PURPOSE_CODE_SIGNING, NID_code_sign},          {CERT_PURPOSE_EMAIL_PROTECTION, NID_email_protect},
    {CERT_PURPOSE_IPSEC_END_SYSTEM, NID_ipsecEndSystem}, {CERT_PURPOSE_IPSEC_TUNNEL, NID_ipsecTunnel},
    {CERT_PURPOSE_IPSEC_USER, NID_ipsecUser},            {CERT_PURPOSE_TIME_STAMPING, NID_time_stamp},
};

constexpr cert::TypedNid kAccessMethodTable[] = {
    {CERT_ACCESS_OCSP, NID_ad_OCSP},
    {CERT_ACCESS_CA_ISSUERS, NID_ad_ca_issuers},
};

}  // namespace

namespace cert {

// Spans let other files use the tables without knowing their lengths.
const std::span<const TypedNid> kExtensionTypes(kExtensionTypeTable);
const std::span<const TypedNid> kKeyPurposes(kKeyPurposeTable);
const std::span<const TypedNid> kAccessMethods(kAccessMethodTable);

}  // namespace cert
