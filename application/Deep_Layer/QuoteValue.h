#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>

// One field value of a quote record: an integer, a double, a text, a list of integers or raw
// bytes. Numbers are read as doubles whatever their packing.
// Numbers and short texts are kept inline and need no clean-up, so a table of thousands of
// them is freed without visiting its values' storage; other values are kept behind a pointer.
class QuoteValue
{
public:
    enum class Kind { Integer, Double, Text, IntegerList, Bytes };

    QuoteValue(std::int64_t value) : m_store(Store::Integer) { put(value); }
    QuoteValue(int value) : QuoteValue(std::int64_t(value)) {}
    QuoteValue(double value) : m_store(Store::Double) { put(value); }
    QuoteValue(QString value) : m_store(Store::Text) { put(new QString(std::move(value))); }
    QuoteValue(QList<int> value) : m_store(Store::IntegerList) { put(new QList<int>(std::move(value))); }
    QuoteValue(QByteArray value) : m_store(Store::Bytes) { put(new QByteArray(std::move(value))); }
    // A text of bytes in the given QuoteText encoding. Short ones are kept as bytes and decoded
    // each time they are read, so a table of thousands of names costs no decoding until shown.
    QuoteValue(QByteArrayView bytes, std::uint8_t encoding);

    QuoteValue(const QuoteValue& other);
    QuoteValue(QuoteValue&& other) noexcept : m_store(other.m_store), m_size(other.m_size), m_encoding(other.m_encoding)
    {
        copyData(other);
        other.m_store = Store::Integer;
    }
    QuoteValue& operator=(const QuoteValue& other) { return *this = QuoteValue(other); }
    QuoteValue& operator=(QuoteValue&& other) noexcept;
    ~QuoteValue()
    {
        if (holdsStorage())
            release();
    }

    Kind kind() const { return m_store == Store::Encoded ? Kind::Text : static_cast<Kind>(m_store); }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }
    // Whether the value keeps storage of its own that its destructor frees.
    bool holdsStorage() const { return m_store == Store::Text || m_store == Store::IntegerList || m_store == Store::Bytes; }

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
    // Kind's order first, then texts kept as encoded bytes.
    enum class Store : std::uint8_t { Integer, Double, Text, IntegerList, Bytes, Encoded };
    static constexpr std::size_t kEncodedCapacity = 16;

    void release();
    // Copies the data words as they stand, whatever they hold.
    void copyData(const QuoteValue& other) { __builtin_memcpy(m_data, other.m_data, sizeof m_data); }
    template <typename T>
    void put(T value) { __builtin_memcpy(m_data, &value, sizeof value); }
    template <typename T>
    T get() const
    {
        T value;
        __builtin_memcpy(&value, m_data, sizeof value);
        return value;
    }
    bool sameStored(const QuoteValue& other) const;

    Store m_store;
    // Of an encoded text.
    std::uint8_t m_size = 0;
    std::uint8_t m_encoding = 0;
    // A number, a pointer to what this value owns, or an encoded text's bytes.
    alignas(4) char m_data[kEncodedCapacity];
};
