/*
 * Binds each cipher id of the layer to a low-level OpenSSL cipher through a fixed table of
 * ConvAlgorithm records, each giving block, key and IV lengths, the size of the key state, mode
 * flags and up to three functions. A caller finds a record with findCipher, gives the ConvContext
 * a state block of stateSize bytes, runs initKey once with the key, then calls cipher on whole
 * blocks. CBC entries chain through workingIv, which the library advances in place, so successive
 * calls continue one chain. Every function reads the direction from the context, so one record
 * serves both enciphering and deciphering. Only the RC2 entries answer control.
 */
#include "trade_client/ConvAlgorithm.h"

#include <openssl/aes.h>
#include <openssl/blowfish.h>
#include <openssl/cast.h>
#include <openssl/crypto.h>
#include <openssl/des.h>
#include <openssl/rc2.h>
#include <openssl/rc4.h>

#include <algorithm>
#include <cstring>

#include "trade_client/hcrypt.h"
#include "trade_client/hcryptconv.h"

namespace {

// The library's block type drops the const it means.
const_DES_cblock* asDesBlock(const unsigned char* block) {
  // The library calls this pointer is passed to only read the block; the cast just matches their
  // parameter type.
  return reinterpret_cast<const_DES_cblock*>(const_cast<unsigned char*>(block));
}

template <typename State>
State* stateOf(ConvContext* context) {
  // Treats the context's state block as the cipher's key type; the table sets each stateSize to
  // sizeof that type, so the block must be at least that large.
  return static_cast<State*>(context->state);
}

// Any direction value other than HCRYPT_DECIPHER counts as enciphering.
int encipherDirection(const ConvContext* context) { return context->direction != HCRYPT_DECIPHER; }

// Null cipher: copies the input.
int nullInitKey(ConvContext*, const unsigned char*) { return HCRYPT_OK; }
void nullCipher(ConvContext*, unsigned char* output, const unsigned char* input, std::size_t length) {
  // memmove rather than memcpy, so output may overlap input, including in-place use.
  std::memmove(output, input, length);
}

int blowfishInitKey(ConvContext* context, const unsigned char* key) {
  // Takes the context's keyLength, not the record's, so a variable-key entry uses whatever length
  // the context carries.
  BF_set_key(stateOf<BF_KEY>(context), context->keyLength, key);
  return HCRYPT_OK;
}
void blowfishCbc(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  // The library overwrites workingIv with the last cipher block, so the next call continues the
  // same chain; iv is not touched here.
  BF_cbc_encrypt(input, output, long(length), stateOf<BF_KEY>(context), context->workingIv,
                 encipherDirection(context) ? BF_ENCRYPT : BF_DECRYPT);
}

int aesInitKey(ConvContext* context, const unsigned char* key) {
  // 16, 24 or 32 key bytes give 128, 192 or 256 bits.
  const int bits = context->keyLength * 8;
  // AES needs a different schedule for each direction, so the direction must be set before
  // initKey; changing it afterwards leaves a schedule for the wrong direction.
  const int result = encipherDirection(context) ? AES_set_encrypt_key(key, bits, stateOf<AES_KEY>(context))
                                                : AES_set_decrypt_key(key, bits, stateOf<AES_KEY>(context));
  // The library fails on a null argument or on a bit count other than 128, 192 or 256; both cases
  // are reported as HCRYPT_ERR_UNSUPPORTED.
  return result == 0 ? HCRYPT_OK : HCRYPT_ERR_UNSUPPORTED;
}
void aesCbc(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  AES_cbc_encrypt(input, output, length, stateOf<AES_KEY>(context), context->workingIv,
                  encipherDirection(context) ? AES_ENCRYPT : AES_DECRYPT);
}
void aesEcb(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  // length is taken to be a multiple of 16, as the cipher contract requires; each block is
  // processed on its own, with no IV.
  for (std::size_t at = 0; at < length; at += AES_BLOCK_SIZE)
    AES_ecb_encrypt(input + at, output + at, stateOf<AES_KEY>(context),
                    encipherDirection(context) ? AES_ENCRYPT : AES_DECRYPT);
}

int castInitKey(ConvContext* context, const unsigned char* key) {
  CAST_set_key(stateOf<CAST_KEY>(context), context->keyLength, key);
  return HCRYPT_OK;
}
void castCbc(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  CAST_cbc_encrypt(input, output, long(length), stateOf<CAST_KEY>(context), context->workingIv,
                   encipherDirection(context) ? CAST_ENCRYPT : CAST_DECRYPT);
}

// Single DES and both triple-DES forms keep three schedules; single DES uses the first.
struct DesState {
  DES_key_schedule schedules[3];
};

// The unchecked setter accepts the key whatever its parity bits and does not reject weak keys.
void setDesKey(DES_key_schedule* schedule, const unsigned char* key) {
  DES_cblock block;
  // The eight key bytes are copied into a local block, which is wiped afterwards so that no copy
  // of the key stays on the stack.
  std::memcpy(block, key, sizeof(block));
  DES_set_key_unchecked(&block, schedule);
  OPENSSL_cleanse(block, sizeof(block));
}

int desInitKey(ConvContext* context, const unsigned char* key) {
  setDesKey(&stateOf<DesState>(context)->schedules[0], key);
  return HCRYPT_OK;
}
int twoKeyDesInitKey(ConvContext* context, const unsigned char* key) {
  DesState* state = stateOf<DesState>(context);
  setDesKey(&state->schedules[0], key);
  // A 16-byte key gives K1 from bytes 0–7 and K2 from bytes 8–15; the third schedule repeats K1,
  // so EDE runs with K1, K2, K1.
  setDesKey(&state->schedules[1], key + 8);
  state->schedules[2] = state->schedules[0];
  return HCRYPT_OK;
}
int threeKeyDesInitKey(ConvContext* context, const unsigned char* key) {
  DesState* state = stateOf<DesState>(context);
  // A 24-byte key gives three independent schedules from bytes 0–7, 8–15 and 16–23.
  for (int i = 0; i < 3; ++i) setDesKey(&state->schedules[i], key + 8 * i);
  return HCRYPT_OK;
}

int desDirection(const ConvContext* context) { return encipherDirection(context) ? DES_ENCRYPT : DES_DECRYPT; }

void desCbc(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  // Single DES uses only the first schedule; the library writes the final chain block back into
  // workingIv.
  DES_ncbc_encrypt(input, output, long(length), &stateOf<DesState>(context)->schedules[0],
                   reinterpret_cast<DES_cblock*>(context->workingIv), desDirection(context));
}
void desEcb(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  for (std::size_t at = 0; at < length; at += 8)
    DES_ecb_encrypt(asDesBlock(input + at), reinterpret_cast<DES_cblock*>(output + at),
                    &stateOf<DesState>(context)->schedules[0], desDirection(context));
}
void tripleDesCbc(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  DesState* state = stateOf<DesState>(context);
  // One function serves both the two-key and three-key entries, because both init functions fill
  // all three schedules.
  DES_ede3_cbc_encrypt(input, output, long(length), &state->schedules[0], &state->schedules[1],
                       &state->schedules[2], reinterpret_cast<DES_cblock*>(context->workingIv),
                       desDirection(context));
}
void tripleDesEcb(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  DesState* state = stateOf<DesState>(context);
  for (std::size_t at = 0; at < length; at += 8)
    DES_ecb3_encrypt(asDesBlock(input + at), reinterpret_cast<DES_cblock*>(output + at),
                     &state->schedules[0], &state->schedules[1], &state->schedules[2], desDirection(context));
}

// RC2 keeps its effective key bits (0 until set) before the library's key.
struct Rc2State {
  int effectiveBits;
  RC2_KEY key;
};

int rc2InitKey(ConvContext* context, const unsigned char* key) {
  Rc2State* state = stateOf<Rc2State>(context);
  // effectiveBits of 0 means it was never set through control, so it defaults to the key bytes
  // times 8: a 16-byte key gives 128.
  if (state->effectiveBits == 0) state->effectiveBits = context->keyLength * 8;
  // Below 1024 bits the key length is cut to effectiveBits / 8, never below 1: a 16-byte key after
  // SET_BITS 40 is used as 5 bytes, and SET_BITS 4 gives 1 byte. From 1024 bits up, the bits are
  // clamped to 1024 and the key length is kept.
  if (state->effectiveBits < 1024)
    context->keyLength = std::max(1, state->effectiveBits / 8);
  else
    state->effectiveBits = 1024;
  // The possibly shortened key length and the effective bits are passed to the library separately.
  RC2_set_key(&state->key, context->keyLength, key, state->effectiveBits);
  return HCRYPT_OK;
}
void rc2Cbc(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  RC2_cbc_encrypt(input, output, long(length), &stateOf<Rc2State>(context)->key, context->workingIv,
                  encipherDirection(context) ? RC2_ENCRYPT : RC2_DECRYPT);
}
int rc2Control(ConvContext* context, int control, int value, int* outValue) {
  Rc2State* state = stateOf<Rc2State>(context);
  // GET_BITS writes through outValue, so the caller must pass a valid pointer.
  if (control == HCRYPT_CONV_CTRL_RC2_GET_BITS) {
    *outValue = state->effectiveBits;
    return HCRYPT_OK;
  }
  if (control == HCRYPT_CONV_CTRL_RC2_SET_BITS) {
    // The value is stored unchecked and only takes effect, clamped, at the next initKey, so it
    // must be set before the key.
    state->effectiveBits = value;
    return HCRYPT_OK;
  }
  // Every other control code is answered HCRYPT_ERR_UNSUPPORTED.
  return HCRYPT_ERR_UNSUPPORTED;
}

int rc4InitKey(ConvContext* context, const unsigned char* key) {
  RC4_set_key(stateOf<RC4_KEY>(context), context->keyLength, key);
  return HCRYPT_OK;
}
void rc4Stream(ConvContext* context, unsigned char* output, const unsigned char* input, std::size_t length) {
  // RC4 keeps its keystream position in the state, so any length works and successive calls
  // continue one stream.
  RC4(stateOf<RC4_KEY>(context), length, input, output);
}

constexpr int kCbc = CONV_MODE_CBC;
constexpr int kEcb = CONV_MODE_ECB;
constexpr int kStream = CONV_MODE_STREAM;
constexpr int kVariable = CONV_VARIABLE_KEY;

// Each row follows ConvAlgorithm's field order: id, block, key and IV lengths, state size, flags,
// then initKey, cipher and control. ECB and stream rows have an IV length of 0, and a block length
// of 1 marks the stream rows.
const ConvAlgorithm kCipherAlgorithms[] = {
    {HCRYPT_CONV_NULL, 1, 0, 0, 0, kStream, nullInitKey, nullCipher, nullptr},
    {HCRYPT_CONV_BF_CBC, 8, 16, 8, sizeof(BF_KEY), kCbc | kVariable, blowfishInitKey, blowfishCbc, nullptr},
    {HCRYPT_CONV_AES128_CBC, 16, 16, 16, sizeof(AES_KEY), kCbc, aesInitKey, aesCbc, nullptr},
    {HCRYPT_CONV_AES192_CBC, 16, 24, 16, sizeof(AES_KEY), kCbc, aesInitKey, aesCbc, nullptr},
    {HCRYPT_CONV_AES256_CBC, 16, 32, 16, sizeof(AES_KEY), kCbc, aesInitKey, aesCbc, nullptr},
    {HCRYPT_CONV_AES128_ECB, 16, 16, 0, sizeof(AES_KEY), kEcb, aesInitKey, aesEcb, nullptr},
    {HCRYPT_CONV_AES192_ECB, 16, 24, 0, sizeof(AES_KEY), kEcb, aesInitKey, aesEcb, nullptr},
    {HCRYPT_CONV_AES256_ECB, 16, 32, 0, sizeof(AES_KEY), kEcb, aesInitKey, aesEcb, nullptr},
    {HCRYPT_CONV_CAST5_CBC, 8, 16, 8, sizeof(CAST_KEY), kCbc | kVariable, castInitKey, castCbc, nullptr},
    {HCRYPT_CONV_DES_CBC, 8, 8, 8, sizeof(DesState), kCbc, desInitKey, desCbc, nullptr},
    {HCRYPT_CONV_DES_ECB, 8, 8, 0, sizeof(DesState), kEcb, desInitKey, desEcb, nullptr},
    {HCRYPT_CONV_DES_EDE_CBC, 8, 16, 8, sizeof(DesState), kCbc, twoKeyDesInitKey, tripleDesCbc, nullptr},
    {HCRYPT_CONV_DES_EDE_ECB, 8, 16, 0, sizeof(DesState), kEcb, twoKeyDesInitKey, tripleDesEcb, nullptr},
    {HCRYPT_CONV_DES_EDE3_CBC, 8, 24, 8, sizeof(DesState), kCbc, threeKeyDesInitKey, tripleDesCbc, nullptr},
    {HCRYPT_CONV_DES_EDE3_ECB, 8, 24, 0, sizeof(DesState), kEcb, threeKeyDesInitKey, tripleDesEcb, nullptr},
    {HCRYPT_CONV_RC2_128_CBC, 8, 16, 8, sizeof(Rc2State), kCbc | kVariable, rc2InitKey, rc2Cbc, rc2Control},
    {HCRYPT_CONV_RC2_64_CBC, 8, 8, 8, sizeof(Rc2State), kCbc | kVariable, rc2InitKey, rc2Cbc, rc2Control},
    {HCRYPT_CONV_RC2_40_CBC, 8, 5, 8, sizeof(Rc2State), kCbc | kVariable, rc2InitKey, rc2Cbc, rc2Control},
    {HCRYPT_CONV_RC4_128, 1, 16, 0, sizeof(RC4_KEY), kStream | kVariable, rc4InitKey, rc4Stream, nullptr},
    {HCRYPT_CONV_RC4_40, 1, 5, 0, sizeof(RC4_KEY), kStream | kVariable, rc4InitKey, rc4Stream, nullptr},
};

}  // namespace

namespace hcrypt {

// Linear search over the table; the first entry with a matching id is returned.
const ConvAlgorithm* findCipher(int id) {
  for (const ConvAlgorithm& algorithm : kCipherAlgorithms)
    if (algorithm.id == id) return &algorithm;
  return nullptr;
}

}  // namespace hcrypt
