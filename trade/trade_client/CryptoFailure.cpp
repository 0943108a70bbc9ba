/*
 * Clears this thread's queued library errors, either alone or before returning a code.
 */
#include "trade_client/CryptoFailure.h"

#include <openssl/err.h>

namespace hcrypt {

void dropQueuedErrors() { ERR_clear_error(); }

int failure(int code) {
  dropQueuedErrors();
  return code;
}

}  // namespace hcrypt
