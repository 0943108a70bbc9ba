#include "Deep_Layer/QuoteValue.h"

#include <QStringList>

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
    const auto* text = std::get_if<QString>(&m_value);
    return text ? *text : QString();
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
        return QLatin1Char('"') + std::get<QString>(m_value) + QLatin1Char('"');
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
