#include "Platform/ChartLineStyle.h"

#include <QPen>

ChartLineStyle ChartLineStyle::solid(double width, const QColor& color)
{
    ChartLineStyle style;
    style.width = width;
    style.color = color;
    return style;
}

QPen ChartLineStyle::pen() const
{
    QPen result(color, width, Qt::SolidLine, Qt::FlatCap, join);
    if (!dashPattern.isEmpty()) {
        // QPen counts dashes in line widths; the style counts them in points.
        const qreal unit = width > 0 ? width : 1.0;
        QList<qreal> pattern;
        for (const qreal length : dashPattern)
            pattern.append(length / unit);
        result.setDashPattern(pattern);
    }
    return result;
}
