#include "MainQueueDrain.h"

#include "WaitFor.h"

#include "Platform/MainQueue.h"

#include <memory>

bool mainQueueDrained()
{
    // Shared, so that a marker run after a timed-out wait writes into no dead frame.
    const auto reached = std::make_shared<bool>(false);
    MainQueue::post([reached] { *reached = true; });
    return waitFor([reached] { return *reached; });
}
