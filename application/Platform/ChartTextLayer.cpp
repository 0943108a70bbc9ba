#include "Platform/ChartTextLayer.h"

#include "Platform/ChartTextLayout.h"
#include "Platform/TextMeasurer.h"

#include <cmath>

ChartTextLayer::ChartTextLayer(const QString& text, const ChartTextStyle& style, TextMeasurer* measurer)
    : ChartTextLayer(ChartAttributedText(text, style), measurer)
{
    m_style = style;
}

ChartTextLayer::ChartTextLayer(const ChartAttributedText& text, TextMeasurer* measurer)
    : m_measurer(measurer ? measurer : &TextMeasurer::sharedInstance())
{
    setAttributedText(text);
}

ChartTextLayer::~ChartTextLayer() = default;

void ChartTextLayer::setText(const QString& text)
{
    setAttributedText(ChartAttributedText(text, m_style));
}

void ChartTextLayer::setTextStyle(const ChartTextStyle& style)
{
    m_style = style;
    setAttributedText(ChartAttributedText(m_text.string(), style));
}

void ChartTextLayer::setAttributedText(const ChartAttributedText& text)
{
    m_text = text;
    m_layout.reset();
    const std::vector<ChartTextRun> runs = m_text.runs();
    if (!runs.empty())
        m_style = runs.front().style;
    sizeToFit();
    setNeedsDisplay();
}

QSizeF ChartTextLayer::sizeThatFits() const
{
    if (m_text.isEmpty())
        return QSizeF(0, 0);
    const QSizeF textSize = m_measurer->attributedTextSize(m_text);
    return QSizeF(std::ceil(textSize.width() + 2 * Margin), std::ceil(textSize.height() + 2 * Margin));
}

void ChartTextLayer::sizeToFit()
{
    setSize(sizeThatFits());
}

void ChartTextLayer::fitWidth(double width)
{
    ChartTextStyle style = m_style;
    const double smallest = std::ceil(style.fontSize * 0.75);
    while (size().width() > width && style.fontSize - 1 >= smallest) {
        style.fontSize -= 1;
        setTextStyle(style);
    }
    QString text = m_text.string();
    while (size().width() > width && text.size() > 1) {
        text.chop(1);
        setText(text + QChar(0x2026));
    }
}

void ChartTextLayer::drawContent(QPainter* painter) const
{
    drawFillAndBorderLine(painter);
    if (!m_layout)
        m_layout = std::make_unique<ChartTextLayout>(m_text);
    m_layout->draw(painter, QPointF(Margin, Margin));
}
