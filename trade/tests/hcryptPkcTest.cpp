/*
 * Exercises the RSA key layer with one 1024-bit key generated once per suite. Blob, DER, PKCS#8
 * and password-encrypted exports are imported into fresh contexts and must export back identical,
 * while short, overclaiming, oversized or altered inputs must fail with specific codes. Exports
 * follow a two-call pattern: a null buffer first asks for the length, then the buffer is filled.
 * Further tests cover enciphering in both key directions, signing, leaving nothing on the
 * per-thread error queue after a failure, and the random-byte calls.
 */
#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "HexBytes.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptconv.h"
#include "trade_client/hcrypthash.h"
#include "trade_client/hcryptpkc.h"
#include "trade_client/hcryptrand.h"

namespace {

// One key context for one test, destroyed with it.
struct ScopedPkc {
  ScopedPkc() { EXPECT_EQ(pkcCreate(HCRYPT_PKC_RSA, &context), HCRYPT_OK); }
  ~ScopedPkc() { pkcDestroy(context); }
  PkcContext* context = nullptr;
};

// The second call reports the bytes actually written, and the output is trimmed to that; an empty
// password is passed as null.
Bytes exportWith(PkcContext* context, int control, const Bytes& password = Bytes()) {
  int length = 0;
  const void* passwordArgument = password.empty() ? nullptr : password.data();
  EXPECT_EQ(pkcCtrl(context, control, 0, nullptr, &length, passwordArgument), HCRYPT_OK) << control;
  Bytes output(static_cast<std::size_t>(length));
  EXPECT_EQ(pkcCtrl(context, control, 0, output.data(), &length, passwordArgument), HCRYPT_OK) << control;
  output.resize(std::size_t(length));
  return output;
}

// The length-pointer argument acts as a switch: null asks the import to check the key, a non-null
// pointer skips the check, as the broken-key case relies on.
int importWith(PkcContext* context, int control, const Bytes& input, const Bytes& password = Bytes(),
               bool checkKey = true) {
  int ignored = 0;
  return pkcCtrl(context, control, int(input.size()), const_cast<unsigned char*>(input.data()),
                 checkKey ? nullptr : &ignored, password.empty() ? nullptr : password.data());
}

// The password argument: a native 32-bit length, then the bytes.
Bytes passwordArgument(const std::string& text) {
  // Where int is 4 bytes, "abc" becomes 7 bytes: the length 3 in native byte order, then a, b, c.
  Bytes argument(sizeof(int) + text.size());
  const int length = int(text.size());
  std::memcpy(argument.data(), &length, sizeof(length));
  std::memcpy(argument.data() + sizeof(int), text.data(), text.size());
  return argument;
}

// A 1024-bit key made once for the suite.
class hcryptPkc : public ::testing::Test {
 protected:
  // The third argument is the modulus size in bits; 1024 bits gives the 128-byte modulus every
  // test below assumes.
  static void SetUpTestSuite() {
    ASSERT_EQ(pkcCreate(HCRYPT_PKC_RSA, &key_), HCRYPT_OK);
    ASSERT_EQ(pkcCtrl(key_, HCRYPT_PKC_GENERATE, 1024, nullptr, nullptr, nullptr), HCRYPT_OK);
  }
  static void TearDownTestSuite() { pkcDestroy(key_); }
  static PkcContext* key_;
};
PkcContext* hcryptPkc::key_ = nullptr;

TEST_F(hcryptPkc, PublicBlobMovesTheKeyForPublicEncipheringAndPrivateDeciphering) {
  int modulusBytes = 0;
  ASSERT_EQ(pkcCtrl(key_, HCRYPT_PKC_MODULUS_BYTES, 0, &modulusBytes, nullptr, nullptr), HCRYPT_OK);
  ASSERT_EQ(modulusBytes, 128);
  const Bytes blob = exportWith(key_, HCRYPT_PKC_EXPORT_PUBLIC_BLOB);
  // The blob is a 4-byte head, then modulus, then exponent; head 00 80 00 03 reads as big-endian
  // lengths 128 and 3, so 4 + 128 + 3 = 135.
  ASSERT_EQ(blob.size(), 4u + 128u + 3u);
  EXPECT_EQ(toHex(Bytes(blob.begin(), blob.begin() + 4)), "00800003");
  ScopedPkc publicOnly;
  ASSERT_EQ(importWith(publicOnly.context, HCRYPT_PKC_IMPORT_PUBLIC_BLOB, blob), HCRYPT_OK);

  const Bytes secret = textBytes("session key");
  Bytes cipher(128);
  int cipherLength = 0;
  // PKCS#1 padding makes the ciphertext exactly the modulus length, 128 bytes, for the 11-byte
  // secret.
  ASSERT_EQ(pkcEncrypt(publicOnly.context, secret.data(), int(secret.size()), cipher.data(), &cipherLength,
                       HCRYPT_PKC_PKCS1_PADDING),
            HCRYPT_OK);
  ASSERT_EQ(cipherLength, 128);
  Bytes plain(128);
  int plainLength = 0;
  ASSERT_EQ(pkcDecrypt(key_, cipher.data(), cipherLength, plain.data(), &plainLength, HCRYPT_PKC_PKCS1_PADDING),
            HCRYPT_OK);
  plain.resize(std::size_t(plainLength));
  EXPECT_EQ(plain, secret);

  // The other way round: the private key enciphers (a signature block), the public deciphers.
  ASSERT_EQ(pkcEncrypt(key_, secret.data(), int(secret.size()), cipher.data(), &cipherLength,
                       HCRYPT_PKC_PKCS1_PADDING),
            HCRYPT_OK);
  plain.assign(128, 0);
  ASSERT_EQ(pkcDecrypt(publicOnly.context, cipher.data(), cipherLength, plain.data(), &plainLength,
                       HCRYPT_PKC_PKCS1_PADDING),
            HCRYPT_OK);
  plain.resize(std::size_t(plainLength));
  EXPECT_EQ(plain, secret);
  // A 12-byte block, shorter than the 128-byte modulus, fails with HCRYPT_ERR_RSA.
  EXPECT_EQ(pkcDecrypt(publicOnly.context, cipher.data(), 12, plain.data(), &plainLength, HCRYPT_PKC_PKCS1_PADDING),
            HCRYPT_ERR_RSA);
}

TEST_F(hcryptPkc, ExportsTellTheNeededLengthAndRefuseAShortBuffer) {
  int length = 0;
  EXPECT_EQ(pkcCtrl(key_, HCRYPT_PKC_EXPORT_PUBLIC_BLOB, 0, nullptr, &length, nullptr), HCRYPT_OK);
  EXPECT_EQ(length, 135);
  Bytes output(200, 0xEE);
  // One byte short of 135: the call refuses, writes the needed length back and leaves the 0xEE
  // fill untouched.
  length = 134;
  EXPECT_EQ(pkcCtrl(key_, HCRYPT_PKC_EXPORT_PUBLIC_BLOB, 0, output.data(), &length, nullptr), HCRYPT_ERR_BUFFER_SMALL);
  EXPECT_EQ(length, 135);
  EXPECT_EQ(output, Bytes(200, 0xEE));
  // Each other export form must refuse a buffer one byte short in the same way.
  for (int control : {HCRYPT_PKC_EXPORT_PUBLIC_DER, HCRYPT_PKC_EXPORT_PRIVATE_DER, HCRYPT_PKC_EXPORT_PRIVATE_INFO,
                      HCRYPT_PKC_EXPORT_PRIVATE_BLOB}) {
    int needed = 0;
    ASSERT_EQ(pkcCtrl(key_, control, 0, nullptr, &needed, nullptr), HCRYPT_OK) << control;
    int shortBy1 = needed - 1;
    Bytes buffer(static_cast<std::size_t>(needed));
    EXPECT_EQ(pkcCtrl(key_, control, 0, buffer.data(), &shortBy1, nullptr), HCRYPT_ERR_BUFFER_SMALL) << control;
    EXPECT_EQ(shortBy1, needed) << control;
  }
}

TEST_F(hcryptPkc, BlobImportRefusesShortOrOverclaimingBlobs) {
  const Bytes publicBlob = exportWith(key_, HCRYPT_PKC_EXPORT_PUBLIC_BLOB);
  const Bytes privateBlob = exportWith(key_, HCRYPT_PKC_EXPORT_PRIVATE_BLOB);
  Bytes overclaiming = publicBlob;
  overclaiming[1] = 0x81;  // modulus length 129 of 128 given
  struct ImportCase {
    const char* what;
    int control;
    Bytes blob;
  };
  const ImportCase cases[] = {
      {"3 bytes", HCRYPT_PKC_IMPORT_PUBLIC_BLOB, Bytes(publicBlob.begin(), publicBlob.begin() + 3)},
      {"head claims more", HCRYPT_PKC_IMPORT_PUBLIC_BLOB, overclaiming},
      {"truncated", HCRYPT_PKC_IMPORT_PUBLIC_BLOB, Bytes(publicBlob.begin(), publicBlob.end() - 1)},
      {"15-byte private", HCRYPT_PKC_IMPORT_PRIVATE_BLOB, Bytes(privateBlob.begin(), privateBlob.begin() + 15)},
      {"truncated private", HCRYPT_PKC_IMPORT_PRIVATE_BLOB, Bytes(privateBlob.begin(), privateBlob.end() - 1)},
      {"modulus over 16384 bits", HCRYPT_PKC_IMPORT_PUBLIC_BLOB, [] {
         // Head 08 01 00 01 claims a 2049-byte modulus and a 1-byte exponent, and all those bytes
         // are present; 2049 bytes is 16392 bits, so the refusal is for size, not shortness.
         Bytes huge{0x08, 0x01, 0x00, 0x01};
         huge.resize(4 + 2049 + 1, 0xFF);
         return huge;
       }()},
  };
  for (const ImportCase& c : cases) {
    ScopedPkc target;
    EXPECT_EQ(importWith(target.context, c.control, c.blob), HCRYPT_ERR_KEY_IMPORT) << c.what;
  }
}

TEST_F(hcryptPkc, BlobsWithLeadingZerosImportAsTheSameKey) {
  const Bytes blob = exportWith(key_, HCRYPT_PKC_EXPORT_PUBLIC_BLOB);
  // Widen the numbers to 256 bytes each, as the key records carry them.
  Bytes wide{0x01, 0x00, 0x01, 0x00};
  // Head 01 00 01 00 claims 256 bytes for each number; 128 zeros before the modulus and 253 before
  // the 3-byte exponent fill them, and export must drop the zeros again.
  Bytes modulus(256 - 128, 0);
  modulus.insert(modulus.end(), blob.begin() + 4, blob.begin() + 4 + 128);
  Bytes exponent(256 - 3, 0);
  exponent.insert(exponent.end(), blob.end() - 3, blob.end());
  wide.insert(wide.end(), modulus.begin(), modulus.end());
  wide.insert(wide.end(), exponent.begin(), exponent.end());
  ScopedPkc imported;
  ASSERT_EQ(importWith(imported.context, HCRYPT_PKC_IMPORT_PUBLIC_BLOB, wide), HCRYPT_OK);
  EXPECT_EQ(exportWith(imported.context, HCRYPT_PKC_EXPORT_PUBLIC_BLOB), blob);
}

TEST_F(hcryptPkc, PrivateFormsRoundTripAndTheKeyCheckCatchesABrokenKey) {
  const Bytes blob = exportWith(key_, HCRYPT_PKC_EXPORT_PRIVATE_BLOB);
  struct FormCase {
    int exportControl;
    int importControl;
  };
  const FormCase forms[] = {{HCRYPT_PKC_EXPORT_PRIVATE_BLOB, HCRYPT_PKC_IMPORT_PRIVATE_BLOB},
                            {HCRYPT_PKC_EXPORT_PRIVATE_DER, HCRYPT_PKC_IMPORT_PRIVATE_DER},
                            {HCRYPT_PKC_EXPORT_PRIVATE_INFO, HCRYPT_PKC_IMPORT_PRIVATE_INFO}};
  for (const FormCase& form : forms) {
    ScopedPkc imported;
    ASSERT_EQ(importWith(imported.context, form.importControl, exportWith(key_, form.exportControl)), HCRYPT_OK)
        << form.importControl;
    // Each form, imported fresh, must export the very same private blob as the source key.
    EXPECT_EQ(exportWith(imported.context, HCRYPT_PKC_EXPORT_PRIVATE_BLOB), blob) << form.importControl;
  }
  // The private exponent changed in its last byte: the key no longer checks.
  Bytes broken = blob;
  const Bytes der = exportWith(key_, HCRYPT_PKC_EXPORT_PRIVATE_DER);
  // The private blob head is 16 bytes with big-endian lengths: bytes 0-1 modulus, 2-3 exponent,
  // 4-5 private exponent; the private exponent follows modulus and exponent, so with 128 and 3 it
  // starts at 147.
  const int modulusLength = (blob[0] << 8) | blob[1];
  const int exponentLength = (blob[2] << 8) | blob[3];
  const int privateExponentAt = 16 + modulusLength + exponentLength;
  // Flipping the low bit of its last big-endian byte changes the private exponent by one.
  broken[std::size_t(privateExponentAt + ((blob[4] << 8) | blob[5]) - 1)] ^= 0x01;
  ScopedPkc brokenKey;
  // The blob import accepts the altered key, and exporting it as DER hands the same numbers to the
  // DER import, which checks them.
  ASSERT_EQ(importWith(brokenKey.context, HCRYPT_PKC_IMPORT_PRIVATE_BLOB, broken), HCRYPT_OK);
  const Bytes brokenDer = exportWith(brokenKey.context, HCRYPT_PKC_EXPORT_PRIVATE_DER);
  ScopedPkc checked;
  EXPECT_EQ(importWith(checked.context, HCRYPT_PKC_IMPORT_PRIVATE_DER, brokenDer), HCRYPT_ERR_KEY_CHECK);
  EXPECT_EQ(importWith(checked.context, HCRYPT_PKC_IMPORT_PRIVATE_DER, brokenDer, Bytes(), false), HCRYPT_OK);
  // A valid DER key cut by 5 bytes is reported as malformed rather than as a failed key check.
  EXPECT_EQ(importWith(checked.context, HCRYPT_PKC_IMPORT_PRIVATE_DER, Bytes(der.begin(), der.end() - 5)),
            HCRYPT_ERR_MALFORMED);
}

TEST_F(hcryptPkc, EncryptedPrivateKeyRestoresOnlyWithItsPassword) {
  const Bytes password = passwordArgument("correct horse");
  const Bytes encrypted = exportWith(key_, HCRYPT_PKC_EXPORT_ENCRYPTED_INFO, password);
  // The library reads it as pbeWithSHA1AndDES-CBC with 100 iterations.
  const unsigned char* cursor = encrypted.data();
  // The export parses as an X509_SIG, the PKCS#8 encrypted-key wrapper, whose algorithm identifier
  // is read out.
  X509_SIG* sig = d2i_X509_SIG(nullptr, &cursor, long(encrypted.size()));
  ASSERT_NE(sig, nullptr);
  const X509_ALGOR* algorithm = nullptr;
  X509_SIG_get0(sig, &algorithm, nullptr);
  const ASN1_OBJECT* object = nullptr;
  X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
  EXPECT_EQ(OBJ_obj2nid(object), NID_pbeWithSHA1AndDES_CBC);
  X509_SIG_free(sig);

  ScopedPkc restored;
  ASSERT_EQ(importWith(restored.context, HCRYPT_PKC_IMPORT_ENCRYPTED_INFO, encrypted, password), HCRYPT_OK);
  EXPECT_EQ(exportWith(restored.context, HCRYPT_PKC_EXPORT_PRIVATE_BLOB),
            exportWith(key_, HCRYPT_PKC_EXPORT_PRIVATE_BLOB));
  ScopedPkc wrong;
  // A wrong password only has to fail, with any code; leaving the password out must give
  // HCRYPT_ERR_UNSUPPORTED.
  EXPECT_NE(importWith(wrong.context, HCRYPT_PKC_IMPORT_ENCRYPTED_INFO, encrypted, passwordArgument("wrong horse")),
            HCRYPT_OK);
  EXPECT_EQ(importWith(wrong.context, HCRYPT_PKC_IMPORT_ENCRYPTED_INFO, encrypted), HCRYPT_ERR_UNSUPPORTED);
}

// A DSA SubjectPublicKeyInfo made with the library's own API.
Bytes dsaSubjectPublicKeyInfo() {
  // Parameters for 1024-bit DSA come first, a key is made from them, and i2d_PUBKEY encodes it as
  // SubjectPublicKeyInfo.
  EVP_PKEY_CTX* parameterContext = EVP_PKEY_CTX_new_from_name(nullptr, "DSA", nullptr);
  EVP_PKEY* parameters = nullptr;
  EXPECT_EQ(EVP_PKEY_paramgen_init(parameterContext), 1);
  EXPECT_EQ(EVP_PKEY_CTX_set_dsa_paramgen_bits(parameterContext, 1024), 1);
  EXPECT_EQ(EVP_PKEY_paramgen(parameterContext, &parameters), 1);
  EVP_PKEY_CTX* keyContext = EVP_PKEY_CTX_new_from_pkey(nullptr, parameters, nullptr);
  EVP_PKEY* key = nullptr;
  EXPECT_EQ(EVP_PKEY_keygen_init(keyContext), 1);
  EXPECT_EQ(EVP_PKEY_keygen(keyContext, &key), 1);
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(key, &der);
  // A failed encoding returns a negative length, which the max with 0 turns into an empty result
  // for the caller's check.
  Bytes encoded(der, der + std::max(length, 0));
  OPENSSL_free(der);
  EVP_PKEY_free(key);
  EVP_PKEY_CTX_free(keyContext);
  EVP_PKEY_free(parameters);
  EVP_PKEY_CTX_free(parameterContext);
  return encoded;
}

TEST_F(hcryptPkc, SubjectPublicKeyInfoImportTakesRsaAndRefusesDsa) {
  const Bytes dsa = dsaSubjectPublicKeyInfo();
  ASSERT_FALSE(dsa.empty());
  ScopedPkc target;
  // A whole key of another algorithm gives HCRYPT_ERR_ALGORITHM, while its first 20 bytes give
  // HCRYPT_ERR_MALFORMED.
  EXPECT_EQ(importWith(target.context, HCRYPT_PKC_IMPORT_SUBJECT_PUBLIC_KEY, dsa), HCRYPT_ERR_ALGORITHM);
  EXPECT_EQ(importWith(target.context, HCRYPT_PKC_IMPORT_SUBJECT_PUBLIC_KEY, Bytes(dsa.begin(), dsa.begin() + 20)),
            HCRYPT_ERR_MALFORMED);
}

TEST_F(hcryptPkc, SignAndVerifyAnswerTheLibrarysOneAndZero) {
  unsigned char digest[16] = {};
  ASSERT_EQ(hashAlgData(HCRYPT_HASH_MD5, "signed", 6, digest, nullptr), HCRYPT_OK);
  Bytes signature(128);
  int signatureLength = 0;
  // Sign and verify return 1 for success and 0 for failure, not HCRYPT codes; a signature under
  // the 128-byte modulus is 128 bytes.
  EXPECT_EQ(pkcSign(key_, NID_md5, digest, 16, signature.data(), &signatureLength), 1);
  EXPECT_EQ(signatureLength, 128);
  EXPECT_EQ(pkcVerify(key_, NID_md5, digest, 16, signature.data(), signatureLength), 1);
  digest[0] ^= 1;
  EXPECT_EQ(pkcVerify(key_, NID_md5, digest, 16, signature.data(), signatureLength), 0);
  ScopedPkc empty;
  // A context with no key loaded cannot sign and returns 0.
  EXPECT_EQ(pkcSign(empty.context, NID_md5, digest, 16, signature.data(), &signatureLength), 0);
}

// A failure the library queued on the thread stays there until cleared; a thread that decrypts
// what a server sent would otherwise keep every refused packet's errors for its next reader.
TEST_F(hcryptPkc, AFailedCallLeavesNothingQueuedOnItsThread) {
  unsigned char digest[16] = {};
  const Bytes garbage(128, 0x5a);
  const Bytes publicDer = exportWith(key_, HCRYPT_PKC_EXPORT_PUBLIC_DER);
  const struct {
    const char* what;
    // True when the call failed with the code that case expects.
    std::function<bool()> fails;
  } cases[] = {
      {"private decrypt of a bad block",
       [&] {
         Bytes output(128);
         int length = 0;
         return pkcDecrypt(key_, garbage.data(), int(garbage.size()), output.data(), &length,
                           HCRYPT_PKC_PKCS1_PADDING) == HCRYPT_ERR_RSA;
       }},
      {"public decrypt of a bad block",
       [&] {
         Bytes output(128);
         int length = 0;
         // HCRYPT_PKC_USE_PUBLIC makes the decrypt use the public half of key_.
         return pkcDecrypt(key_, garbage.data(), int(garbage.size()), output.data(), &length,
                           HCRYPT_PKC_PKCS1_PADDING | HCRYPT_PKC_USE_PUBLIC) == HCRYPT_ERR_RSA;
       }},
      {"import of a cut key",
       [&] {
         ScopedPkc target;
         const Bytes cut(publicDer.begin(), publicDer.begin() + 20);
         return importWith(target.context, HCRYPT_PKC_IMPORT_PUBLIC_DER, cut) == HCRYPT_ERR_MALFORMED;
       }},
      {"import of a cut subject public key",
       [&] {
         ScopedPkc target;
         return importWith(target.context, HCRYPT_PKC_IMPORT_SUBJECT_PUBLIC_KEY, garbage) == HCRYPT_ERR_MALFORMED;
       }},
      {"verify of a bad signature",
       [&] { return pkcVerify(key_, NID_md5, digest, 16, garbage.data(), int(garbage.size())) == 0; }},
  };
  for (const auto& [what, fails] : cases) {
    SCOPED_TRACE(what);
    bool failed = false;
    unsigned long queued = 0;
    // A thread of its own, so that nothing an earlier test left on this one counts.
    std::thread([&] {
      failed = fails();
      // ERR_peek_error reads the oldest entry on the calling thread's queue without removing it, 0
      // meaning empty, so it must run inside the worker.
      queued = ERR_peek_error();
    }).join();
    EXPECT_TRUE(failed);
    EXPECT_EQ(queued, 0u) << ERR_reason_error_string(queued);
  }
}

TEST_F(hcryptPkc, ControlsOutsideTheTableAreUnsupported) {
  int id = 0;
  EXPECT_EQ(pkcCtrl(key_, HCRYPT_PKC_CTRL_ID, 0, &id, nullptr, nullptr), HCRYPT_OK);
  EXPECT_EQ(id, HCRYPT_PKC_RSA);
  // Numbers 13 to 18 and 22 must come back HCRYPT_ERR_UNSUPPORTED even on a context holding a key.
  for (int control = 13; control <= 18; ++control)
    EXPECT_EQ(pkcCtrl(key_, control, 0, nullptr, nullptr, nullptr), HCRYPT_ERR_UNSUPPORTED) << control;
  EXPECT_EQ(pkcCtrl(key_, 22, 0, nullptr, nullptr, nullptr), HCRYPT_ERR_UNSUPPORTED);
  PkcContext* other = nullptr;
  EXPECT_EQ(pkcCreate(0x3001, &other), HCRYPT_ERR_ALGORITHM);
  ScopedPkc empty;
  int length = 0;
  // Without a key, asking for the modulus size gives HCRYPT_ERR_KEY_IMPORT and encrypting gives
  // HCRYPT_ERR_RSA.
  EXPECT_EQ(pkcCtrl(empty.context, HCRYPT_PKC_MODULUS_BYTES, 0, &length, nullptr, nullptr), HCRYPT_ERR_KEY_IMPORT);
  unsigned char output[8];
  EXPECT_EQ(pkcEncrypt(empty.context, output, 1, output, &length, HCRYPT_PKC_PKCS1_PADDING), HCRYPT_ERR_RSA);
}

// Two 32-byte draws, one from each generator call, must differ; seeding, adding bytes with an
// estimate of 8, init and cleanup must then all be accepted.
TEST(hcryptRand, BytesComeFromTheStrongGenerator) {
  unsigned char first[32] = {};
  unsigned char second[32] = {};
  EXPECT_EQ(randBytes(first, 32), HCRYPT_OK);
  EXPECT_EQ(randPseudoBytes(second, 32), HCRYPT_OK);
  EXPECT_NE(std::memcmp(first, second, 32), 0);
  randSeed(first, 32);
  randAdd(second, 32, 8.0);
  EXPECT_EQ(randInit(), HCRYPT_OK);
  randCleanup();
}

}  // namespace
