/*
 * Checks response copying: a clone carries its own copy of the request next to the ids, key values
 * and payload, while its flags byte reads 0. Copying from null gives zero ids and no request, and
 * setting a null payload empties it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"

namespace {

TEST(CQLBaseResponse, ACopyCarriesItsOwnCloneOfTheRequest) {
  CQLBaseRequest request;
  request.SetValue("func_name", "connect");
  // The response only points at this request; the clone below makes a request of its own.
  CQLBaseResponse response(7, 0x40011, &request);
  response.m_dwContextID = 9;
  response.m_byFlags = CQLBaseResponse::FLAG_FROM_BUS;
  response.SetValue("retcode", "18");
  response.SetSmartBuf("abc", 3);

  std::unique_ptr<CQLBaseResponse> copy(response.CloneObject());
  ASSERT_NE(copy->GetRequest(), nullptr);
  EXPECT_NE(copy->GetRequest(), &request);
  EXPECT_STREQ(copy->GetRequest()->GetValueRef("func_name"), "connect");
  EXPECT_EQ(copy->m_dwRegisterID, 7u);
  EXPECT_EQ(copy->m_dwEventKey, 0x40011u);
  EXPECT_EQ(copy->m_dwContextID, 9u);
  // The flags are not carried over: FLAG_FROM_BUS was set above, yet the copy reads 0.
  EXPECT_EQ(copy->m_byFlags, 0);
  EXPECT_EQ(copy->GetKeyValue("retcode"), 18u);
  int length = 0;
  const char* data = copy->GetSmartBuf().GetDataBuffer(length);
  EXPECT_EQ(std::string(data, length), "abc");
  // The original still points at the caller's request, which it does not own.
  EXPECT_EQ(response.GetRequest(), &request);
}

TEST(CQLBaseResponse, ACopyOfNothingHasNoIds) {
  CQLBaseResponse copy(static_cast<const CQLBaseResponse*>(nullptr));
  EXPECT_EQ(copy.m_dwRegisterID, 0u);
  EXPECT_EQ(copy.m_dwEventKey, 0u);
  EXPECT_EQ(copy.GetRequest(), nullptr);
}

TEST(CQLBaseResponse, SettingThePayloadReplacesIt) {
  CQLBaseResponse response;
  response.SetSmartBuf("abcdef", 6);
  // A null source with a nonzero length still replaces the six bytes, leaving none.
  response.SetSmartBuf(nullptr, 5);
  int length = -1;
  response.GetSmartBuf().GetDataBuffer(length);
  EXPECT_EQ(length, 0);
}

}  // namespace
