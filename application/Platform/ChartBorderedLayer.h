#pragma once

#include "Platform/ChartLayer.h"
#include "Platform/ChartLineStyle.h"

#include <optional>

// A layer that also draws a fill and a border line of its own, following the corner
// radius. Subclasses that draw more call drawFillAndBorderLine() where it belongs in
// their content.
class ChartBorderedLayer : public ChartLayer
{
    Q_OBJECT

public:
    using ChartLayer::ChartLayer;

    std::optional<QColor> fill() const { return m_fill; }
    void setFill(const std::optional<QColor>& fill);
    std::optional<ChartLineStyle> borderLineStyle() const { return m_borderLineStyle; }
    void setBorderLineStyle(const std::optional<ChartLineStyle>& style);

protected:
    void drawContent(QPainter* painter) const override;
    void drawFillAndBorderLine(QPainter* painter) const;

private:
    std::optional<QColor> m_fill;
    std::optional<ChartLineStyle> m_borderLineStyle;
};
