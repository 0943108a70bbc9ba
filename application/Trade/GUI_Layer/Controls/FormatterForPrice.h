#pragma once

#include "Trade/GUI_Layer/Controls/TextValueFormatter.h"

// The formatter of every price field of the order views: while the user types, the text must
// stay one decimal number (optional sign, digits with an optional point and fraction, optional
// exponent, white space around it) or become empty. The words and hexadecimal forms that the
// C and Qt number readers also take (inf, nan, 0x1p3) are refused.
class FormatterForPrice : public TextValueFormatter
{
    Q_OBJECT

public:
    explicit FormatterForPrice(QObject* parent = nullptr);

    static bool isPartialStringValid(const QString& text);

protected:
    bool acceptsEdit(const QString& text) const override { return isPartialStringValid(text); }
};
