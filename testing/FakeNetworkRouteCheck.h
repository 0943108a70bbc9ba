#pragma once

#include "Platform/NetworkRouteCheck.h"

#include <atomic>

// A route check of tests: answers what it is told (a route by default).
class FakeNetworkRouteCheck : public NetworkRouteCheck
{
public:
    bool hasRoute() override { return m_hasRoute; }
    void setHasRoute(bool hasRoute) { m_hasRoute = hasRoute; }

private:
    std::atomic<bool> m_hasRoute = true;
};
