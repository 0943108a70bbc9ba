#pragma once

class QAction;
class QWidget;

// The application menu's "退出": Ctrl+Q, from any window of the application while the window
// shows, asks the window to close as its close button does (the main window pushes the self-stock
// list first); the last window's closing ends the application. The first window has no menu bar
// yet, so it holds the action itself.
class QuitAction
{
public:
    // Owned by the window; the caller puts it in a menu or adds it to the window.
    static QAction* create(QWidget* window);
};
