#pragma once

#include "Platform/Clock.h"

#include <QDateTime>

#include <chrono>
#include <mutex>

// A Clock that moves only when told. Reading is thread-safe.
// To fire timers as time passes, advance a FakeTimerFactory, which moves its clock.
class FakeClock final : public Clock
{
public:
    // Monday 4 March 2024, 09:30 in Shanghai (01:30 UTC).
    static QDateTime defaultStart();

    explicit FakeClock(const QDateTime& start = defaultStart());

    std::chrono::milliseconds elapsed() const override;
    QDateTime now() const override;

    // Moves both the monotonic and the wall clock forward.
    void advance(std::chrono::milliseconds step);
    // Sets the wall clock only (a change of the machine's clock).
    void setNow(const QDateTime& now);

private:
    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_elapsed{0};
    QDateTime m_now;
};
