#pragma once

#include "RealTradeSession.h"
#include "support/ThreadStartBarrier.h"

#include "Platform/NotificationCenter.h"
#include "Trade/commumodule.h"
#include "Trade/tradeLoginModel.h"

#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/module_interface.h"

#include <gtest/gtest.h>

// A test's real trade session at the fake trade server (RealTradeSession): the test fails when
// the server or the session's broker could not be set up.
struct BrokerSessionFixture : RealTradeSession
{
    explicit BrokerSessionFixture(testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook())
        : RealTradeSession(std::move(book))
    {
        EXPECT_TRUE(started());
    }
};
