#pragma once

#include <QColor>
#include <QString>

class QFont;

// Font and colour of chart text. An empty font name means the application's font; a
// name ending in "-Bold" picks the bold face of the family before it. Sizes are in
// points, drawn one pixel per point.
struct ChartTextStyle
{
    QString fontName;
    double fontSize = 12.0;
    QColor color = QColor(0, 0, 0);

    QFont font() const;
    bool operator==(const ChartTextStyle&) const = default;
};
