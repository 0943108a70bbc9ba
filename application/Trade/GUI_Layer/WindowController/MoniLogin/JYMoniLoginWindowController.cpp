/*
 * Logs a quote (market data) account into simulated trading. The OK handler checks the two fields
 * and starts the progress display. An account other than the current quote account first goes
 * through a quote-server account change. The trade login then needs the quote user id: ids already
 * recorded as activated in the config go straight to sendMoniLoginWithAccount, others first send
 * an activation GET whose send dictionary carries the account and password back, and either answer
 * continues the login. The result comes as wtlogin_success or wtlogin_fail notifications observed
 * from windowDidLoad and is handled on the GUI thread. Collaborators left null in m_with fall back
 * to the shared instances.
 */
#include "Trade/GUI_Layer/WindowController/MoniLogin/JYMoniLoginWindowController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/BundleImage.h"
#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Public/AppNotifications.h"
#include "Public/QuoteLoginService.h"
#include "Public/UserEntity.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/TradeFieldSkin.h"
#include "Trade/GUI_Layer/Controls/TradeLoginForm.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/JYHTTPRequestManage.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/configmanager.h"
#include "Trade/servercfgManager.h"
#include "Trade/tools.h"
#include "Trade/tradeLoginModel.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The same name registers the layout below and is looked up in loadWindow, so both must stay
// equal.
const QString LayoutName = u"JYMoniLoginWindowController"_s;
const QString ActivatedUsersKey = u"WT_ActivateMoni_Users"_s;
const QString ActivationPath = u"/ao/api/addmncg/"_s;
const QString SystemSection = u"system"_s;
// These keys serve both as the activation query and as send-dictionary entries read back in
// activationAnswered and loginTextsOf.
const QString UserIdKey = u"userid"_s;
const QString AccountKey = u"Account"_s;
const QString PasswordKey = u"Password"_s;
const QString NoticeTitle = u"提示"_s;
const QString WarningTitle = u"警告"_s;
const QString AccountMissing = u"请输入账号"_s;
const QString PasswordMissing = u"请输入密码"_s;
const QString OpenAccountWord = u"开户"_s;
// Activated ids are stored joined by this separator; an empty stored value splits into one empty
// piece, so recording id 12 first stores "-12", then 345 gives "-12-345".
const QString ActivationSeparator = u"-"_s;
// Error codes of an activation that took, or that was already done.
const QStringList ActivatedCodes = {u"0"_s, u"-100"_s};
constexpr double CornerRadius = 3.0;

using TradeLoginForm::button;
using TradeLoginForm::placed;
using TradeLoginForm::progressOverlay;

// The content is 380 by 232 pixels; the lower view starts at y 82, right under the head.
constexpr int LayoutWidth = 380;
constexpr int HeadHeight = 82;
constexpr int DownHeight = 150;

QLabel* label(QWidget* parent, const char* name, const QRect& frame, const QString& text)
{
    auto* caption = placed<QLabel>(parent, name, frame);
    caption->setText(text);
    return caption;
}

