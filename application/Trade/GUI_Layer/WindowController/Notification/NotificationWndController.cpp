/*
 * Shows a small notice window, such as the last-login echo, against a parent window's
 * bottom-right. The window either grows up from a one-pixel strip in Steps timed steps or appears
 * whole. It then fades out in Steps steps, after which the window closes and the controller
 * deletes itself. Three single-shot timers drive the phases: the done timer runs the fly-in, the
 * waiting timer the pause before a fade, and the step timer the fade. Once a fade is due, runLoop
 * filters every application event and closes the window when the application goes inactive.
 * stopLoop undoes that watch and runs on every way out.
 */
#include "Trade/GUI_Layer/WindowController/Notification/NotificationWndController.h"

#include "Platform/ApplicationStateSource.h"
#include "Platform/FrameConversion.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/ReadOnlyHtmlView.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/tools.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRectF>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString LastLoginEchoTitle = QStringLiteral("登录回显");
constexpr double LastLoginEchoSeconds = 2.0;

// Frames of the design count y upward from the primary screen's bottom edge.
qreal screenBottom()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().y() + primary->geometry().height() : 0;
}

std::chrono::milliseconds toMilliseconds(double seconds)
{
    // Rounds to the nearest millisecond: 2.0 / 3 seconds gives 667 ms.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

} // namespace

// An empty Collaborators means the application state, the bridge and the timer factory all come
// from their shared instances.
NotificationWndController::NotificationWndController()
    : NotificationWndController(Collaborators{})
{
}

