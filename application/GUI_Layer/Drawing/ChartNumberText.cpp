#include "GUI_Layer/Drawing/ChartNumberText.h"

#include "Public/LeadingNumbers.h"
#include "Public/QVTools.h"

#include <QColor>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double NoValueMark = 4294967295.0;

} // namespace

double ChartNumberText::readBack(const char* format, double value)
{
    return QString::asprintf(format, value).toDouble();
}

QString ChartNumberText::noValue()
{
    return QStringLiteral("--");
}

bool ChartNumberText::isNoValue(const QString& text)
{
    return text == QLatin1String("--");
}

QString ChartNumberText::entry(const QVariantMap& data, const QString& key)
{
    const auto found = data.constFind(key);
    if (found == data.constEnd())
        return noValue();
    const QString text = found->toString();
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number == NoValueMark ? noValue() : text;
}

QString ChartNumberText::toPercent(const QString& text)
{
    if (isNoValue(text))
        return text;
    return QString::asprintf("%.2f%%", leadingNumber(text));
}

QString ChartNumberText::signedWithUnit(const QString& text)
{
    if (isNoValue(text))
        return text;
    return QVTools::withUnit(QString::asprintf("%f", leadingNumber(text)));
}

QString ChartNumberText::price(const QString& text, const QString& market)
{
    if (isNoValue(text))
        return text;
    return QVTools::number(leadingNumber(text), QVTools::getPrecisionTypeWithMarket(market), 2, false);
}

QColor ChartNumberText::colourAgainst(const QString& value, const QString& reference, const QColor& equal)
{
    const double base = leadingNumber(reference);
    if (value.isEmpty() || isNoValue(value) || isNoValue(reference) || base == 0)
        return equal;
    const double number = leadingNumber(value);
    return number > base ? QVTools::riseColor() : number < base ? QVTools::fallColor() : equal;
}

QColor ChartNumberText::colourOfSign(const QString& value, const QColor& zero)
{
    const double number = leadingNumber(value);
    return number > 0 ? QVTools::riseColor() : number < 0 ? QVTools::fallColor() : zero;
}
