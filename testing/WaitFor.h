#pragma once

#include <chrono>
#include <functional>

// Runs the thread's event loop until the condition holds or the limit passes; true
// when it holds. For loopback I/O only: timed behaviour uses a FakeTimerFactory.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
