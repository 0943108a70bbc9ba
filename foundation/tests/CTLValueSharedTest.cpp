#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "file/CTLValue.h"
#include "file/TLSharedHolder.h"
#include "support/CTLTestObject.h"
#include "support/ThreadStartBarrier.h"

using namespace pendrel;

namespace {

std::atomic<int> g_releases{0};
void CountRelease(void*) { ++g_releases; }

const TLSharedHolder* HolderOf(const CTLValue& value) {
  int length = 0;
  const void* data = value.GetDataBuffer(length);
  if (data == nullptr) return nullptr;
  const TLSharedHolder* holder = nullptr;
  std::memcpy(&holder, data, sizeof holder);
  return holder;
}

}  // namespace

TEST(CTLValue, CopiesShareOneHolderReleasedOnce) {
  g_releases = 0;
  int target = 0;
  {
    CTLValue value;
    value.SetPointer(&target, CountRelease);
    EXPECT_EQ(value.GetKind(), TLVT_POINTER);
    EXPECT_EQ(HolderOf(value)->m_nRefCount, 1);
    CTLValue copy(value);
    EXPECT_EQ(HolderOf(value), HolderOf(copy));
    EXPECT_EQ(HolderOf(value)->m_nRefCount, 2);
    EXPECT_EQ(copy.GetPointer(), &target);
    EXPECT_EQ(copy.GetObject(), nullptr);
    EXPECT_EQ(copy.GetString(), CString("NUL"));
    EXPECT_EQ(copy.GetDataLength(), 18);
    copy = 5;
    EXPECT_EQ(HolderOf(value)->m_nRefCount, 1);
    EXPECT_EQ(g_releases, 0);
  }
  EXPECT_EQ(g_releases, 1);
}

TEST(CTLValue, PointerValuesWithoutPointerAreNull) {
  g_releases = 0;
  CTLValue value;
  value.SetPointer(nullptr, CountRelease);
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(value.GetPointer(), nullptr);
  value.Release();
  EXPECT_EQ(g_releases, 1);
  EXPECT_EQ(value.GetType(), TLVT_NULL);
}

TEST(CTLValue, ObjectValuesDeleteTheirObjectWithTheLastCopy) {
  const int live = testsupport::CTLTestObject::LiveCount();
  auto* object = new testsupport::CTLTestObject;
  {
    CTLValue value;
    value = static_cast<CTLObject*>(object);
    EXPECT_EQ(value.GetKind(), TLVT_OBJECT);
    EXPECT_EQ(value.GetObject(), object);
    CTLValue copy;
    copy = value;
    value.SetNull();
    EXPECT_EQ(testsupport::CTLTestObject::LiveCount(), live + 1);
    EXPECT_EQ(copy.GetObject(), object);
  }
  EXPECT_EQ(testsupport::CTLTestObject::LiveCount(), live);

  CTLValue built;
  EXPECT_EQ(built.BuildValue(TLVT_OBJECT, new testsupport::CTLTestObject, 8), 1);
  EXPECT_EQ(testsupport::CTLTestObject::LiveCount(), live + 1);
  built.Empty();
  EXPECT_EQ(testsupport::CTLTestObject::LiveCount(), live);
  _del_tl_object(nullptr);
}

TEST(CTLValue, CopiesReleasedOnTwoThreadsRunTheReleaseOnce) {
  int target = 0;
  for (int round = 0; round < 200; ++round) {
    g_releases = 0;
    CTLValue copies[2];
    copies[0].SetPointer(&target, CountRelease);
    copies[1] = copies[0];
    testsupport::ThreadStartBarrier threads(2);
    threads.Run([&copies](int index) { copies[index].Release(); });
    ASSERT_TRUE(threads.JoinFor());
    ASSERT_EQ(g_releases, 1) << "round " << round;
  }
}
