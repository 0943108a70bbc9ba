/*
 * Runs the login window: it builds a fixed 380×520 window of account and password fields, two tick
 * boxes, link buttons and a hidden server-settings button, and binds each collaborator either to
 * the supplied object or to the shared instance. windowDidLoad styles the controls, fills them
 * from the stored user and settings, and may schedule an automatic login. Every login path ends in
 * login(), which hands the credentials to the quote login service. Success goes through
 * didConnectedToServer to jumpToMainWindow, which shows the main window and closes this one;
 * failure goes to showAlertWithMessage. In the customised build the window is made fully
 * transparent and logs in with the bundled account.
 */
#include "GUI_Layer/WindowController/QVLoginWindowController.h"

#include "GUI_Layer/AppKit/NSQuotaSecureTextField.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVCustomTextField.h"
#include "GUI_Layer/AppKit/QVQuotaTextField.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/AppKit/QuitAction.h"
#include "GUI_Layer/WindowController/MainWindowFactory.h"
#include "GUI_Layer/WindowController/ServiceAgreementWndController.h"
#include "GUI_Layer/WindowController/SetServerAndPortWindowController.h"
#include "Platform/AlertPresenter.h"
#include "Platform/BundleImage.h"
#include "Platform/ControlTextNotifier.h"
#include "Platform/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/QuoteLoginService.h"
#include "Public/UserInfoManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

using namespace std::chrono_literals;

namespace {

// Settings keys. The two flag keys hold 1 or 0 as written by stateOf, and prefill counts any value
// other than 1 as unticked.
const QString RememberPswFlag = QStringLiteral("RememberPswFlag");
const QString AutoLoginFlag = QStringLiteral("AutoLoginFlag");
const QString RememberPsw = QStringLiteral("rememberPsw");
// Field names inside each entry of m_exsitAccountMArr.
const QString AccountKey = QStringLiteral("account");
const QString PasswordKey = QStringLiteral("password");

// Fallback fill for the content view when bg.png is missing; the title strip uses the same hue at
// 80% opacity.
const QColor DarkBackground = QColor::fromRgbF(0.12f, 0.13f, 0.15f);
const QColor DarkTitleBarColor = QColor::fromRgbF(0.12f, 0.13f, 0.15f, 0.8f);
constexpr int TitleBarHeight = 22;
constexpr double LoginButtonCornerRadius = 18;
const QColor LinkColor(214, 221, 227);
const QColor LinkHoverColor(0, 150, 255);

// Stores a tick box as the integer 1 or 0, so that integerForKey(...) == 1 in prefill reads it
// back as ticked.
QVariant stateOf(const QCheckBox* box)
{
    return qint64(box->isChecked() ? 1 : 0);
}

} // namespace

// With every collaborator null, each reference member binds to its shared instance.
QVLoginWindowController::QVLoginWindowController()
    : QVLoginWindowController(Collaborators{})
{
}

// The references are bound once here and never rebound, so any supplied object must outlive the
// controller. m_with keeps the rest of the bundle: the agreement path, the relaunch flag and the
// exit hook.
QVLoginWindowController::QVLoginWindowController(const Collaborators& collaborators, QObject* parent)
    : QVCustomWindowController(parent)
    , m_with(collaborators)
    , m_login(collaborators.login ? *collaborators.login : QuoteLoginService::sharedInstance())
    , m_defaults(collaborators.defaults ? *collaborators.defaults : UserDefaults::standardUserDefaults())
    , m_users(collaborators.users ? *collaborators.users : UserInfoManager::shareInstance())
    , m_customInfo(collaborators.customInfo ? *collaborators.customInfo : CustomInfo::sharedInstance())
    , m_alerts(collaborators.alerts ? *collaborators.alerts : AlertPresenter::sharedInstance())
    , m_timers(collaborators.timers ? *collaborators.timers : TimerFactory::sharedInstance())
    , m_center(collaborators.center ? *collaborators.center : NotificationCenter::sharedInstance())
    , m_urls(collaborators.urls ? *collaborators.urls : UrlOpener::sharedInstance())
    , m_endpoints(collaborators.endpoints ? *collaborators.endpoints : Endpoints::sharedInstance())
    , m_mainWindows(collaborators.mainWindows ? *collaborators.mainWindows : MainWindowFactory::sharedInstance())
{
    // An empty path falls back to the bundled agreement name.
    if (m_with.agreementPath.isEmpty())
        m_with.agreementPath = QString::fromLatin1(ServiceAgreementWndController::BundledAgreement);
}

