/*
 * Checks the condition, then processes events for at most 10 ms between checks, and returns false
 * once the deadline has expired.
 */
#include "WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
