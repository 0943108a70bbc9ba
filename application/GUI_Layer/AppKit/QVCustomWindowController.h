#pragma once

#include "Platform/WindowController.h"

// The base of the application's own windows (login, keyboard spirit, notices,
// history intraday). It adds nothing to the window controller; subclasses build
// their window in loadWindow() and finish it in windowDidLoad().
class QVCustomWindowController : public WindowController
{
    Q_OBJECT

public:
    using WindowController::WindowController;
};
