#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"

#include "GUI_Layer/WindowController/QVTransparentView.h"

#include <QLabel>
#include <QVBoxLayout>

// Above the other windows: a window the web engine makes again when its first page shows would
// otherwise cover a tip shown just before.
QWidget* QVHUDTipsWindowController::loadWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->resize(WindowSize);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QVTransparentView(window);
    layout->addWidget(panel);
    auto* text = new QLabel(QString::fromUtf16(TipText), panel);
    text->setObjectName(QStringLiteral("tipText"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(text);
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
