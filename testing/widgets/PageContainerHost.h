#pragma once

#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "GUI_Layer/ViewController/ExRightSwitchDelegate.h"
#include "GUI_Layer/ViewController/GeGuSubMenuDelegate.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/WindowController/WebLinkPolicy.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class NotificationCenter;
class Popover;
class QPushButton;
class QVSubMenuViewController;
class QVHUDTipsWindowController;
class QWidget;
class TimerFactory;
class UserDefaults;
class WebWindow;

// Test host standing in for a single-stock page container: it owns a cycle button
// and an ex-rights button, opens their menus in a popup under the button, keeps the
// meaning of each menu row, shows the one-time tip and opens web pages in its web
// window, as the real containers will.
class PageContainerHost : public QObject, public GeGuSubMenuDelegate, public ExRightSwitchDelegate
{
    Q_OBJECT

public:
    static constexpr const char* TipsShownKey = "F10SkinChangeTipsFlag";

    PageContainerHost(NotificationCenter* center, UserDefaults* defaults, TimerFactory* timers,
                      WebLinkPolicy policy = WebLinkPolicy());
    ~PageContainerHost() override;

    QWidget* view() const { return m_view.get(); }
    QPushButton* cycleButton() const { return m_cycleButton; }
    QPushButton* exRightButton() const { return m_exRightButton; }

    void cycleButtonClicked();
    void exRightButtonClicked();
    GeguSubMenuViewController* cycleMenu() const { return m_cycleMenu; }
    ExRightSubMenuViewController* exRightMenu() const { return m_exRightMenu; }
    bool isMenuShown() const;

    void callBackWhenItemSelected(qint64 row) override;
    bool handlesExRightSubMenuItemSelected() const override { return true; }
    void exRightSubMenuItemSelected(qint64 row) override;

    qint64 cycleId() const { return m_cycleId; }
    QString exRightState() const { return m_exRightState; }
    QString exRightTitle() const;

    void showHUDTipsWindow();
    QVHUDTipsWindowController* tipsWindowController() const { return m_tips.get(); }

    void openWebPage(const QString& address);
    WebWindow* webWindowController() const { return m_webWindow.get(); }

private:
    void showMenu(QVSubMenuViewController* menu, QPushButton* anchor);

    NotificationCenter* m_center;
    UserDefaults* m_defaults;
    TimerFactory* m_timers;
    WebLinkPolicy m_policy;
    std::unique_ptr<QWidget> m_view;
    QPushButton* m_cycleButton = nullptr;
    QPushButton* m_exRightButton = nullptr;
    std::unique_ptr<Popover> m_popover;
    QPointer<GeguSubMenuViewController> m_cycleMenu;
    QPointer<ExRightSubMenuViewController> m_exRightMenu;
    qint64 m_cycleId = 5;
    QString m_exRightState;
    std::unique_ptr<QVHUDTipsWindowController> m_tips;
    std::unique_ptr<WebWindow> m_webWindow;
};
