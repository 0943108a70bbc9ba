#pragma once

#include <qcustomplot.h>

class ChartCanvas;

// Draws one stage of a graph's own drawing on a layer of its canvas: fills under
// everything, grid and axis lines under the plots, frame border and axis labels over
// them, the legend, and the overlay of crosshair lines and annotations on top.
class ChartGraphLayerable final : public QCPLayerable
{
public:
    enum class Stage { Background, Lines, Labels, Legend, Overlay };

    ChartGraphLayerable(ChartCanvas* canvas, const QString& layer, Stage stage);

protected:
    QRect clipRect() const override;
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    ChartCanvas* m_canvas;
    Stage m_stage;
};