QVLoginWindowController::~QVLoginWindowController()
{
    // Drops the text-change observer added in windowDidLoad, because its lambda captures this.
    m_center.removeObserver(this);
}

QWidget* QVLoginWindowController::loadWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setFixedSize(380, 520);
    m_mainView = new QVBaseView(window);
    m_mainView->setGeometry(0, 0, 380, 520);
    m_titleBarView = new QVBaseView(m_mainView);
    m_titleBarView->setGeometry(0, 0, 380, TitleBarHeight);
    // The title strip lets clicks pass through to whatever lies under it.
    m_titleBarView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // buildControls only creates the boxes; their inner line edits are installed later by
    // styleTextFields. Until then, and in the silent path that skips it, accountField() and
    // passwordField() may be null, and their callers check for that.
    buildControls(m_mainView);
    // Developers and testers reveal the server settings button with this key.
    auto* toggle = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")), window);
    connect(toggle, &QShortcut::activated, this, &QVLoginWindowController::setPositionForDeveloperAndTester);
    window->addAction(QuitAction::create(window));
    return window;
}

void QVLoginWindowController::buildControls(QWidget* mainView)
{
    m_accountTextField = new QVCustomTextField(mainView, &m_center);
    // Absolute layout in the 380-wide window: x 50 plus width 280 leaves a 50 px margin on each
    // side.
    m_accountTextField->setGeometry(50, 150, 280, 44);
    m_pswTextField = new QVCustomTextField(mainView, &m_center);
    m_pswTextField->setGeometry(50, 210, 280, 44);

    m_rememberPswBtn = new QCheckBox(QStringLiteral("记住密码"), mainView);
    m_rememberPswBtn->setGeometry(52, 266, 120, 24);
    m_autoLoginBtn = new QCheckBox(QStringLiteral("自动登录"), mainView);
    m_autoLoginBtn->setGeometry(220, 266, 110, 24);

    m_loginBtn = new QVButton(mainView);
    m_loginBtn->setText(QStringLiteral("登录"));
    m_loginBtn->setGeometry(50, 310, 280, 46);
    // Overlay that draws the login progress over the button. It ignores the mouse so that clicks
    // still reach the button, and it stays hidden until updateLoginProgress gets a fraction above
    // 0.
    m_hoverViewForLoginBtn = new QVBaseView(mainView);
    m_hoverViewForLoginBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hoverViewForLoginBtn->hide();

    m_registerBtn = new QVButton(mainView);
    m_registerBtn->setText(QStringLiteral("注册账号"));
    m_registerBtn->setGeometry(50, 372, 90, 24);
    m_touristEntranceBtn = new QVButton(mainView);
    m_touristEntranceBtn->setText(QStringLiteral("游客登录"));
    m_touristEntranceBtn->setGeometry(145, 372, 90, 24);
    m_forgetPswBtn = new QVButton(mainView);
    m_forgetPswBtn->setText(QStringLiteral("忘记密码"));
    m_forgetPswBtn->setGeometry(240, 372, 90, 24);

    m_resetServerIPBtn = new QPushButton(QStringLiteral("服务器设置"), mainView);
    m_resetServerIPBtn->setGeometry(140, 470, 100, 26);
    // Stays hidden until the Ctrl+Alt+S shortcut toggles it.
    m_resetServerIPBtn->hide();

    connect(m_loginBtn, &QAbstractButton::clicked, this, &QVLoginWindowController::loginBtnClicked);
    connect(m_touristEntranceBtn, &QAbstractButton::clicked, this, &QVLoginWindowController::touristEntranceBtnClicked);
    connect(m_registerBtn, &QAbstractButton::clicked, this, &QVLoginWindowController::registerBtnClicked);
    connect(m_forgetPswBtn, &QAbstractButton::clicked, this, &QVLoginWindowController::forgetPswBtnClicked);
    connect(m_rememberPswBtn, &QAbstractButton::clicked, this, &QVLoginWindowController::rememberPswBtnClicked);
    connect(m_autoLoginBtn, &QAbstractButton::clicked, this, &QVLoginWindowController::autoLoginBtnClicked);
    connect(m_resetServerIPBtn, &QAbstractButton::clicked, this, &QVLoginWindowController::setServerInfoBtnClicked);
}

