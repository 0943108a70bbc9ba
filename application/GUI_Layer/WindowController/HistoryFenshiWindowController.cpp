/*
 * Builds and runs the past-day intraday chart window. loadWindow makes a floating window with a
 * fixed-height title strip over a stretching content area. windowDidLoad registers the close
 * observers, styles both strips, shows the window and then puts the chart and header into their
 * strips. The chart and header live in the controller's own pointers, not in the window, and are
 * created only once. The close handler detaches both before the window is released, so later
 * windows reuse them. Key presses reach keyDown through an event filter installed on the window.
 */
#include "GUI_Layer/WindowController/HistoryFenshiWindowController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/FenShiTitleView.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "Platform/ApplicationStateSource.h"
#include "Platform/FloatingWindow.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WindowCloseNotifier.h"
#include "Public/AppNotifications.h"

#include <QDate>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor StripColor = QColor::fromRgbF(248 / 255.0, 249 / 255.0, 251 / 255.0, 1.0);
const QColor StripBorderColor = QColor::fromRgbF(1 / 3.0, 1 / 3.0, 1 / 3.0, 1.0);
constexpr double StripBorderWidth = 1.0;

// A child that fills its parent and follows its size.
void fill(QWidget* parent, QWidget* child)
{
    // A child already inside this parent is left alone, so calling the init methods again does not
    // add it twice.
    if (child->parentWidget() == parent)
        return;
    // The layout is made only on first use, with no margins or spacing, so the child covers the
    // whole parent.
    if (!parent->layout()) {
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    parent->layout()->addWidget(child);
    child->show();
}

} // namespace

HistoryFenshiWindowController::HistoryFenshiWindowController(QObject* parent)
    : HistoryFenshiWindowController(Collaborators{}, parent)
{
}

// Null collaborators fall back to the shared notification center and application-state source,
// bound once as references.
HistoryFenshiWindowController::HistoryFenshiWindowController(const Collaborators& collaborators, QObject* parent)
    : QVCustomWindowController(parent)
    , m_with(collaborators)
    , m_center(collaborators.center ? *collaborators.center : NotificationCenter::sharedInstance())
    , m_applicationState(collaborators.applicationState ? *collaborators.applicationState
                                                        : ApplicationStateSource::sharedInstance())
{
}

HistoryFenshiWindowController::~HistoryFenshiWindowController()
{
    // The observer blocks capture this, so they are removed before the controller goes.
    m_center.removeObserver(this);
}

// The window: the title strip over the content area.
QWidget* HistoryFenshiWindowController::loadWindow()
{
    auto [window, layout] = FloatingWindow::create(QSize(WindowWidth, WindowHeight));
    m_historyFenshiTitleView = new QVBaseView(window);
    m_historyFenshiTitleView->setFixedHeight(TitleStripHeight);
    layout->addWidget(m_historyFenshiTitleView);
    m_historyFenshiContentView = new QVBaseView(window);
    layout->addWidget(m_historyFenshiContentView, 1);
    // The filter sends the window's key presses to keyDown.
    window->installEventFilter(this);
    // Closing the window posts the close notification on this controller's center, where
    // windowWillCloser hears it.
    WindowCloseNotifier::watch(window, &m_center);
    return window;
}

void HistoryFenshiWindowController::windowDidLoad()
{
    QVCustomWindowController::windowDidLoad();
    // Observers are registered before the window is shown, so a close or resign that follows is
    // already heard.
    addNotifications();
    m_historyFenshiTitleView->setBackgroundColor(StripColor);
    m_historyFenshiTitleView->setBorderWidth(StripBorderWidth);
    m_historyFenshiTitleView->setTopBorder(true);
    m_historyFenshiTitleView->setBorderColor(StripBorderColor);
    m_historyFenshiContentView->setBackgroundColor(StripColor);
    window()->show();
    window()->raise();
    window()->activateWindow();
    // Views are made after the window is shown and raised, so the chart and header join strips
    // that already exist.
    initViews();
}

void HistoryFenshiWindowController::addNotifications()
{
    m_center.addObserver(this, WindowCloseNotifier::WillCloseNotification,
                         [this](const Notification& n) { windowWillCloser(n); });
    m_center.addObserver(this, AppNotification::closeHistoryFSNotification,
                         [this](const Notification&) { closeWindow(); });
    m_center.addObserver(this, ApplicationStateSource::DidResignActiveNotification,
                         [this](const Notification&) { closeWindow(); });
    // Resign notifications only arrive once the state source's notifier is running.
    m_applicationState.startNotifier();
}

void HistoryFenshiWindowController::initViews()
{
    initFenshiViewAndRequest();
    initTitleView();
    setWindowTitle();
}

