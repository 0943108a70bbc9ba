#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class PCDBFileDataModel;

// One pushed intraday minute as the quote server sends it under packet type 10101: a record
// whose field 1 is seconds since 1970, with only the fields given of 10, 13, 19 and 40.
class MinutePushBuilder
{
public:
    explicit MinutePushBuilder(double secondsSince1970);

    MinutePushBuilder& price(double value);
    MinutePushBuilder& volume(double value);
    MinutePushBuilder& amount(double value);
    MinutePushBuilder& lead(qint32 value);
    // Extension field 5, the stock key of the pushed minute.
    MinutePushBuilder& stockKey(const QByteArray& key);

    // The record table alone, as it goes into a push's body.
    QByteArray table() const;
    PCDBFileDataModel build() const;

private:
    double m_seconds;
    std::optional<double> m_price;
    std::optional<double> m_volume;
    std::optional<double> m_amount;
    std::optional<qint32> m_lead;
    std::optional<QByteArray> m_stockKey;
};
