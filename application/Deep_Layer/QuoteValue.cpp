#include "Deep_Layer/QuoteValue.h"

#include "Deep_Layer/QuoteText.h"

#include <QStringList>

#include <cstring>

namespace {
// A short copy in fixed-size moves, overlapping where the size is not a multiple: a table has
// thousands of these, and a call to memcpy each would cost more than the copying.
void copyShort(char* to, const char* from, std::size_t size)
{
    if (size >= 8) {
        std::memcpy(to, from, 8);
        if (size > 16)
            std::memcpy(to + 8, from + 8, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else {
        for (std::size_t index = 0; index < size; ++index)
            to[index] = from[index];
    }
}
}

// Filled where it stands: a text built aside and moved in would be read back in wider words
// than it was written in, which stalls the processor on every cell.
QuoteValue::QuoteValue(QByteArrayView bytes, std::uint8_t encoding)
{
    static_assert(EncodedText::kCapacity <= 24, "copyShort copies at most three words");
    if (std::size_t(bytes.size()) > EncodedText::kCapacity) {
        m_value = QuoteText::decode(bytes, encoding);
        return;
    }
    EncodedText& text = m_value.emplace<EncodedText>();
    text.size = std::uint8_t(bytes.size());
    text.encoding = encoding;
    copyShort(text.bytes, bytes.data(), std::size_t(bytes.size()));
}

double QuoteValue::toDouble() const
{
    if (const auto* integer = std::get_if<std::int64_t>(&m_value))
        return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&m_value))
        return *real;
    return 0;
}

QString QuoteValue::toText() const
{
    if (const auto* text = std::get_if<QString>(&m_value))
        return *text;
    if (const auto* encoded = std::get_if<EncodedText>(&m_value))
        return QuoteText::decode(QByteArrayView(encoded->bytes, encoded->size), encoded->encoding);
    return QString();
}

QList<int> QuoteValue::toIntegerList() const
{
    const auto* list = std::get_if<QList<int>>(&m_value);
    return list ? *list : QList<int>();
}

QByteArray QuoteValue::toBytes() const
{
    const auto* bytes = std::get_if<QByteArray>(&m_value);
    return bytes ? *bytes : QByteArray();
}

QString QuoteValue::description() const
{
    switch (kind()) {
    case Kind::Integer:
        return QString::number(std::get<std::int64_t>(m_value));
    case Kind::Double:
        return QString::number(std::get<double>(m_value), 'g', 15);
    case Kind::Text:
        return QLatin1Char('"') + toText() + QLatin1Char('"');
    case Kind::IntegerList: {
        QStringList items;
        for (int item : std::get<QList<int>>(m_value))
            items.append(QString::number(item));
        return QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    case Kind::Bytes:
        return QLatin1Char('<') + QString::fromLatin1(std::get<QByteArray>(m_value).toHex()) + QLatin1Char('>');
    }
    return QString();
}

bool QuoteValue::operator==(const QuoteValue& other) const
{
    if (m_value == other.m_value)
        return true;
    return kind() == Kind::Text && other.kind() == Kind::Text && toText() == other.toText();
}
