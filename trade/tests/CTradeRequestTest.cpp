/*
 * Tests that cloning or copy-constructing a CTradeRequest keeps its session id, trade options and
 * values while giving the copy its own trade packet, that a request with no packet copies to one
 * with none, and that request and response classes can both be created from their names through
 * the runtime class registry.
 */
#include "trade_client/CTradeRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string StockCodeOf(CTradeRequest& request) {
  // Takes exactly six bytes of the head's stockCode field without stopping at a terminator, so the
  // comparison covers the whole six-character code.
  return std::string(reinterpret_cast<const char*>(request.GetTradePacket()->GetHead().stockCode), 6);
}

TEST(CTradeRequest, CloneIsADeepCopyOfThePacketAndKeepsItsIdsAndOptions) {
  CTradeRequest request;
  request.SetValue("origin", "app");
  request.SetSessionId(7);
  // The copy must report 0x13, which is this flag ored with the low bits 3.
  request.SetTradeOptions(CTradeRequest::OPTION_SEND_WHILE_AWAITING | 3);
  request.GetTradePacket()->SetValue("stockcode", "600000");
  std::unique_ptr<CQLBaseRequest> clone(request.CloneObject());
  auto* copy = dynamic_cast<CTradeRequest*>(clone.get());
  ASSERT_NE(copy, nullptr);
  // The original must still read 600000 after the copy is changed, which holds only if the clone
  // owns a packet of its own.
  copy->GetTradePacket()->SetValue("stockcode", "000001");
  EXPECT_EQ(StockCodeOf(request), "600000");
  EXPECT_EQ(copy->GetSessionId(), 7u);
  EXPECT_EQ(copy->GetTradeOptions(), 0x13u);
  EXPECT_STREQ(copy->GetValueRef("origin"), "app");
}

TEST(CTradeRequest, AMissingPacketStaysMissingInTheCopy) {
  CTradeRequest request;
  CTradeRequest copy(&request);
  EXPECT_EQ(copy.PeekTradePacket(), nullptr);
}

TEST(CTradeRequest, RequestAndResponseAreCreatableByName) {
  for (const char* name : {"CTradeRequest", "CTradeResponse"}) {
    std::unique_ptr<pendrel::CTLObject> made(pendrel::TLRuntimeClass::CreateObject(name));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, name);
  }
}

}  // namespace
