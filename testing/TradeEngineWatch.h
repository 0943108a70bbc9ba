#pragma once

#include "TradeEngineHome.h"

#include <gtest/gtest.h>

// Fails the test during which the process-wide trade engine started other than through
// TradeEngineHome: it then runs in that test's documents folder for the rest of the process, and
// every later test that opens a home misses its files. Install once after InitGoogleTest, so the
// failure shows under the test's name.
class TradeEngineWatch : public ::testing::EmptyTestEventListener
{
public:
    static void install() { ::testing::UnitTest::GetInstance()->listeners().Append(new TradeEngineWatch); }

    void OnTestStart(const ::testing::TestInfo&) override { m_ranBefore = TradeEngineHome::engineRuns(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        EXPECT_FALSE(!m_ranBefore && TradeEngineHome::engineRuns() && !TradeEngineHome::startedHere())
            << "the test started the trade engine without TradeEngineHome (through a shared configuration or "
               "module manager); give it the home's module or configuration instead";
    }

private:
    bool m_ranBefore = false;
};
