#pragma once

#include <QStringList>

// Leaves the shared trading-day calendar nothing to download when a test makes it: this Beijing
// year's weekdays in the calendar file of the documents folder, downloaded just now by the
// standard user defaults. The file and the time go again with this object. Use it in a test
// binary's own home (TemporaryHome).
class SharedTradeCalendarSeed
{
public:
    SharedTradeCalendarSeed();
    ~SharedTradeCalendarSeed();
    SharedTradeCalendarSeed(const SharedTradeCalendarSeed&) = delete;
    SharedTradeCalendarSeed& operator=(const SharedTradeCalendarSeed&) = delete;

    // "yyyyMMdd"
    const QStringList& days() const { return m_days; }

private:
    QString m_path;
    QStringList m_days;
};
