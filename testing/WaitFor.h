#pragma once

#include "support/SanitizerBuild.h"

#include <chrono>
#include <functional>

// Runs the thread's event loop until the condition holds or the limit passes; true
// when it holds. For loopback I/O only: timed behaviour uses a FakeTimerFactory. The
// default bounds a fake peer's answer (kReplyLimit): a wait that must run out names its own.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = testsupport::kReplyLimit);
