#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"

#include "GUI_Layer/WindowController/QVTransparentView.h"

#include <QVBoxLayout>

QWidget* QVHUDTipsWindowController::loadWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->resize(WindowSize);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QVTransparentView(window));
    return window;
}

void QVHUDTipsWindowController::windowDidLoad()
{
    QWidget* tip = window();
    // Not opaque, clear background: only the rounded panel shows.
    tip->setAttribute(Qt::WA_TranslucentBackground);
    tip->setAttribute(Qt::WA_NoSystemBackground);
    tip->setAutoFillBackground(false);
    tip->setWindowOpacity(1.0);
}
