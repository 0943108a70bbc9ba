/*
 * Owns one top-level window that is built on first request and held through a guarded pointer, so
 * the pointer reads null once the window is deleted; it also remembers which window to make active
 * again after closing this one.
 */
#include "Platform/WindowController.h"

#include <QApplication>
#include <QWidget>

WindowController::WindowController(QObject* parent)
    : QObject(parent)
{
}

WindowController::~WindowController()
{
    delete m_window.data();
}

QWidget* WindowController::window()
{
    // The flag is set before loading, so a window that was deleted, or never built, is not loaded
    // again, and window() answers null from then on.
    if (!m_didLoad) {
        m_didLoad = true;
        m_window = loadWindow();
        windowDidLoad();
    }
    return m_window;
}

bool WindowController::isWindowLoaded() const
{
    return !m_window.isNull();
}

void WindowController::showWindow()
{
    QWidget* shown = window();
    if (!shown)
        return;
    // Showing the window that is already active keeps the earlier record instead of pointing it at
    // itself.
    if (QApplication::activeWindow() != shown)
        m_activeBeforeShown = QApplication::activeWindow();
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void WindowController::close()
{
    if (!m_window)
        return;
    const bool wasActive = m_window->isActiveWindow();
    m_window->close();
    if (wasActive && m_activeBeforeShown && m_activeBeforeShown->isVisible())
        m_activeBeforeShown->activateWindow();
}

void WindowController::releaseWindow()
{
    QWidget* released = m_window;
    m_window = nullptr;
    if (released)
        released->deleteLater();
}

QWidget* WindowController::loadWindow()
{
    return new QWidget(nullptr, Qt::Window);
}