// Object names given here and in buildDown must match those findElements looks up; a mismatch
// leaves the outlet null.
void buildHead(QWidget* content)
{
    auto* head = placed<QVBaseTradeView>(content, "aHeadBaseView", QRect(0, 0, LayoutWidth, HeadHeight));
    auto* icon = placed<QLabel>(head, "aIconImageView", QRect(22, 17, 48, 48));
    // Scaling lets the logo that upThemes sets fill the 48 by 48 frame whatever its pixel size.
    icon->setScaledContents(true);
    QLabel* title = label(head, "aHeadTitleTF", QRect(86, 16, 270, 24), u"模拟炒股"_s);
    QFont bold = title->font();
    bold.setPointSize(15);
    bold.setBold(true);
    title->setFont(bold);
    QLabel* text = label(head, "aHeadTextTF", QRect(86, 42, 270, 34), u"用行情账号登录模拟交易，免开户，零风险练手。"_s);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void buildDown(QWidget* content)
{
    auto* down = placed<QVBaseTradeView>(content, "aDowmBaseView", QRect(0, HeadHeight, LayoutWidth, DownHeight));
    const Qt::Alignment captionAlignment = Qt::AlignRight | Qt::AlignVCenter;
    label(down, "aAccountTF", QRect(30, 14, 62, 28), u"账　号："_s)->setAlignment(captionAlignment);
    label(down, "aPasswordTF", QRect(30, 54, 62, 28), u"密　码："_s)->setAlignment(captionAlignment);
    auto* account = placed<QLineEdit>(down, "aInputAccountTF", QRect(96, 14, 240, 28));
    account->setPlaceholderText(u"行情账号"_s);
    auto* password = placed<QLineEdit>(down, "aInputPasswordTF", QRect(96, 54, 240, 28));
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(u"行情密码"_s);
    button(down, "aFreeRegisterButton", QRect(22, 104, 80, 28), u"免费注册"_s);
    button(down, "aCancelButton", QRect(176, 104, 80, 28), u"取消"_s);
    // The progress overlay shares the login button's frame so the login progress is drawn over the
    // button.
    const QRect loginFrame(266, 104, 92, 28);
    button(down, "aOKLoginButton", loginFrame, u"登录"_s);
    progressOverlay(down, loginFrame);
}

// Only the content is built here; loadWindow wraps it in the login window with its title.
QWidget* buildLayout()
{
    auto* content = new QVBaseTradeView;
    content->setFixedSize(LayoutWidth, HeadHeight + DownHeight);
    buildHead(content);
    buildDown(content);
    return content;
}

[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(LayoutName, buildLayout);
    return true;
}();

// An invalid colour (no skin) leaves the role as it is.
void clearAndFocus(QLineEdit* field)
{
    // Outlets may be null when a named child was not found, so every helper and caller checks.
    if (!field)
        return;
    field->clear();
    field->setFocus();
}

// A missing field reads as empty, which clickAOKLoginButton then reports as a missing entry.
QString textOf(const QLineEdit* field)
{
    return field ? field->text() : QString();
}

} // namespace

JYMoniLoginWindowController::JYMoniLoginWindowController()
    : JYMoniLoginWindowController(Collaborators{})
{
}

