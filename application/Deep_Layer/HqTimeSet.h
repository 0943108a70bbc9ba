#pragma once

#include <QString>
#include <cstdint>

// A record time packed in one 32-bit word: minute bits 0-5, hour 6-10, day 11-15, month 16-19,
// year - 1900 in bits 20-27, bits 28-31 unused ("zero").
class HqTimeSet
{
public:
    HqTimeSet() = default;
    explicit HqTimeSet(std::int32_t word);

    int min() const { return m_min; }
    int hour() const { return m_hour; }
    int day() const { return m_day; }
    int month() const { return m_month; }
    int year() const { return m_year; }
    int zero() const { return m_zero; }
    void setMin(int value) { m_min = value; }
    void setHour(int value) { m_hour = value; }
    void setDay(int value) { m_day = value; }
    void setMonth(int value) { m_month = value; }
    void setYear(int value) { m_year = value; }
    void setZero(int value) { m_zero = value; }

    // "2016-05-20": month in two digits, day unpadded.
    QString stringDayValue() const;

private:
    int m_min = 0;
    int m_hour = 0;
    int m_day = 0;
    int m_month = 0;
    int m_year = 0;
    int m_zero = 0;
};
