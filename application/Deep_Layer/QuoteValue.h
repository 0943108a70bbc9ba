#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <variant>

// One field value of a quote record: an integer, a double, a text, a list of integers or raw
// bytes. Numbers are read as doubles whatever their packing.
class QuoteValue
{
public:
    enum class Kind { Integer, Double, Text, IntegerList, Bytes };

    QuoteValue(std::int64_t value) : m_value(value) {}
    QuoteValue(int value) : m_value(std::int64_t(value)) {}
    QuoteValue(double value) : m_value(value) {}
    QuoteValue(const QString& value) : m_value(value) {}
    QuoteValue(const QList<int>& value) : m_value(value) {}
    QuoteValue(const QByteArray& value) : m_value(value) {}

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }

    // 0 when the value is not a number.
    double toDouble() const;
    // Texts only; empty for any other kind.
    QString toText() const;
    QList<int> toIntegerList() const;
    QByteArray toBytes() const;
    // The value as a listing shows it: texts quoted, lists in parentheses, bytes in hex.
    QString description() const;

    bool operator==(const QuoteValue& other) const = default;

private:
    std::variant<std::int64_t, double, QString, QList<int>, QByteArray> m_value;
};
