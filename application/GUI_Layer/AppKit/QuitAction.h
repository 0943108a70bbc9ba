#pragma once

class QAction;
class QWidget;

// The application menu's "退出": Ctrl+Q, from any window of the application while the window
// shows, asks the window to close as its close button does. The main window pushes the self-stock
// list first, and its closing ends the application whatever notice windows are open; the first
// window's closing ends it as the last window. The first window has no menu bar yet, so it holds
// the action itself.
class QuitAction
{
public:
    // Owned by the window; the caller puts it in a menu or adds it to the window.
    static QAction* create(QWidget* window);
};