JYMoniLoginWindowController::JYMoniLoginWindowController(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_with(collaborators)
{
}

JYMoniLoginWindowController::~JYMoniLoginWindowController() = default;

// Allocated on the first call and never deleted, so it outlives the other statics.
JYMoniLoginWindowController& JYMoniLoginWindowController::shareInstance()
{
    static auto* const instance = new JYMoniLoginWindowController;
    return *instance;
}

QWidget* JYMoniLoginWindowController::loadWindow()
{
    return TradeLoginForm::loginWindow(u"模拟交易登录"_s, LayoutName, m_with.layouts);
}

void JYMoniLoginWindowController::windowDidLoad()
{
    // The base setup runs first; findElements must come before connectButtons and upThemes, which
    // read the outlets it fills.
    QVBaseTradeWindow::windowDidLoad();
    findElements(window());
    connectButtons();
    center().addObserver(this, QString(AppNotification::wtlogin_success),
                         [this](const Notification& notification) { moniLoginSuccess(notification); });
    center().addObserver(this, QString(AppNotification::wtlogin_fail),
                         [this](const Notification& notification) { moniLoginFail(notification); });
    upThemes();
}

void JYMoniLoginWindowController::jyWindowShouldReloadThemes()
{
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void JYMoniLoginWindowController::findElements(QWidget* content)
{
    m_aIconImageView = content->findChild<QLabel*>(u"aIconImageView"_s);
    m_aHeadTitleTF = content->findChild<QLabel*>(u"aHeadTitleTF"_s);
    m_aHeadTextTF = content->findChild<QLabel*>(u"aHeadTextTF"_s);
    m_aHeadBaseView = content->findChild<QVBaseTradeView*>(u"aHeadBaseView"_s);
    m_aDowmBaseView = content->findChild<QVBaseTradeView*>(u"aDowmBaseView"_s);
    m_aAccountTF = content->findChild<QLabel*>(u"aAccountTF"_s);
    m_aPasswordTF = content->findChild<QLabel*>(u"aPasswordTF"_s);
    m_aInputAccountTF = content->findChild<QLineEdit*>(u"aInputAccountTF"_s);
    m_aInputPasswordTF = content->findChild<QLineEdit*>(u"aInputPasswordTF"_s);
    m_aFreeRegisterButton = content->findChild<WTButton*>(u"aFreeRegisterButton"_s);
    m_aCancelButton = content->findChild<WTButton*>(u"aCancelButton"_s);
    m_aOKLoginButton = content->findChild<WTButton*>(u"aOKLoginButton"_s);
    m_hoverViewForLoginBtn = content->findChild<QVBaseView*>(u"hoverViewForLoginBtn"_s);
}

void JYMoniLoginWindowController::connectButtons()
{
    // Buttons not found in the layout are skipped, so only present ones get a click handler.
    const std::pair<WTButton*, void (JYMoniLoginWindowController::*)()> actions[] = {
        {m_aFreeRegisterButton, &JYMoniLoginWindowController::clickAFreeRegisterButton},
        {m_aCancelButton, &JYMoniLoginWindowController::clickACancelButton},
        {m_aOKLoginButton, &JYMoniLoginWindowController::clickAOKLoginButton},
    };
    for (const auto& [pressed, action] : actions) {
        if (pressed)
            connect(pressed, &QAbstractButton::clicked, this, action);
    }
}

void JYMoniLoginWindowController::windowWillClose(const Notification& notification)
{
    QVBaseTradeWindow::windowWillClose(notification);
    // Closing clears the password field and returns the login button to idle, so a reopened window
    // starts empty.
    resetJYMoniLoginWindowController();
}

void JYMoniLoginWindowController::clickAFreeRegisterButton()
{
    tools::openURLToSafariWithURLStr(endpoints().registrationPage());
}

void JYMoniLoginWindowController::clickACancelButton()
{
    close();
}

void JYMoniLoginWindowController::clickAOKLoginButton()
{
    const QString account = textOf(m_aInputAccountTF);
    const QString password = textOf(m_aInputPasswordTF);
    // The account is checked before the password, so only the first missing entry is reported and
    // focused.
    if (tools::isNilOrEmpty(account)) {
        showMissing(AccountMissing, m_aInputAccountTF);
        return;
    }
    if (tools::isNilOrEmpty(password)) {
        showMissing(PasswordMissing, m_aInputPasswordTF);
        return;
    }
    // Progress is shown before either branch, and later failures end it through setIdle.
    TradeLoginForm::showLoginStarted(m_aOKLoginButton, m_hoverViewForLoginBtn, timers(), this);
    // When the account is the one already logged into quotes, the quote server step is skipped.
    if (account == bridge().aQuotaAccount())
        moniTradeLoginWithAccount(account, password);
    else
        switchQuoteLogin(account, password);
}

void JYMoniLoginWindowController::showMissing(const QString& message, QLineEdit* field)
{
    tools::showAlertToWindow(window(), NoticeTitle, message, JYThemesManage::shareInstance().alert_Image_CautionPic(),
                             false, nullptr, m_with.alerts);
    if (field)
        field->setFocus();
}

// The login manager keeps its blocks and runs them again at every later verification: only the
// first answer belongs to this login.
void JYMoniLoginWindowController::switchQuoteLogin(const QString& account, const QString& password)
{
    UserEntity user;
    user.setUserName(account);
    user.setPassword(password);
    // The login blocks can run after this window is gone; the guarded pointer makes them do
    // nothing then.
    const QPointer<JYMoniLoginWindowController> self(this);
    // One flag shared by both blocks: std::exchange returns the old value and sets it, so
    // whichever block runs first proceeds and every later call sees true.
    const auto answered = std::make_shared<bool>(false);
    quoteLogin().connectToQuotaServer(
        QuoteLoginService::ChangeAccount, user,
        [self, answered](const UserEntity& loggedIn) {
            if (self && !std::exchange(*answered, true))
                self->moniTradeLoginWithAccount(loggedIn.userName(), loggedIn.password());
        },
        [self, answered](const QString& message) {
            // An empty failure message is ignored without taking the flag, so a later real answer
            // can still act.
            if (!self || tools::isNilOrEmpty(message) || std::exchange(*answered, true))
                return;
            // The failure UI work is moved to the GUI thread and checked again, since the window
            // may close before it runs.
            MainQueue::post([self, message] {
                if (self)
                    self->resetForMoniLoginFailWithError(message);
            });
        });
}

void JYMoniLoginWindowController::moniTradeLoginWithAccount(const QString& account, const QString& password)
{
    const QString userId = bridge().aQuotaUserID();
    // Without a quote user id the request cannot name the user, so the login stops here.
    if (tools::isNilOrEmpty(account) || tools::isNilOrEmpty(password) || tools::isNilOrEmpty(userId))
        return;
    // The request manager is built on first use and kept for later logins.
    if (!m_aActivateMoniHttpRequest) {
        m_aActivateMoniHttpRequest = std::make_unique<JYHTTPRequestManage>(
            this, endpoints().tradeWebHost(),
            JYHTTPRequestManage::Collaborators{m_with.http, m_with.endpoints, m_with.config});
    }
    // A recorded activation skips the HTTP round trip.
    if (isActivated(userId)) {
        sendMoniLoginWithAccount(account, password);
        return;
    }
    // The send dictionary stays here; only the id goes to the service.
    m_aActivateMoniHttpRequest->jsonRequestWithMethod(
        JYHTTPRequestManage::GetMethod, ActivationPath, {{UserIdKey, userId}},
        {{UserIdKey, userId}, {AccountKey, account}, {PasswordKey, password}});
}

void JYMoniLoginWindowController::xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source,
                                                          const QVariantMap& sendDic)
{
    // Only map-shaped answers from the trade web host count; any other successful request is
    // ignored.
    if (request.toString().contains(endpoints().tradeWebHost()) && source.typeId() == QMetaType::QVariantMap)
        activationAnswered(source.toMap(), sendDic);
}

void JYMoniLoginWindowController::activationAnswered(const QVariantMap& reply, const QVariantMap& sendDic)
{
    const QString userId = sendDic.value(UserIdKey).toString();
    // The id is taken from the send dictionary, not the reply; the login continues whatever the
    // error code, and only the listed codes are recorded.
    if (!tools::isNilOrEmpty(userId) && ActivatedCodes.contains(reply.value(u"errorcode"_s).toString()))
        rememberActivation(userId);
    QString account;
    QString password;
    if (loginTextsOf(sendDic, account, password))
        sendMoniLoginWithAccount(account, password);
}

// The activation is tried again at the next login.
void JYMoniLoginWindowController::requestFailure(const QUrl& request, const QString&, const QVariantMap& sendDic)
{
    QString account;
    QString password;
    if (request.toString().contains(endpoints().tradeWebHost()) && loginTextsOf(sendDic, account, password))
        sendMoniLoginWithAccount(account, password);
}

bool JYMoniLoginWindowController::loginTextsOf(const QVariantMap& sendDic, QString& account, QString& password)
{
    account = sendDic.value(AccountKey).toString();
    password = sendDic.value(PasswordKey).toString();
    // Both texts must be non-empty, otherwise no login is sent after the activation answer.
    return !tools::isNilOrEmpty(account) && !tools::isNilOrEmpty(password);
}

// The list holds "-<id>" pieces; an id counts only as a whole piece, so that "12" is not taken
// for activated, nor cut out of, "-123".
bool JYMoniLoginWindowController::isActivated(const QString& userId) const
{
    return activatedUsers().contains(userId);
}

void JYMoniLoginWindowController::rememberActivation(const QString& userId)
{
    QStringList pieces = activatedUsers();
    // Already-recorded ids are not stored twice.
    if (pieces.contains(userId))
        return;
    pieces << userId;
    storeActivatedUsers(pieces);
}

// The separators stay.
void JYMoniLoginWindowController::forgetActivation(const QString& userId)
{
    if (tools::isNilOrEmpty(userId))
        return;
    QStringList pieces = activatedUsers();
    // Every piece equal to the id becomes empty: forgetting 12 in "-12-345" stores "--345".
    std::replace(pieces.begin(), pieces.end(), userId, QString());
    storeActivatedUsers(pieces);
}

QStringList JYMoniLoginWindowController::activatedUsers() const
{
    // A missing key reads as an empty string, which counts as no activated users.
    return config().GetConfigValue(SystemSection, ActivatedUsersKey, QString()).split(ActivationSeparator);
}

void JYMoniLoginWindowController::storeActivatedUsers(const QStringList& pieces) const
{
    config().SetConfigValue(SystemSection, ActivatedUsersKey, pieces.join(ActivationSeparator));
}

void JYMoniLoginWindowController::sendMoniLoginWithAccount(const QString& account, const QString& password)
{
    if (tools::isNilOrEmpty(account) || tools::isNilOrEmpty(password))
        return;
    // The id is read now, when the login is sent, and carried into the block, not read when broker
    // info arrives.
    const QString userId = bridge().aQuotaUserID();
    const QPointer<JYMoniLoginWindowController> self(this);
    brokers().getMoniServerInfoWithSucceedBlock(
        [self, userId, account, password](const QString& broker, const QString& connectMode, const QString& yybid) {
            if (!self)
                return;
            tradeLoginModel login;
            login.setStrUserid(userId);
            login.setStrAccount(account);
            login.setStrBroker(broker);
            login.setStrUniqueQsid(connectMode);
            login.setStrYybid(yybid);
            login.setStrAccType(u"0"_s);
            login.setStrCrypt(u"AC"_s);
            login.setStrTradePwd(password);
            login.setStrCommPwd(self->config().defaultCommPassword());
            // With no user model available the login is silently not sent.
            if (const std::shared_ptr<UserModel> simulated = self->users().getOneUserModel()) {
                // Marking the user simulated is what lets moniLoginSuccess accept its success
                // notification.
                simulated->setIsMoniUser(true);
                simulated->tradeLogin(&login);
            }
        });
}

// On a delivery thread: only the test here, the rest on the GUI thread.
void JYMoniLoginWindowController::moniLoginSuccess(const Notification& notification)
{
    // Successes of real accounts are ignored, as are notifications without a user model.
    const auto account = notification.object.value<std::shared_ptr<UserModel>>();
    if (!account || !account->isMoniUser())
        return;
    // The life token is checked on the GUI thread because the window may be destroyed before the
    // posted block runs.
    MainQueue::post([this, life = lifeToken()] {
        if (life.expired())
            return;
        // After one progress step the bar is shown full, then the window closes.
        timers().singleShot(TradeLoginForm::ProgressStep, this, [this] {
            updateLoginProgress(1.0);
            close();
        });
    });
}

// On a delivery thread, as above. Failures of real accounts are the broker login window's.
void JYMoniLoginWindowController::moniLoginFail(const Notification& notification)
{
    const QVariantMap failure = notification.object.toMap();
    // Only failures flagged with the string YES belong to this window.
    if (failure.value(u"IsMoniUser"_s).toString() != QLatin1String("YES"))
        return;
    // The error text is copied into the block so the notification need not outlive the post.
    MainQueue::post([this, life = lifeToken(), error = failure.value(u"Error"_s).toString()] {
        if (!life.expired())
            resetForMoniLoginFailWithError(error);
    });
}

void JYMoniLoginWindowController::resetJYMoniLoginWindowController()
{
    if (m_aInputPasswordTF)
        m_aInputPasswordTF->clear();
    // Focus goes back to the account field after both fields are cleared.
    clearAndFocus(m_aInputAccountTF);
    setIdle();
}

void JYMoniLoginWindowController::resetForMoniLoginFailWithError(const QString& error)
{
    // An empty error only returns the button to idle, with no alert and no field cleared.
    if (!tools::isNilOrEmpty(error)) {
        tools::showAlertToWindow(alertWindow(), WarningTitle, error,
                                 JYThemesManage::shareInstance().alert_Image_CautionPic(), false, nullptr, m_with.alerts);
        // Errors about the account clear both fields; others clear only the password.
        if (TradeLoginForm::errorPointsAtAccount(error)) {
            if (m_aInputPasswordTF)
                m_aInputPasswordTF->clear();
            clearAndFocus(m_aInputAccountTF);
        } else {
            clearAndFocus(m_aInputPasswordTF);
        }
        // An error containing OpenAccountWord drops the user's recorded activation, so the next
        // login sends the activation request again.
        if (error.contains(OpenAccountWord))
            forgetActivation(bridge().aQuotaUserID());
    }
    setIdle();
}

void JYMoniLoginWindowController::setIdle()
{
    TradeLoginForm::showLoginIdle(m_aOKLoginButton, m_hoverViewForLoginBtn);
}

QWidget* JYMoniLoginWindowController::alertWindow() const
{
    // A failure can arrive after this window is hidden; the alert then goes to the visible main
    // window.
    if (jyWindow() && jyWindow()->isVisible())
        return jyWindow();
    return bridge().visibleMainWindow();
}

void JYMoniLoginWindowController::updateLoginProgress(double fraction)
{
    TradeLoginForm::showProgress(m_hoverViewForLoginBtn, fraction);
}

void JYMoniLoginWindowController::upThemes()
{
    upWindowThemes();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (m_aIconImageView)
        m_aIconImageView->setPixmap(BundleImage::named(u"logo"_s));
    if (m_aOKLoginButton) {
        m_aOKLoginButton->setCornerRadius(CornerRadius);
        m_aOKLoginButton->setTitleColor(skin.jyMoniLoginWindowController_Button_LoginOk_TextColor());
        m_aOKLoginButton->setHighlightTitleColor(skin.jyMoniLoginWindowController_Button_LoginOk_TextColor());
        m_aOKLoginButton->setBackgroundColor(skin.jyMoniLoginWindowController_Button_LoginOk_BgColor());
        m_aOKLoginButton->setHighlightBackgroundColor(skin.jyMoniLoginWindowController_Button_LoginOk_HighlightBgColor());
    }
    // Cancel and free registration share the plain button colours; the login button alone has its
    // own.
    for (WTButton* plain : {m_aCancelButton.data(), m_aFreeRegisterButton.data()}) {
        if (!plain)
            continue;
        plain->setTitleColor(skin.button_MouseExitTextColor());
        plain->setHighlightTitleColor(skin.button_MouseExitTextColor());
        plain->setMouseEnteredTitleColor(skin.button_MouseEnteredTextColor());
    }
    WidgetPalette::setColor(m_aHeadTitleTF, {QPalette::WindowText},
                            skin.jyMoniLoginWindowController_Label_Title_TextColor());
    for (QLabel* caption : {m_aHeadTextTF.data(), m_aAccountTF.data(), m_aPasswordTF.data()})
        WidgetPalette::setColor(caption, {QPalette::WindowText}, skin.laber_TextColor());
    // Password gets focus first and account last, so the account field ends up focused.
    for (QLineEdit* field : {m_aInputPasswordTF.data(), m_aInputAccountTF.data()}) {
        TradeFieldSkin::apply(field);
        if (field)
            field->setFocus();
    }
}

// This and the accessors below return the injected collaborator, or the shared instance when
// m_with holds null.
QuoteLoginService& JYMoniLoginWindowController::quoteLogin() const
{
    return injectedOrShared(m_with.quoteLogin, &QuoteLoginService::sharedInstance);
}

TradeAndQuotaMutual& JYMoniLoginWindowController::bridge() const
{
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
}

servercfgManager& JYMoniLoginWindowController::brokers() const
{
    return injectedOrShared(m_with.brokers, &servercfgManager::shareInstance);
}

UserManager& JYMoniLoginWindowController::users() const
{
    return injectedOrShared(m_with.users, &UserManager::shareInstance);
}

const configmanager& JYMoniLoginWindowController::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

const Endpoints& JYMoniLoginWindowController::endpoints() const
{
    return injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
}

TimerFactory& JYMoniLoginWindowController::timers() const
{
    return injectedOrShared(m_with.timers, &TimerFactory::sharedInstance);
}
