/*
 * Draws open-high-low-close records as candlesticks or plain bars. reloadData() copies the data
 * source's records into m_bars, and draw() and clickAtGraphPoint() work only from that copy. Every
 * property setter marks the plot for redrawing. Drawing picks one of three paths. Candles narrower
 * than ChartPixelColumns::NarrowWidth are gathered into per-colour column spans and filled in one
 * pass. Wider candles and plain bars are painted one by one through widgetPointForPlotPoint().
 * Clicks are matched in graph coordinates through the graph's default plot space.
 */
#include "Platform/ChartTradingRangePlot.h"

#include "Platform/ChartColumnFill.h"
#include "Platform/ChartColumnSpans.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPixelColumns.h"
#include "Platform/ChartPlotDataSource.h"
#include "Platform/ChartPointMapping.h"
#include "Platform/ChartPlotSpace.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

ChartTradingRangePlot::ChartTradingRangePlot(ChartGraph* graph, const QString& identifier)
    : ChartPlot(graph, identifier)
{
}

// Like each setter below, this only stores the value and asks for a redraw; the bars are not read
// again.
void ChartTradingRangePlot::setBarStyle(BarStyle style)
{
    m_barStyle = style;
    setNeedsDisplay();
}

void ChartTradingRangePlot::setBarWidth(double points)
{
    m_barWidth = points;
    setNeedsDisplay();
}

void ChartTradingRangePlot::setBarCornerRadius(double points)
{
    m_barCornerRadius = points;
    setNeedsDisplay();
}

void ChartTradingRangePlot::setStickLength(double points)
{
    m_stickLength = points;
    setNeedsDisplay();
}

void ChartTradingRangePlot::setIncreaseLineStyle(const std::optional<ChartLineStyle>& style)
{
    m_increaseLineStyle = style;
    setNeedsDisplay();
}

void ChartTradingRangePlot::setDecreaseLineStyle(const std::optional<ChartLineStyle>& style)
{
    m_decreaseLineStyle = style;
    setNeedsDisplay();
}

void ChartTradingRangePlot::setIncreaseFill(const std::optional<QColor>& fill)
{
    m_increaseFill = fill;
    setNeedsDisplay();
}

void ChartTradingRangePlot::setDecreaseFill(const std::optional<QColor>& fill)
{
    m_decreaseFill = fill;
    setNeedsDisplay();
}

void ChartTradingRangePlot::reloadData()
{
    m_bars.clear();
    if (ChartPlotDataSource* source = dataSource()) {
        const qsizetype count = source->numberOfRecords(*this);
        for (qsizetype i = 0; i < count; ++i) {
            // Indexed by the Field values 0 to 4. A record missing any field is skipped, but the
            // kept bars keep their source index. For example, if record 2 of 0 to 3 lacks a high,
            // the bars hold indices 0, 1 and 3.
            std::optional<double> fields[5];
            for (int field = FieldLocation; field <= FieldClose; ++field)
                fields[field] = source->numberForPlot(*this, field, i);
            if (std::all_of(std::begin(fields), std::end(fields), [](const auto& value) { return value.has_value(); }))
                m_bars.append({i, *fields[FieldLocation], *fields[FieldOpen], *fields[FieldHigh], *fields[FieldLow],
                               *fields[FieldClose]});
        }
    }
    // Runs even without a data source, so the plot redraws with no bars.
    setNeedsDisplay();
}

double ChartTradingRangePlot::halfWidth() const
{
    // How far a bar reaches to each side of its x. For a candle this is half the body, so a width
    // of 5 gives 2.5. For a plain bar it is the tick length, since the open and close ticks stick
    // out that far.
    return m_barStyle == BarStyle::Candlestick ? m_barWidth / 2 : m_stickLength;
}

bool ChartTradingRangePlot::clickAtGraphPoint(const QPointF& graphPoint) const
{
    // Tested in graph coordinates, not widget ones. The first bar in list order that matches wins,
    // and it returns true even when no handler is set.
    const ChartPlotSpace* space = graph()->defaultPlotSpace();
    for (const Bar& bar : m_bars) {
        const QPointF high = space->graphPointForPlotPoint(QPointF(bar.location, bar.high));
        const QPointF low = space->graphPointForPlotPoint(QPointF(bar.location, bar.low));
        const bool across = std::fabs(graphPoint.x() - high.x()) <= halfWidth();
        // Uses min and max because the plot space may map a higher price to a smaller or larger y.
        const bool along = graphPoint.y() >= std::min(low.y(), high.y()) && graphPoint.y() <= std::max(low.y(), high.y());
        if (across && along) {
            if (m_barClickHandler)
                m_barClickHandler(bar.recordIndex);
            return true;
        }
    }
    return false;
}

void ChartTradingRangePlot::draw(QPainter* painter) const
{
    // Only candlesticks take the narrow path; plain bars are always drawn one by one, whatever
    // their width.
    if (m_barStyle == BarStyle::Candlestick && m_barWidth < ChartPixelColumns::NarrowWidth) {
        drawNarrowCandlesticks(painter);
        return;
    }
    for (const Bar& bar : m_bars) {
        if (m_barStyle == BarStyle::Candlestick)
            drawCandlestick(painter, bar);
        else
            drawOpenHighLowClose(painter, bar);
    }
}

