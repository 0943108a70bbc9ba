#pragma once

class QWidget;

// The trade skin on an input of a trade window (a line edit or a combo box): the skin's text and
// background colours; the black skin draws it flat inside a plain border of its own, the others
// keep the bezel. GUI thread only.
class TradeFieldSkin
{
public:
    TradeFieldSkin() = delete;

    // Nothing for a null input.
    static void apply(QWidget* input);
};
