/*
 * Runs the life of a trade window controller. windowDidLoad marks the built window as an
 * always-on-top tool window, takes the instance id, finds the JYBaseWindow and its trade content
 * view, and subscribes to the centre. showWindow and the window's own close notice drive the
 * content view's didAppear and didDisappear. The sheet methods keep the window a Qt child of its
 * opener only while a sheet is open, sharing m_sheetOpen, m_sheetParent and the opener's destroyed
 * watch. The destructor takes down observation, the watch, reply routing and the id, in that
 * order.
 */
#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"

#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WindowCloseNotifier.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemeFrame.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/tools.h"

#include <utility>

QVBaseTradeWindow::QVBaseTradeWindow(QObject* parent, NotificationCenter* center)
    : WindowController(parent)
    , m_center(center ? *center : NotificationCenter::sharedInstance())
{
}

// Out of the routing tables before the id goes back, and deaf before anything else goes.
QVBaseTradeWindow::~QVBaseTradeWindow()
{
    m_center.removeObserver(this);
    // From here on the opener's destroyed signal no longer reaches this controller.
    disconnect(m_sheetParentWatch);
    stopReplies();
    m_instanceID.giveBack();
}

QWidget* QVBaseTradeWindow::loadWindow()
{
    return new JYBaseWindow;
}

QWidget* QVBaseTradeWindow::loadLayoutWindow(const QString& layoutName, const TradeLayoutRegistry* layouts)
{
    // A layout that builds nothing, or builds something other than a JYBaseWindow, falls back to
    // an empty window; deleting null does nothing.
    QWidget* built = tools::loadFormNibName(layoutName, layouts);
    if (qobject_cast<JYBaseWindow*>(built))
        return built;
    delete built;
    return QVBaseTradeWindow::loadWindow();
}

JYBaseWindow* QVBaseTradeWindow::windowHolding(QWidget* content)
{
    auto* window = new JYBaseWindow;
    if (!content)
        return window;
    // The size is read before the content goes in. For example, a 300×200 content gives a window
    // 300 wide and 200 + TitleBarHeight tall.
    const QSize contentSize = content->size();
    window->setContentView(content);
    window->resize(contentSize.width(), contentSize.height() + JYThemeFrame::TitleBarHeight);
    return window;
}

void QVBaseTradeWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    QWidget* built = window();
    if (built)
        built->setWindowFlags(built->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    // The id is taken only once the window is built, which is why a controller with no window
    // holds none.
    m_instanceID.take();
    m_jyWindow = qobject_cast<JYBaseWindow*>(built);
    // Null when the window is not a JYBaseWindow or its content is not a trade view; every later
    // content-view call checks for this.
    m_jyContentView = m_jyWindow ? qobject_cast<QVBaseTradeView*>(m_jyWindow->contentView()) : nullptr;
    observe();
}

void QVBaseTradeWindow::observe()
{
    using Handler = void (QVBaseTradeWindow::*)();
    // The three closing notices all lead to jyWindowShouldClose, which closes only a visible
    // window. The theme notice reloads the content view's skin.
    const std::pair<QLatin1StringView, Handler> handlers[] = {
        {AppNotification::wtlogin_out, &QVBaseTradeWindow::jyWindowShouldClose},
        {AppNotification::app_will_close, &QVBaseTradeWindow::jyWindowShouldClose},
        {AppNotification::ShouldCloseWindowWhenESCKeyDownNotification, &QVBaseTradeWindow::jyWindowShouldClose},
        {AppNotification::JYNotification_UserReloadThemes, &QVBaseTradeWindow::jyWindowShouldReloadThemes},
    };
    for (const auto& [name, handler] : handlers)
        m_center.addObserver(this, QString(name), [this, handler = handler](const Notification&) { (this->*handler)(); });
    if (QWidget* built = window()) {
        WindowCloseNotifier::watch(built, &m_center);
        // Close notices from all windows share one name; the comparison keeps only this
        // controller's own window.
        m_center.addObserver(this, QString(WindowCloseNotifier::WillCloseNotification),
                             [this](const Notification& notification) {
                                 if (WindowCloseNotifier::window(notification) == window())
                                     windowWillClose(notification);
                             });
    }
}

void QVBaseTradeWindow::showWindow()
{
    // A plain show (no sheet open) first takes the window out of any earlier opener, so it appears
    // as a top-level window.
    if (!m_sheetOpen)
        detachFromSheetParent();
    WindowController::showWindow();
    // didAppear runs on every show, including a show that only brings an already visible window to
    // the front.
    if (m_jyContentView)
        m_jyContentView->didAppear();
}

