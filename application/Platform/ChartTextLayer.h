#pragma once

#include "Platform/ChartAttributedText.h"
#include "Platform/ChartBorderedLayer.h"

#include <memory>

class ChartTextLayout;
class TextMeasurer;

// A layer showing text, whose runs may differ in colour and font. It fits itself to
// its text whenever text or style is set (a frame given before is only a starting
// frame; the origin is kept). The text stands Margin points inside the top-left corner.
class ChartTextLayer : public ChartBorderedLayer
{
    Q_OBJECT

public:
    // Space between the text and each edge of the layer.
    static constexpr double Margin = 2.0;

    explicit ChartTextLayer(const QString& text = QString(), const ChartTextStyle& style = ChartTextStyle(),
                            TextMeasurer* measurer = nullptr);
    explicit ChartTextLayer(const ChartAttributedText& text, TextMeasurer* measurer = nullptr);
    ~ChartTextLayer() override;

    QString text() const { return m_text.string(); }
    // Replaces the text, all of it in the current style.
    void setText(const QString& text);
    // The style of the first character (the layer's style when it has no text).
    ChartTextStyle textStyle() const { return m_style; }
    // Restyles the whole text.
    void setTextStyle(const ChartTextStyle& style);
    const ChartAttributedText& attributedText() const { return m_text; }
    void setAttributedText(const ChartAttributedText& text);

    // The text's size plus the margins, rounded up to whole points; 0 x 0 without text.
    QSizeF sizeThatFits() const;
    void sizeToFit();
    // Keeps the layer within `width` points: the font shrinks a pixel at a time down to three
    // quarters of its size, and a text still too wide ends in an ellipsis, so that a number
    // beside a chart's edge never loses digits unseen.
    void fitWidth(double width);

protected:
    void drawContent(QPainter* painter) const override;

private:
    TextMeasurer* m_measurer;
    ChartTextStyle m_style;
    ChartAttributedText m_text;
    // Laid out at the first draw after the text changes: shaping costs more than drawing.
    mutable std::unique_ptr<ChartTextLayout> m_layout;
};
