#pragma once

#include <QVariantMap>

class QColor;
class QString;

// Number texts of the floating boxes and title rows, and their colours. Hosts hand their
// values over as texts (or numbers); "--" stands for a missing value and passes every
// formatter unchanged.
class ChartNumberText
{
public:
    static QString noValue();
    static bool isNoValue(const QString& text);
    // The entry as text; "--" when it is absent, is "--" or reads the quote data's no-value
    // mark (4294967295).
    static QString entry(const QVariantMap& data, const QString& key);
    // "%.2f%%" of the leading number: 1.23%, -0.50%.
    static QString toPercent(const QString& text);
    // Volumes and amounts in the bands 万, 亿 and 万亿 by magnitude, the sign in front
    // (-25000 gives -2.50万); "%.0f" below ten thousand.
    static QString signedWithUnit(const QString& text);
    // A price with the decimals of the market.
    static QString price(const QString& text, const QString& market);
    // The number a value's text in that printf format reads back as ("%.2f" of 1.234
    // reads 1.23), so that numbers compare as their labels show them.
    static double readBack(const char* format, double value);

    // Rise above the reference, fall below it, `equal` otherwise. A missing or empty value
    // and a missing or zero reference take `equal` too: they are no price of 0.
    static QColor colourAgainst(const QString& value, const QString& reference, const QColor& equal);
    // Rise above 0, fall below 0, `zero` for 0 and for a missing value.
    static QColor colourOfSign(const QString& value, const QColor& zero);
};
