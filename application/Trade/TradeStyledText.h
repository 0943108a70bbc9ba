#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// Text with one foreground colour and one font over the whole of it, each only where given;
// the trade views put it on buttons and labels.
struct TradeStyledText
{
    QString text;
    std::optional<QColor> foreground;
    std::optional<QFont> font;
};
