/*
 * Keeps readings in note order, capped at MaxReadings, and answers each query by scanning them. A
 * reading made by the request itself, the newest one if there are several, overrides both the
 * before and the after search.
 */
#include "Trade/BrokerDayReadings.h"

void BrokerDayReadings::note(const SendOrder& at, const QDate& date)
{
    if (!date.isValid() || at.handedOver == 0)
        return;
    m_readings.push_back({at, date});
    if (m_readings.size() > MaxReadings)
        m_readings.pop_front();
}

std::optional<QDate> BrokerDayReadings::readBy(const SendOrder& request) const
{
    for (auto it = m_readings.crbegin(); it != m_readings.crend(); ++it) {
        if (it->at.began == request.began)
            return it->date;
    }
    return std::nullopt;
}

QDate BrokerDayReadings::readBefore(const SendOrder& request) const
{
    if (const std::optional<QDate> own = readBy(request))
        return *own;
    const Reading* latest = nullptr;
    for (const Reading& reading : m_readings) {
        // Among the readings answered before the request, the one answered last gives the date,
        // whatever order they were noted in.
        if (reading.at.answeredBefore(request) && (!latest || reading.at.answered > latest->at.answered))
            latest = &reading;
    }
    return latest ? latest->date : QDate();
}

QDate BrokerDayReadings::readAfter(const SendOrder& request) const
{
    if (const std::optional<QDate> own = readBy(request))
        return *own;
    // An unanswered request is bounded by the moment the library took it; one neither answered nor
    // handed over has no after side.
    const quint64 after = request.answered != 0 ? request.answered : request.handedOver;
    if (after == 0)
        return QDate();
    const Reading* earliest = nullptr;
    for (const Reading& reading : m_readings) {
        if (reading.at.began > after && (!earliest || reading.at.began < earliest->at.began))
            earliest = &reading;
    }
    return earliest ? earliest->date : QDate();
}

std::optional<QDate> BrokerDayReadings::dayOf(const SendOrder& request) const
{
    const QDate before = readBefore(request);
    // The day is proven only when both sides exist and agree; a reading of the 3rd before and of
    // the 4th after leaves it open.
    if (before.isValid() && before == readAfter(request))
        return before;
    return std::nullopt;
}