void QVLoginWindowController::windowDidLoad()
{
    QWidget* loginWindow = window();
    // Opacity 0 keeps the window shown but unseen. m_isSilent then skips styling and prefill and
    // starts the bundled-account login.
    if (m_customInfo.isQSCustomizedVersion()) {
        loginWindow->setWindowOpacity(0);
        m_isSilent = true;
    }
    m_customInfo.replaceMainMenuTitle(nullptr);
    QVThemeManager::changeThemeToWhiteTheme();
    // No synchronize(): the settings write it on the event loop's next pass, so that the window
    // shows without waiting for the disk.
    m_defaults.setObject(qint64(300), QStringLiteral("NSInitialToolTipDelay"));

    loginWindow->setWindowTitle(QString());
    // While this is false, the next successful connection opens the main window; after that,
    // connections only post the reload notification.
    m_isProgramLaunched = false;
    m_rememberPswBtn->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    m_autoLoginBtn->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    // Emptied before prefill adds entries again, so that a second load does not duplicate the
    // remembered account.
    m_exsitAccountMArr.clear();
    loginWindow->show();

    // In the silent path the fields get no line edits and no stored values; the link buttons and
    // the dark theme are still applied.
    if (!m_isSilent) {
        styleLoginButton();
        styleTextFields();
        prefill();
    }
    styleLinkButton(*m_registerBtn);
    styleLinkButton(*m_touristEntranceBtn);
    styleLinkButton(*m_forgetPswBtn);
    setWindowThemeToBlack();
    // Observes text changes from every control; loginTextFieldDidChange keeps only the two login
    // fields.
    m_center.addObserver(this, QString(ControlTextNotifier::DidChange),
                         [this](const Notification& notification) { loginTextFieldDidChange(notification); });
    if (m_isSilent)
        m_timers.singleShot(0ms, this, [this] { silentLogin(); });
}

void QVLoginWindowController::styleLoginButton()
{
    ServiceAgreementWndController::styleRedButton(*m_loginBtn, LoginButtonCornerRadius);
}

void QVLoginWindowController::styleLinkButton(QVButton& button)
{
    button.setShouldTracking(true);
    button.setTextColorDefault(LinkColor);
    button.setTextColorMouseEntered(LinkHoverColor);
}

void QVLoginWindowController::styleTextFields()
{
    // Installs a line edit only once. If the box already holds one, the new parentless field is
    // deleted instead of being left unused.
    const auto style = [](QVCustomTextField& box, QLineEdit* field, const QString& placeholder, const QString& image) {
        if (box.textField()) {
            delete field;
            return;
        }
        field->setPlaceholderText(placeholder);
        box.setTextField(field);
        box.setCornerRadius(18);
        box.setBackgroundColor(Qt::transparent);
        box.setAllBorder(true);
        box.setBorderWidth(2.5);
        box.setBorderColor(Qt::gray);
        box.setLeftPositionImg(BundleImage::named(image));
        box.setRightPositionBtnImg(QIcon(BundleImage::named(QStringLiteral("clearText_normal.png"))));
        box.setRightPositionBtnAlternateImg(QIcon(BundleImage::named(QStringLiteral("clearText_highlight.png"))));
        box.addNotifications();
    };
    style(*m_accountTextField, new QVQuotaTextField(nullptr, &m_center), QStringLiteral("账号"),
          QStringLiteral("account.png"));
    style(*m_pswTextField, new NSQuotaSecureTextField(nullptr, &m_center), QStringLiteral("密码"),
          QStringLiteral("password.png"));
    // Runs after both line edits are installed, so Tab moves from account to password.
    QWidget::setTabOrder(accountField(), passwordField());
}

