#pragma once

#include <QColor>

// Colours of a chart's crosshair read-outs, the same in both themes: the value and time
// labels, the floating box and its text, and the crosshair lines.
struct CrosshairPalette
{
    QColor label;
    QColor floatLayer;
    QColor floatLayerText;
    QColor crossLine;

    static CrosshairPalette standard();
};
