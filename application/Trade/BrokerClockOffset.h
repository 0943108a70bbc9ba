#pragma once

#include <QtGlobal>

#include <optional>

// What the session knows of the broker's clock: the broker's time minus ours, in milliseconds,
// lies within a range. Each reply that carries the broker's time (whole seconds, cut) narrows it:
// the broker stamped it between our sending the request and our receiving the answer. A sample
// that contradicts the range means the broker's clock was set anew: the range starts again from
// it. Not thread-safe.
class BrokerClockOffset
{
public:
    struct Range
    {
        qint64 low = 0;
        qint64 high = 0;
    };

    void learn(qint64 sentMs, qint64 receivedMs, qint64 brokerSeconds);
    std::optional<Range> range() const { return m_range; }

private:
    std::optional<Range> m_range;
};
