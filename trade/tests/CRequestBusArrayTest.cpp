#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "clientinterface/CRequestBusArray.h"
#include "clientinterface/CRequestContextData.h"
#include "support/ManualTickClock.h"
#include "support/ScriptedTestModule.h"
#include "util/TLSysClock.h"

namespace {

using pendrel::CTLRefPtr;
using testsupport::MergingTestRequest;
using testsupport::ScriptedTestModule;

// One response as a registration saw it.
struct Seen {
  std::string who;
  unsigned int registerId;
  unsigned int contextId;
  unsigned char flags;
  std::string requestKey;
};

struct Requester {
  std::string name;
  std::vector<Seen>* log;
  int answer = 0;
  int Receive(CQLBaseResponse& response) {
    const CQLBaseRequest* request = response.GetRequest();
    log->push_back({name, response.m_dwRegisterID, response.m_dwContextID, response.m_byFlags,
                    request != nullptr ? request->GetValue("key").c_str() : "-"});
    return answer;
  }
  QLResponseCallback callback() { return QLResponseCallback(this, &Requester::Receive); }
};

// A bus array on its own: its send callback records the keys of what it sends, contexts are
// made by the test, and the clock is the test's.
class CRequestBusArray : public ::testing::Test {
 protected:
  CRequestBusArray() { bus_.m_fnSendRequest.bind(this, &CRequestBusArray::Send); }

  int Send(CModuleInterfaceBase* module, CQLBaseRequest& request, unsigned int contextId) {
    sent_.push_back(request.GetValue("key").c_str());
    sentTo_.push_back(module);
    sentContexts_.push_back(contextId);
    return 1;
  }

  // Parks a request of the selector on the bus under a new context and returns the context.
  CTLRefPtr<CRequestContextData> Add(const char* key, unsigned int registerId, unsigned int selector = 0x10,
                                     const char* merge = "", ScriptedTestModule* module = nullptr) {
    module = module != nullptr ? module : module_.operator->();
    MergingTestRequest request;
    request.SetRequestType(0x2000000 | CQLBaseRequest::OPTION_CONTEXT | CQLBaseRequest::OPTION_BUS_ADD | selector,
                           0xFFFFFFFF);
    request.SetValue("key", key);
    request.SetValue("merge", merge);
    CTLRefPtr<CRequestContextData> context(
        new CRequestContextData(module, ++lastContextId_, registerId, pendrel::TL_GetTickTime(), request));
    bus_.AddRequestBus(module, context);
    return context;
  }

  int Reply(unsigned int selector, const CTLRefPtr<CRequestContextData>& context) {
    CQLBaseResponse response(0, 0x10000, nullptr);
    return bus_.HandleReceiveData(selector, response, context->ContextID());
  }

