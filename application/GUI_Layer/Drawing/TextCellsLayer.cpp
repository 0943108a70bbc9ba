#include "GUI_Layer/Drawing/TextCellsLayer.h"

#include "Platform/ChartAttributedText.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/ChartTextLayout.h"
#include "Platform/TextMeasurer.h"

#include <algorithm>
#include <cmath>

TextCellsLayer::TextCellsLayer(TextMeasurer* measurer)
    : m_measurer(measurer ? measurer : &TextMeasurer::sharedInstance())
{
}

TextCellsLayer::~TextCellsLayer() = default;

void TextCellsLayer::storeTexts(const QStringList& texts)
{
    m_texts = texts;
    m_layouts.clear();
}

void TextCellsLayer::storeTextStyles(const QList<ChartTextStyle>& styles)
{
    m_textStyles = styles;
    m_layouts.clear();
}

QSizeF TextCellsLayer::sizeThatFits(const QString& text, const ChartTextStyle& style) const
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    const QSizeF size = m_measurer->textSize(text, style);
    const double margins = 2 * ChartTextLayer::Margin;
    return QSizeF(std::ceil(size.width() + margins), std::ceil(size.height() + margins));
}

void TextCellsLayer::sizeToFit()
{
    m_widths.clear();
    m_heights.clear();
    if (m_texts.size() != m_textStyles.size())
        return;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const QSizeF cell = sizeThatFits(m_texts.at(i), m_textStyles.at(i));
        m_widths.append(cell.width());
        m_heights.append(cell.height());
    }
    setSize(QSizeF(std::ceil(getTotalWidth()), std::ceil(getTotalHeight())));
    setNeedsDisplay();
}

qsizetype TextCellsLayer::measuredCount() const
{
    return std::min({m_texts.size(), m_textStyles.size(), m_widths.size()});
}

void TextCellsLayer::drawContent(QPainter* painter) const
{
    const std::vector<Placement> placements = textPlacements();
    if (placements.empty())
        return;
    drawFillAndBorderLine(painter);
    const QPointF margin(ChartTextLayer::Margin, ChartTextLayer::Margin);
    for (const Placement& placement : placements)
        layoutOf(placement.index).draw(painter, painterRect(placement.cell).topLeft() + margin);
}

const ChartTextLayout& TextCellsLayer::layoutOf(qsizetype index) const
{
    if (m_layouts.size() < std::size_t(m_texts.size()))
        m_layouts.resize(std::size_t(m_texts.size()));
    std::unique_ptr<ChartTextLayout>& layout = m_layouts[std::size_t(index)];
    if (!layout)
        layout = std::make_unique<ChartTextLayout>(ChartAttributedText(m_texts.at(index), m_textStyles.at(index)));
    return *layout;
}
