#pragma once

#include <QString>

class QFont;
class QSize;

// Text from outside (a broker's message) cut to what a window can show, an ellipsis marking the
// cut; a cut never splits a surrogate pair. Text that fits stays whole. GUI thread (fonts).
class ScreenFittedText
{
public:
    static constexpr QChar Ellipsis = QChar(0x2026);
    // No alert shows more, whatever its room: the fitting measures no longer text.
    static constexpr qsizetype MostCharacters = 10000;

    // At most maxCharacters characters, the ellipsis included.
    static QString cut(const QString& text, qsizetype maxCharacters = MostCharacters);
    // The longest start of text that, wrapped anywhere at the area's width in font, is no taller
    // than the area.
    static QString fitted(const QString& text, const QFont& font, const QSize& area);
};
