#include "Trade/GUI_Layer/Controls/NumberFormatterForStockCode.h"

namespace {

qsizetype skipSpaces(const QString& text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

qsizetype skipDigits(const QString& text, qsizetype at)
{
    while (at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9')
        ++at;
    return at;
}

} // namespace

NumberFormatterForStockCode::NumberFormatterForStockCode(QObject* parent)
    : TextValueFormatter(parent)
{
}

// Reads as a number scanner does: white space, a sign, at least one digit, white space, the end.
bool NumberFormatterForStockCode::isPartialStringValid(const QString& text)
{
    if (text.isEmpty())
        return true;
    qsizetype at = skipSpaces(text, 0);
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    const qsizetype digitsEnd = skipDigits(text, at);
    if (digitsEnd == at)
        return false;
    return skipSpaces(text, digitsEnd) == text.size();
}
