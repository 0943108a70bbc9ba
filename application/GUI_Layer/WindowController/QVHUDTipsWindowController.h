#pragma once

#include "GUI_Layer/AppKit/QVCustomWindowController.h"

#include <QSize>

// A borderless, translucent tip window over a black rounded panel
// (QVTransparentView); callers centre it, show it and close it after a while.
class QVHUDTipsWindowController : public QVCustomWindowController
{
    Q_OBJECT

public:
    static constexpr QSize WindowSize{240, 60};

    using QVCustomWindowController::QVCustomWindowController;

    void windowDidLoad() override;

protected:
    QWidget* loadWindow() override;
};
