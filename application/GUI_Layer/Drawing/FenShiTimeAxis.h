#pragma once

#include <QtContainerFwd>

class QString;
class QuoteValue;

// The trading-time axis of an intraday chart: start and end of each trading period as packed
// quote times, in pairs, and the minute texts ("HH:mm") of every minute they cover.
class FenShiTimeAxis
{
public:
    // An axis never holds more minutes than one day has, whatever the peer sends.
    static constexpr int MaxMinutes = 1440;

    // The pairs found in a day's record times: the first time, the times on both sides of
    // every break, the last time. A record whose time is a minute text counts as that minute.
    static QList<int> pairsFromRecordTimes(const QList<QuoteValue>& times);
    // Every minute from start to end of each pair, both included; a last unpaired entry is
    // skipped, and a pair whose end precedes its start gives only its start.
    static QStringList minutesOfPairs(const QList<int>& pairs);
    // The packed time of a record's field 1: a packed number, or a minute text (hour and
    // minute only).
    static int packedTimeOf(const QuoteValue& time);
    // "%02d:%02d" of the packed time's hour and minute.
    static QString minuteText(int packedTime);
    // The minute text of a record's field 1: a minute text as it stands, else of the packed time.
    static QString minuteTextOf(const QuoteValue& time);
};
