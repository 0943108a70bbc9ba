/*
 * Starts the fake quote server with an hour-long push period, so only explicit pushes reach the
 * session.
 */
#include "LiveQuoteSession.h"

namespace {
constexpr int HourMs = 60 * 60 * 1000;

bool listenWithoutTimedPushes(FakeQuoteServer& server)
{
    server.setQuotePushPeriod(HourMs);
    return server.listen();
}
}

// listening is declared before link, so the server listens before its port is read.
LiveQuoteSession::LiveQuoteSession() : listening(listenWithoutTimedPushes(server)), link(server.port()) {}
