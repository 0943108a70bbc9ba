#pragma once
// Symmetric ciphers by numeric id, with block buffering for any slicing of the input and PKCS #5
// padding (on after creation). Direction 0 deciphers, 1 enciphers (convInit: -1 keeps it, any
// other value enciphers). The output of convUpdate holds at most the input length plus one
// block, that of convFinal one block; nothing is written past those bounds.

enum {
  HCRYPT_CONV_NULL = 0,
  HCRYPT_CONV_BF_CBC = 0x2000,
  HCRYPT_CONV_AES128_CBC = 0x2010,
  HCRYPT_CONV_AES192_CBC = 0x2011,
  HCRYPT_CONV_AES256_CBC = 0x2012,
  HCRYPT_CONV_AES128_ECB = 0x2013,
  HCRYPT_CONV_AES192_ECB = 0x2014,
  HCRYPT_CONV_AES256_ECB = 0x2015,
  HCRYPT_CONV_CAST5_CBC = 0x2020,
  HCRYPT_CONV_DES_CBC = 0x2030,
  HCRYPT_CONV_DES_ECB = 0x2031,
  HCRYPT_CONV_DES_EDE_CBC = 0x2040,
  HCRYPT_CONV_DES_EDE_ECB = 0x2041,
  HCRYPT_CONV_DES_EDE3_CBC = 0x2050,
  HCRYPT_CONV_DES_EDE3_ECB = 0x2051,
  HCRYPT_CONV_RC2_128_CBC = 0x2070,
  HCRYPT_CONV_RC2_64_CBC = 0x2071,
  HCRYPT_CONV_RC2_40_CBC = 0x2072,
  HCRYPT_CONV_RC4_128 = 0x2080,
  HCRYPT_CONV_RC4_40 = 0x2081,
};

// Controls of convCtrl (6 and 7: RC2 only) and queries of convAlgCtrl (0 to 3).
enum {
  HCRYPT_CONV_CTRL_ID = 0,
  HCRYPT_CONV_CTRL_IV_LENGTH = 1,
  HCRYPT_CONV_CTRL_IV_LENGTH_ALIAS = 2,
  HCRYPT_CONV_CTRL_KEY_LENGTH = 3,
  HCRYPT_CONV_CTRL_SET_KEY_LENGTH = 4,
  HCRYPT_CONV_CTRL_PADDING = 5,
  HCRYPT_CONV_CTRL_RC2_GET_BITS = 6,
  HCRYPT_CONV_CTRL_RC2_SET_BITS = 7,
};

enum { HCRYPT_DECIPHER = 0, HCRYPT_ENCIPHER = 1, HCRYPT_KEEP_DIRECTION = -1 };

struct ConvContext;

extern "C" {

int convCreate(int id, ConvContext** context);
void convDestroy(ConvContext* context);
// Clears the buffered input and restarts the chaining from the initial vector (the given one,
// else the stored one); sets up the key when one is given.
int convInit(ConvContext* context, const unsigned char* key, const unsigned char* iv, int direction);
int convUpdate(ConvContext* context, const unsigned char* input, int length, unsigned char* output,
               int* outLength);
int convFinal(ConvContext* context, unsigned char* output, int* outLength);
// Init, update and final; the out length is the sum, left unchanged on failure.
int convData(ConvContext* context, const unsigned char* key, const unsigned char* iv, int direction,
             const unsigned char* input, int length, unsigned char* output, int* outLength);
int convCtrl(ConvContext* context, int control, int value, int* outValue, int unused1, int unused2);
int convAlgCtrl(int id, int query, int unused, int* value);
// Repeated digests D = H^count(previous D, data, salt) appended until output is filled.
int convBytesToKey(int hashId, const unsigned char* data, int dataLength, const unsigned char* salt,
                   int saltLength, int count, unsigned char* output, int outputLength);

}
