#pragma once

#include <QFont>

#include <optional>

class QString;

// The font at which a title fits a width, as the trade buttons and text fields size their titles:
// the starting font (the 14-point system font when there is none) when the title fits in it,
// else the system font one point smaller at a time, stopping at the first size below 8 even if
// the title still overflows. Points are pixels here.
class AutomaticTitleFont
{
public:
    static constexpr int DefaultSize = 14;
    static constexpr int SmallestFittingSize = 8;

    static QFont fitting(const std::optional<QFont>& start, const QString& title, qreal width);
    // The system font at that size; the trade window's title bar uses it too.
    static QFont systemFont(int size);
};
