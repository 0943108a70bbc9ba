#pragma once

class QLabel;
class QString;

// The trade views' rule for the texts they show: a label takes a new text only when it is a real
// one (not empty, "NULL" or "NUL") and differs from what it shows. GUI thread only.
class ShownText
{
public:
    ShownText() = delete;

    // Whether text is a real one that differs from the shown one, for widgets that show it their
    // own way.
    static bool replaces(const QString& shown, const QString& text);
    // Nothing for a null label.
    static void setIfReal(QLabel* label, const QString& text);
};
