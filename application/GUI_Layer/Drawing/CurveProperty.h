#pragma once

#include <QColor>

#include <optional>

// The style of a line curve.
struct CurveProperty
{
    // Points; read as single precision, as the plots draw it.
    float lineWidth = 1.0f;
    QColor lineColor;
    // Moving-average lines only: whether the line is shown; absent on other curves.
    std::optional<bool> lineExist;

    bool operator==(const CurveProperty&) const = default;
};
