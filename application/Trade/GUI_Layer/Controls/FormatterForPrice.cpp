#include "Trade/GUI_Layer/Controls/FormatterForPrice.h"

#include "Trade/tools.h"

FormatterForPrice::FormatterForPrice(QObject* parent)
    : TextValueFormatter(parent)
{
}

// The user may clear the field; otherwise the trade tools' decimal grammar decides.
bool FormatterForPrice::isPartialStringValid(const QString& text)
{
    return text.isEmpty() || tools::isPureFloat(text);
}
