#pragma once

#include <QSizeF>

class ChartAttributedText;
struct ChartTextStyle;
class QString;

// Measures text as the charts draw it, so that layers can size themselves around it.
//
// Contract: an empty text measures 0 x 0; '\n' breaks lines and never wraps. Main
// thread only. Code takes a TextMeasurer* that defaults to sharedInstance(); tests
// hand it the fake from testing/.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;

    virtual QSizeF attributedTextSize(const ChartAttributedText& text) const = 0;
    QSizeF textSize(const QString& text, const ChartTextStyle& style) const;

    // Measures with the fonts' own metrics; never destroyed.
    static TextMeasurer& sharedInstance();
};
