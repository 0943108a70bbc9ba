#pragma once

#include "Deep_Layer/MacDataService.h"
#include "Platform/NotificationCenter.h"

#include "FakeTimerFactory.h"
#include "RecordingConnectDelegate.h"

// A real data service on a socket to a FakeQuoteServer over loopback, logged in at once, with the
// fakes it needs. Tests take its parts by structured binding:
//     auto& [timers, center, service, delegate] = loopback;
struct LoopbackQuoteService
{
    explicit LoopbackQuoteService(quint16 port);

    FakeTimerFactory timers;
    NotificationCenter center;
    MacDataService service;
    RecordingConnectDelegate delegate;
};
