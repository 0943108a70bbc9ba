/*
 * Keeps one style for each UTF-16 code unit of the text. setColor and setFont change the styles of
 * a clamped range through restyle(). runs() merges neighbouring equal styles into runs.
 */
#include "Platform/ChartAttributedText.h"

#include <algorithm>

ChartAttributedText::ChartAttributedText(const QString& text, const ChartTextStyle& style)
    : m_text(text)
    , m_styles(static_cast<size_t>(text.size()), style)
{
}

template <typename Change>
void ChartAttributedText::restyle(qsizetype from, qsizetype count, Change change)
{
    // Both ends are clamped to the text, and a negative count gives an empty range. For example,
    // with 5 code units, from 3 and count 10 give [3, 5), and from −2 and count 4 give [0, 2).
    const qsizetype begin = std::clamp<qsizetype>(from, 0, m_text.size());
    const qsizetype end = std::clamp<qsizetype>(from + std::max<qsizetype>(count, 0), begin, m_text.size());
    for (qsizetype i = begin; i < end; ++i)
        change(m_styles[static_cast<size_t>(i)]);
}

void ChartAttributedText::setColor(qsizetype from, qsizetype count, const QColor& color)
{
    restyle(from, count, [&](ChartTextStyle& style) { style.color = color; });
}

void ChartAttributedText::setFont(qsizetype from, qsizetype count, const QString& fontName, double fontSize)
{
    restyle(from, count, [&](ChartTextStyle& style) {
        style.fontName = fontName;
        style.fontSize = fontSize;
    });
}

std::vector<ChartTextRun> ChartAttributedText::runs() const
{
    std::vector<ChartTextRun> result;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const ChartTextStyle& style = m_styles[static_cast<size_t>(i)];
        // A new run starts whenever a code unit's style differs from the previous one. Empty text
        // gives no runs.
        if (result.empty() || !(result.back().style == style))
            result.push_back({QString(), style});
        result.back().text.append(m_text.at(i));
    }
    return result;
}
