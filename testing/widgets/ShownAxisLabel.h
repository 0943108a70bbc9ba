#pragma once

#include <QColor>
#include <QString>

#include <vector>

class ChartAxis;

// What one label of an axis shows, read back from the axis for tests.
struct ShownAxisLabel
{
    double location = 0;
    QString text;
    QColor colour;
    // The chart items' own labels: distance from the axis and upward shift.
    double offsetX = 0;
    double offsetY = 0;
    // The kit's plain labels' distance from the axis.
    double offset = 0;
    bool plain = false;

    // In the axis's order.
    static std::vector<ShownAxisLabel> of(const ChartAxis& axis);
};