void QVLoginWindowController::prefill()
{
    const bool rememberPassword = m_defaults.integerForKey(RememberPswFlag) == 1;
    const bool autoLoginTicked = m_defaults.integerForKey(AutoLoginFlag) == 1;

    QString name;
    QString password;
    const std::optional<UserEntity> current = m_users.getCurrentUserEntityWithUnachiver();
    // Only a registered account with both a name and a password is filled in and remembered for
    // matching; a tourist or incomplete entity leaves both fields empty.
    if (current && !current->userName().isEmpty() && !current->password().isEmpty()
        && current->userInfoDict().value(QStringLiteral("accountType")) == QLatin1String("register")) {
        name = current->userName();
        password = current->password();
        m_exsitAccountMArr.append(QVariantMap{{AccountKey, name}, {PasswordKey, password}});
    }
    accountField()->setText(name);
    // The account name is filled whenever one is found, but the password only when
    // remember-password is ticked.
    if (rememberPassword) {
        passwordField()->setText(password);
        // end(false) puts the cursor after the text without selecting it.
        accountField()->end(false);
        passwordField()->end(false);
        m_rememberPswBtn->setChecked(true);
    }
    // Login starts disabled unless both fields hold text; loginTextFieldDidChange enables it
    // again.
    if (!fieldsHoldText())
        m_loginBtn->setEnabled(false);
    if (autoLoginTicked) {
        m_autoLoginBtn->setChecked(true);
        // After a relaunch no timer is set, so the user sees the filled form. Otherwise the 1500
        // ms wait lets the user untick the box, which autoLogin checks.
        if (!m_with.relaunched)
            m_timers.singleShot(1500ms, this, [this] { autoLogin(); });
    }
    accountField()->setFocus();
}

// The user may untick the box while the login waits.
void QVLoginWindowController::autoLogin()
{
    if (m_autoLoginBtn->isChecked())
        loginBtnClicked();
}

QLineEdit* QVLoginWindowController::accountField() const
{
    return m_accountTextField ? m_accountTextField->textField() : nullptr;
}

QLineEdit* QVLoginWindowController::passwordField() const
{
    return m_pswTextField ? m_pswTextField->textField() : nullptr;
}

bool QVLoginWindowController::fieldsHoldText() const
{
    // The null checks come first, so this simply returns false when the line edits were never
    // installed.
    return accountField() && passwordField() && !accountField()->text().isEmpty()
           && !passwordField()->text().isEmpty();
}

void QVLoginWindowController::loginTextFieldDidChange(const Notification& notification)
{
    QObject* changed = ControlTextNotifier::sender(notification);
    // Text changes from any other control are ignored.
    if (!changed || (changed != accountField() && changed != passwordField()))
        return;
    // Typing in the account field replaces the password with the remembered one only on an exact
    // match with the box ticked. For example, with entry {account "a1", password "p"}, typing "a1"
    // fills "p", and typing "a12" clears the field.
    if (changed == accountField()) {
        QString candidate;
        for (const QVariantMap& entry : std::as_const(m_exsitAccountMArr)) {
            if (entry.value(AccountKey).toString() == accountField()->text()) {
                candidate = entry.value(PasswordKey).toString();
                break;
            }
        }
        if (!m_rememberPswBtn->isChecked())
            candidate.clear();
        passwordField()->setText(candidate);
    }
    m_loginBtn->setEnabled(fieldsHoldText());
}

void QVLoginWindowController::loginBtnClicked()
{
    // Checked again because the button is enabled by setLoginBtnAndTextFieldEnabled whatever the
    // fields hold, and autoLogin calls this directly.
    if (!fieldsHoldText()) {
        m_loginBtn->setEnabled(false);
        return;
    }
    // Locks the inputs and shows 40% progress. They are unlocked when the alert is dismissed or
    // after the main window is shown.
    setLoginBtnAndTextFieldEnabled(false);
    updateLoginProgress(0.4);
    m_defaults.setObject(stateOf(m_rememberPswBtn), RememberPsw);
    UserEntity user;
    user.setUserName(accountField()->text());
    user.setPassword(passwordField()->text());
    login(QuoteLoginService::AccountLogin, user);
}

void QVLoginWindowController::touristEntranceBtnClicked()
{
    setLoginBtnAndTextFieldEnabled(false);
    updateLoginProgress(0.4);
    // The tourist path saves the remember flag and writes the settings to disk at once.
    m_defaults.setObject(stateOf(m_rememberPswBtn), RememberPswFlag);
    m_defaults.synchronize();
    UserEntity tourist;
    // Reuses the archived tourist entity when there is one; otherwise an empty UserEntity is sent.
    if (const std::optional<UserEntity> archived = m_users.getUserEntityWithUnachiverWithKey(QStringLiteral("tourist"))) {
        tourist = *archived;
        // The store rewrites what it archives; the login gets the plain copy.
        UserEntity stored = *archived;
        m_users.saveUserEntityWithArchiver(stored);
    }
    login(QuoteLoginService::TouristLogin, tourist);
}

