/*
 * Makes a parentless tool window that stays on top, which the caller owns, with a vertical layout
 * without margins or spacing.
 */
#include "Platform/FloatingWindow.h"

#include <QVBoxLayout>
#include <QWidget>

FloatingWindow FloatingWindow::create(const QSize& size)
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    window->resize(size);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return {window, layout};
}
