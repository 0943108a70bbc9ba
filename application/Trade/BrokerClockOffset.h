#pragma once

#include <QtGlobal>

#include <cstddef>
#include <deque>
#include <optional>

// What the session knows of the broker's clock: the broker's time minus ours, in milliseconds,
// lies within a range. Our side is the monotonic clock, so a change of the machine's clock tells
// nothing. Each reply that carries the broker's time (whole seconds, cut) is a sample: the broker
// stamped it between our sending the request and our receiving the answer.
//
// The broker's clock may be set anew at any moment. A sample that contradicts the range begins a
// new one. A step small enough to leave its samples overlapping goes unseen and may narrow the
// range wrongly, which is why a sample wider than MaxSampleWidthMs is not kept, and why a later
// sample still agrees with an earlier range within AgreementSlackMs. Not thread-safe.
class BrokerClockOffset
{
public:
    struct Range
    {
        qint64 low = 0;
        qint64 high = 0;
    };
    static constexpr qint64 MaxSampleWidthMs = 3000;
    static constexpr qint64 AgreementSlackMs = 3000;

    // A time outside the years a broker can answer in is no sample.
    void learn(qint64 sentMs, qint64 receivedMs, qint64 brokerSeconds);

    // The range as it stood at the moment (our monotonic clock): from the samples received by
    // then, back to the last contradiction before it.
    std::optional<Range> knownAt(qint64 momentMs) const;
    // The range known at the moment, when it still holds: every sample received since agrees
    // with it, and at least one was sent after the moment.
    std::optional<Range> confirmedAround(qint64 momentMs) const;
    // A sample received after the moment contradicts the range known at it: the clock stepped.
    bool steppedSince(qint64 momentMs) const;

private:
    struct Sample
    {
        qint64 sentMs = 0;
        qint64 receivedMs = 0;
        Range range;
    };
    // Samples kept, the oldest let go beyond it: an order older than the oldest is judged
    // without the broker's clock.
    static constexpr std::size_t MaxSamples = 256;

    static bool overlap(const Range& a, const Range& b) { return a.low <= b.high && b.low <= a.high; }
    static bool agree(const Range& known, const Range& later)
    {
        return overlap({known.low - AgreementSlackMs, known.high + AgreementSlackMs}, later);
    }

    std::deque<Sample> m_samples;
};
