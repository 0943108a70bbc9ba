/*
 * Shortens text with a trailing ellipsis, either to a character count or to the longest start that
 * fits a wrapped area in a font.
 */
#include "Platform/ScreenFittedText.h"

#include <QFontMetrics>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <limits>

namespace {

// The first count characters and the ellipsis; one fewer when the last would be half a pair.
QString startAndEllipsis(const QString& text, qsizetype count)
{
    // Keeping a high surrogate as the last character would split its pair. Example: with a pair at
    // indexes 2 and 3, count 3 keeps only two characters.
    if (count > 0 && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count) + ScreenFittedText::Ellipsis;
}

bool fits(const QFontMetrics& metrics, const QSize& area, const QString& text)
{
    // The height is left effectively unbounded so the bounding rect reports the full wrapped
    // height, which is then compared with the area's height.
    const QRect room(0, 0, area.width(), std::numeric_limits<int>::max() / 2);
    return metrics.boundingRect(room, Qt::TextWordWrap | Qt::TextWrapAnywhere, text).height() <= area.height();
}

} // namespace

QString ScreenFittedText::cut(const QString& text, qsizetype maxCharacters)
{
    if (text.size() <= maxCharacters)
        return text;
    return startAndEllipsis(text, std::max<qsizetype>(maxCharacters - 1, 0));
}

QString ScreenFittedText::fitted(const QString& text, const QFont& font, const QSize& area)
{
    const QFontMetrics metrics(font);
    if (text.size() <= MostCharacters && fits(metrics, area, text))
        return text;
    // The most characters whose start, with the ellipsis, still fits.
    qsizetype shown = 0;
    // Binary search between shown, which counts as fitting, and tooMany, which does not fit or is
    // past the cap. This gives at most 9999 characters plus the ellipsis. When nothing fits, shown
    // stays 0 and only the ellipsis is returned.
    qsizetype tooMany = std::min(text.size(), MostCharacters - 1) + 1;
    while (tooMany - shown > 1) {
        const qsizetype middle = shown + (tooMany - shown) / 2;
        if (fits(metrics, area, startAndEllipsis(text, middle)))
            shown = middle;
        else
            tooMany = middle;
    }
    return startAndEllipsis(text, shown);
}
