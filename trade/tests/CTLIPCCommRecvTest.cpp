#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clientinterface/CTLIPCCommRecv.h"
#include "file/TLRuntimeClass.h"

namespace {

TEST(CTLIPCCommRecv, ReceiversAreCreatedByClassName) {
  for (const char* name : {"CTLIPCCommRecv", "IPCRecv_UDP", "IPCRecv_ShareMemory"}) {
    std::unique_ptr<pendrel::CTLObject> object(pendrel::TLRuntimeClass::CreateObject(name));
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(std::string(object->GetRuntimeClass()->m_lpszClassName), name);
    EXPECT_TRUE(object->IsKindOf(::CTLIPCCommRecv::GetThisClass())) << name;
  }
}

TEST(CTLIPCCommRecv, TheBaseAnswersMinusOne) {
  ::CTLIPCCommRecv base;
  char buffer[4];
  EXPECT_EQ(base.Start(), -1);
  EXPECT_EQ(base.IPC_Recv(buffer, sizeof(buffer), 0), -1);
  EXPECT_EQ(base.GetMaxDataSize(), -1);
  EXPECT_EQ(base.GetEndpointID(), 0);
}

}  // namespace
