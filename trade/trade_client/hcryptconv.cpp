/*
 * Runs the symmetric ciphers found through the providers. A ConvContext carries the algorithm's
 * table entry, the direction, the key length, the initial vectors and a buffer of up to one block.
 * convUpdate ciphers whole blocks and buffers the rest, and convFinal adds or checks the padding
 * on the last block. Calls go convCreate, convInit, any number of convUpdate, then convFinal;
 * convData chains the three. Ciphers with a block length of 1 bypass buffering and padding.
 */
#include "trade_client/hcryptconv.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>

#include "trade_client/ConvAlgorithm.h"
#include "trade_client/HcryptProviders.h"
#include "trade_client/hcrypt.h"

namespace {

int blockOf(const ConvContext* context) { return context->algorithm->blockLength; }
bool paddingOn(const ConvContext* context) { return (context->flags & CONV_PADDING_OFF) == 0; }

void runCipher(ConvContext* context, unsigned char* output, const unsigned char* input, int length) {
  // Skipping zero lengths keeps the algorithm's cipher from being called on an empty or null
  // input.
  if (length > 0) context->algorithm->cipher(context, output, input, std::size_t(length));
}

void keepInBuffer(ConvContext* context, const unsigned char* input, int length) {
  if (length <= 0) return;  // an empty input may come as a null pointer
  std::memcpy(context->partial + context->buffered, input, std::size_t(length));
  context->buffered += length;
}

// Completes the buffered block from the input and ciphers it into output; answers the input
// bytes used.
int flushBufferedBlock(ConvContext* context, const unsigned char* input, unsigned char* output) {
  // Precondition: the buffered bytes plus the input reach at least a whole block, which both
  // update paths check before calling this.
  const int used = blockOf(context) - context->buffered;
  std::memcpy(context->partial + context->buffered, input, std::size_t(used));
  runCipher(context, output, context->partial, blockOf(context));
  context->buffered = 0;
  return used;
}

int encipherUpdate(ConvContext* context, const unsigned char* input, int length, unsigned char* output) {
  const int block = blockOf(context);
  int written = 0;
  if (context->buffered > 0) {
    // Example with a 16-byte block: 10 bytes buffered plus 20 new make 30. Six bytes complete the
    // buffered block and 16 are written. The remaining 14 form no whole block, so they are
    // buffered and 16 is returned.
    if (context->buffered + length < block) {
      keepInBuffer(context, input, length);
      return 0;
    }
    const int used = flushBufferedBlock(context, input, output);
    input += used;
    length -= used;
    written = block;
  }
  const int whole = length - length % block;
  runCipher(context, output + written, input, whole);
  keepInBuffer(context, input + whole, length - whole);
  return written + whole;
}

// A whole last block stays buffered while padding is on: it may hold the padding.
int decipherUpdate(ConvContext* context, const unsigned char* input, int length, unsigned char* output) {
  const int block = blockOf(context);
  int written = 0;
  if (context->buffered > 0) {
    const int total = context->buffered + length;
    // With padding on, a total of exactly one block is kept rather than deciphered, because
    // convFinal must see the last block to check and strip its padding.
    if (total < block || (total == block && paddingOn(context))) {
      keepInBuffer(context, input, length);
      return 0;
    }
    const int used = flushBufferedBlock(context, input, output);
    input += used;
    length -= used;
    written = block;
  }
  int keep = length % block;
  // Example: 32 new bytes with padding on give keep = 16, so one block is deciphered now and the
  // second waits in the buffer. With padding off, all 32 bytes are deciphered.
  if (keep == 0 && length > 0 && paddingOn(context)) keep = block;
  runCipher(context, output + written, input, length - keep);
  keepInBuffer(context, input + length - keep, keep);
  return written + length - keep;
}

int encipherFinal(ConvContext* context, unsigned char* output, int* outLength) {
  const int block = blockOf(context);
  // pad runs from 1 to the block length. With 5 bytes buffered in a 16-byte block, 11 bytes of
  // value 11 are added; an empty buffer gets a whole block of value 16.
  const int pad = block - context->buffered;
  std::memset(context->partial + context->buffered, pad, std::size_t(pad));
  runCipher(context, output, context->partial, block);
  context->buffered = 0;
  *outLength = block;
  return HCRYPT_OK;
}

int decipherFinal(ConvContext* context, unsigned char* output, int* outLength) {
  const int block = blockOf(context);
  // Any other count means the ciphertext was not a whole number of blocks.
  if (context->buffered != block) return HCRYPT_ERR_INCOMPLETE_BLOCK;
  unsigned char plain[sizeof(context->partial)] = {};
  runCipher(context, plain, context->partial, block);
  context->buffered = 0;
  const int pad = plain[block - 1];
  int result = HCRYPT_OK;
  // The last plain byte gives the padding length, and each of the last pad bytes must equal it. A
  // length past the block is refused before the loop runs.
  if (pad > block) result = HCRYPT_ERR_BAD_PADDING;
  for (int i = block - pad; result == HCRYPT_OK && i < block; ++i)
    if (plain[i] != pad) result = HCRYPT_ERR_BAD_PADDING;
  if (result == HCRYPT_OK) {
    std::memcpy(output, plain, std::size_t(block - pad));
    *outLength = block - pad;
  }
  // The plain block is wiped whether or not the padding checks passed.
  OPENSSL_cleanse(plain, sizeof(plain));
  return result;
}

int commonControl(ConvContext* context, int control, int value, int* outValue) {
  const ConvAlgorithm* algorithm = context->algorithm;
  switch (control) {
    case HCRYPT_CONV_CTRL_ID: *outValue = algorithm->id; return HCRYPT_OK;
    case HCRYPT_CONV_CTRL_IV_LENGTH:
    case HCRYPT_CONV_CTRL_IV_LENGTH_ALIAS: *outValue = algorithm->ivLength; return HCRYPT_OK;
    case HCRYPT_CONV_CTRL_KEY_LENGTH: *outValue = context->keyLength; return HCRYPT_OK;
    case HCRYPT_CONV_CTRL_SET_KEY_LENGTH:
      // A request outside these conditions still answers HCRYPT_OK and leaves the key length
      // unchanged.
      if (value >= 1 && (algorithm->flags & CONV_VARIABLE_KEY) != 0) context->keyLength = value;
      return HCRYPT_OK;
    case HCRYPT_CONV_CTRL_PADDING:
      // A nonzero value turns padding on by clearing the off flag; zero sets the flag.
      context->flags = value != 0 ? (context->flags & ~CONV_PADDING_OFF) : (context->flags | CONV_PADDING_OFF);
      return HCRYPT_OK;
    default: return HCRYPT_ERR_UNSUPPORTED;
  }
}

}  // namespace

