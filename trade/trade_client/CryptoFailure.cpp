#include "trade_client/CryptoFailure.h"

#include <openssl/err.h>

namespace hcrypt {

int failure(int code) {
  ERR_clear_error();
  return code;
}

}  // namespace hcrypt
