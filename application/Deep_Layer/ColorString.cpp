/*
 * Builds ColorString values and converts them to and from a QVariantMap under the keys "string"
 * and "color". Decoding gives nothing for any value that is not a map of that shape.
 */
#include "Deep_Layer/ColorString.h"

namespace {
const QString StringKey = QStringLiteral("string");
const QString ColorKey = QStringLiteral("color");
}

ColorString::ColorString(const QString& string, std::int32_t colorIndex) : m_string(string), m_colorIndex(colorIndex) {}

ColorString ColorString::stringWithStringAndColor(const QString& string, std::int32_t color)
{
    return ColorString(string, color);
}

ColorString ColorString::fromUtf16(const char16_t* characters, qsizetype length)
{
    // A null pointer gives a null QString instead of reading characters.
    return ColorString(characters ? QString::fromUtf16(characters, length) : QString());
}

QVariantMap ColorString::encode() const
{
    QVariantMap archived;
    // A null string is left out of the archive, while an empty non-null one is stored.
    if (!m_string.isNull())
        archived.insert(StringKey, m_string);
    archived.insert(ColorKey, qint64(m_colorIndex));
    return archived;
}

std::optional<ColorString> ColorString::decode(const QVariant& archived)
{
    if (archived.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap values = archived.toMap();
    const QVariant string = values.value(StringKey);
    bool isNumber = false;
    const qint64 colorIndex = values.value(ColorKey).toLongLong(&isNumber);
    // A missing "string" key is accepted. A present key of another type, or a color that does not
    // convert to a number, rejects the archive. The accepted color is cut to 32 bits.
    if ((string.isValid() && string.typeId() != QMetaType::QString) || !isNumber)
        return std::nullopt;
    return ColorString(string.toString(), std::int32_t(colorIndex));
}
