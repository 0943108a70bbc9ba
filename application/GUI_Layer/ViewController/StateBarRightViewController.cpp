/*
 * Drives the right half of the status bar. loadView builds the clock label, the network indicator
 * and the search button in one row, and viewDidLoad styles them as connected. initState starts a
 * one-second timer and follows the connection notifications. Each tick reads the login service's
 * server date in Shanghai time, cut to whole seconds, shows it, and asks passedReloadTime whether
 * a reload time was crossed since the previous tick. Connect and login notifications clear
 * m_shouldReconnect; a disconnect sets it, so a click on the indicator reconnects only while the
 * link is down.
 */
#include "GUI_Layer/ViewController/StateBarRightViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Platform/BundleImage.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Public/AppNotifications.h"
#include "Public/QuoteLoginService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

const QColor BarColor(248, 249, 251);
const QColor EdgeColor(212, 221, 226);
const QColor ClockColor(30, 50, 65);
constexpr int ButtonWidth = 36;
constexpr int ButtonHeight = 24;

// Pressed and idle backgrounds are the same colour, so a click does not flash; each button gets a
// one-pixel edge on both sides.
void styleBarButton(QVButton* button, const QString& image)
{
    button->setFixedSize(ButtonWidth, ButtonHeight);
    button->setBackgroundColor(BarColor);
    button->setBackgroundColorMouseDown(BarColor);
    button->setLeftBorder(true);
    button->setRightBorder(true);
    button->setBorderWidth(1);
    button->setBorderColor(EdgeColor);
    button->setBgImage(BundleImage::named(image));
}

} // namespace

// The times are parsed again on every tick by passedReloadTime, which compares them only within
// one Shanghai day.
const QStringList& StateBarRightViewController::reloadTimes()
{
    static const QStringList times{
        QStringLiteral("08:38:00"), QStringLiteral("08:43:00"), QStringLiteral("08:48:00"), QStringLiteral("08:53:00"),
        QStringLiteral("08:58:00"), QStringLiteral("09:01:00"), QStringLiteral("09:06:00"), QStringLiteral("09:10:00"),
        QStringLiteral("09:14:00"), QStringLiteral("09:15:20"), QStringLiteral("09:15:40"), QStringLiteral("09:16:20"),
        QStringLiteral("09:22:30"), QStringLiteral("09:25:00"), QStringLiteral("09:29:00"),
    };
    return times;
}

StateBarRightViewController::StateBarRightViewController(const Collaborators& collaborators, QObject* parent)
    : QVBaseViewController(parent, collaborators.center)
    , m_login(collaborators.login ? *collaborators.login : QuoteLoginService::sharedInstance())
    , m_timers(collaborators.timers ? *collaborators.timers : TimerFactory::sharedInstance())
{
}

StateBarRightViewController::~StateBarRightViewController() = default;

QWidget* StateBarRightViewController::loadView()
{
    // Row order is clock, indicator, search; only the indicator gets an action here.
    m_contentView = new QVBaseView;
    m_timeLbl = new QLabel(m_contentView);
    m_timeLbl->setAlignment(Qt::AlignCenter);
    m_timeLbl->setMinimumWidth(110);
    m_networkStateBtn = new QVButton(m_contentView);
    m_searchBtn = new QVButton(m_contentView);
    auto* row = new QHBoxLayout(m_contentView);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_timeLbl);
    row->addWidget(m_networkStateBtn);
    row->addWidget(m_searchBtn);
    connect(m_networkStateBtn, &QVButton::clicked, this, &StateBarRightViewController::reconnectToserverWithScoket);
    return m_contentView;
}

void StateBarRightViewController::viewDidLoad()
{
    setContentsState();
}

void StateBarRightViewController::setContentsState()
{
    // The indicator starts in the connected state before any notification arrives, with its image
    // name recorded for networkStateImage.
    m_contentView->setBackgroundColor(BarColor);
    styleBarButton(m_searchBtn, QStringLiteral("search.png"));
    styleBarButton(m_networkStateBtn, QStringLiteral("network1.png"));
    m_networkStateImage = QStringLiteral("network1.png");
    m_networkStateBtn->setToolTip(QStringLiteral("已连接"));
    resetThemeToWhite();
}

