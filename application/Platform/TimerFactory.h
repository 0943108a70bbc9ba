#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class Timer;

// Makes timers, so that every delay and period can be driven by a fake in tests.
//
// Contract: call from the GUI thread; callbacks run there. Code takes a TimerFactory*
// that defaults to sharedInstance(); tests hand it a FakeTimerFactory and move its
// clock forward instead of waiting.
class TimerFactory
{
public:
    virtual ~TimerFactory();

    virtual std::unique_ptr<Timer> create(std::function<void()> onTimeout) = 0;

    // Runs work once after the delay unless the context object is gone by then
    // (a null context never goes). The factory keeps the timer until it fires.
    void singleShot(std::chrono::milliseconds delay, const QObject* context, std::function<void()> work);

    // Timers driven by the GUI thread's event loop; never destroyed.
    static TimerFactory& sharedInstance();

private:
    void release(const Timer* timer);

    std::vector<std::unique_ptr<Timer>> m_singleShots;
};
