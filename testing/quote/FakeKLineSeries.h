#pragma once

#include "quote/RecordTableBuilder.h"

#include <QHash>
#include <QList>
#include <QString>

// The candlestick bars the fake quote server tells charts about: 2,000 bars per stock key and
// cycle, oldest first, ending on Friday 1 March 2024 (the minute cycles at its 15:00). Day
// bars fall on weekdays; week, month, quarter and year bars a week, month, quarter and year
// apart; minute bars at the ends of their spans of the A-share sessions. Times are date numbers
// (yyyyMMdd), packed quote times on the minute cycles (15 to 19). Prices wander about a level
// of the key (a code of the code table or a futures contract ends at its previous close); the same key gives the same
// bars in every run.
class FakeKLineSeries
{
public:
    using Bar = RecordTableBuilder::Bar;
    static constexpr int BarCount = 2000;
    // The minutes one bar of a minute cycle (15 to 19) spans.
    static int minutesOfCycle(int cycle);

    QList<Bar> bars(const QString& stockKey, int cycle) const;
    // The newest `count` bars.
    QList<Bar> newest(const QString& stockKey, int cycle, int count) const;
    // The `count` bars up to and including the bar of that time (fewer at the start); none
    // when no bar has the time.
    QList<Bar> endingAt(const QString& stockKey, int cycle, int count, qint64 time) const;
    // The newest bar, its close a cent higher on every call for the key and cycle.
    Bar refreshed(const QString& stockKey, int cycle);

private:
    QHash<QString, int> m_refreshes;
};
