/*
 * Saves whether TZ was set and its value, then sets the new zone; the destructor restores the old
 * value or unsets TZ. Each change is followed by tzset, so the C time functions read TZ again.
 */
#include "ScopedTimeZone.h"

#include <QtGlobal>

#include <ctime>

ScopedTimeZone::ScopedTimeZone(const char* zone)
    : m_wasSet(qEnvironmentVariableIsSet("TZ"))
    , m_previous(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_wasSet)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}
