/*
 * Holds a monotonic count and a UTC wall time under one mutex. advance moves both by the same
 * step, while setNow moves only the wall time, so the two can drift apart.
 */
#include "FakeClock.h"

#include <QTimeZone>

QDateTime FakeClock::defaultStart()
{
    return QDateTime(QDate(2024, 3, 4), QTime(1, 30), QTimeZone::utc());
}

FakeClock::FakeClock(const QDateTime& start)
    : m_now(start.toUTC())
{
}

std::chrono::milliseconds FakeClock::elapsed() const
{
    std::lock_guard lock(m_mutex);
    return m_elapsed;
}

QDateTime FakeClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void FakeClock::advance(std::chrono::milliseconds step)
{
    std::lock_guard lock(m_mutex);
    m_elapsed += step;
    m_now = m_now.addMSecs(step.count());
}

void FakeClock::setNow(const QDateTime& now)
{
    std::lock_guard lock(m_mutex);
    // Stored as UTC, so a time given in another zone reads back from now() as the same instant in
    // UTC.
    m_now = now.toUTC();
}
