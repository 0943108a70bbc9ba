/*
 * Reads the number or yes-no value at the start of a text without requiring the whole text to be
 * numeric. Each function skips leading blanks and ignores whatever follows what it reads.
 */
#include "Public/LeadingNumbers.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

#include <limits>

qint64 leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    constexpr qint64 Limit = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    // isDigit() also accepts digits of other scripts, so the code-point test keeps the loop to
    // ASCII 0-9. The overflow test stops before value * 10 + digit passes the limit: with value
    // 922337203685477580, a digit 7 still fits and a digit 8 returns the limit.
    // "-9223372036854775808" therefore gives the minimum, its exact value.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i) {
        const int digit = text[i].unicode() - u'0';
        if (value > (Limit - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : Limit;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double leadingNumber(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    // The capture keeps the sign and stops before any trailing text. For example, "0.003元" gives
    // 0.003, and "5e" gives 5 because the exponent needs digits.
    const double number = match.captured(1).toDouble();
    return std::isfinite(number) ? number : 0;
}

bool textReadsTrue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    // Examples: "007" reaches its 7 and is true, "0" and "-000" run out and are false, and "0.5"
    // stops at the dot and is false.
    if (i == text.size())
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}
