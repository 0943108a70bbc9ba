#include "GUI_Layer/Drawing/FenShiTimeAxis.h"

#include "Deep_Layer/HqTimeSet.h"
#include "Deep_Layer/QuoteValue.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {
constexpr int kHourFactor = 64;

struct Minute
{
    int hour;
    int min;

    explicit Minute(int packedTime)
    {
        const HqTimeSet time(packedTime);
        hour = time.hour();
        min = time.min();
    }

    void advance()
    {
        if (++min < 60)
            return;
        min = 0;
        hour = (hour + 1) % 24;
    }

    bool operator==(const Minute&) const = default;
};

bool oneMinuteApart(int earlier, int later)
{
    Minute next(earlier);
    next.advance();
    return next == Minute(later);
}

QString text(const Minute& minute)
{
    return QString::asprintf("%02d:%02d", minute.hour, minute.min);
}
}

QList<int> FenShiTimeAxis::pairsFromRecordTimes(const QList<QuoteValue>& times)
{
    QList<int> pairs;
    if (times.isEmpty())
        return pairs;
    QList<int> packed;
    packed.reserve(times.size());
    for (const QuoteValue& time : times)
        packed.append(packedTimeOf(time));
    pairs.append(packed.first());
    for (qsizetype i = 1; i + 1 < packed.size(); ++i) {
        if (!oneMinuteApart(packed[i], packed[i + 1]))
            pairs << packed[i] << packed[i + 1];
    }
    pairs.append(packed.last());
    return pairs;
}

QStringList FenShiTimeAxis::minutesOfPairs(const QList<int>& pairs)
{
    QStringList minutes;
    qint64 runningTotal = 0;
    for (qsizetype p = 0; p + 1 < pairs.size() && minutes.size() < MaxMinutes; p += 2) {
        const int start = pairs[p];
        const int end = pairs[p + 1];
        Minute minute(start);
        minutes.append(text(minute));
        if (end < start)
            continue;
        runningTotal += qint64(end) - start + 1;
        const qint64 limit = std::min<qint64>(runningTotal, MaxMinutes - minutes.size());
        const Minute last(end);
        for (qint64 added = 0; added < limit && !(minute == last); ++added) {
            minute.advance();
            minutes.append(text(minute));
        }
    }
    return minutes;
}

int FenShiTimeAxis::packedTimeOf(const QuoteValue& time)
{
    if (time.kind() != QuoteValue::Kind::Text) {
        // A 32-bit word, whether it was read signed or unsigned; anything else is no time.
        const double word = time.toDouble();
        if (!(word >= -2147483648.0 && word <= 4294967295.0))
            return 0;
        return static_cast<int>(static_cast<quint32>(static_cast<qint64>(word)));
    }
    const QStringList parts = time.toText().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return 0;
    return parts[0].toInt() * kHourFactor + parts[1].toInt();
}

QString FenShiTimeAxis::minuteText(int packedTime)
{
    return text(Minute(packedTime));
}

QString FenShiTimeAxis::minuteTextOf(const QuoteValue& time)
{
    if (time.kind() == QuoteValue::Kind::Text)
        return time.toText();
    return minuteText(packedTimeOf(time));
}
