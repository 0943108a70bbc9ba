#pragma once

#include "Platform/ChartAxisLabel.h"

#include <map>

class ChartTextLayer;
class QColor;
class QString;
class TextMeasurer;

// The chart items' own axis label: offset_x replaces the usual distance from the axis
// line, and offset_y moves the label's anchor up (points, y up).
class QVPlotAxisLabel : public ChartAxisLabel
{
public:
    using ChartAxisLabel::ChartAxisLabel;

    // A label showing the text in the colour (default text style otherwise).
    static std::shared_ptr<QVPlotAxisLabel> withText(const QString& text, const QColor& colour, double offsetX,
                                                     double offsetY, TextMeasurer* measurer = nullptr);
    // The text layer of such a label, for the kit's plain labels too.
    static std::shared_ptr<ChartTextLayer> textLayer(const QString& text, const QColor& colour,
                                                     TextMeasurer* measurer = nullptr);
    // The text a label table holds for a tick location; empty when it holds none.
    static QString textAt(const std::map<double, QString>& table, double location);

    double offset_x() const { return m_offsetX; }
    void setOffset_x(double offset) { m_offsetX = offset; }
    double offset_y() const { return m_offsetY; }
    void setOffset_y(double offset) { m_offsetY = offset; }

    void positionRelativeToViewPoint(const QPointF& point, ChartCoordinate coordinate, ChartSign direction) override;

private:
    double m_offsetX = 0;
    double m_offsetY = 0;
};
