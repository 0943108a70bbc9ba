/*
 * Checks the request type: its type and option bits share one word, read and written under masks,
 * keys match in any letter case and read as decimal numbers, and a clone is a separate object with
 * the same keys, type word and payload. Both the request and the response class can also be built
 * from their class names.
 */
#include <gtest/gtest.h>

#include <memory>

#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "file/TLRuntimeClass.h"

namespace {

TEST(CQLBaseRequest, ChangingTheClassKeepsTheOptions) {
  CQLBaseRequest request;
  // Only bits under the mask change: the options set 1 and the type fills the top byte, so the
  // whole word reads 0x2000001.
  request.SetRequestOptions(1, 1);
  request.SetRequestType(0x2000000, 0xFF000000);
  EXPECT_EQ(request.GetRequestType(0xFF000000), 0x2000000u);
  EXPECT_EQ(request.GetRequestOptions(0xFFFFFFFF), 0x2000001u);
  // Mask 0xF0 keeps the low 1 and the top byte and takes only the 0xF0 part of 0x1F0, giving
  // 0x20000F1.
  request.SetRequestOptions(0x1F0, 0xF0);
  EXPECT_EQ(request.GetRequestOptions(0xFFFFFFFF), 0x20000F1u);
}

TEST(CQLBaseRequest, KeysAreFoundInAnyLetterCase) {
  CQLBaseRequest request;
  request.SetValue("Func_Name", "connect");
  EXPECT_STREQ(request.GetValueRef("func_name"), "connect");
  EXPECT_STREQ(request.GetValueRef("FUNC_NAME"), "connect");
}

TEST(CQLBaseRequest, KeyValuesReadAsDecimalNumbers) {
  CQLBaseRequest request;
  request.SetValue("sessionid", "1179649");
  request.SetValue("text", "abc");
  EXPECT_EQ(request.GetKeyValue("sessionid"), 1179649u);
  // Text that is not a number reads as 0, the same as a key that is absent.
  EXPECT_EQ(request.GetKeyValue("text"), 0u);
  EXPECT_EQ(request.GetKeyValue("missing"), 0u);
}

TEST(CQLBaseRequest, ACloneCopiesKeysWordAndPayload) {
  CQLBaseRequest request;
  request.SetValue("send_data", "x=1");
  request.SetRequestType(0x2000101, 0xFFFFFFFF);
  request.GetSmartBuf().AppendData("\x01\x02\x00\x03", 4, 0);
  std::unique_ptr<CQLBaseRequest> clone(request.CloneObject());
  EXPECT_NE(clone.get(), &request);
  EXPECT_STREQ(clone->GetValueRef("send_data"), "x=1");
  EXPECT_EQ(clone->GetRequestType(0xFFFFFFFF), 0x2000101u);
  ASSERT_EQ(clone->GetSmartBufLength(), 4);
  EXPECT_EQ(std::string(clone->GetSmartBufData(), 4), std::string("\x01\x02\x00\x03", 4));
  // A request built from a null source holds no keys.
  EXPECT_EQ(CQLBaseRequest(nullptr).GetCount(), 0);
  EXPECT_EQ(request.MergerRequest(clone.get()), 0);
}

TEST(CQLBaseRequest, BothClassesAreCreatableByNameOnceTheLibraryIsLoaded) {
  for (const char* name : {"CQLBaseRequest", "CQLBaseResponse"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<pendrel::CTLObject> object(pendrel::TLRuntimeClass::CreateObject(name));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, name);
  }
}

}  // namespace
