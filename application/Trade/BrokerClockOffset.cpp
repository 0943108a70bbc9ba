#include "Trade/BrokerClockOffset.h"

#include <algorithm>

void BrokerClockOffset::learn(qint64 sentMs, qint64 receivedMs, qint64 brokerSeconds)
{
    if (receivedMs < sentMs)
        return;
    const qint64 brokerMs = brokerSeconds * 1000;
    const Range sample{brokerMs - receivedMs, brokerMs + 1000 - sentMs};
    if (!m_range || sample.high < m_range->low || sample.low > m_range->high) {
        m_range = sample;
        return;
    }
    m_range = Range{std::max(m_range->low, sample.low), std::min(m_range->high, sample.high)};
}