extern "C" {

int convCreate(int id, ConvContext** context) {
  hcrypt::loadProviders();
  *context = nullptr;
  const ConvAlgorithm* algorithm = hcrypt::findCipher(id);
  if (algorithm == nullptr) return HCRYPT_ERR_ALGORITHM;
  // calloc zeroes the context, so padding starts on, the direction is decipher until convInit sets
  // it, and the stored initial vector is all zero. The algorithm's state sits right after the
  // header in the same allocation.
  auto* created = static_cast<ConvContext*>(std::calloc(1, sizeof(ConvContext) + algorithm->stateSize));
  if (created == nullptr) return HCRYPT_ERR_NO_MEMORY;
  created->algorithm = algorithm;
  created->keyLength = algorithm->keyLength;
  created->state = created + 1;
  *context = created;
  return HCRYPT_OK;
}

void convDestroy(ConvContext* context) {
  if (context == nullptr) return;
  // The whole allocation, state included, is wiped before it is freed.
  OPENSSL_cleanse(context, sizeof(ConvContext) + context->algorithm->stateSize);
  std::free(context);
}

int convInit(ConvContext* context, const unsigned char* key, const unsigned char* iv, int direction) {
  if (direction != HCRYPT_KEEP_DIRECTION)
    context->direction = direction == HCRYPT_DECIPHER ? HCRYPT_DECIPHER : HCRYPT_ENCIPHER;
  context->buffered = 0;
  // Only the algorithm's initial-vector length is taken from the caller. The whole stored array is
  // then copied to the working vector, so chaining restarts from it.
  if (iv != nullptr) std::memcpy(context->iv, iv, std::size_t(context->algorithm->ivLength));
  std::memcpy(context->workingIv, context->iv, sizeof(context->iv));
  return key != nullptr ? context->algorithm->initKey(context, key) : HCRYPT_OK;
}

int convUpdate(ConvContext* context, const unsigned char* input, int length, unsigned char* output,
               int* outLength) {
  if (length < 0) return HCRYPT_ERR_UNSUPPORTED;
  if (blockOf(context) == 1) {
    runCipher(context, output, input, length);
    *outLength = length;
    return HCRYPT_OK;
  }
  *outLength = context->direction == HCRYPT_ENCIPHER ? encipherUpdate(context, input, length, output)
                                                     : decipherUpdate(context, input, length, output);
  return HCRYPT_OK;
}

int convFinal(ConvContext* context, unsigned char* output, int* outLength) {
  if (blockOf(context) == 1) {
    *outLength = 0;
    return HCRYPT_OK;
  }
  if (paddingOn(context))
    return context->direction == HCRYPT_ENCIPHER ? encipherFinal(context, output, outLength)
                                                 : decipherFinal(context, output, outLength);
  if (context->buffered != 0) return HCRYPT_ERR_INCOMPLETE_BLOCK;
  *outLength = 0;
  return HCRYPT_OK;
}

int convData(ConvContext* context, const unsigned char* key, const unsigned char* iv, int direction,
             const unsigned char* input, int length, unsigned char* output, int* outLength) {
  int updated = 0;
  int finished = 0;
  int result = convInit(context, key, iv, direction);
  if (result == HCRYPT_OK) result = convUpdate(context, input, length, output, &updated);
  // Final writes right after the bytes update produced, so the output must hold both parts.
  if (result == HCRYPT_OK) result = convFinal(context, output + updated, &finished);
  if (result == HCRYPT_OK) *outLength = updated + finished;
  return result;
}

int convCtrl(ConvContext* context, int control, int value, int* outValue, int, int) {
  // The algorithm's own control is asked first. Only HCRYPT_ERR_UNSUPPORTED from it falls through
  // to the common controls, so an algorithm can answer any of them its own way.
  if (context->algorithm->control != nullptr) {
    const int result = context->algorithm->control(context, control, value, outValue);
    if (result != HCRYPT_ERR_UNSUPPORTED) return result;
  }
  return commonControl(context, control, value, outValue);
}

int convAlgCtrl(int id, int query, int, int* value) {
  const ConvAlgorithm* algorithm = hcrypt::findCipher(id);
  if (algorithm == nullptr) return HCRYPT_ERR_ALGORITHM;
  switch (query) {
    case HCRYPT_CONV_CTRL_ID: *value = algorithm->id; return HCRYPT_OK;
    case HCRYPT_CONV_CTRL_IV_LENGTH:
    case HCRYPT_CONV_CTRL_IV_LENGTH_ALIAS: *value = algorithm->ivLength; return HCRYPT_OK;
    // This is the table's default length, not a length later set on a context through convCtrl.
    case HCRYPT_CONV_CTRL_KEY_LENGTH: *value = algorithm->keyLength; return HCRYPT_OK;
    default: return HCRYPT_ERR_UNSUPPORTED;
  }
}

}
