#include "Platform/TextMeasurer.h"

#include "Platform/ChartAttributedText.h"
#include "Platform/FontMetricsTextMeasurer.h"

QSizeF TextMeasurer::textSize(const QString& text, const ChartTextStyle& style) const
{
    return attributedTextSize(ChartAttributedText(text, style));
}

TextMeasurer& TextMeasurer::sharedInstance()
{
    static FontMetricsTextMeasurer* const instance = new FontMetricsTextMeasurer;
    return *instance;
}
