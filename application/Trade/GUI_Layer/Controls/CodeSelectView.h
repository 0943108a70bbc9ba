#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"

// The white rounded background (corner radius 3) of the security-code selection area; its corners
// show what lies behind it.
class CodeSelectView : public QVBaseView
{
    Q_OBJECT

public:
    static constexpr qreal CornerRadius = 3.0;

    explicit CodeSelectView(QWidget* parent = nullptr);
};
