#pragma once

#include "Trade/SendOrder.h"

#include <QDate>

#include <cstddef>
#include <deque>
#include <optional>

// The broker's date as its answers told it, each reading at the place in the sending order of
// the request that brought it: a stock query's server time, or the date of a listing's rows. The
// broker's date never goes back, so a request lies in a day when the date the broker answered
// before the request was sent and the first date read after it agree (or it read the date
// itself). A date counts as read after a request only when its own request was sent after that
// one's answer came, or, for one never answered, after the library had it: an optional request
// may pass what the library still holds. Nothing is assumed of the broker's clock beyond its
// date. Not thread-safe.
class BrokerDayReadings
{
public:
    // An invalid date, or a request the library never had, is no reading.
    void note(const SendOrder& at, const QDate& date);
    bool any() const { return !m_readings.empty(); }

    // The broker's day when the request was taken, where the readings prove it.
    std::optional<QDate> dayOf(const SendOrder& request) const;
    // The days the readings leave possible for the request, for a user to check: the last one
    // answered before it and the first read after it (or the one it read itself); invalid where
    // none was.
    QDate readBefore(const SendOrder& request) const;
    QDate readAfter(const SendOrder& request) const;

private:
    struct Reading
    {
        SendOrder at;
        QDate date;
    };
    static constexpr std::size_t MaxReadings = 512;

    std::optional<QDate> readBy(const SendOrder& request) const;

    std::deque<Reading> m_readings;
};
