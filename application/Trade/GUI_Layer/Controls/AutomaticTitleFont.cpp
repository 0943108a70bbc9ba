/*
 * Shrinks a title's font one pixel size at a time until the title fits; once it shrinks, it uses
 * the general system font instead of the starting font.
 */
#include "Trade/GUI_Layer/Controls/AutomaticTitleFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

QFont AutomaticTitleFont::fitting(const std::optional<QFont>& start, const QString& title, qreal width)
{
    QFont font = start.value_or(systemFont(DefaultSize));
    int size = QFontInfo(font).pixelSize();
    while (QFontMetricsF(font).horizontalAdvance(title) > width) {
        --size;
        font = systemFont(size);
        // The check comes after the resize, so 7 is the smallest size returned: from 14, a title
        // that never fits ends at 7.
        if (size < SmallestFittingSize)
            break;
    }
    return font;
}

QFont AutomaticTitleFont::systemFont(int size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    return font;
}
