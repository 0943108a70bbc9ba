#pragma once

#include "quote/FakeQuoteServer.h"
#include "quote/LoopbackQuoteService.h"

#include "Deep_Layer/SubscribeDataPool.h"

// A real quote data service logged in to the fake quote server on loopback, with a real push
// pool over it and a centre of its own. Pushes come only when the test asks (pushQuotes).
// Check `listening` before use.
struct LiveQuoteSession
{
    LiveQuoteSession();

    FakeQuoteServer server;
    bool listening = false;
    LoopbackQuoteService link;
    MacDataService& service = link.service;
    NotificationCenter& center = link.center;
    SubscribeDataPool pool{&link.service};
};
