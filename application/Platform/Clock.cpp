/*
 * Supplies the machine's time: elapsed milliseconds counted by a QElapsedTimer from the first
 * sharedInstance() call, and the current wall clock in UTC.
 */
#include "Platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {

class SystemClock final : public Clock
{
public:
    SystemClock() { m_started.start(); }

    std::chrono::milliseconds elapsed() const override
    {
        return std::chrono::milliseconds(m_started.elapsed());
    }

    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

private:
    QElapsedTimer m_started;
};

} // namespace

Clock& Clock::sharedInstance()
{
    // It is created on first use and never deleted.
    static auto* clock = new SystemClock;
    return *clock;
}