void QVLoginWindowController::silentLogin()
{
    // A shared quote account shipped with the broker build; never logged or shown.
    UserEntity user;
    user.setUserName(m_customInfo.getValueOfKey(QStringLiteral("USER")).toString());
    user.setPassword(m_customInfo.getValueOfKey(QStringLiteral("PASSWORD")).toString());
    login(QuoteLoginService::AccountLogin, user);
}

void QVLoginWindowController::login(unsigned kind, const UserEntity& user)
{
    // The guarded pointer makes both callbacks do nothing if the controller is destroyed before
    // the service answers.
    const QPointer<QVLoginWindowController> self(this);
    m_login.connectToQuotaServer(
        kind, user,
        [self](const UserEntity&) {
            if (self)
                self->didConnectedToServer();
        },
        [self](const QString& message) {
            if (self)
                self->showAlertWithMessage(message);
        });
}

void QVLoginWindowController::rememberPswBtnClicked()
{
    m_defaults.setObject(stateOf(m_rememberPswBtn), RememberPswFlag);
    m_defaults.synchronize();
}

void QVLoginWindowController::autoLoginBtnClicked()
{
    m_defaults.setObject(stateOf(m_autoLoginBtn), AutoLoginFlag);
    m_defaults.synchronize();
}

void QVLoginWindowController::setServerInfoBtnClicked()
{
    // Created on first use and reused afterwards.
    if (!m_setServerWC)
        m_setServerWC = std::make_unique<SetServerAndPortWindowController>(&m_defaults, &m_alerts);
    m_setServerWC->showWindow();
    const QString ipKey = QString::fromLatin1(SetServerAndPortWindowController::ServerIPKey);
    const QString portKey = QString::fromLatin1(SetServerAndPortWindowController::ServerPortKey);
    // The dialog shows the saved server only when both the address and the port are saved;
    // otherwise it shows the built-in quote endpoint.
    if (m_defaults.contains(ipKey) && m_defaults.contains(portKey))
        m_setServerWC->setPlaceHolderWithIP(m_defaults.stringForKey(ipKey), m_defaults.integerForKey(portKey));
    else
        m_setServerWC->setPlaceHolderWithIP(m_endpoints.quoteHost(), m_endpoints.quotePort());
}

void QVLoginWindowController::setPositionForDeveloperAndTester()
{
    // Each press of the shortcut flips the button between shown and hidden.
    m_resetServerIPBtn->setVisible(m_resetServerIPBtn->isHidden());
}

void QVLoginWindowController::registerBtnClicked()
{
    openLink(m_endpoints.registrationPage());
}

void QVLoginWindowController::forgetPswBtnClicked()
{
    openLink(m_endpoints.accountHost() + QStringLiteral("/lostpass/index/"));
}

void QVLoginWindowController::openLink(const QString& address)
{
    m_urls.open(address);
}

void QVLoginWindowController::didConnectedToServer()
{
    // A reconnection after the main window is already open only asks the app to reload its data.
    if (m_isProgramLaunched) {
        m_center.post(QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification));
        return;
    }
    m_isProgramLaunched = true;
    // Progress goes from 0.6 here to 1.0 in jumpToMainWindow.
    updateLoginProgress(0.6);
    jumpToMainWindow();
}

void QVLoginWindowController::jumpToMainWindow()
{
    // The main window controller is created once and reused on later calls.
    if (!m_windowController)
        m_windowController = m_mainWindows.create();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the main window falls back to 1280×800. The size is taken now and
    // applied at the origin when the timer fires.
    const QSize size = screen ? screen->geometry().size() : QSize(1280, 800);
    updateLoginProgress(1.0);
    // The full progress bar stays on screen for 300 ms before the windows switch.
    m_timers.singleShot(300ms, this, [this, size] {
        // The main window shows first, so the application never runs out of windows between the two.
        if (m_windowController) {
            QWidget* mainWindow = m_windowController->window();
            if (mainWindow)
                mainWindow->setGeometry(QRect(QPoint(0, 0), size));
            m_windowController->showWindow();
        }
        close();
        // Leaves the inputs usable for the next time this window is shown.
        setLoginBtnAndTextFieldEnabled(true);
    });
}

