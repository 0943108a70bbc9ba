/*
 * Builds a window's quit action: an application-wide Ctrl+Q shortcut with the quit menu role,
 * whose trigger closes that window.
 */
#include "GUI_Layer/AppKit/QuitAction.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

QAction* QuitAction::create(QWidget* window)
{
    auto* quit = new QAction(QStringLiteral("退出"), window);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, window, &QWidget::close);
    return quit;
}