  testsupport::ManualTickClock clock_{5000};
  CTLRefPtr<ScriptedTestModule> module_{new ScriptedTestModule};
  ::CRequestBusArray bus_;
  std::vector<std::string> sent_;
  std::vector<CModuleInterfaceBase*> sentTo_;
  std::vector<unsigned int> sentContexts_;
  unsigned int lastContextId_ = 1000;
};

TEST_F(CRequestBusArray, ABusIsSentOnceNothingWasAddedToItForMoreThan10Ms) {
  Add("first", 2);
  clock_.Advance(5);
  Add("second", 2);
  clock_.Advance(10);  // exactly 10 ms after the second addition
  bus_.CheckSendRequest();
  EXPECT_TRUE(sent_.empty());
  clock_.Advance(1);
  bus_.CheckSendRequest();
  EXPECT_EQ(sent_, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(sentContexts_, (std::vector<unsigned int>{1001, 1002}));
  clock_.Advance(100);
  bus_.CheckSendRequest();
  EXPECT_EQ(sent_.size(), 2u) << "a sent batch is not sent again";
}

TEST_F(CRequestBusArray, RequestsThatDoNotMergeTravelAsPassengersOfTheirOwn) {
  // The base request never merges, even with a request of the same module.
  CQLBaseRequest base;
  base.SetRequestType(0x2000111, 0xFFFFFFFF);
  base.SetValue("key", "base");
  for (unsigned int id : {1u, 2u})
    bus_.AddRequestBus(module_, CTLRefPtr<CRequestContextData>(new CRequestContextData(module_, id, 2, 5000, base)));
  Add("merge a", 2, 0x10, "a");
  Add("merge b", 2, 0x10, "b");
  // Same merge key, other module: not merged either.
  CTLRefPtr<ScriptedTestModule> other(new ScriptedTestModule);
  Add("merge a elsewhere", 2, 0x10, "a", other);
  Add("merge a again", 2, 0x10, "a");
  clock_.Advance(11);
  bus_.CheckSendRequest();
  EXPECT_EQ(sent_, (std::vector<std::string>{"base", "base", "merge a", "merge b", "merge a elsewhere"}));
  EXPECT_EQ(sentTo_[4], other.operator->());
}

TEST_F(CRequestBusArray, MergedRequestersHearTheReplyFirstEachWithItsOwnIds) {
  std::vector<Seen> log;
  Requester first{"first", &log, 7};
  Requester second{"second", &log, -1};
  Requester third{"third", &log, 0};
  const unsigned int firstId = module_->RegisterResponse(first.callback(), 0);
  const unsigned int secondId = module_->RegisterResponse(second.callback(), 0);
  const unsigned int thirdId = module_->RegisterResponse(third.callback(), 0);
  CTLRefPtr<CRequestContextData> sent = Add("quote", firstId, 0x30, "600000");
  CTLRefPtr<CRequestContextData> merged1 = Add("quote again", secondId, 0x30, "600000");
  CTLRefPtr<CRequestContextData> merged2 = Add("quote a third time", thirdId, 0x30, "600000");
  bus_.SendRequestBus(0x30);
  ASSERT_EQ(sent_, std::vector<std::string>{"quote"});

  EXPECT_EQ(Reply(0x30, sent), 7);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].who, "second");
  EXPECT_EQ(log[0].registerId, secondId);
  EXPECT_EQ(log[0].contextId, merged1->ContextID());
  EXPECT_EQ(log[0].requestKey, "quote again");
  EXPECT_EQ(log[1].who, "third");
  EXPECT_EQ(log[1].registerId, thirdId);
  EXPECT_EQ(log[1].contextId, merged2->ContextID());
  EXPECT_EQ(log[2].who, "first");
  EXPECT_EQ(log[2].registerId, firstId);
  EXPECT_EQ(log[2].contextId, sent->ContextID());
  EXPECT_EQ(log[2].requestKey, "quote");
  for (const Seen& seen : log) EXPECT_EQ(seen.flags & CQLBaseResponse::FLAG_FROM_BUS, 1);

  // Only the sent request's own context is looked for; another bus does not know it.
  EXPECT_EQ(Reply(0x30, merged1), -1);
  EXPECT_EQ(Reply(0x20, sent), -1);
}

TEST_F(CRequestBusArray, ASentBatchIsForgottenMoreThan60000MsAfterTheSend) {
  std::vector<Seen> log;
  Requester requester{"requester", &log};
  CTLRefPtr<CRequestContextData> context = Add("late", module_->RegisterResponse(requester.callback(), 0));
  bus_.SendRequestBus(0x10);
  clock_.Advance(60000);
  bus_.CheckRequestBus();
  EXPECT_EQ(Reply(0x10, context), 0);
  EXPECT_EQ(log.size(), 1u);
  clock_.Advance(1);
  bus_.CheckRequestBus();
  EXPECT_EQ(Reply(0x10, context), -1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(CRequestBusArray, EachSelectorFrom0x00To0x70HasABusOfItsOwn) {
  for (unsigned int selector = 0; selector < 0x80; selector += 0x10)
    Add(std::to_string(selector).c_str(), 2, selector);
  bus_.ClearRequestBus(0x20);
  bus_.SendRequestBus(0x10);
  EXPECT_EQ(sent_, std::vector<std::string>{"16"});
  clock_.Advance(11);
  bus_.CheckSendRequest();
  EXPECT_EQ(sent_, (std::vector<std::string>{"16", "0", "48", "64", "80", "96", "112"}));
}

TEST_F(CRequestBusArray, ClearingForgetsWaitingAndSentPassengers) {
  CTLRefPtr<CRequestContextData> sent = Add("sent", 2);
  bus_.SendRequestBus(0x10);
  Add("waiting", 2);
  bus_.ClearRequestBus(0x10);
  EXPECT_EQ(Reply(0x10, sent), -1);
  clock_.Advance(11);
  bus_.CheckSendRequest();
  EXPECT_EQ(sent_, std::vector<std::string>{"sent"});
}

TEST_F(CRequestBusArray, RemovingAModuleForgetsItsPassengersOnly) {
  CTLRefPtr<ScriptedTestModule> other(new ScriptedTestModule);
  CTLRefPtr<CRequestContextData> gone = Add("gone", 2, 0x10, "", other);
  Add("kept", 2);
  bus_.SendRequestBus(0x10);
  Add("gone too", 2, 0x10, "", other);
  bus_.RemoveModule(other);
  EXPECT_EQ(Reply(0x10, gone), -1);
  clock_.Advance(11);
  bus_.CheckSendRequest();
  EXPECT_EQ(sent_, (std::vector<std::string>{"gone", "kept"}));
}

}  // namespace
