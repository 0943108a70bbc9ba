#pragma once

#include "GUI_Layer/WindowController/QVLoginWindowController.h"
#include "GUI_Layer/WindowController/ServiceAgreementWndController.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class AlertPresenter;
class CustomInfo;
class DataService;
class MacDataService;
class NotificationCenter;
class SelfStock;
class TimerFactory;
class UserDefaults;

// Starts and ends the application: registers the login-reply processors of both quote
// clients, asks a broker build's users once for the service agreement, opens the login
// window, and at the end waits for the final push of a changed self-stock list, at most
// terminationBound, with an alert on screen meanwhile. GUI thread only.
class AppDelegate : public QObject, public SAWndControllerDelegate
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultTerminationBound{5000};
    static const QString TerminationMessage;

    // Null members take the shared ones; login's members default the same way, and its
    // timers, defaults, alerts and customisation follow these when unset.
    struct Collaborators
    {
        DataService* dataService = nullptr;
        MacDataService* macDataService = nullptr;
        NotificationCenter* center = nullptr;
        UserDefaults* defaults = nullptr;
        const CustomInfo* customInfo = nullptr;
        SelfStock* selfStock = nullptr;
        AlertPresenter* alerts = nullptr;
        TimerFactory* timers = nullptr;
        // Empty: the bundled agreement text.
        QString agreementPath;
        std::chrono::milliseconds terminationBound = DefaultTerminationBound;
        QVLoginWindowController::Collaborators login;
    };

    AppDelegate();
    explicit AppDelegate(const Collaborators& collaborators, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The agreement key of this build: its broker name followed by "_ServiceAgreed".
    QString agreementKey() const;

    void applicationDidFinishLaunching();
    void onSAWndClose(bool agreed) override;
    // Runs proceed once termination may go on: at once without a pending self-stock change,
    // else after the final push's callback or the bound, whichever comes first.
    void applicationWillTerminate(std::function<void()> proceed);
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }

    QVLoginWindowController* windowController() const { return m_windowController.get(); }
    ServiceAgreementWndController* saWindowController() const { return m_saWindowController.get(); }

private:
    void showLoginWindow();
    void finishTermination();

    Collaborators m_with;
    UserDefaults& m_defaults;
    const CustomInfo& m_customInfo;
    SelfStock& m_selfStock;
    AlertPresenter& m_alerts;
    TimerFactory& m_timers;
    std::unique_ptr<QVLoginWindowController> m_windowController;
    std::unique_ptr<ServiceAgreementWndController> m_saWindowController;
    std::unique_ptr<QWidget> m_terminationHost;
    std::function<void()> m_proceed;
};
