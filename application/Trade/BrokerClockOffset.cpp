/*
 * Keeps the samples in the order learn was called and rebuilds the range on each query by walking
 * them; the deque is the only state.
 */
#include "Trade/BrokerClockOffset.h"

#include "Trade/JYTradeDateManage.h"

#include <algorithm>

void BrokerClockOffset::learn(qint64 sentMs, qint64 receivedMs, qint64 brokerSeconds)
{
    // The + 1000 accounts for the cut second: a 2500 ms round trip makes a sample 3500 ms wide, so
    // it is dropped.
    if (!JYTradeDateManage::isServerTime(brokerSeconds) || receivedMs < sentMs
        || receivedMs - sentMs + 1000 > MaxSampleWidthMs)
        return;
    const qint64 brokerMs = brokerSeconds * 1000;
    // The broker's time lay in [brokerMs, brokerMs + 1000) and was stamped within [sentMs,
    // receivedMs], which bounds the offset on both sides.
    m_samples.push_back({sentMs, receivedMs, {brokerMs - receivedMs, brokerMs + 1000 - sentMs}});
    if (m_samples.size() > MaxSamples)
        m_samples.pop_front();
}

std::optional<BrokerClockOffset::Range> BrokerClockOffset::knownAt(qint64 momentMs) const
{
    std::optional<Range> known;
    for (const Sample& sample : m_samples) {
        if (sample.receivedMs > momentMs)
            break;
        // A sample that does not overlap the running range starts a new one, and an overlapping
        // sample narrows it to their intersection. The break above assumes the samples arrive in
        // receivedMs order.
        if (!known || !overlap(*known, sample.range))
            known = sample.range;
        else
            known = Range{std::max(known->low, sample.range.low), std::min(known->high, sample.range.high)};
    }
    return known;
}

std::optional<BrokerClockOffset::Range> BrokerClockOffset::confirmedAround(qint64 momentMs) const
{
    const std::optional<Range> known = knownAt(momentMs);
    if (!known || steppedSince(momentMs))
        return std::nullopt;
    const bool sampledAfter = std::any_of(m_samples.cbegin(), m_samples.cend(),
                                          [&](const Sample& sample) { return sample.sentMs >= momentMs; });
    return sampledAfter ? known : std::nullopt;
}

bool BrokerClockOffset::steppedSince(qint64 momentMs) const
{
    const std::optional<Range> known = knownAt(momentMs);
    return known && std::any_of(m_samples.cbegin(), m_samples.cend(), [&](const Sample& sample) {
               return sample.receivedMs > momentMs && !agree(*known, sample.range);
           });
}
