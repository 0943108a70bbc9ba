/*
 * Turns the font name and size into a QFont based on the application's font, turning a "-Bold"
 * suffix into the bold flag.
 */
#include "Platform/ChartTextStyle.h"

#include <QFont>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

QFont ChartTextStyle::font() const
{
    static const QString boldSuffix = QStringLiteral("-Bold");
    QFont result = QGuiApplication::font();
    QString family = fontName;
    if (family.endsWith(boldSuffix)) {
        family.chop(boldSuffix.size());
        result.setBold(true);
    }
    if (!family.isEmpty())
        result.setFamily(family);
    // Rounds to whole pixels, at least one: a size of 0.4 rounds to 0 and becomes 1.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    return result;
}
