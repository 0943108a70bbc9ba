#pragma once

#include <qcustomplot.h>

class ChartPlot;

// Lets a plot of the kit draw itself among QCustomPlot's plottables, clipped to its
// graph's plot area. Belongs to the plot, which removes it when destroyed.
class ChartPlottable final : public QCPAbstractPlottable
{
public:
    ChartPlottable(QCustomPlot* canvas, const ChartPlot* plot);

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    const ChartPlot* m_plot;
};
