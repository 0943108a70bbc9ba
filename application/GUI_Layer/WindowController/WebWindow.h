#pragma once

#include "GUI_Layer/AppKit/QVCustomWindowController.h"

class QString;

// A floating window with one web view, as callers outside the web module see it (WebModule makes
// it): show it with showWindow() and point it at an address. GUI thread only.
class WebWindow : public QVCustomWindowController
{
public:
    using QVCustomWindowController::QVCustomWindowController;

    virtual void requestURLWithString(const QString& address) = 0;
};
