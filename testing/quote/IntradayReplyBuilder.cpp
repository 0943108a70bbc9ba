/*
 * Builds an intraday reply in steps: day() sets the date and minute() or minutes() append records
 * packed with it, so day() must come before the minutes it should apply to, while lead(),
 * stockKey(), previousClose() and the axis setters add optional parts. table() writes the minutes
 * and whatever extensions were set as a record table, and build() wraps that table in a
 * PCDBFileDataModel whose head carries the instance and packet type.
 */
#include "quote/IntradayReplyBuilder.h"

#include "quote/RecordTableBuilder.h"
#include "support/FakeMarketHours.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/ReplyPacketHead.h"

#include <algorithm>

qint32 IntradayReplyBuilder::packedTime(int year, int month, int day, int hour, int minute)
{
    // Each part has its own bit range since minute < 64, hour < 32, day < 32 and month < 16;
    // 2024-03-04 09:30 gives 30 + 576 + 8192 + 196608 + 130023424 = 130228830.
    return minute + 64 * hour + 2048 * day + 65536 * month + 1048576 * (year - 1900);
}

IntradayReplyBuilder& IntradayReplyBuilder::day(int year, int month, int dayOfMonth)
{
    m_year = year;
    m_month = month;
    m_day = dayOfMonth;
    return *this;
}

IntradayReplyBuilder& IntradayReplyBuilder::minute(int hour, int minute, double price, double volume, double amount)
{
    m_minutes.append({packedTime(m_year, m_month, m_day, hour, minute), price, volume, amount, std::nullopt});
    return *this;
}

IntradayReplyBuilder& IntradayReplyBuilder::minutes(int hour, int minute, int count, double price, double volume,
                                                    double amount, double volumeStep, double amountStep)
{
    for (int i = 0; i < count; ++i) {
        // Counting in minutes of the day lets a run cross the hour: 11:58 with count 3 gives
        // 11:58, 11:59 and 12:00.
        const int total = hour * 60 + minute + i;
        this->minute(total / 60, total % 60, price, volume + i * volumeStep, amount + i * amountStep);
    }
    return *this;
}

IntradayReplyBuilder& IntradayReplyBuilder::lead(qint32 value)
{
    // Needs at least one minute already added.
    m_minutes.last().lead = value;
    return *this;
}

IntradayReplyBuilder& IntradayReplyBuilder::stockKey(const QByteArray& key)
{
    m_stockKey = key;
    return *this;
}

IntradayReplyBuilder& IntradayReplyBuilder::previousClose(double value)
{
    m_previousClose = value;
    return *this;
}

IntradayReplyBuilder& IntradayReplyBuilder::axis(const QList<qint32>& packedTimes)
{
    m_axis = packedTimes;
    return *this;
}

IntradayReplyBuilder& IntradayReplyBuilder::hoursAxis(const FakeMarketHours& hours)
{
    QList<qint32> times;
    for (const FakeMarketHours::Period& period : hours.periods()) {
        // Each period adds its start and its end, both minutes of the day packed on the builder's
        // date.
        for (const int minute : {period.start, period.end})
            times.append(packedTime(m_year, m_month, m_day, minute / 60, minute % 60));
    }
    return axis(times);
}

IntradayReplyBuilder& IntradayReplyBuilder::aShareAxis()
{
    return hoursAxis(FakeMarketHours::of("USHA"));
}

IntradayReplyBuilder& IntradayReplyBuilder::head(quint32 instance, quint32 packetType)
{
    m_instance = instance;
    m_packetType = packetType;
    return *this;
}

QByteArray IntradayReplyBuilder::table() const
{
    namespace Id = QuoteDataTypeIds;
    using Table = RecordTableBuilder;
    // The lead column exists only when some minute has a lead; minutes without one then write 0 so
    // every record has the same cells.
    const bool leads = std::any_of(m_minutes.begin(), m_minutes.end(), [](const Minute& m) { return m.lead.has_value(); });
    Table table;
    table.field(Id::Time, Table::Integer, 4)
        .field(Id::LatestPrice, Table::Double, 8)
        .field(Id::Volume, Table::Double, 8)
        .field(Id::Amount, Table::Double, 8);
    if (leads)
        table.field(Id::IndexLeadLine, Table::Integer, 4);
    for (const Minute& m : m_minutes) {
        QList<QByteArray> cells{Table::integer(m.time), Table::real(m.price), Table::real(m.volume), Table::real(m.amount)};
        if (leads)
            cells.append(Table::integer(m.lead.value_or(0)));
        table.record(cells);
    }
    // Extensions are written only for the parts that were set.
    if (m_stockKey)
        table.extension(Id::StockKey, Table::Text, *m_stockKey);
    if (m_previousClose)
        table.extension(Id::PreviousClose, Table::Double, Table::real(*m_previousClose));
    if (m_axis)
        table.extension(Id::TradingTimeAxis, Table::IntegerList, Table::integers(*m_axis));
    return table.build();
}

std::shared_ptr<PCDBFileDataModel> IntradayReplyBuilder::oneMinuteCurve(const QByteArray& stockKey,
                                                                        double previousClose, quint32 instance,
                                                                        double price)
{
    IntradayReplyBuilder day;
    // No day() call, so the minute falls on the default day, with packet type 0.
    day.aShareAxis().stockKey(stockKey).previousClose(previousClose).head(instance, 0);
    day.minute(9, 30, price, 1000, price * 1000);
    return std::make_shared<PCDBFileDataModel>(day.build());
}

PCDBFileDataModel IntradayReplyBuilder::build() const
{
    PCDBFileDataModel model(table());
    ReplyPacketHead replyHead;
    replyHead.setInstanceId(m_instance);
    replyHead.setPacketType(m_packetType);
    model.setHead(replyHead);
    // The instance goes both into the head and onto the model itself.
    model.setInstanceId(qint32(m_instance));
    return model;
}
