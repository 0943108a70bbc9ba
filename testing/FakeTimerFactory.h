#pragma once

#include "FakeClock.h"

#include "Platform/TimerFactory.h"

#include <memory>

struct FakeTimerSchedule;

// A TimerFactory whose timers fire only when the test moves time forward.
//
// advance() moves the factory's clock step by step to each due timer, in due order
// (ties in the order they were started), and fires it with the clock at its due
// time; a repeating timer fires once per period passed. Timers started by a callback
// join the same advance. Use on one thread.
class FakeTimerFactory final : public TimerFactory
{
public:
    FakeTimerFactory();
    ~FakeTimerFactory() override;

    std::unique_ptr<Timer> create(std::function<void()> onTimeout) override;

    FakeClock& clock();
    void advance(std::chrono::milliseconds step);
    int activeTimerCount() const;

private:
    std::shared_ptr<FakeTimerSchedule> m_schedule;
};
