#pragma once

#include "Platform/WindowController.h"
#include "Trade/HeldInstanceID.h"
#include "Trade/TradeResponceDispatch.h"

#include <QPointer>

class JYBaseWindow;
class NotificationCenter;
class QVBaseTradeView;
class TradeLayoutRegistry;
struct Notification;

// The base of every trade window controller. Its window (a JYBaseWindow) is a tool window kept
// above ordinary windows; the controller takes its instance id when it builds the window, and
// gives it back when it goes, after leaving the routing tables (a controller whose window was
// never built holds none). Showing the window makes the content view appear; its own window's
// close makes it disappear. The window closes, when shown, on any account's logout, on the
// application's close and on the main window's Escape notification. GUI thread only; replies as
// for QVBaseTradeView.
//
// Sheets: beginSheet shows the window modal to its opener's window, whose Qt child it must be for
// that. It is that child only while needed: it lets go after it closes, when it is next shown
// plainly, and before the opener's window goes (which closes it), so that the one window of a
// process-wide controller never goes with an opener.
class QVBaseTradeWindow : public WindowController, public TradeResponceDispatch
{
    Q_OBJECT

public:
    // A null centre means the shared one.
    explicit QVBaseTradeWindow(QObject* parent = nullptr, NotificationCenter* center = nullptr);
    ~QVBaseTradeWindow() override;

    void windowDidLoad() override;
    void showWindow() override;
    // Shows the window as a sheet of the opener's window, at the middle of its top edge; without
    // an opener, modal to the whole application. A window already shown only comes to the front.
    void beginSheet(QWidget* opener);
    // The opener's window of the open sheet; null when none is open.
    QWidget* sheetParent() const { return m_sheetParent; }
    bool isSheet() const { return m_sheetOpen; }
    // Its own window is closing (no other window's close reaches it).
    virtual void windowWillClose(const Notification& notification);
    // The held id; before the window is built, a fresh id for each call.
    qint64 getInstanceID() const { return m_instanceID.get(); }
    // Closes the window when it is shown.
    void clickESCButton();
    void jyWindowShouldClose();
    virtual void jyWindowShouldReloadThemes();
    // Answers 1.
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    JYBaseWindow* jyWindow() const;
    void setJyWindow(JYBaseWindow* window);
    QVBaseTradeView* jyContentView() const;
    void setJyContentView(QVBaseTradeView* view);

protected:
    // An empty JYBaseWindow; subclasses build theirs with its content view.
    QWidget* loadWindow() override;
    // The window the layout of that name builds, when it is a JYBaseWindow; else (the built
    // widget deleted) an empty one. A null registry means the shared one.
    QWidget* loadLayoutWindow(const QString& layoutName, const TradeLayoutRegistry* layouts);
    // A JYBaseWindow holding the content view, sized to it below the title bar; without a
    // content view, an empty one.
    static JYBaseWindow* windowHolding(QWidget* content);
    // The descendant of that class and object name; null without a root or such a descendant.
    template <class Widget>
    static Widget* outlet(const QObject* root, QLatin1StringView name)
    {
        return root ? root->findChild<Widget*>(QString(name)) : nullptr;
    }
    // The centre this window observes.
    NotificationCenter& center() const { return m_center; }
    // The skin's title bar and content colours on the window, once it is built.
    void upWindowThemes();

private:
    void observe();
    void attachToSheetParent(QWidget* host);
    void detachFromSheetParent();
    void sheetParentWillGo();

    NotificationCenter& m_center;
    HeldInstanceID m_instanceID;
    QPointer<JYBaseWindow> m_jyWindow;
    QPointer<QVBaseTradeView> m_jyContentView;
    QPointer<QWidget> m_sheetParent;
    bool m_sheetOpen = false;
    // While the window is the Qt child of an opener's window.
    QMetaObject::Connection m_sheetParentWatch;
};
