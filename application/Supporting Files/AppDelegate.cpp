/*
 * Runs the launch and the end of the application. Launch registers both login-reply processors,
 * then either shows the service agreement window, whose close leads through onSAWndClose to the
 * login window, or shows the login window at once. At the end applicationWillTerminate keeps
 * proceed, and finishTermination runs it once, called by the final push's callback or by the bound
 * timer, whichever comes first. The constructor settles every collaborator once and fills the
 * login window's unset ones from this delegate's.
 */
#include "Supporting Files/AppDelegate.h"

#include "Deep_Layer/DataService.h"
#include "Deep_Layer/MacDataService.h"
#include "Middle_Layer/QVAuthProcessor.h"
#include "Middle_Layer/QVPCAuthProcessor.h"
#include "Platform/AlertPresenter.h"
#include "Platform/TimerFactory.h"
#include "Platform/UserDefaults.h"
#include "Public/CustomInfo.h"
#include "Public/SelfStock.h"
#include "Trade/GUI_Layer/Base/TradeReconnectPrompt.h"
#include "Platform/InjectedOrShared.h"

#include <QWidget>

// The text of the alert shown while the final self-stock push runs.
const QString AppDelegate::TerminationMessage = QStringLiteral("\n您还有自选股没同步好，点击确认，同步后退出。\n");

AppDelegate::AppDelegate()
    : AppDelegate(Collaborators{})
{
}

AppDelegate::AppDelegate(const Collaborators& collaborators, QObject* parent)
    : QObject(parent)
    , m_with(collaborators)
    , m_defaults(collaborators.defaults ? *collaborators.defaults : UserDefaults::standardUserDefaults())
    , m_customInfo(collaborators.customInfo ? *collaborators.customInfo : CustomInfo::sharedInstance())
    , m_selfStock(collaborators.selfStock ? *collaborators.selfStock : SelfStock::sharedInstance())
    , m_alerts(collaborators.alerts ? *collaborators.alerts : AlertPresenter::sharedInstance())
    , m_timers(collaborators.timers ? *collaborators.timers : TimerFactory::sharedInstance())
{
    // Settled before the login collaborators so the login window inherits the bundled agreement
    // path as well.
    if (m_with.agreementPath.isEmpty())
        m_with.agreementPath = QString::fromLatin1(ServiceAgreementWndController::BundledAgreement);
    // A reference, so the defaults filled in below stay in m_with.login for every login window
    // made later.
    QVLoginWindowController::Collaborators& login = m_with.login;
    if (!login.defaults)
        login.defaults = &m_defaults;
    if (!login.customInfo)
        login.customInfo = &m_customInfo;
    if (!login.alerts)
        login.alerts = &m_alerts;
    if (!login.timers)
        login.timers = &m_timers;
    if (!login.center)
        login.center = m_with.center;
    if (login.agreementPath.isEmpty())
        login.agreementPath = m_with.agreementPath;
}

AppDelegate::~AppDelegate() = default;

QString AppDelegate::agreementKey() const
{
    return m_customInfo.getQSName() + QStringLiteral("_ServiceAgreed");
}

void AppDelegate::applicationDidFinishLaunching()
{
    TradeReconnectPrompt::registerPrompt();
    DataService& mobile = injectedOrShared(m_with.dataService, &DataService::sharedInstance);
    mobile.registerAuthProcessor(std::make_unique<QVAuthProcessor>(m_with.center));
    MacDataService& quote = injectedOrShared(m_with.macDataService, &MacDataService::sharedInstance);
    quote.registerAuthProcessor(std::make_unique<QVPCAuthProcessor>(m_with.center));

    // The agreement is asked only in a broker build that has an agreement text, while the stored
    // flag under agreementKey() is 0.
    if (m_customInfo.isQSCustomizedVersion() && ServiceAgreementWndController::hasAgreement(m_with.agreementPath)
        && m_defaults.integerForKey(agreementKey()) == 0) {
        m_saWindowController = std::make_unique<ServiceAgreementWndController>(m_with.agreementPath);
        m_saWindowController->setDelegate(this);
        m_saWindowController->showWindow();
        // The login window waits for onSAWndClose.
        return;
    }
    showLoginWindow();
}

void AppDelegate::onSAWndClose(bool agreed)
{
    // Declining stores nothing and opens no login window.
    if (!agreed)
        return;
    // Storing 1 makes later launches skip the agreement.
    m_defaults.setObject(qint64(1), agreementKey());
    m_defaults.synchronize();
    showLoginWindow();
}

void AppDelegate::showLoginWindow()
{
    // A new login window controller replaces, and so destroys, any earlier one.
    m_windowController = std::make_unique<QVLoginWindowController>(m_with.login);
    m_windowController->showWindow();
}

void AppDelegate::applicationWillTerminate(std::function<void()> proceed)
{
    if (!m_selfStock.didLocalSelfStocksChanged()) {
        proceed();
        return;
    }
    // proceed is kept before the push starts because the callback may run during
    // pushSelfStockToServerBeforeApplicationDied itself.
    m_proceed = std::move(proceed);
    // The guarded pointer makes a callback that arrives after the delegate is gone do nothing.
    const QPointer<AppDelegate> self(this);
    m_selfStock.setLastPushCallBackBlock([self] {
        if (self)
            self->finishTermination();
    });
    m_selfStock.pushSelfStockToServerBeforeApplicationDied();
    // An empty proceed means the callback already ran during the push, so no timer or alert is
    // needed.
    if (!m_proceed)
        return;
    // The timer and the callback both call finishTermination; whichever comes second finds proceed
    // empty and returns.
    m_timers.singleShot(m_with.terminationBound, this, [this] { finishTermination(); });
    // The alert only shows that the push runs; closing its host window takes it down.
    m_terminationHost = std::make_unique<QWidget>();
    m_alerts.beginSheet(m_terminationHost.get(), AlertRequest{TerminationMessage, QString(), {QStringLiteral("确认")}},
                        {});
}

void AppDelegate::finishTermination()
{
    if (!m_proceed)
        return;
    // proceed is moved out and cleared before it runs, so a second call, even one made from inside
    // proceed, does nothing.
    std::function<void()> proceed = std::move(m_proceed);
    m_proceed = nullptr;
    // Destroying the host widget takes the alert off the screen before termination goes on.
    m_terminationHost.reset();
    proceed();
}
