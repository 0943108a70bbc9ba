#pragma once

// Whether the machine has a usable network route at all, asked before a name is resolved.
// Thread-safe.
class NetworkRouteCheck
{
public:
    virtual ~NetworkRouteCheck();
    virtual bool hasRoute() = 0;

    // Any interface that is up, running, not loopback and has an IPv4 address; never destroyed.
    static NetworkRouteCheck& sharedInstance();
};