void StateBarRightViewController::initState()
{
    setTime();
    addNotificationForRightStateBar();
}

void StateBarRightViewController::setTime()
{
    // The timer is created once, so calling setTime again restarts the same timer rather than
    // adding a second one.
    if (!m_timer)
        m_timer = m_timers.create([this] { updateTime(); });
    m_timer->start(1s, Timer::Mode::Repeating);
    // An immediate tick fills the label without waiting the first second.
    updateTime();
}

void StateBarRightViewController::updateTime()
{
    // Market times are Shanghai's, whatever the machine's zone.
    QDateTime now = m_login.getServerDate().toTimeZone(QTimeZone("Asia/Shanghai"));
    // Dropping milliseconds keeps m_lastTick and the slot comparisons in whole seconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    view();
    m_timeLbl->setText(QStringLiteral("CN ") + now.toString(QStringLiteral("HH:mm:ss")));
    if (passedReloadTime(now))
        notificationCenter().post(QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification));
}

bool StateBarRightViewController::passedReloadTime(const QDateTime& shanghaiNow)
{
    // A tick that repeats or goes back within the same day returns here without moving m_lastTick,
    // so a later tick still sees the old start.
    const bool sameDay = m_lastTick.isValid() && m_lastTick.date() == shanghaiNow.date();
    if (sameDay && shanghaiNow <= m_lastTick)
        return false;
    // Example: last tick 08:37:59, this tick 08:38:01 after a stall; 08:38:00 lies in (08:37:59,
    // 08:38:01], so the reload fires. On a new day or the first tick, from is unused and only an
    // exact match fires: a start at 08:40:00 skips 08:38:00.
    const QTime from = sameDay ? m_lastTick.time() : QTime();
    m_lastTick = shanghaiNow;
    const QTime to = shanghaiNow.time();
    for (const QString& text : reloadTimes()) {
        const QTime slot = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        // Returning at the first match posts the reload at most once per tick, even when a stall
        // crossed two times.
        if (sameDay ? (slot > from && slot <= to) : slot == to)
            return true;
    }
    return false;
}

void StateBarRightViewController::addNotificationForRightStateBar()
{
    NotificationCenter& center = notificationCenter();
    // Both a socket connection and a login count as connected.
    const auto connected = [this](const Notification&) { reDidConnectedToServer(); };
    center.addObserver(this, QString(AppNotification::socketDidConnectToHost), connected);
    center.addObserver(this, QString(AppNotification::qvlogin), connected);
    center.addObserver(this, QString(AppNotification::socketDidDisconnect),
                       [this](const Notification&) { lostConnectToServer(); });
}

void StateBarRightViewController::reDidConnectedToServer()
{
    m_shouldReconnect = false;
    showNetworkState(QStringLiteral("network1"), QStringLiteral("已连接"));
}

void StateBarRightViewController::lostConnectToServer()
{
    m_shouldReconnect = true;
    showNetworkState(QStringLiteral("network0"), QStringLiteral("已断开"));
    // Other parts learn of the loss from this post; the indicator only changes its own look.
    notificationCenter().post(QString(AppNotification::lostSocketConnection));
}

void StateBarRightViewController::showNetworkState(const QString& image, const QString& toolTip)
{
    view();
    m_networkStateImage = image;
    m_networkStateBtn->setToolTip(toolTip);
    m_networkStateBtn->setBgImage(BundleImage::named(image));
}

void StateBarRightViewController::reconnectToserverWithScoket()
{
    // While connected, a click on the indicator does nothing.
    if (m_shouldReconnect)
        m_login.connectToServerManually();
}

void StateBarRightViewController::resetThemeToWhite()
{
    view();
    QPalette colors = m_timeLbl->palette();
    colors.setColor(QPalette::WindowText, ClockColor);
    m_timeLbl->setPalette(colors);
}

void StateBarRightViewController::resetThemeToBlack()
{
    // Both themes use the same clock colour.
    resetThemeToWhite();
}
