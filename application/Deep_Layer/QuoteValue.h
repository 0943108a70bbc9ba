#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
    QuoteValue(QString value) : m_value(std::move(value)) {}
    QuoteValue(QList<int> value) : m_value(std::move(value)) {}
    QuoteValue(QByteArray value) : m_value(std::move(value)) {}
    // A text of bytes in the given QuoteText encoding. Short ones are kept as bytes and decoded
    // each time they are read, so a table of thousands of names costs no decoding until shown.
    QuoteValue(QByteArrayView bytes, std::uint8_t encoding);

    Kind kind() const { return m_value.index() == kEncodedIndex ? Kind::Text : static_cast<Kind>(m_value.index()); }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }

    // 0 when the value is not a number.
    double toDouble() const;
    // Texts only; empty for any other kind.
    QString toText() const;
    QList<int> toIntegerList() const;
    QByteArray toBytes() const;
    // The value as a listing shows it: texts quoted, lists in parentheses, bytes in hex.
    QString description() const;

    // Texts compare by what they read, however they are kept.
    bool operator==(const QuoteValue& other) const;

private:
    struct EncodedText
    {
        static constexpr std::size_t kCapacity = 22;
        char bytes[kCapacity];
        std::uint8_t size;
        std::uint8_t encoding;
        bool operator==(const EncodedText& other) const = default;
    };
    static constexpr std::size_t kEncodedIndex = 5;

    std::variant<std::int64_t, double, QString, QList<int>, QByteArray, EncodedText> m_value;
};
