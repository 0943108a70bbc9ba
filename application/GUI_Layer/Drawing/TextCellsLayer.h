#pragma once

#include "Platform/ChartBorderedLayer.h"
#include "Platform/ChartTextStyle.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class ChartTextLayout;
class TextMeasurer;

// A layer that draws a list of texts, each in its own style, in cells it measures itself:
// the base of the chart's title rows and floating boxes. A cell is the text's size plus
// ChartTextLayer::Margin on each side, rounded up; an empty text has no cell (0 x 0).
//
// sizeToFit() measures every text when texts and styles agree in count and sizes the
// layer to the subclass's totals, keeping its origin; when they differ the cells are
// dropped and the size stays. Drawing reads only measured cells. The fill and border
// line of the bordered layer are drawn once, before the first text. Main thread only.
class TextCellsLayer : public ChartBorderedLayer
{
    Q_OBJECT

public:
    // Where one text is drawn: its index and its cell, in the layer's coordinates (y up).
    struct Placement
    {
        qsizetype index;
        QRectF cell;
    };

    const QStringList& texts() const { return m_texts; }
    const QList<ChartTextStyle>& textStyles() const { return m_textStyles; }
    // The cells of the last sizeToFit().
    const QList<double>& cellWidths() const { return m_widths; }
    const QList<double>& cellHeights() const { return m_heights; }

    QSizeF sizeThatFits(const QString& text, const ChartTextStyle& style) const;
    void sizeToFit();
    virtual double getTotalWidth() const = 0;
    virtual double getTotalHeight() const = 0;
    // The texts drawn, in drawing order; never an index without a measured cell.
    virtual std::vector<Placement> textPlacements() const = 0;

protected:
    explicit TextCellsLayer(TextMeasurer* measurer);
    ~TextCellsLayer() override;
    void storeTexts(const QStringList& texts);
    void storeTextStyles(const QList<ChartTextStyle>& styles);
    // The texts that have a measured cell.
    qsizetype measuredCount() const;
    void drawContent(QPainter* painter) const override;

private:
    const ChartTextLayout& layoutOf(qsizetype index) const;

    TextMeasurer* m_measurer;
    QStringList m_texts;
    QList<ChartTextStyle> m_textStyles;
    QList<double> m_widths;
    QList<double> m_heights;
    // Each text laid out at its first draw: shaping costs more than drawing.
    mutable std::vector<std::unique_ptr<ChartTextLayout>> m_layouts;
};
