#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A controller that owns one top-level window.
//
// Contract: window() makes the window on its first call (loadWindow(), a plain
// top-level widget unless a subclass builds another) and then runs windowDidLoad()
// once. The window is deleted with the controller, or earlier when it is closed with
// Qt::WA_DeleteOnClose set; window() then answers null. GUI thread only.
class WindowController : public QObject
{
    Q_OBJECT

public:
    explicit WindowController(QObject* parent = nullptr);
    ~WindowController() override;

    QWidget* window();
    bool isWindowLoaded() const;
    // Loads the window if needed, shows it and brings it to the front.
    virtual void showWindow();
    // Closing the active window makes the window active before it active again, as the
    // desktop does not always do.
    virtual void close();

    virtual void windowDidLoad() {}

protected:
    virtual QWidget* loadWindow();
    // Lets go of the window: window() answers null from now on, and the window is
    // deleted once control returns to the event loop (safe inside its own events).
    void releaseWindow();

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_activeBeforeShown;
    bool m_didLoad = false;
};
