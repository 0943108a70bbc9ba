#pragma once
// Internal: the cipher objects of the crypto layer and the layout of a cipher context.

#include <cstddef>

struct ConvContext;

enum {
  CONV_MODE_STREAM = 0,
  CONV_MODE_ECB = 1,
  CONV_MODE_CBC = 2,
  CONV_VARIABLE_KEY = 0x8,
};

// Context flag: padding switched off.
enum { CONV_PADDING_OFF = 0x10 };

struct ConvAlgorithm {
  int id;
  int blockLength;
  int keyLength;
  int ivLength;
  std::size_t stateSize;
  int flags;
  // 0 or a layer code.
  int (*initKey)(ConvContext* context, const unsigned char* key);
  // Whole blocks only (any length for block length 1).
  void (*cipher)(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length);
  // HCRYPT_ERR_UNSUPPORTED for what it does not handle; null when the cipher has none.
  int (*control)(ConvContext* context, int control, int value, int* outValue);
};

// The key state follows the context in the same allocation.
struct ConvContext {
  const ConvAlgorithm* algorithm;
  int direction;
  int buffered;
  unsigned char iv[16];
  unsigned char workingIv[16];
  unsigned char partial[32];
  int keyLength;
  int flags;
  void* state;
};

namespace hcrypt {

// Null for an id not in the table.
const ConvAlgorithm* findCipher(int id);

}  // namespace hcrypt
