#include "Deep_Layer/QuoteValue.h"

#include "Deep_Layer/QuoteText.h"

#include <QStringList>

QByteArrayView QuoteValue::textBytes() const
{
    if (store() == Store::Viewed)
        return QuoteText::unpadded(QByteArrayView(get<const char*>(), textSize()));
    return QByteArrayView(m_data, textSize());
}

void QuoteValue::keepDecoded(QByteArrayView bytes, std::uint8_t encoding)
{
    m_head = head(Store::Text);
    put(new QString(QuoteText::decode(bytes, encoding)));
}

QuoteValue::QuoteValue(const QuoteValue& other) : m_head(other.m_head)
{
    switch (store()) {
    case Store::Viewed:
        keepText(other.textBytes(), encoding());
        break;
    case Store::Text:
        put(new QString(*other.get<const QString*>()));
        break;
    case Store::IntegerList:
        put(new QList<int>(*other.get<const QList<int>*>()));
        break;
    case Store::Bytes:
        put(new QByteArray(*other.get<const QByteArray*>()));
        break;
    default:
        copyData(other);
    }
}

QuoteValue& QuoteValue::operator=(QuoteValue&& other) noexcept
{
    if (this != &other) {
        if (holdsStorage())
            release();
        m_head = other.m_head;
        copyData(other);
        other.m_head = head(Store::Integer);
    }
    return *this;
}

void QuoteValue::release()
{
    switch (store()) {
    case Store::Text:
        delete get<QString*>();
        break;
    case Store::IntegerList:
        delete get<QList<int>*>();
        break;
    case Store::Bytes:
        delete get<QByteArray*>();
        break;
    default:
        break;
    }
}

QString QuoteValue::toText() const
{
    if (store() == Store::Text)
        return *get<const QString*>();
    if (keepsTextBytes())
        return QuoteText::decode(textBytes(), encoding());
    return QString();
}

QList<int> QuoteValue::toIntegerList() const
{
    return store() == Store::IntegerList ? *get<const QList<int>*>() : QList<int>();
}

QByteArray QuoteValue::toBytes() const
{
    return store() == Store::Bytes ? *get<const QByteArray*>() : QByteArray();
}

QString QuoteValue::description() const
{
    switch (kind()) {
    case Kind::Integer:
        return QString::number(get<std::int64_t>());
    case Kind::Double:
        return QString::number(toDouble(), 'g', 15);
    case Kind::Text:
        return QLatin1Char('"') + toText() + QLatin1Char('"');
    case Kind::IntegerList: {
        QStringList items;
        for (int item : toIntegerList())
            items.append(QString::number(item));
        return QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    case Kind::Bytes:
        return QLatin1Char('<') + QString::fromLatin1(toBytes().toHex()) + QLatin1Char('>');
    }
    return QString();
}

bool QuoteValue::sameStored(const QuoteValue& other) const
{
    if (keepsTextBytes() && other.keepsTextBytes())
        return encoding() == other.encoding() && textBytes() == other.textBytes();
    if (store() != other.store())
        return false;
    switch (store()) {
    case Store::Integer:
        return get<std::int64_t>() == other.get<std::int64_t>();
    case Store::Double:
        return get<double>() == other.get<double>();
    case Store::Text:
        return *get<const QString*>() == *other.get<const QString*>();
    case Store::IntegerList:
        return *get<const QList<int>*>() == *other.get<const QList<int>*>();
    case Store::Bytes:
        return *get<const QByteArray*>() == *other.get<const QByteArray*>();
    case Store::Packed:
        return get<std::uint32_t>() == other.get<std::uint32_t>();
    case Store::Encoded:
    case Store::Viewed:
        break;
    }
    return false;
}

bool QuoteValue::operator==(const QuoteValue& other) const
{
    if (sameStored(other))
        return true;
    if (kind() == Kind::Double && other.kind() == Kind::Double)
        return toDouble() == other.toDouble();
    return kind() == Kind::Text && other.kind() == Kind::Text && toText() == other.toText();
}