void HistoryFenshiWindowController::initFenshiViewAndRequest()
{
    if (!m_fenshiView) {
        // The chart is made without a parent and owned here; fill later lays it into the content
        // strip.
        m_fenshiView = std::make_unique<FenshiGraphView>(nullptr, m_with.dataService, m_with.selfStocks);
        m_fenshiView->setShowFloatBox(true);
        m_fenshiView->setShowCrossLine(true);
        m_fenshiView->setInstanceId(QuoteInstanceIds::HistoryIntraday);
        m_fenshiView->setCurrentFenShiType(FenshiGraphView::PastDay);
    }
    // No day is requested until a stock code or market is set, but the chart is still made.
    if (!m_stockCode.isEmpty() || !m_market.isEmpty()) {
        m_fenshiView->setStockCode(m_stockCode);
        m_fenshiView->setMarket(m_market);
        m_fenshiView->requestHistoryFenShiData(m_dateStr);
    }
    if (m_historyFenshiContentView)
        fill(m_historyFenshiContentView, m_fenshiView.get());
}

void HistoryFenshiWindowController::initTitleView()
{
    if (!m_fenShiTitleView)
        m_fenShiTitleView = std::make_unique<FenShiTitleView>();
    if (m_historyFenshiTitleView)
        fill(m_historyFenshiTitleView, m_fenShiTitleView->view());
    // showLinesType runs on every call, even when the header already existed.
    m_fenShiTitleView->showLinesType();
}

void HistoryFenshiWindowController::setTitleDataArray(const QVariantList& titleData)
{
    // An implicitly shared copy of the same list has the same data pointer and size, so it is
    // skipped without comparing elements.
    if (titleData.constData() == m_titleDataArray.constData() && titleData.size() == m_titleDataArray.size())
        return;
    m_titleDataArray = titleData;
    initTitleView();
    m_fenShiTitleView->reloadStockNameAndTypeData(m_titleDataArray);
}

// Without a chart yet, the window that setWindowTitle loads makes one, which asks for the day itself.
void HistoryFenshiWindowController::requestData(const QString& date)
{
    if (m_fenshiView) {
        m_fenshiView->setStockCode(m_stockCode);
        m_fenshiView->setMarket(m_market);
        m_fenshiView->setCurrentFenShiType(FenshiGraphView::PastDay);
        m_fenshiView->requestHistoryFenShiData(date);
    }
    setWindowTitle();
}

void HistoryFenshiWindowController::setWindowTitle()
{
    // An eight-character "yyyyMMdd" becomes "yyyy/MM/dd"; a shorter day leaves the date part
    // empty.
    const QString date = m_dateStr.size() >= 8
                             ? u"%1/%2/%3"_s.arg(m_dateStr.mid(0, 4), m_dateStr.mid(4, 2), m_dateStr.mid(6, 2))
                             : QString();
    if (QWidget* shown = window())
        shown->setWindowTitle(u"%1 - %2 %3"_s.arg(u"历史分时"_s, date, getTime(m_dateStr)));
}

QString HistoryFenshiWindowController::getTime(const QString& date)
{
    if (date.isEmpty())
        return QString();
    const QDate day = QDate::fromString(date, u"yyyyMMdd"_s);
    // Monday-first 1..7 to Sunday-first 1..7.
    return day.isValid() ? getweek(day.dayOfWeek() % 7 + 1) : QString();
}

QString HistoryFenshiWindowController::getweek(int weekday)
{
    static const QString Names[] = {u"星期天"_s, u"星期一"_s, u"星期二"_s, u"星期三"_s,
                                    u"星期四"_s, u"星期五"_s, u"星期六"_s};
    // Anything outside 1..7 would index past the table, so it returns empty.
    return weekday >= 1 && weekday <= 7 ? Names[weekday - 1] : QString();
}

void HistoryFenshiWindowController::keyDown(QKeyEvent* event)
{
    // A key with no code in the table gives no value, matches neither arrow and goes to the block.
    const std::optional<quint16> code = KeyCodeTable::keyCode(Qt::Key(event->key()));
    if (code == MacKeyCode::LeftArrowKey && m_fenshiView)
        m_fenshiView->swipeCrossToLeft();
    else if (code == MacKeyCode::RightArrowKey && m_fenshiView)
        m_fenshiView->swipeCrossToRight();
    else if (m_keyDownEventBlock)
        m_keyDownEventBlock(event);
}

void HistoryFenshiWindowController::closeWindow()
{
    close();
}

// The chart and the header outlive the window: they leave it before it goes.
void HistoryFenshiWindowController::windowWillCloser(const Notification& notification)
{
    QWidget* own = isWindowLoaded() ? window() : nullptr;
    // Every window posts the same notification on the center, so only the close of this
    // controller's own loaded window is handled.
    if (!own || WindowCloseNotifier::window(notification) != own)
        return;
    m_center.post(AppNotification::closeHistoryFSNotificationAndChangeFlag);
    // Detaching keeps the closing window from deleting widgets the unique pointers still own.
    if (m_fenshiView)
        m_fenshiView->setParent(nullptr);
    if (m_fenShiTitleView && m_fenShiTitleView->isViewLoaded())
        m_fenShiTitleView->view()->setParent(nullptr);
    releaseWindow();
}

bool HistoryFenshiWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Every key press on the window is consumed here, even when keyDown has no block to pass it
    // to; other events pass through.
    if (watched == window() && event->type() == QEvent::KeyPress) {
        keyDown(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QVCustomWindowController::eventFilter(watched, event);
}
