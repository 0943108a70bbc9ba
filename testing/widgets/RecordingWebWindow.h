#pragma once

#include "GUI_Layer/WindowController/WebWindow.h"

#include <QStringList>

// A web window without a web engine: a plain window that records the addresses it is asked for.
class RecordingWebWindow : public WebWindow
{
    Q_OBJECT

public:
    using WebWindow::WebWindow;

    void requestURLWithString(const QString& address) override { requested.append(address); }

    QStringList requested;
};
