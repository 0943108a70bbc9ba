#pragma once

#include "Trade/GUI_Layer/Controls/TextValueFormatter.h"

// Lets only a whole number into a stock-code field while it is edited: an empty text, or one
// integer with an optional sign and white space around it.
class NumberFormatterForStockCode : public TextValueFormatter
{
    Q_OBJECT

public:
    explicit NumberFormatterForStockCode(QObject* parent = nullptr);

    static bool isPartialStringValid(const QString& text);

protected:
    bool acceptsEdit(const QString& text) const override { return isPartialStringValid(text); }
};