void ChartTradingRangePlot::drawCandlestick(QPainter* painter, const Bar& bar) const
{
    // A bar whose close equals its open counts as rising, so it takes the increase style.
    const std::optional<ChartLineStyle>& line = bar.isRising() ? m_increaseLineStyle : m_decreaseLineStyle;
    const QPointF high = widgetPointForPlotPoint(QPointF(bar.location, bar.high));
    const QPointF low = widgetPointForPlotPoint(QPointF(bar.location, bar.low));
    const QPointF open = widgetPointForPlotPoint(QPointF(bar.location, bar.open));
    const QPointF close = widgetPointForPlotPoint(QPointF(bar.location, bar.close));
    // Widget y grows downwards: the body's top is the smaller y.
    const double bodyTop = std::min(open.y(), close.y());
    const double bodyBottom = std::max(open.y(), close.y());
    // The body is centred on the bar's x and has zero height when open equals close.
    const QRectF body(open.x() - m_barWidth / 2, bodyTop, m_barWidth, bodyBottom - bodyTop);
    setBodyPenAndBrush(painter, bar.isRising());
    painter->drawRoundedRect(body, m_barCornerRadius, m_barCornerRadius);
    // With no line style the body is still filled, but no wick is drawn.
    if (!line)
        return;
    // The wick stops at the body, so a hollow body stays empty.
    painter->drawLine(QPointF(high.x(), std::min(high.y(), bodyTop)), QPointF(high.x(), bodyTop));
    painter->drawLine(QPointF(low.x(), bodyBottom), QPointF(low.x(), std::max(low.y(), bodyBottom)));
}

std::optional<QColor> ChartTradingRangePlot::narrowColor(bool rising) const
{
    // A line colour takes precedence over the fill. Null is returned only when both the line style
    // and the fill are null, and then that colour's candles are not drawn.
    const std::optional<ChartLineStyle>& line = rising ? m_increaseLineStyle : m_decreaseLineStyle;
    if (line)
        return line->color;
    return rising ? m_increaseFill : m_decreaseFill;
}

// Narrow candles are all outline: each is its wick's pixel column and its body's columns, in
// the colour of its line (or its fill when it has no line). The candles of a colour that share
// a column fill the union of their rows there, so a page of thousands costs a rectangle a column.
void ChartTradingRangePlot::drawNarrowCandlesticks(QPainter* painter) const
{
    // The mapping is built once for all bars instead of converting each point through the plot.
    const ChartPointMapping toWidget(widgetTransform());
    const QRect visible = ChartColumnFill::visibleRect(*painter);
    ChartColumnSpans rising(visible);
    ChartColumnSpans falling(visible);
    for (const Bar& bar : m_bars) {
        const double x = toWidget(QPointF(bar.location, 0)).x();
        // The body is snapped to whole pixel columns. The wick is the pixel column holding x,
        // clamped into the body's columns so it never sticks out sideways.
        const QRectF body = ChartPixelColumns::onPixelColumns(QRectF(x - m_barWidth / 2, 0, m_barWidth, 0));
        const double wick = std::clamp(std::floor(x), body.left(), body.right() - 1);
        const double high = toWidget(QPointF(bar.location, bar.high)).y();
        const double low = toWidget(QPointF(bar.location, bar.low)).y();
        const double open = toWidget(QPointF(bar.location, bar.open)).y();
        const double close = toWidget(QPointF(bar.location, bar.close)).y();
        ChartColumnSpans& spans = bar.isRising() ? rising : falling;
        // Each bar widens the row range of the columns it covers in its colour's spans.
        // Overlapping bars merge there and are not drawn twice.
        spans.extend(wick, wick + 1, std::min(high, low), std::max(high, low));
        spans.extend(body.left(), body.right(), std::min(open, close), std::max(open, close));
    }
    // Rising spans are filled first, so where both colours share a pixel the falling colour ends
    // on top.
    if (const std::optional<QColor> color = narrowColor(true))
        rising.fill(painter, *color);
    if (const std::optional<QColor> color = narrowColor(false))
        falling.fill(painter, *color);
}

void ChartTradingRangePlot::drawOpenHighLowClose(QPainter* painter, const Bar& bar) const
{
    const std::optional<ChartLineStyle>& line = bar.isRising() ? m_increaseLineStyle : m_decreaseLineStyle;
    // A plain bar is drawn with lines only, so without a line style nothing is drawn and the fill
    // is never used.
    if (!line)
        return;
    const QPointF high = widgetPointForPlotPoint(QPointF(bar.location, bar.high));
    const QPointF low = widgetPointForPlotPoint(QPointF(bar.location, bar.low));
    const QPointF open = widgetPointForPlotPoint(QPointF(bar.location, bar.open));
    const QPointF close = widgetPointForPlotPoint(QPointF(bar.location, bar.close));
    painter->setPen(line->pen());
    painter->drawLine(high, low);
    // The open tick goes to the left and the close tick to the right, each m_stickLength widget
    // units long.
    painter->drawLine(open - QPointF(m_stickLength, 0), open);
    painter->drawLine(close, close + QPointF(m_stickLength, 0));
}

void ChartTradingRangePlot::drawLegendSwatch(QPainter* painter, const QRectF& rect) const
{
    // The swatch always shows the rising style, whatever the bars are.
    setBodyPenAndBrush(painter, true);
    painter->drawRoundedRect(rect, m_barCornerRadius, m_barCornerRadius);
}

void ChartTradingRangePlot::setBodyPenAndBrush(QPainter* painter, bool rising) const
{
    const std::optional<ChartLineStyle>& line = rising ? m_increaseLineStyle : m_decreaseLineStyle;
    const std::optional<QColor>& fill = rising ? m_increaseFill : m_decreaseFill;
    // A null line style means no outline, and a null fill means a hollow body.
    painter->setPen(line ? line->pen() : QPen(Qt::NoPen));
    painter->setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
}
