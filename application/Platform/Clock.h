#pragma once

#include <chrono>

class QDateTime;

// Source of time for code that must be testable without waiting.
//
// Contract: elapsed() is monotonic (never goes back, unaffected by changes of the
// wall clock); now() is the wall clock in UTC (convert with QTimeZone for market
// rules). Both may be read from any thread. Code takes a Clock* that defaults to
// sharedInstance(); tests hand it a FakeClock.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual std::chrono::milliseconds elapsed() const = 0;
    virtual QDateTime now() const = 0;

    // The machine's clock; never destroyed.
    static Clock& sharedInstance();
};
