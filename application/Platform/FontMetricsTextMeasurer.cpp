/*
 * Gives the size of attributed chart text by laying it out with ChartTextLayout.
 */
#include "Platform/FontMetricsTextMeasurer.h"

#include "Platform/ChartTextLayout.h"

QSizeF FontMetricsTextMeasurer::attributedTextSize(const ChartAttributedText& text) const
{
    return ChartTextLayout(text).size();
}
