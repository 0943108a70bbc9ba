#pragma once

#include "GUI_Layer/AppKit/QVCustomWindowController.h"

#include <QSize>

// A borderless, translucent tip window above the others: white text on a black rounded panel
// (QVTransparentView); callers centre it, show it and close it after a while.
class QVHUDTipsWindowController : public QVCustomWindowController
{
    Q_OBJECT

public:
    static constexpr QSize WindowSize{240, 60};
    // The company-profile page's tip.
    static constexpr const char16_t* TipText = u"个股资料已全新改版";

    using QVCustomWindowController::QVCustomWindowController;

    void windowDidLoad() override;

protected:
    QWidget* loadWindow() override;
};