void QVBaseTradeWindow::beginSheet(QWidget* opener)
{
    QWidget* own = window();
    if (!own)
        return;
    // A window already on screen is not re-parented or made modal again.
    if (own->isVisible()) {
        showWindow();
        return;
    }
    QWidget* host = opener ? opener->window() : nullptr;
    // Opening from inside its own window would make the window its own parent; that case counts as
    // having no opener, so the window is modal to the whole application.
    if (host == own)
        host = nullptr;
    attachToSheetParent(host);
    own->setWindowModality(host ? Qt::WindowModal : Qt::ApplicationModal);
    if (host) {
        const QRect frame = host->geometry();
        // Centred on the opener's top edge. For example, an opener at x 100 and 800 wide with a
        // 400-wide sheet gives x = 100 + (800 − 400) / 2 = 300, at the opener's y.
        own->move(frame.x() + (frame.width() - own->width()) / 2, frame.y());
    }
    // Set before showWindow, which would detach the window again if m_sheetOpen were still false.
    m_sheetParent = host;
    m_sheetOpen = true;
    showWindow();
}

void QVBaseTradeWindow::attachToSheetParent(QWidget* host)
{
    QWidget* own = window();
    // Already the child of this host (or of nothing, when host is null): nothing changes and any
    // existing watch stays.
    if (own->parentWidget() == host)
        return;
    detachFromSheetParent();
    if (!host)
        return;
    // The flags are passed back because setParent otherwise resets them, which would turn the tool
    // window into a plain child widget.
    own->setParent(host, own->windowFlags());
    // Kept so that detachFromSheetParent and the destructor can drop exactly this watch.
    m_sheetParentWatch = connect(host, &QObject::destroyed, this, &QVBaseTradeWindow::sheetParentWillGo);
}

void QVBaseTradeWindow::detachFromSheetParent()
{
    // With no watch held, this disconnect has no effect.
    disconnect(m_sheetParentWatch);
    // Before the window is built there is nothing to detach, and window() is not called.
    QWidget* own = isWindowLoaded() ? window() : nullptr;
    if (!own || !own->parentWidget())
        return;
    own->setParent(nullptr, own->windowFlags());
    // The modality that beginSheet set is dropped together with the parent.
    own->setWindowModality(Qt::NonModal);
}

// A widget tells of its end before its children go: the sheet closes, then lets go.
void QVBaseTradeWindow::sheetParentWillGo()
{
    if (QWidget* own = window(); own && own->isVisible())
        close();
    m_sheetOpen = false;
    m_sheetParent = nullptr;
    detachFromSheetParent();
}

void QVBaseTradeWindow::windowWillClose(const Notification&)
{
    if (m_jyContentView)
        m_jyContentView->didDisappear();
    m_sheetOpen = false;
    m_sheetParent = nullptr;
    // Out of the opener only once the close is done: taken out while closing, it would show again.
    MainQueue::post([self = QPointer<QVBaseTradeWindow>(this)] {
        QWidget* own = self ? self->window() : nullptr;
        // Skipped when the controller is gone, when the window was shown again, or when a new
        // sheet opened in the meantime.
        if (own && !own->isVisible() && !self->m_sheetOpen)
            self->detachFromSheetParent();
    });
}

void QVBaseTradeWindow::clickESCButton()
{
    // Checks m_jyWindow, so a controller whose window is not a JYBaseWindow never closes along
    // this path.
    if (m_jyWindow && m_jyWindow->isVisible())
        close();
}

void QVBaseTradeWindow::jyWindowShouldClose()
{
    clickESCButton();
}

void QVBaseTradeWindow::jyWindowShouldReloadThemes()
{
    if (m_jyContentView)
        m_jyContentView->reloadThemes();
}

void QVBaseTradeWindow::upWindowThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // Each part is skipped when it is missing: no title bar colours without a JYBaseWindow, and no
    // background without a trade content view.
    if (m_jyWindow) {
        m_jyWindow->setTitleBarColor(skin.window_Titlebar_BgColor());
        m_jyWindow->setTitleColor(skin.window_Titlebar_TextColor());
    }
    if (m_jyContentView)
        m_jyContentView->setJyBackgroundColor(skin.window_contentView_BgColor());
}

int QVBaseTradeWindow::OnTradeRsponceNotify(CTradeResponse*)
{
    return 1;
}

JYBaseWindow* QVBaseTradeWindow::jyWindow() const
{
    return m_jyWindow;
}

// The setters only replace the guarded pointers; a later windowDidLoad overwrites both from the
// built window.
void QVBaseTradeWindow::setJyWindow(JYBaseWindow* window)
{
    m_jyWindow = window;
}

QVBaseTradeView* QVBaseTradeWindow::jyContentView() const
{
    return m_jyContentView;
}

void QVBaseTradeWindow::setJyContentView(QVBaseTradeView* view)
{
    m_jyContentView = view;
}
