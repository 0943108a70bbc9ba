#include "Platform/ChartTextLayout.h"

#include "Platform/ChartAttributedText.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

QList<QTextLayout::FormatRange> formatsOf(const std::vector<ChartTextRun>& runs)
{
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const ChartTextRun& run : runs) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = static_cast<int>(run.text.size());
        range.format.setFont(run.style.font());
        range.format.setForeground(run.style.color);
        formats.append(range);
        start += range.length;
    }
    return formats;
}

} // namespace

ChartTextLayout::ChartTextLayout(const ChartAttributedText& text)
{
    QString lines = text.string();
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(lines);
    const std::vector<ChartTextRun> runs = text.runs();
    if (!runs.empty())
        m_layout->setFont(runs.front().style.font());
    m_layout->setFormats(formatsOf(runs));
    if (lines.isEmpty())
        return;

    m_layout->beginLayout();
    qreal y = 0;
    qreal width = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_size = QSizeF(width, y);
}

ChartTextLayout::~ChartTextLayout() = default;

QSizeF ChartTextLayout::size() const
{
    return m_size;
}

void ChartTextLayout::draw(QPainter* painter, const QPointF& topLeft) const
{
    m_layout->draw(painter, topLeft);
}
