#include "HeldReplyGate.h"

#include "FakeEngineSink.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"

#include "Trade/CResponceHandle.h"
#include "Trade/TradeReqType.h"
#include "Trade/commumodule.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <atomic>

// A reply held on its delivery thread goes on at the release even when the gate holds again
// before that thread has woken, as on a loaded machine: it no longer counts as held, and the next
// hold counts its own replies alone.
TEST(HeldReplyGate, AReleasedReplyGoesOnThoughTheGateHoldsAgainBeforeItsThreadWakes)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.newAccount();
    commumodule& session = TradeAccountFixture::sessionOf(*account);
    CResponceHandle& handler = session.responceHandle();
    std::atomic<int> routed{0};
    handler.responseBlock = [&routed](quint32, CTradeResponse&) { ++routed; };
    FakeEngineSink engine([&handler](CQLBaseResponse& response) { return handler.OnRspNotify(response); });
    // Gone before the engine, which joins the delivery it holds.
    HeldReplyGate gate;
    gate.join(session);

    gate.hold(TradeReqType::replyTypeOf(TradeReqType::StockQuery));
    engine.feedLater(FakeEngineSink::reply(TradeReqType::StockQuery, 41));
    ASSERT_TRUE(waitFor([&] { return gate.waiting() == 1; }));
    gate.release();
    gate.hold(TradeReqType::CancelOrder);
    EXPECT_EQ(gate.waiting(), 0);
    EXPECT_TRUE(waitFor([&] { return routed == 1; }));
}