NotificationWndController::NotificationWndController(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_applicationState(collaborators.applicationState ? *collaborators.applicationState
                                                        : ApplicationStateSource::sharedInstance())
    , m_bridge(collaborators.bridge)
    , m_animationDoneTimer(injectedOrShared(collaborators.timers, &TimerFactory::sharedInstance)
                           .create([this] { animationDoneTimerFired(); }))
    , m_animationStepTimer(injectedOrShared(collaborators.timers, &TimerFactory::sharedInstance)
                           .create([this] { animationStepTimerFired(); }))
    , m_waitingTimer(injectedOrShared(collaborators.timers, &TimerFactory::sharedInstance)
                     .create([this] { waitingTimerFired(); }))
{
}

NotificationWndController::~NotificationWndController()
{
    // Removes the application-wide filter and the observer, so neither reaches a destroyed
    // controller.
    stopLoop();
}

void NotificationWndController::registerLastLoginEcho()
{
    // Each echo gets a fresh controller. Nothing here holds the pointer; the controller deletes
    // itself when it closes or finishes fading.
    TradeWindowHooks::setLastLoginEcho([](const QString& text) {
        // It lives until it closes.
        auto* echo = new NotificationWndController;
        echo->setTitle(LastLoginEchoTitle);
        echo->setLastLoginInfo(text);
        echo->setParentWnd(echo->applicationMainWindow());
        // ActionShow with 2 s for both times: the window appears whole, waits 2 s, then fades over
        // 2 s and closes.
        echo->doAction(ActionShow, LastLoginEchoSeconds, LastLoginEchoSeconds);
    });
}

QWidget* NotificationWndController::applicationMainWindow() const
{
    return injectedOrShared(m_bridge, &TradeAndQuotaMutual::shareInstance).visibleMainWindow();
}

QWidget* NotificationWndController::loadWindow()
{
    auto* window = new JYBaseWindow;
    // Explicit, so that the layout lets the fly-in start one pixel tall.
    window->setMinimumSize(1, 1);
    // windowDidLoad records this size in m_windowSize, the full size the fly-in steps grow to.
    window->resize(DefaultWidth, DefaultHeight);
    auto* content = new QVBaseTradeView;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // Kept so that later texts can go into this view; showLastLoginInfo does nothing until it
    // exists.
    m_lastLoginView = new ReadOnlyHtmlView(content);
    layout->addWidget(m_lastLoginView);
    window->setContentView(content);
    return window;
}

void NotificationWndController::windowDidLoad()
{
    QVBaseTradeWindow::windowDidLoad();
    QWidget* own = window();
    // Applies to every action, so no notice takes focus from the window the user works in.
    own->setAttribute(Qt::WA_ShowWithoutActivating);
    upThemes();
    // Recorded before any step frame resizes the window; every step height is a fraction of this
    // size.
    m_windowSize = own->size();
    // Shows any text set before the window loaded.
    showLastLoginInfo();
}

void NotificationWndController::setTitle(const QString& title)
{
    m_title = title;
    // A title set before the window exists waits in m_title, and doAction applies it. A null title
    // leaves the bar's title unchanged.
    if (jyWindow() && !title.isNull())
        jyWindow()->setTitle(title);
}

void NotificationWndController::setLastLoginInfo(const QString& html)
{
    // An empty text keeps the previous one rather than clearing the view.
    if (html.isEmpty())
        return;
    m_lastLoginInfo = html;
    showLastLoginInfo();
}

// "NULL" and "NUL" are how a missing text arrives. The text breaks its lines with line feeds
// (the last-login template's "&return&"), which HTML alone would run together.
void NotificationWndController::showLastLoginInfo()
{
    if (m_lastLoginView && !tools::isNilOrEmpty(m_lastLoginInfo))
        m_lastLoginView->setPageHtml(QStringLiteral("<div style=\"white-space: pre-wrap\">") + m_lastLoginInfo
                                     + QStringLiteral("</div>"));
}

ReadOnlyHtmlView* NotificationWndController::lastLoginView() const
{
    return m_lastLoginView;
}

void NotificationWndController::setParentWnd(QWidget* parent)
{
    m_parentWnd = parent;
}

void NotificationWndController::doAction(quint64 action, double inTime, double timeOut)
{
    // With no parent set, the visible main window is the one the frames are measured from.
    if (!m_parentWnd)
        m_parentWnd = applicationMainWindow();
    if (!window())
        return;
    // Reapplies the text and title, which may have been set before the window existed.
    showLastLoginInfo();
    setTitle(m_title);
    m_actionType = action;
    m_animationDuration = inTime;
    m_animationDuration2 = timeOut;
    // Only ActionShow takes its wait from inTime. The other actions keep whatever wait m_waitTime
    // already holds.
    if (action == ActionShow)
        m_waitTime = inTime;
    // FlyIn grows the window in steps. FlyInThenFade also fades it afterwards over timeOut
    // seconds. Any other value only records the times.
    switch (action) {
    case ActionFlyIn:
    case ActionFlyInThenFade:
        actFlyIn();
        break;
    case ActionFadeOut:
        actFadeOut();
        break;
    case ActionShow:
        actShow();
        break;
    default:
        break;
    }
}

void NotificationWndController::onMouseAction(int action)
{
    // The pointer matters only once the window is set to fade, after actShow or a finished
    // fly-in-then-fade, and only until it has closed.
    if (m_actionType != ActionFadeOut || m_actionStatus == StatusClosed)
        return;
    // Hovering stops the wait or the fade, rewinds the step count and restores full opacity.
    // Further moves over a held window change nothing.
    if (action == PointerOver && m_actionStatus != StatusHeld) {
        stopExistingTimers();
        m_currentStep = 0;
        m_actionStatus = StatusHeld;
        setAlpha(1.0);
    } else if (action == PointerElsewhere) {
        actDelayFadeOut();
    }
}

void NotificationWndController::showWindow()
{
    orderFront();
    if (jyContentView())
        jyContentView()->didAppear();
}

void NotificationWndController::close()
{
    // Stops the watch and the timers before the base close, so no step fires for a closed window.
    // deleteLater frees the controller once control is back in the event loop.
    stopLoop();
    resetAll();
    QVBaseTradeWindow::close();
    m_actionStatus = StatusClosed;
    deleteLater();
}

// Any closing of the window, by whatever way, ends the watch, the steps (a pending fly-in step
// would show it again) and the controller.
void NotificationWndController::windowWillClose(const Notification& notification)
{
    QVBaseTradeWindow::windowWillClose(notification);
    stopLoop();
    resetAll();
    deleteLater();
}

void NotificationWndController::resetAll()
{
    stopExistingTimers();
    // Rewinding here lets the next fly-in or hover start counting from step 0.
    m_currentStep = 0;
}

void NotificationWndController::stopLoop()
{
    // runLoop starts the watch again only from this stopped state. stopLoop runs from the
    // destructor, close and windowWillClose, so it may run more than once.
    m_stopped = true;
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    center().removeObserver(this, QString(ApplicationStateSource::DidResignActiveNotification));
}

void NotificationWndController::upThemes()
{
    upWindowThemes();
}

// A move over the window is its own and goes no further; any other passes on. Leaving the window
// counts as a move elsewhere: past its outer edges no window of the application sees the pointer.
bool NotificationWndController::eventFilter(QObject* watched, QEvent* event)
{
    // Once stopped, the filter passes every event on untouched.
    if (m_stopped)
        return QVBaseTradeWindow::eventFilter(watched, event);
    if (event->type() == QEvent::Leave && watched == jyWindow())
        onMouseAction(PointerElsewhere);
    if (event->type() != QEvent::MouseMove)
        return QVBaseTradeWindow::eventFilter(watched, event);
    const QPointF position = static_cast<const QMouseEvent*>(event)->globalPosition();
    // Tests the pointer's global position against the window's outer frame.
    const bool over = jyWindow() && QRectF(jyWindow()->frameGeometry()).contains(position);
    onMouseAction(over ? PointerOver : PointerElsewhere);
    return over;
}

QRectF NotificationWndController::parentFrame() const
{
    // Converts the parent's Qt frame into the bottom-up frames the steps use. With no parent the
    // frame is empty.
    return m_parentWnd ? FrameConversion::fromQt(QRectF(m_parentWnd->frameGeometry()), screenBottom()) : QRectF();
}

QRectF NotificationWndController::stepFrame(qint64 step) const
{
    const QRectF parent = parentFrame();
    // The right edge lines up with the parent's and the y is the parent's. The height is
    // step/Steps of the recorded height: for a 200-pixel window, step Steps/2 is 100 pixels tall.
    return {parent.x() + parent.width() - windowFrame().width(), parent.y(), m_windowSize.width(),
            double(step) * m_windowSize.height() / Steps};
}

QRectF NotificationWndController::startingFrame() const
{
    const QRectF parent = parentFrame();
    // One pixel tall and one pixel below the parent's y, right-aligned: where the fly-in starts
    // before its first step.
    return {parent.x() + parent.width() - m_windowSize.width(), parent.y() - 1, m_windowSize.width(), 1};
}

QRectF NotificationWndController::windowFrame() const
{
    // Empty before the window exists.
    return jyWindow() ? FrameConversion::fromQt(QRectF(jyWindow()->frameGeometry()), screenBottom()) : QRectF();
}

// The window draws its own frame, so its geometry is its frame.
void NotificationWndController::setWindowFrame(const QRectF& frame)
{
    if (jyWindow())
        jyWindow()->setGeometry(FrameConversion::toQt(frame, screenBottom()).toRect());
}

void NotificationWndController::orderFront()
{
    if (QWidget* own = window()) {
        own->show();
        own->raise();
    }
}

void NotificationWndController::setAlpha(double alpha)
{
    m_alpha = alpha;
    // The fade subtracts from m_alpha, so the value is kept even when there is no window to apply
    // it to.
    if (jyWindow())
        jyWindow()->setWindowOpacity(alpha);
}

void NotificationWndController::stopExistingTimers()
{
    m_animationDoneTimer->stop();
    m_animationStepTimer->stop();
    m_waitingTimer->stop();
}

void NotificationWndController::actShow()
{
    stopExistingTimers();
    // Full size at once, with no fly-in. The action then becomes a fade, so the pointer rules hold
    // during the wait.
    setWindowFrame(stepFrame(Steps));
    orderFront();
    m_actionType = ActionFadeOut;
    actDelayFadeOut();
}

void NotificationWndController::actFlyIn()
{
    stopExistingTimers();
    // Starts from the one-pixel strip and takes the first step at once; the done timer takes each
    // later step.
    setWindowFrame(startingFrame());
    showWindow();
    m_currentStep = 0;
    actFlyInStep();
}

void NotificationWndController::actFlyInStep()
{
    ++m_currentStep;
    setWindowFrame(stepFrame(m_currentStep));
    // Each step waits inTime / Steps, so the whole fly-in takes about inTime seconds.
    m_animationDoneTimer->start(toMilliseconds(m_animationDuration / Steps), Timer::Mode::SingleShot);
}

void NotificationWndController::animationDoneTimerFired()
{
    // Step Steps is the full height; until then each firing adds one step.
    if (m_currentStep < Steps) {
        actFlyInStep();
        return;
    }
    m_currentStep = 0;
    showWindow();
    if (m_actionType != ActionFlyInThenFade)
        return;
    // The fade after a fly-in runs over timeOut, after a wait of m_waitTime.
    m_animationDuration = m_animationDuration2;
    m_actionType = ActionFadeOut;
    actDelayFadeOut();
    // The pointer and application watch begins only once the window stands at full size.
    runLoop();
}

void NotificationWndController::actDelayFadeOut()
{
    stopExistingTimers();
    // One wait of m_waitTime seconds, then waitingTimerFired starts the fade.
    m_waitingTimer->start(toMilliseconds(m_waitTime), Timer::Mode::SingleShot);
}

void NotificationWndController::waitingTimerFired()
{
    actFadeOut();
    // Starting the watch here covers fades that follow actShow; runLoop does nothing if it already
    // runs.
    runLoop();
}

// The step count goes on from where an earlier fade left it.
void NotificationWndController::actFadeOut()
{
    stopExistingTimers();
    // Every fade starts again from full opacity.
    setAlpha(1.0);
    m_actionStatus = StatusFading;
    actFadeOutStep();
}

void NotificationWndController::actFadeOutStep()
{
    // Clamped at 0. The fade ends by step count, not by opacity.
    setAlpha(std::max(0.0, m_alpha - AlphaStep));
    m_animationStepTimer->start(toMilliseconds(m_animationDuration / Steps), Timer::Mode::SingleShot);
}

void NotificationWndController::animationStepTimerFired()
{
    // Only a running fade takes steps; a held window has another status.
    if (m_actionStatus != StatusFading)
        return;
    // Counts on from the stored step. Reaching Steps closes the window, which deletes the
    // controller.
    if (++m_currentStep >= Steps) {
        m_currentStep = 0;
        m_actionStatus = StatusClosed;
        close();
        return;
    }
    actFadeOutStep();
}

// Watches until stopLoop; a second start changes nothing.
void NotificationWndController::runLoop()
{
    if (!m_stopped)
        return;
    m_stopped = false;
    QCoreApplication::instance()->installEventFilter(this);
    // The application losing activation closes the notice at once, whatever phase it is in.
    center().addObserver(this, QString(ApplicationStateSource::DidResignActiveNotification),
                         [this](const Notification&) { close(); });
    // Asks the application state source to start notifying, so the observer above can be reached.
    m_applicationState.startNotifier();
}

namespace {
// Installs the last-login echo hook during static initialisation.
const bool registered = [] {
    NotificationWndController::registerLastLoginEcho();
    return true;
}();
} // namespace
