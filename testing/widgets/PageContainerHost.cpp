#include "PageContainerHost.h"

#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"
#include "GUI_Layer/WindowController/WebWindow.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Popover.h"
#include "Platform/TimerFactory.h"
#include "Platform/UserDefaults.h"
#include "Platform/WebModule.h"
#include "Public/AppNotifications.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace {
constexpr std::chrono::seconds TipsShownFor(5);

// A menu may be calling its host from its own selection signal: it goes once that returns.
template <typename Menu>
void dropMenu(QPointer<Menu>& menu)
{
    if (menu)
        menu->deleteLater();
    menu.clear();
}
} // namespace

PageContainerHost::PageContainerHost(NotificationCenter* center, UserDefaults* defaults, TimerFactory* timers,
                                     WebLinkPolicy policy)
    : m_center(center)
    , m_defaults(defaults)
    , m_timers(timers)
    , m_policy(policy)
    , m_view(std::make_unique<QWidget>())
    , m_popover(std::make_unique<Popover>())
{
    auto* layout = new QHBoxLayout(m_view.get());
    m_cycleButton = new QPushButton(QStringLiteral("日K"), m_view.get());
    m_exRightButton = new QPushButton(ExRightSubMenuViewController::titles().at(0), m_view.get());
    layout->addWidget(m_cycleButton);
    layout->addWidget(m_exRightButton);
    connect(m_cycleButton, &QPushButton::clicked, this, &PageContainerHost::cycleButtonClicked);
    connect(m_exRightButton, &QPushButton::clicked, this, &PageContainerHost::exRightButtonClicked);
}

PageContainerHost::~PageContainerHost()
{
    m_popover.reset();
    delete m_cycleMenu.data();
    delete m_exRightMenu.data();
}

void PageContainerHost::cycleButtonClicked()
{
    dropMenu(m_cycleMenu);
    auto* menu = new GeguSubMenuViewController;
    menu->setBtnTitle(m_cycleButton->text());
    menu->setSubMenudelegate(this);
    m_cycleMenu = menu;
    showMenu(menu, m_cycleButton);
}

void PageContainerHost::exRightButtonClicked()
{
    dropMenu(m_exRightMenu);
    auto* menu = new ExRightSubMenuViewController;
    menu->setBtnTitle(m_exRightButton->text());
    menu->setSwitchDelegate(this);
    m_exRightMenu = menu;
    showMenu(menu, m_exRightButton);
}

bool PageContainerHost::isMenuShown() const
{
    return m_popover->isShown();
}

void PageContainerHost::callBackWhenItemSelected(qint64 row)
{
    m_popover->close();
    const qint64 cycleId = GeguSubMenuViewController::cycleIdOfRow(row);
    if (cycleId != 0) {
        m_cycleId = cycleId;
        m_cycleButton->setText(GeguSubMenuViewController::titles().at(row));
    }
    dropMenu(m_cycleMenu);
}

void PageContainerHost::exRightSubMenuItemSelected(qint64 row)
{
    m_popover->close();
    if (row >= 0 && row < ExRightSubMenuViewController::states().size()) {
        m_exRightState = ExRightSubMenuViewController::states().at(row);
        m_exRightButton->setText(ExRightSubMenuViewController::titles().at(row));
    }
}

QString PageContainerHost::exRightTitle() const
{
    return m_exRightButton->text();
}

void PageContainerHost::showHUDTipsWindow()
{
    if (m_defaults->integerForKey(QString::fromLatin1(TipsShownKey)) == 1)
        return;
    if (!m_tips)
        m_tips = std::make_unique<QVHUDTipsWindowController>();
    QWidget* tip = m_tips->window();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        tip->move(screen->geometry().center() - tip->rect().center());
    m_tips->showWindow();
    m_timers->singleShot(TipsShownFor, m_tips.get(), [tips = m_tips.get()] { tips->close(); });
    m_defaults->setObject(1, QString::fromLatin1(TipsShownKey));
    m_defaults->synchronize();
}

void PageContainerHost::openWebPage(const QString& address)
{
    m_center->post(QString(AppNotification::closeHistoryFSNotification));
    if (!m_webWindow) {
        WebModule* web = WebModule::shared();
        if (!web)
            return;
        m_webWindow.reset(web->createWebWindow(m_center, m_policy, nullptr));
    }
    m_webWindow->showWindow();
    m_webWindow->requestURLWithString(address);
}

void PageContainerHost::showMenu(QVSubMenuViewController* menu, QPushButton* anchor)
{
    m_popover->setContentViewController(menu);
    m_popover->showRelativeTo(anchor);
}