void QVLoginWindowController::showAlertWithMessage(const QString& message)
{
    // The progress overlay is hidden and reset even when an alert is already up.
    setHiddenForLoginHoverView(true);
    updateLoginProgress(0);
    // Only one sheet at a time: a failure that arrives while one is showing is dropped after the
    // reset above.
    if (m_shouldShowAlert)
        return;
    m_shouldShowAlert = true;
    const AlertRequest request{message, QString(), {QStringLiteral("确认"), QStringLiteral("取消")},
                               AlertRequest::Style::Warning};
    const QPointer<QVLoginWindowController> self(this);
    const bool shown = m_alerts.beginSheet(window(), request, [self](int) {
        if (!self)
            return;
        self->m_shouldShowAlert = false;
        self->setLoginBtnAndTextFieldEnabled(true);
        // In the silent build the window is invisible, so dismissing any alert ends the program
        // with code 0, through the injected exit hook when one is given.
        if (self->m_isSilent) {
            if (self->m_with.exit)
                self->m_with.exit(0);
            else
                QCoreApplication::exit(0);
        }
    });
    // When no sheet could be shown, the state is reset here, since no button callback will run for
    // it.
    if (!shown) {
        m_shouldShowAlert = false;
        setLoginBtnAndTextFieldEnabled(true);
    }
}

void QVLoginWindowController::updateLoginProgress(double fraction)
{
    // The fraction is stored even before the views exist.
    m_progress = fraction;
    if (!m_hoverViewForLoginBtn || !m_loginBtn)
        return;
    QRect frame = m_loginBtn->geometry();
    // The overlay width scales with the button: a 280 px button at 0.4 gives 112 px, and at 0 the
    // overlay is hidden.
    frame.setWidth(int(frame.width() * fraction));
    m_hoverViewForLoginBtn->setGeometry(frame);
    m_hoverViewForLoginBtn->setCornerRadius(23);
    QColor fill(202, 28, 28);
    fill.setAlphaF(0.6f);
    m_hoverViewForLoginBtn->setBackgroundColor(fill);
    m_hoverViewForLoginBtn->setAngle(0);
    m_hoverViewForLoginBtn->setVisible(fraction > 0);
    m_hoverViewForLoginBtn->raise();
}

void QVLoginWindowController::setLoginBtnAndTextFieldEnabled(bool enabled)
{
    if (accountField())
        accountField()->setEnabled(enabled);
    if (passwordField())
        passwordField()->setEnabled(enabled);
    // Enables login without checking the fields; loginBtnClicked checks them itself.
    m_loginBtn->setEnabled(enabled);
    m_touristEntranceBtn->setEnabled(enabled);
}

void QVLoginWindowController::setHiddenForLoginHoverView(bool hidden)
{
    m_hoverViewForLoginBtn->setHidden(hidden);
}

void QVLoginWindowController::setWindowThemeToBlack()
{
    m_titleBarView->setBackgroundColor(DarkTitleBarColor);
    const QPixmap pattern = BundleImage::named(QStringLiteral("bg.png"));
    // Without its pattern the window is plain dark.
    setWindowBackground(pattern.isNull() ? QBrush(DarkBackground) : QBrush(pattern));
}

void QVLoginWindowController::setWindowThemeToWhite()
{
    m_titleBarView->setBackgroundColor(Qt::white);
    setWindowBackground(Qt::white);
}

// On the content view rather than the window, so that the sheets the window parents keep their colours.
void QVLoginWindowController::setWindowBackground(const QBrush& brush)
{
    QPalette colors = m_mainView->palette();
    colors.setBrush(QPalette::Window, brush);
    m_mainView->setPalette(colors);
    m_mainView->setAutoFillBackground(true);
}

void QVLoginWindowController::showAgreementWindow()
{
    // With no agreement file present, nothing happens, not even the silent login.
    if (!ServiceAgreementWndController::hasAgreement(m_with.agreementPath))
        return;
    // The agreement shows only while ServiceAgreed reads 0, and silentLogin runs right away
    // without waiting for the user to accept.
    if (m_defaults.integerForKey(QStringLiteral("ServiceAgreed")) == 0) {
        m_agreementWC = std::make_unique<ServiceAgreementWndController>(m_with.agreementPath);
        m_agreementWC->showWindow();
    }
    silentLogin();
}
