#pragma once

#include "Platform/TextMeasurer.h"

// Measures text by laying it out with the fonts of its styles.
class FontMetricsTextMeasurer final : public TextMeasurer
{
public:
    QSizeF attributedTextSize(const ChartAttributedText& text) const override;
};
