/*
 * Checks start and end of the library: ending before any start leaves both global locks null, a
 * second init keeps the same locks, and one hcryptEnd after two inits clears both, after which
 * init works again.
 */
#include <gtest/gtest.h>

#include "trade_client/hcrypt.h"

namespace {

TEST(hcrypt, InitTwiceSetsUpOnceAndEndWithoutInitDoesNothing) {
  hcryptEnd();
  hcryptEnd();
  EXPECT_EQ(randLock, nullptr);
  EXPECT_EQ(rsaLock, nullptr);
  ASSERT_EQ(hcryptInit(), HCRYPT_OK);
  const osLockHandle firstRand = randLock;
  const osLockHandle firstRsa = rsaLock;
  EXPECT_NE(firstRand, nullptr);
  EXPECT_NE(firstRsa, nullptr);
  ASSERT_EQ(hcryptInit(), HCRYPT_OK);
  EXPECT_EQ(randLock, firstRand);
  EXPECT_EQ(rsaLock, firstRsa);
  hcryptEnd();
  EXPECT_EQ(randLock, nullptr);
  EXPECT_EQ(rsaLock, nullptr);
  // The layer may start again after an end.
  ASSERT_EQ(hcryptInit(), HCRYPT_OK);
  EXPECT_NE(randLock, nullptr);
  hcryptEnd();
  hcryptFree(nullptr);
}

}  // namespace
