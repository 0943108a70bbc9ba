#pragma once

#include <QStringList>

#include <optional>

class FakeHttpServer;

// The value-added service's trading-day calendar on a FakeHttpServer:
//   /mobilecfxf/data/json_<yyyy>.txt  a JSON array of that year's trading days, served as
//   text/plain, e.g. ["0102","0103",...].
// By default every weekday of the asked year as "MMdd"; variants: the days set (for every year),
// an empty array, a JSON object. Any other path below "/mobilecfxf/data" gets 404. Runs on the
// server's thread.
class FakeTradeCalendarService
{
public:
    enum class Variant { Weekdays, SetDays, EmptyArray, NotArray };

    static constexpr const char* Folder = "/mobilecfxf/data";

    explicit FakeTradeCalendarService(FakeHttpServer& http);

    void setVariant(Variant variant) { m_variant = variant; }
    // Served as they are, from now on.
    void setDays(const QStringList& days);

    // The years asked for, in order.
    const QStringList& requestedYears() const { return m_years; }

    // Monday to Friday of the year, "MMdd".
    static QStringList weekdaysOf(int year);

private:
    QByteArray calendarOf(int year) const;

    Variant m_variant = Variant::Weekdays;
    QStringList m_days;
    QStringList m_years;
};
