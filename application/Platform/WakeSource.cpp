#include "Platform/WakeSource.h"

#include "Platform/LogindWakeSource.h"

WakeSource::~WakeSource() = default;

WakeSource& WakeSource::sharedInstance()
{
    static auto* source = new LogindWakeSource;
    return *source;
}
