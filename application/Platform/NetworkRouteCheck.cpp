/*
 * Backs the shared check with a private subclass that rereads the interfaces on every hasRoute
 * call, through NetworkInterfaces.
 */
#include "Platform/NetworkRouteCheck.h"

#include "Platform/NetworkInterfaces.h"

namespace {
class InterfaceRouteCheck : public NetworkRouteCheck
{
public:
    bool hasRoute() override { return NetworkInterfaces::hasUsableIPv4(); }
};
}

NetworkRouteCheck::~NetworkRouteCheck() = default;

NetworkRouteCheck& NetworkRouteCheck::sharedInstance()
{
    static auto* check = new InterfaceRouteCheck;
    return *check;
}
