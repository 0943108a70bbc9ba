#pragma once

#include "Deep_Layer/QVLONG.h"
#include "Deep_Layer/QuoteDataTypeIds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>

// One field value of a quote record: an integer, a double, a text, a list of integers or raw
// bytes. Numbers are read as doubles whatever their packing.
// Numbers, short texts and viewed texts are kept inline and need no clean-up, so a table of
// thousands of them is freed without visiting its values' storage; other values are kept behind
// a pointer.
class QuoteValue
{
public:
    enum class Kind { Integer, Double, Text, IntegerList, Bytes };

    QuoteValue(std::int64_t value) : m_head(head(Store::Integer)) { put(value); }
    QuoteValue(int value) : QuoteValue(std::int64_t(value)) {}
    QuoteValue(double value) : m_head(head(Store::Double)) { put(value); }
    // A record table's packed decimal (QVLONG's word), kept as it is and read as its double (a
    // null one as QuoteDataTypeIds::NoValue): a table of thousands costs no division until read.
    struct PackedNumber
    {
        std::uint32_t word;
    };
    QuoteValue(PackedNumber number) : m_head(head(Store::Packed)) { put(number.word); }
    QuoteValue(QString value) : m_head(head(Store::Text)) { put(new QString(std::move(value))); }
    QuoteValue(QList<int> value) : m_head(head(Store::IntegerList)) { put(new QList<int>(std::move(value))); }
    QuoteValue(QByteArray value) : m_head(head(Store::Bytes)) { put(new QByteArray(std::move(value))); }
    // A text of bytes in the given QuoteText encoding. Short ones are kept as bytes and decoded
    // each time they are read, so a table of thousands of names costs no decoding until shown.
    // Inline: record tables make thousands of these in a row.
    QuoteValue(QByteArrayView bytes, std::uint8_t encoding) { keepText(bytes, encoding); }
    // A text whose bytes lie in storage that outlives this value (a record table's bytes, kept by
    // the entries that view them): kept where it lies, neither copied, cut nor decoded until read;
    // zero bytes around it are padding, left out when it is read. A copy of the value keeps a
    // text of its own.
    struct ViewedText
    {
        QByteArrayView bytes;
        std::uint8_t encoding;
    };
    explicit QuoteValue(ViewedText text)
    {
        if (text.bytes.size() > kMaxViewed) {
            keepDecoded(text.bytes, text.encoding);
            return;
        }
        m_head = head(Store::Viewed, text.encoding, std::uint16_t(text.bytes.size()));
        put(text.bytes.data());
    }

    QuoteValue(const QuoteValue& other);
    QuoteValue(QuoteValue&& other) noexcept : m_head(other.m_head)
    {
        copyData(other);
        other.m_head = head(Store::Integer);
    }
    QuoteValue& operator=(const QuoteValue& other) { return *this = QuoteValue(other); }
    QuoteValue& operator=(QuoteValue&& other) noexcept;
    ~QuoteValue()
    {
        if (holdsStorage())
            release();
    }

    Kind kind() const { return kKindOfStore[std::size_t(store())]; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }
    // Whether the value keeps storage of its own that its destructor frees.
    bool holdsStorage() const
    {
        const Store kept = store();
        return kept == Store::Text || kept == Store::IntegerList || kept == Store::Bytes;
    }

    // 0 when the value is not a number. Inline: a list page reads every number of a table.
    double toDouble() const
    {
        switch (store()) {
        case Store::Packed: {
            const QVLONG packed = QVLONG::fromWord(get<std::uint32_t>());
            return packed.IsNull() ? QuoteDataTypeIds::NoValue : double(packed);
        }
        case Store::Integer:
            return static_cast<double>(get<std::int64_t>());
        case Store::Double:
            return get<double>();
        default:
            return 0;
        }
    }
    // Texts only; empty for any other kind.
    QString toText() const;
    QList<int> toIntegerList() const;
    QByteArray toBytes() const;
    // The value as a listing shows it: texts quoted, lists in parentheses, bytes in hex.
    QString description() const;

    // Texts compare by what they read, however they are kept.
    bool operator==(const QuoteValue& other) const;

private:
    // Kind's order first, then texts kept as encoded bytes, packed numbers and viewed texts.
    enum class Store : std::uint8_t { Integer, Double, Text, IntegerList, Bytes, Encoded, Packed, Viewed };
    static constexpr Kind kKindOfStore[] = {Kind::Integer, Kind::Double, Kind::Text, Kind::IntegerList,
                                            Kind::Bytes,   Kind::Text,   Kind::Double, Kind::Text};
    // Eight bytes, so that a value takes twelve and a record table's entry sixteen; a table's
    // texts are viewed, not kept here.
    static constexpr std::size_t kEncodedCapacity = 8;
    static constexpr qsizetype kMaxViewed = 0xFFFF;

    // The store, and an encoded or viewed text's encoding and size, in one word, so that a value
    // is made with one write of it.
    static constexpr std::uint32_t head(Store store, std::uint8_t encoding = 0, std::uint16_t size = 0)
    {
        return std::uint32_t(store) | std::uint32_t(encoding) << 8 | std::uint32_t(size) << 16;
    }
    Store store() const { return Store(m_head & 0xFF); }
    std::uint8_t encoding() const { return std::uint8_t(m_head >> 8); }
    std::uint16_t textSize() const { return std::uint16_t(m_head >> 16); }

    void release();
    void keepDecoded(QByteArrayView bytes, std::uint8_t encoding);
    void keepText(QByteArrayView bytes, std::uint8_t encoding)
    {
        if (std::size_t(bytes.size()) > kEncodedCapacity) {
            keepDecoded(bytes, encoding);
            return;
        }
        m_head = head(Store::Encoded, encoding, std::uint16_t(bytes.size()));
        copyShort(m_data, bytes.data(), std::size_t(bytes.size()));
    }
    // Of an encoded or viewed text; a viewed text without its padding.
    QByteArrayView textBytes() const;
    bool keepsTextBytes() const { return store() == Store::Encoded || store() == Store::Viewed; }
    // A short copy in fixed-size moves, overlapping where the size is not a multiple: a table has
    // thousands of these, and a call to memcpy each would cost more than the copying.
    static void copyShort(char* to, const char* from, std::size_t size)
    {
        static_assert(kEncodedCapacity <= 24, "copyShort copies at most three words");
        if (size >= 8) {
            __builtin_memcpy(to, from, 8);
            if (size > 16)
                __builtin_memcpy(to + 8, from + 8, 8);
            __builtin_memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            __builtin_memcpy(to, from, 4);
            __builtin_memcpy(to + size - 4, from + size - 4, 4);
        } else {
            for (std::size_t index = 0; index < size; ++index)
                to[index] = from[index];
        }
    }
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

    std::uint32_t m_head;
    // A number, a pointer to what this value owns or views, or an encoded text's bytes.
    alignas(4) char m_data[kEncodedCapacity];
};
