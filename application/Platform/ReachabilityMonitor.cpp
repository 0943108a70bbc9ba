/*
 * Builds the shared monitor on first use for the reachability host of Endpoints; it is never
 * deleted.
 */
#include "Platform/ReachabilityMonitor.h"

#include "Platform/Endpoints.h"
#include "Platform/NetworkInformationReachabilityMonitor.h"

ReachabilityMonitor::~ReachabilityMonitor() = default;

ReachabilityMonitor& ReachabilityMonitor::sharedInstance()
{
    static auto* monitor = new NetworkInformationReachabilityMonitor(Endpoints::sharedInstance().reachabilityHost());
    return *monitor;
}
