/*
 * Converts one moving-average group to and from the QVariantMap form kept in the settings archive,
 * and turns a settings value into the colour the plots draw. archived() writes each list as a
 * QVariantList under its prefixed key. unarchived() reads the four keys back through numbersOf()
 * and colorsOf(), which accept a list only when every element has the exact expected type. The
 * empty group and the empty dictionary stand for each other in both directions, so an empty group
 * survives a round trip.
 */
#include "Public/KLineMASettings.h"

#include <limits>

namespace {

const QString ParamValuesKey = QStringLiteral("MAparamValues");
const QString IndexLineKey = QStringLiteral("MAIndexLine");
const QString BorderSizeKey = QStringLiteral("MABorderSize");
const QString ColorWellKey = QStringLiteral("MAColorWell");

QVariantList listOf(const QList<int>& numbers)
{
    QVariantList list;
    for (int number : numbers)
        list.append(number);
    return list;
}

QVariantList listOf(const QList<QColor>& colors)
{
    QVariantList list;
    for (const QColor& color : colors)
        list.append(color);
    return list;
}

// Only Int and LongLong elements pass, so a double, string or bool is refused even when it would
// convert to a number. The range test keeps toInt() from truncating: a LongLong of 3000000000 is
// refused.
bool isInt32(const QVariant& element)
{
    if (element.typeId() != QMetaType::LongLong && element.typeId() != QMetaType::Int)
        return false;
    const qint64 value = element.toLongLong();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

std::optional<QList<int>> numbersOf(const QVariant& value)
{
    const QVariantList list = value.toList();
    // The exact type is required, so a QStringList is refused even though toList() would convert
    // it. An absent key gives an invalid QVariant, which also fails here.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<int> numbers;
    for (const QVariant& element : list) {
        if (!isInt32(element))
            return std::nullopt;
        numbers.append(element.toInt());
    }
    return numbers;
}

std::optional<QList<QColor>> colorsOf(const QVariant& value)
{
    const QVariantList list = value.toList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QColor> colors;
    for (const QVariant& element : list) {
        // Colours are taken as they are, invalid ones included; KLineMASettingKind::fits() is what
        // rejects them.
        if (element.typeId() != QMetaType::QColor)
            return std::nullopt;
        colors.append(element.value<QColor>());
    }
    return colors;
}

} // namespace

bool KLineMASettings::isEmpty() const
{
    return paramValues.isEmpty() && indexLine.isEmpty() && borderSize.isEmpty() && colorWell.isEmpty();
}

QVariantMap KLineMASettings::archived(const QString& keyPrefix) const
{
    // A group with any non-empty list writes all four keys, including those whose lists are empty.
    if (isEmpty())
        return {};
    return {
        {keyPrefix + ParamValuesKey, listOf(paramValues)},
        {keyPrefix + IndexLineKey, listOf(indexLine)},
        {keyPrefix + BorderSizeKey, listOf(borderSize)},
        {keyPrefix + ColorWellKey, listOf(colorWell)},
    };
}

std::optional<KLineMASettings> KLineMASettings::unarchived(const QVariantMap& dictionary, const QString& keyPrefix)
{
    if (dictionary.isEmpty())
        return KLineMASettings();
    const auto params = numbersOf(dictionary.value(keyPrefix + ParamValuesKey));
    const auto shown = numbersOf(dictionary.value(keyPrefix + IndexLineKey));
    const auto widths = numbersOf(dictionary.value(keyPrefix + BorderSizeKey));
    const auto colors = colorsOf(dictionary.value(keyPrefix + ColorWellKey));
    if (!params || !shown || !widths || !colors)
        return std::nullopt;
    return KLineMASettings{*params, *shown, *widths, *colors};
}

std::optional<QColor> KLineMASettings::plotColourOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QColor)
        return std::nullopt;
    const QColor colour = value.value<QColor>();
    if (!colour.isValid())
        return std::nullopt;
    // toRgb() gives the RGB form of a colour held in another spec, such as HSV.
    return colour.toRgb();
}
