#pragma once

#include "Platform/ChartTextStyle.h"

#include <QString>

#include <vector>

// A stretch of text in one style.
struct ChartTextRun
{
    QString text;
    ChartTextStyle style;
};

// Text whose characters carry their own colour and font, for labels that colour a
// number apart from its caption. Ranges are in UTF-16 code units and are cut to the
// text; '\n' breaks lines.
class ChartAttributedText
{
public:
    ChartAttributedText() = default;
    ChartAttributedText(const QString& text, const ChartTextStyle& style);

    const QString& string() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    void setColor(qsizetype from, qsizetype count, const QColor& color);
    void setFont(qsizetype from, qsizetype count, const QString& fontName, double fontSize);

    // Neighbouring characters of equal style form one run.
    std::vector<ChartTextRun> runs() const;

    bool operator==(const ChartAttributedText&) const = default;

private:
    template <typename Change>
    void restyle(qsizetype from, qsizetype count, Change change);

    QString m_text;
    std::vector<ChartTextStyle> m_styles; // one per code unit
};
