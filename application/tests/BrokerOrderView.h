#pragma once

#include "BrokerSessionFixture.h"
#include "MaiMaiDesk.h"
#include "SessionOrderView.h"

// The order view over a session of BrokerSessionFixture, with the tests' string table.
struct BrokerOrderView : SessionOrderView
{
    explicit BrokerOrderView(BrokerSessionFixture& broker)
        : SessionOrderView(broker, &maimaidesk::orderTexts())
    {
    }
};
