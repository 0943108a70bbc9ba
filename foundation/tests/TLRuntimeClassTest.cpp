#include "file/TLRuntimeClass.h"

#include <gtest/gtest.h>

#include "file/CTLObject.h"
#include "mem/TLAllocator.h"
#include "support/CTLTestObject.h"

using namespace pendrel;
using testsupport::CTLTestObject;

namespace {

// A class with a record of its own that cannot be created by name (not registered).
class CTLTestLeaf : public CTLTestObject {
  TL_DECLARE_DYNAMIC(CTLTestLeaf)
};
TL_IMPLEMENT_DYNAMIC(CTLTestLeaf, CTLTestObject)

// A class without a record of its own.
class CTLTestPlain : public CTLTestLeaf {};

}  // namespace

TEST(TLRuntimeClass, RootIsNotRegistered) {
  EXPECT_EQ(TLRuntimeClass::FromName("CTLObject"), nullptr);
  EXPECT_EQ(TLRuntimeClass::CreateObject("CTLObject"), nullptr);
  EXPECT_EQ(TLRuntimeClass::FromName(nullptr), nullptr);
}

TEST(TLRuntimeClass, FindsARegisteredClassByItsExactName) {
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {"CTLTestObject", true}, {"ctltestobject", false}, {"CTLTESTOBJECT", false},
      {"CTLTestObjec", false}, {"CTLTestLeaf", false},   {"", false},
  };
  for (const auto& c : cases) {
    const TLRuntimeClass* record = TLRuntimeClass::FromName(c.name);
    EXPECT_EQ(record != nullptr, c.found) << c.name;
    if (record != nullptr) {
      EXPECT_EQ(record, CTLTestObject::GetThisClass());
    }
  }
}

TEST(TLRuntimeClass, CreatesByNameThroughThePool) {
  const int live = CTLTestObject::LiveCount();
  CTLObject* object = TLRuntimeClass::CreateObject("CTLTestObject");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetRuntimeClass(), &CTLTestObject::classCTLTestObject);
  EXPECT_EQ(CTLTestObject::LiveCount(), live + 1);
  EXPECT_EQ(TL_GetMemorySize(object), sizeof(CTLTestObject)) << "a pooled block";
  delete object;
  EXPECT_EQ(CTLTestObject::LiveCount(), live);
}

TEST(TLRuntimeClass, RecordDescribesTheClass) {
  const TLRuntimeClass& record = CTLTestObject::classCTLTestObject;
  EXPECT_STREQ(record.m_lpszClassName, "CTLTestObject");
  EXPECT_EQ(record.m_nObjectSize, static_cast<int>(sizeof(CTLTestObject)));
  EXPECT_EQ(record.m_pfnGetBaseClass(), &CTLObject::classCTLObject);
  EXPECT_EQ(CTLTestObject::_GetBaseClass(), CTLObject::GetThisClass());
  EXPECT_EQ(CTLObject::_GetBaseClass(), nullptr);
  EXPECT_EQ(CTLTestLeaf::classCTLTestLeaf.CreateObject(), nullptr);
  EXPECT_EQ(CTLTestLeaf::GetThisClass(), &CTLTestLeaf::classCTLTestLeaf);
}

TEST(TLRuntimeClass, SerializeReachesTheObject) {
  CTLTestObject object;
  // The archive arrives in a later layer; the test object never touches it.
  alignas(8) unsigned char archiveStandIn[64] = {};
  CTLArchive& archive = *reinterpret_cast<CTLArchive*>(archiveStandIn);
  CTLTestObject::classCTLTestObject.Serialize(&object, archive);
  EXPECT_EQ(object.SerializeCount(), 1);
  CTLObject::classCTLObject.Serialize(&object, archive);  // no serialize function: nothing
  EXPECT_EQ(object.SerializeCount(), 1);
}

TEST(TLRuntimeClass, RegistrationPushesAtTheFrontOnce) {
  static TLRuntimeClass shadow = {"CTLTestObject", 1, nullptr, nullptr, nullptr, nullptr};
  TLRuntimeClass* const head = g_RuntimeHead;
  PendrelClassInit(&shadow);
  EXPECT_EQ(TLRuntimeClass::FromName("CTLTestObject"), &shadow) << "the later record hides";
  PendrelClassInit(&shadow);
  // Read the packed field by value: gtest would bind a reference to a misaligned member.
  const TLRuntimeClass* const next = shadow.m_pNextClass;
  EXPECT_EQ(next, head) << "a record stands in the chain once";
  g_RuntimeHead = head;  // leave the registry as it was
}

TEST(CTLObject, IsKindOfFollowsTheBaseChain) {
  CTLTestPlain plain;
  EXPECT_EQ(plain.GetRuntimeClass(), &CTLTestLeaf::classCTLTestLeaf)
      << "a class without a record answers its base's record";
  const struct {
    const TLRuntimeClass* cls;
    bool kind;
  } cases[] = {
      {&CTLObject::classCTLObject, true},
      {&CTLTestObject::classCTLTestObject, true},
      {&CTLTestLeaf::classCTLTestLeaf, true},
      {nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(plain.IsKindOf(c.cls), c.kind);

  CTLTestObject base;
  EXPECT_FALSE(base.IsKindOf(&CTLTestLeaf::classCTLTestLeaf));
  EXPECT_TRUE(base.IsKindOf(&CTLObject::classCTLObject));
  CTLObject root;
  EXPECT_FALSE(root.IsKindOf(&CTLTestObject::classCTLTestObject));
}
