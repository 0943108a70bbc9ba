#pragma once

#include "FakeTimerFactory.h"
#include "RecordingConnectDelegate.h"
#include "quote/FakeQuoteServer.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Platform/NotificationCenter.h"

// A real quote data service logged in to the fake quote server on loopback, with a real push
// pool over it and a centre of its own. Pushes come only when the test asks (pushQuotes).
// Check `listening` before use.
struct LiveQuoteSession
{
    LiveQuoteSession();

    FakeQuoteServer server;
    bool listening = false;
    FakeTimerFactory timers;
    NotificationCenter center;
    MacDataService service;
    RecordingConnectDelegate connection;
    SubscribeDataPool pool{&service};
};
