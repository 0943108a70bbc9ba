#pragma once
// The identifier tables of the extension records.

#include <span>

#include "trade_client/certasn1.h"

namespace cert {

extern const std::span<const TypedNid> kExtensionTypes;
extern const std::span<const TypedNid> kKeyPurposes;
extern const std::span<const TypedNid> kAccessMethods;

}  // namespace cert
