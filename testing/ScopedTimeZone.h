#pragma once

#include <QByteArray>

// Sets the process's TZ for one test and puts the previous value back, so a test shows that
// code reads market times in the market's zone and never in the machine's.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_wasSet;
    QByteArray m_previous;
};
