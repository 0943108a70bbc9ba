/*
 * Supplies the process-wide resolver, a SystemHostResolver made on first use.
 */
#include "Platform/HostResolver.h"

#include "Platform/SystemHostResolver.h"

HostResolver::~HostResolver() = default;

HostResolver& HostResolver::sharedInstance()
{
    static auto* resolver = new SystemHostResolver;
    return *resolver;
}
