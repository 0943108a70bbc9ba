#pragma once

#include <QColor>
#include <QList>

class QPen;

// How a chart line is stroked. Width and dash lengths are in points; an empty dash
// pattern draws a solid line.
struct ChartLineStyle
{
    double width = 1.0;
    QColor color = QColor(0, 0, 0);
    QList<qreal> dashPattern;
    Qt::PenJoinStyle join = Qt::MiterJoin;

    static ChartLineStyle solid(double width, const QColor& color);

    QPen pen() const;
    bool operator==(const ChartLineStyle&) const = default;
};
