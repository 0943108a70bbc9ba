#pragma once

#include "Platform/ChartLineStyle.h"
#include "Platform/ChartPlot.h"

#include <QColor>
#include <QList>

#include <functional>
#include <optional>

// Open-high-low-close bars: candlesticks (a body from open to close on a high-low wick)
// or plain bars (a high-low line with the open tick to the left and the close tick to
// the right). Widths are in points, whatever the x range. A bar rises when its close is
// not below its open; rising and falling bars have their own line style and fill, and a
// bar whose style or fill is null draws nothing of it. Candles narrower than a few pixels are
// drawn without anti-aliasing as plain rectangles on whole pixel columns, in their line colour.
class ChartTradingRangePlot final : public ChartPlot
{
public:
    // Fields of a record, numbered like the candlestick records.
    enum Field { FieldLocation = 0, FieldOpen = 1, FieldHigh = 2, FieldLow = 3, FieldClose = 4 };
    enum class BarStyle { Candlestick, OpenHighLowClose };

    struct Bar
    {
        qsizetype recordIndex;
        double location;
        double open;
        double high;
        double low;
        double close;
        bool isRising() const { return !(close < open); }
    };

    ChartTradingRangePlot(ChartGraph* graph, const QString& identifier);

    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);
    // The body width of candlesticks.
    double barWidth() const { return m_barWidth; }
    void setBarWidth(double points);
    // The corner radius of candlestick bodies.
    double barCornerRadius() const { return m_barCornerRadius; }
    void setBarCornerRadius(double points);
    // The length of the open and close ticks of plain bars.
    double stickLength() const { return m_stickLength; }
    void setStickLength(double points);
    std::optional<ChartLineStyle> increaseLineStyle() const { return m_increaseLineStyle; }
    void setIncreaseLineStyle(const std::optional<ChartLineStyle>& style);
    std::optional<ChartLineStyle> decreaseLineStyle() const { return m_decreaseLineStyle; }
    void setDecreaseLineStyle(const std::optional<ChartLineStyle>& style);
    std::optional<QColor> increaseFill() const { return m_increaseFill; }
    void setIncreaseFill(const std::optional<QColor>& fill);
    std::optional<QColor> decreaseFill() const { return m_decreaseFill; }
    void setDecreaseFill(const std::optional<QColor>& fill);

    // Called with the record index of a bar the user clicked (see clickAtGraphPoint).
    void setBarClickHandler(std::function<void(qsizetype)> handler) { m_barClickHandler = std::move(handler); }
    // The bar whose high-low span, as wide as its body or ticks, holds the graph point;
    // it goes to the click handler. False when no bar is there.
    bool clickAtGraphPoint(const QPointF& graphPoint) const;

    // The bars read by the last reload (records missing a field are left out).
    const QList<Bar>& bars() const { return m_bars; }

    void reloadData() override;
    void draw(QPainter* painter) const override;
    // A rising body: its fill framed by its line.
    void drawLegendSwatch(QPainter* painter, const QRectF& rect) const override;

private:
    void drawCandlestick(QPainter* painter, const Bar& bar) const;
    void drawNarrowCandlesticks(QPainter* painter) const;
    // The one colour of a narrow candle: its line's, else its fill.
    std::optional<QColor> narrowColor(bool rising) const;
    void drawOpenHighLowClose(QPainter* painter, const Bar& bar) const;
    double halfWidth() const;
    void setBodyPenAndBrush(QPainter* painter, bool rising) const;

    BarStyle m_barStyle = BarStyle::Candlestick;
    double m_barWidth = 5;
    double m_barCornerRadius = 0;
    double m_stickLength = 3;
    std::optional<ChartLineStyle> m_increaseLineStyle;
    std::optional<ChartLineStyle> m_decreaseLineStyle;
    std::optional<QColor> m_increaseFill;
    std::optional<QColor> m_decreaseFill;
    std::function<void(qsizetype)> m_barClickHandler;
    QList<Bar> m_bars;
};
