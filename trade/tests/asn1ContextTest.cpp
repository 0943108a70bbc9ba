/*
 * Checks the ASN.1 context's arena and release list. Pieces it hands out stay readable until the
 * context is destroyed, and objects given to asn1Keep are released at destruction newest first.
 * Decoding a malformed SubjectPublicKeyInfo must fail with HCRYPT_ERR_MALFORMED.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HexBytes.h"
#include "trade_client/asn1context.h"
#include "trade_client/hcrypt.h"
#include "trade_client/pkisubjectpublickeyinfo.h"

namespace {

TEST(asn1Context, OwnsItsPiecesUntilDestroyed) {
  Asn1Context* asn1 = nullptr;
  ASSERT_EQ(asn1CreateContext(&asn1), HCRYPT_OK);
  const Bytes data = textBytes("copied into the arena");
  unsigned char* copy = asn1CopyBytes(asn1, data.data(), int(data.size()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Bytes(copy, copy + data.size()), data);
  // Pieces larger than a pool block and empty pieces are handed out too, each its own.
  void* large = asn1Alloc(asn1, 10000);
  // Zero-size requests still give distinct pointers, so two empty pieces never alias.
  void* empty = asn1Alloc(asn1, 0);
  void* next = asn1Alloc(asn1, 0);
  EXPECT_NE(large, nullptr);
  EXPECT_NE(empty, next);
  // A negative size gives null.
  EXPECT_EQ(asn1Alloc(asn1, -1), nullptr);
  asn1DestroyContext(asn1);
  // Destroying a null context is allowed.
  asn1DestroyContext(nullptr);
}

// The release callback receives only the object, so the order is collected through this global,
// which the test sets and then resets.
std::vector<int>* releasedOrder = nullptr;

void recordRelease(void* object) { releasedOrder->push_back(*static_cast<int*>(object)); }

TEST(asn1Context, ReleasesWhatItKeepsNewestFirstWhenDestroyed) {
  std::vector<int> released;
  releasedOrder = &released;
  int first = 1;
  int second = 2;
  Asn1Context* asn1 = nullptr;
  ASSERT_EQ(asn1CreateContext(&asn1), HCRYPT_OK);
  EXPECT_EQ(asn1Keep(asn1, &first, recordRelease), HCRYPT_OK);
  EXPECT_EQ(asn1Keep(asn1, &second, recordRelease), HCRYPT_OK);
  // A null object is accepted, but its release is never called, as the list holds only 2 and 1.
  EXPECT_EQ(asn1Keep(asn1, nullptr, recordRelease), HCRYPT_OK);
  EXPECT_TRUE(released.empty());
  asn1DestroyContext(asn1);
  EXPECT_EQ(released, (std::vector<int>{2, 1}));
  releasedOrder = nullptr;
}

TEST(asn1Context, MalformedSubjectPublicKeyInfoIsRefused) {
  Asn1Context* asn1 = nullptr;
  ASSERT_EQ(asn1CreateContext(&asn1), HCRYPT_OK);
  PKISubjectPublicKeyInfo info{};
  const Bytes garbage = hexBytes("3003020100");
  EXPECT_EQ(asn1DecodeSubjectPublicKeyInfo(asn1, garbage.data(), int(garbage.size()), &info), HCRYPT_ERR_MALFORMED);
  asn1DestroyContext(asn1);
}

}  // namespace
