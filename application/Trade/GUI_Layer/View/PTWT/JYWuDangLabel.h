#pragma once

#include <Qt>

class JYTextField;
class QWidget;

// The five-level panel's text fields that only show a text (the head's three, a row's volume):
// read-only, frameless, see-through, never focused, starting from a font of the pixel size given
// when they shrink a text to fit.
class JYWuDangLabel
{
public:
    static JYTextField* make(QWidget* parent, int pixelSize, Qt::Alignment alignment);
};
