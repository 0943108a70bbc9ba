#pragma once

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

class FakeMarketHours;
class PCDBFileDataModel;

// The day's reply of an intraday request as the quote server sends it: minute records of
// fields 1 (packed time), 10, 13, 19 and, when any minute has a lead, 40; extension fields
// 5, 6 and 32770; a head with instance and packet type. Parsed through the record-table reader.
class IntradayReplyBuilder
{
public:
    // minute + 64 hour + 2048 day + 65536 month + 1048576 (year - 1900).
    static qint32 packedTime(int year, int month, int day, int hour, int minute);

    // The day of the minutes that follow (default Monday 4 March 2024).
    IntradayReplyBuilder& day(int year, int month, int dayOfMonth);
    IntradayReplyBuilder& minute(int hour, int minute, double price, double volume, double amount);
    // Every minute from (hour, minute) on, `count` of them, each one minute later; price,
    // volume and amount grow by the given steps from the first values.
    IntradayReplyBuilder& minutes(int hour, int minute, int count, double price, double volume, double amount,
                                  double volumeStep = 0, double amountStep = 0);
    // The lead value (field 40) of the last minute added.
    IntradayReplyBuilder& lead(qint32 value);
    IntradayReplyBuilder& stockKey(const QByteArray& key);
    IntradayReplyBuilder& previousClose(double value);
    // Packed start and end times of the trading periods (field 32770).
    IntradayReplyBuilder& axis(const QList<qint32>& packedTimes);
    // The periods of the market's hours on the builder's day.
    IntradayReplyBuilder& hoursAxis(const FakeMarketHours& hours);
    // 09:30-11:30 and 13:00-15:00 of the builder's day.
    IntradayReplyBuilder& aShareAxis();
    IntradayReplyBuilder& head(quint32 instance, quint32 packetType);

    // The curve reply of a chart under the instance: one minute at 09:30 on the A-share axis of
    // the default day, 1000 shares at the price.
    static std::shared_ptr<PCDBFileDataModel> oneMinuteCurve(const QByteArray& stockKey, double previousClose,
                                                            quint32 instance, double price);

    // The record table alone, as it goes into a reply's body.
    QByteArray table() const;
    PCDBFileDataModel build() const;

private:
    struct Minute
    {
        qint32 time;
        double price;
        double volume;
        double amount;
        std::optional<qint32> lead;
    };

    int m_year = 2024;
    int m_month = 3;
    int m_day = 4;
    QList<Minute> m_minutes;
    std::optional<QByteArray> m_stockKey;
    std::optional<double> m_previousClose;
    std::optional<QList<qint32>> m_axis;
    quint32 m_instance = 0;
    quint32 m_packetType = 0;
};
