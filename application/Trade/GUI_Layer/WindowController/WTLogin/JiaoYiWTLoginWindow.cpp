/*
 * The trade-account login window, a single shared instance built from the shared login form
 * layout. Showing it fills the broker list; picking a broker refills the servers, account types,
 * saved accounts and crypt kinds, and the crypt kind chooses between a locally drawn five-digit
 * code and a comm password field. Login checks the form, fills a tradeLoginModel and hands it to
 * the user model; success or failure comes back as notifications on a delivery thread and is
 * carried to the GUI thread. Success saves the account under the broker's key in the config and
 * closes the window; failure alerts and clears the secrets.
 */
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindow.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButtonTitleStyle.h"
#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/BundleImage.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/NSComboboxEx.h"
#include "Trade/GUI_Layer/Controls/TradeFieldSkin.h"
#include "Trade/GUI_Layer/Controls/TradeLoginForm.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/Controls/comboitemview.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsWindow.h"
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindowLayout.h"
#include "Trade/GUI_Layer/WindowController/WTLogin/SavedAccountList.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/configmanager.h"
#include "Trade/servercfgManager.h"
#include "Trade/tools.h"
#include "Trade/tradeLoginModel.h"
#include "Trade/trademodulemanager.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;
namespace Layout = JiaoYiWTLoginWindowLayout;

namespace {

const QString SystemSection = u"system"_s;
// Config key under SystemSection that holds the broker of the last saved login; it is used
// whenever no broker name is asked for.
const QString LastBrokerKey = u"WT_LASK_BROKER"_s;
// Appended to the broker key to store the account last selected for that broker.
const QString SelectedSuffix = u"-seled"_s;
// Completed with brokerKey(); a value stored under it becomes the login's default comm password.
const QString DefaultCommPasswordPrefix = u"WT_DEFCOMMPWD_"_s;
const QString NoticeTitle = u"提示"_s;
const QString WarningTitle = u"警告"_s;
const QString CodeLabel = u"验证码"_s;
const QString QovanLabel = u"Qovan加密"_s;
const QString QovanHTLabel = u"Qovan加密(HT)"_s;
const QString CommPasswordCaption = u"通讯密码"_s;
const QString QovanCrypt = u"QOVAN"_s;
const QString HTCrypt = u"HT"_s;
const QString DefaultAccountTypeLabel = u"资金帐户"_s;
const QString DefaultAccountTypeCode = u"0"_s;
// Passed to CustomInfo::isQS; only for that build does checking the save box show SaveNotice.
const QString SaveNoticeBuild = u"MORV"_s;
const QString SaveNotice = u"记住账号后，账号信息等加密保存在客户端安装目录下，敬请知悉，注意保护信息安全。"_s;
// Also the number of QLabel children the code view must have before layOutCode places the digits.
constexpr int CodeLength = 5;
constexpr int CodeFontSize = 14;
constexpr int PlaceholderFontSize = 12;
constexpr double CornerRadius = 3.0;

// The crypt kinds a broker may name, in the form of the data: name and label.
const QList<std::pair<QString, QString>> CryptKinds = {
    {QovanCrypt, QovanLabel},
    {u"AC"_s, CodeLabel},
    {HTCrypt, QovanHTLabel},
};

QMap<QString, QString> cryptTypeDic()
{
    // Inverts CryptKinds to map label to name, so the label chosen in the combo gives back the
    // name sent with the login; for example CodeLabel maps to "AC".
    QMap<QString, QString> labels;
    for (const auto& [name, label] : CryptKinds)
        labels.insert(label, name);
    return labels;
}

QString textOf(const QLineEdit* field)
{
    // These helpers accept null because the outlets are QPointers, which stay null if the layout
    // lacks the named child.
    return field ? field->text() : QString();
}

void clearField(QLineEdit* field)
{
    if (field)
        field->clear();
}

void focusField(QWidget* field)
{
    if (field)
        field->setFocus();
}

// A modulus below 1 (a small drawing area) counts as 1: no offset.
quint32 offsetWithin(quint32 random, double span)
{
    // For example a span of 7.6 floors to 7, giving an offset of 0 to 6; a span of 0.4 becomes 1
    // and the offset is always 0.
    const auto modulus = static_cast<quint32>(std::max(1.0, std::floor(span)));
    return random % modulus;
}

} // namespace

// Empty Collaborators, so every accessor at the end falls back to the shared instance.
JiaoYiWTLoginWindow::JiaoYiWTLoginWindow()
    : JiaoYiWTLoginWindow(Collaborators{})
{
}

// The base class gets the injected notification center; the label-to-name map is built once per
// window.
JiaoYiWTLoginWindow::JiaoYiWTLoginWindow(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_with(collaborators)
    , m_cryptTypeDic(cryptTypeDic())
{
}

JiaoYiWTLoginWindow::~JiaoYiWTLoginWindow() = default;

// The trade module starts first, so that the first login does not wait for it.
JiaoYiWTLoginWindow& JiaoYiWTLoginWindow::shareInstance()
{
    // The local static is initialised once, even with concurrent callers, and the window is never
    // deleted.
    static auto* const instance = [] {
        trademodulemanager::shareInstance();
        return new JiaoYiWTLoginWindow;
    }();
    return *instance;
}

QWidget* JiaoYiWTLoginWindow::loadWindow()
{
    // The layout is looked up by Layout::Name in the injected or shared layout registry.
    return TradeLoginForm::loginWindow(u"交易登录"_s, QString(Layout::Name), m_with.layouts);
}

void JiaoYiWTLoginWindow::windowDidLoad()
{
    // Order matters: the outlets must be found before the controls are connected, the account list
    // gets its row delegate, and the themes are applied.
    QVBaseTradeWindow::windowDidLoad();
    findElements(window());
    connectControls();
    observeLogins();
    m_comboUserId->setTableViewDelegate(this);
    upThemes();
}

void JiaoYiWTLoginWindow::findElements(QWidget* content)
{
    // Each outlet is found by object name; most methods use these pointers without a check, so the
    // layout must provide every one.
    m_loginBaseView = content->findChild<QVBaseTradeView*>(u"loginBaseView"_s);
    m_logoImageView = content->findChild<QLabel*>(u"logoImageView"_s);
    m_brokerLabel = content->findChild<QLabel*>(u"brokerLabel"_s);
    m_comboBrokerList = content->findChild<QComboBox*>(u"comboBrokerList"_s);
    m_serverLaber = content->findChild<QLabel*>(u"serverLaber"_s);
    m_comboServerList = content->findChild<QComboBox*>(u"comboServerList"_s);
    m_zhlxLabel = content->findChild<QLabel*>(u"zhlxLabel"_s);
    m_comboZhlx = content->findChild<NSComboboxEx*>(u"comboZhlx"_s);
    m_userIDLabel = content->findChild<QLabel*>(u"userIDLabel"_s);
    m_comboUserId = content->findChild<NSComboboxEx*>(u"comboUserId"_s);
    m_chkSaveUser = content->findChild<QCheckBox*>(u"chkSaveUser"_s);
    m_passwordLabel = content->findChild<QLabel*>(u"passwordLabel"_s);
    m_passwordTextField = content->findChild<QLineEdit*>(u"passwordTextField"_s);
    m_jiamiTypeLabel = content->findChild<QLabel*>(u"jiamiTypeLabel"_s);
    m_comboCrypt = content->findChild<QComboBox*>(u"comboCrypt"_s);
    m_jiamiPasswordLabel = content->findChild<QLabel*>(u"jiamiPasswordLabel"_s);
    m_CommPasswordTextField = content->findChild<QLineEdit*>(u"CommPasswordTextField"_s);
    m_jiamiYZMTextField = content->findChild<QLineEdit*>(u"jiamiYZMTextField"_s);
    m_jiamiTypeForYZMBtn = content->findChild<WTButton*>(u"jiamiTypeForYZMBtn"_s);
    m_jiamiTypeForYZMView = content->findChild<QVBaseView*>(u"jiamiTypeForYZMView"_s);
    m_loginBtn = content->findChild<WTButton*>(u"loginBtn"_s);
    m_AddQsButton = content->findChild<WTButton*>(u"AddQsButton"_s);
    m_aCancelButton = content->findChild<WTButton*>(u"aCancelButton"_s);
    m_hoverViewForLoginBtn = content->findChild<QVBaseView*>(u"hoverViewForLoginBtn"_s);
}

// The broker's choice refills everything that depends on it; the other lists tell their
// selection apart by their identifiers.
void JiaoYiWTLoginWindow::connectControls()
{
    connect(m_loginBtn, &QAbstractButton::clicked, this, &JiaoYiWTLoginWindow::clickLoginBtn);
    connect(m_jiamiTypeForYZMBtn, &QAbstractButton::clicked, this, &JiaoYiWTLoginWindow::clickYZMButton);
    connect(m_AddQsButton, &QAbstractButton::clicked, this, &JiaoYiWTLoginWindow::onAddBroker);
    connect(m_aCancelButton, &QAbstractButton::clicked, this, &JiaoYiWTLoginWindow::clickACancelButton);
    connect(m_chkSaveUser, &QAbstractButton::clicked, this, &JiaoYiWTLoginWindow::onClickSaveUserID);
    connect(m_comboBrokerList, &QComboBox::activated, this, &JiaoYiWTLoginWindow::onChangeBroker);
    for (QComboBox* combo : {m_comboServerList.data(), m_comboCrypt.data(), static_cast<QComboBox*>(m_comboUserId.data())})
        connect(combo, &QComboBox::activated, this, [this, combo] { cyrptComboChanged(combo); });
}

void JiaoYiWTLoginWindow::observeLogins()
{
    // Both observers run on the delivery thread; the handlers only test the payload there and post
    // the rest.
    center().addObserver(this, QString(AppNotification::wtlogin_success),
                         [this](const Notification& notification) { loginSuccess(notification); });
    center().addObserver(this, QString(AppNotification::wtlogin_fail),
                         [this](const Notification& notification) { loginFail(notification); });
}

void JiaoYiWTLoginWindow::showWindow()
{
    QVBaseTradeWindow::showWindow();
    shouldReloadData();
}

void JiaoYiWTLoginWindow::shouldReloadData()
{
    const QString quoteUserId = bridge().aQuotaUserID();
    // The list is filled at once from what is already known, before any broker request returns.
    fillBrokerListWithSelectedName(QString());
    // The broker request goes out once per quote user id, and never in customised builds or
    // without a quote user.
    if (customInfo().isQSCustomizedVersion() || tools::isNilOrEmpty(quoteUserId) || quoteUserId == m_userId)
        return;
    m_userId = quoteUserId;
    // The QPointer lets a reply that arrives after the window is destroyed do nothing; success and
    // failure both refill the list.
    const QPointer<JiaoYiWTLoginWindow> self(this);
    const auto refill = [self] {
        if (self)
            self->fillBrokerListWithSelectedName(QString());
    };
    brokers().requestBrokerWithUserid(m_userId, refill, [refill](const QString&) { refill(); });
}

void JiaoYiWTLoginWindow::fillBrokerListWithSelectedName(const QString& name)
{
    if (!m_comboBrokerList)
        return;
    // An empty name means the broker remembered in the config under LastBrokerKey.
    const QString wanted = name.isEmpty() ? config().GetConfigValue(SystemSection, LastBrokerKey, QString()) : name;
    const QString oldBroker = m_comboBrokerList->currentText();
    m_comboBrokerList->clear();
    const QStringList names = brokers().getBrokerNameListArray();
    m_comboBrokerList->addItems(names);
    if (!names.isEmpty())
        m_comboBrokerList->setCurrentIndex(isHaveBroker(wanted, names) ? int(names.indexOf(wanted)) : 0);
    const QString newBroker = brokerText();
    // The dependent lists are kept when the same non-empty broker is still chosen and its servers
    // are already listed or it has none; onChangeBroker would otherwise clear the typed account
    // and the secrets.
    if (newBroker == oldBroker && !newBroker.isEmpty()
        && (m_comboServerList->count() > 0 || brokers().getServerListByBroker(newBroker).isEmpty()))
        return;
    onChangeBroker();
}

bool JiaoYiWTLoginWindow::isHaveBroker(const QString& name, const QStringList& brokerNameListArray)
{
    // An empty name never matches, even if the list holds an empty entry.
    return !name.isEmpty() && brokerNameListArray.contains(name);
}

void JiaoYiWTLoginWindow::onChangeBroker()
{
    fillServerList();
    fillAccountType();
    fillUserListFromProfile();
    // Crypt is filled last because it calls changeAuthType, which clears the code and comm
    // password fields.
    fillCrypt();
}

// Shown only: the login does not name the server.
void JiaoYiWTLoginWindow::fillServerList()
{
    m_comboServerList->clear();
    if (!brokerText().isEmpty())
        m_comboServerList->addItems(brokers().getServerListByBroker(brokerText()));
}

// Entries "code-label" joined by "|"; an entry without exactly one "-" is dropped.
void JiaoYiWTLoginWindow::fillAccountType()
{
    m_comboZhlx->clear();
    m_accountTypeDic.clear();
    if (tools::isNilOrEmpty(brokerText()))
        return;
    const QString types = brokers().getAccountTypeByName(brokerText());
    // The map runs from label to code; unparsable or empty data falls back to the default account
    // type alone.
    m_accountTypeDic = tools::splitOppositeString(types, u"|"_s, u"-"_s).value_or(tools::KeyValues());
    if (m_accountTypeDic.isEmpty()) {
        m_accountTypeDic.insert(DefaultAccountTypeLabel, DefaultAccountTypeCode);
        m_comboZhlx->addItem(DefaultAccountTypeLabel);
        return;
    }
    // The combo follows the order in the data; for example "0-A|1-B|1-B" lists A and B once each,
    // with A mapped to "0" and B to "1".
    for (const QString& entry : types.split(u'|')) {
        const QStringList parts = entry.split(u'-');
        if (parts.size() == 2 && m_accountTypeDic.contains(parts.back()) && m_comboZhlx->findText(parts.back()) < 0)
            m_comboZhlx->addItem(parts.back());
    }
}

// The kinds the window knows, each once, in the broker's order; none known: the Qovan kind alone.
void JiaoYiWTLoginWindow::fillCrypt()
{
    m_comboCrypt->clear();
    if (tools::isNilOrEmpty(brokerText()))
        return;
    // For example "HT|AC|XX|HT" lists QovanHTLabel then CodeLabel: XX is unknown and the second HT
    // is skipped.
    for (const QString& name : brokers().getAuthTypeByName(brokerText()).split(u'|')) {
        const auto kind = std::find_if(CryptKinds.begin(), CryptKinds.end(),
                                       [&name](const auto& known) { return known.first == name; });
        if (kind != CryptKinds.end() && m_comboCrypt->findText(kind->second) < 0)
            m_comboCrypt->addItem(kind->second);
    }
    if (m_comboCrypt->count() == 0)
        m_comboCrypt->addItem(QovanLabel);
    // The first kind is selected and the fields are switched to match it.
    m_comboCrypt->setCurrentIndex(0);
    changeAuthType();
}

void JiaoYiWTLoginWindow::changeAuthType()
{
    // Both inputs are cleared on every change, so a value typed for one kind is never sent with
    // another.
    clearField(m_jiamiYZMTextField);
    clearField(m_CommPasswordTextField);
    const QString label = cryptLabel();
    const bool code = label == CodeLabel;
    // An unknown label, such as an empty combo, leaves the fields as they are.
    if (!code && label != QovanLabel && label != QovanHTLabel)
        return;
    // The code kind shows a freshly drawn code and the code field; the Qovan kinds hide the code
    // and show the comm password.
    updateYZMWithHidden(!code);
    m_jiamiYZMTextField->setVisible(code);
    m_CommPasswordTextField->setVisible(!code);
    m_jiamiPasswordLabel->setText(code ? CodeLabel : CommPasswordCaption);
}

// The broker's choice goes through onChangeBroker; the server's choice changes nothing.
void JiaoYiWTLoginWindow::cyrptComboChanged(QComboBox* sender)
{
    // The identifier is the property the layout sets on each list.
    const QString identifier = sender ? sender->property(Layout::IdentifierProperty).toString() : QString();
    if (identifier == Layout::CryptListId) {
        changeAuthType();
    } else if (identifier == Layout::UserIdListId && accountText() != m_comboUserIdValue) {
        m_comboUserIdValue = accountText();
        clearSecrets();
    }
}

void JiaoYiWTLoginWindow::clickLoginBtn()
{
    if (!checkForm())
        return;
    // The button shows the started state before the request goes out.
    TradeLoginForm::showLoginStarted(m_loginBtn, m_hoverViewForLoginBtn, timers(), this);
    tradeLogin();
}

bool JiaoYiWTLoginWindow::checkForm()
{
    // The checks run in order and stop at the first failure: account, password, then for the code
    // kind only that the code is typed and matches.
    if (tools::isNilOrEmpty(accountText())) {
        showFormAlert(NoticeTitle, u"请输入账号"_s, m_comboUserId);
        return false;
    }
    if (tools::isNilOrEmpty(textOf(m_passwordTextField))) {
        showFormAlert(NoticeTitle, u"请输入密码"_s, m_passwordTextField);
        return false;
    }
    if (cryptLabel() != CodeLabel)
        return true;
    if (tools::isNilOrEmpty(textOf(m_jiamiYZMTextField))) {
        showFormAlert(NoticeTitle, u"请输入%1"_s.arg(cryptLabel()), m_jiamiYZMTextField);
        // A failed code check draws a new code, so each attempt faces a fresh one.
        updateYZMWithHidden(false);
        return false;
    }
    // The comparison is against the code drawn locally in drawCode.
    if (textOf(m_jiamiYZMTextField) != m_jiamiTypeForYZMStr) {
        showFormAlert(WarningTitle, u"验证码错误"_s, m_jiamiYZMTextField);
        updateYZMWithHidden(false);
        m_jiamiYZMTextField->clear();
        return false;
    }
    return true;
}

void JiaoYiWTLoginWindow::showFormAlert(const QString& title, const QString& message, QWidget* field)
{
    // A caution alert with no cancel and no handler; focus then moves to the offending field.
    tools::showAlertToWindow(window(), title, message, JYThemesManage::shareInstance().alert_Image_CautionPic(), false,
                             nullptr, m_with.alerts);
    focusField(field);
}

// The passwords live in the model only until the account's session has taken them.
void JiaoYiWTLoginWindow::tradeLogin()
{
    tradeLoginModel login;
    fillLoginModel(login);
    // Without a user model the login is not sent.
    if (const std::shared_ptr<UserModel> account = users().getOneUserModel()) {
        account->setIsMoniUser(false);
        account->tradeLogin(&login);
    }
}

void JiaoYiWTLoginWindow::fillLoginModel(tradeLoginModel& login) const
{
    const QString broker = brokerText();
    login.setStrUserid(m_userId);
    login.setStrAccount(accountText());
    login.setStrBroker(broker);
    login.setStrUniqueQsid(brokers().getBrokerIdByName(broker));
    login.setStrYybid(brokers().getYybidByName(broker));
    login.setStrAccType(accountTypeCode());
    // For example the label QovanHTLabel gives "HT", which goes out as QOVAN with HT mode set;
    // CodeLabel gives "AC" unchanged; an empty name becomes QOVAN.
    const QString crypt = m_cryptTypeDic.value(cryptLabel());
    login.setStrCrypt(tools::isNilOrEmpty(crypt) || crypt == HTCrypt ? QovanCrypt : crypt);
    login.setBHTMode(crypt == HTCrypt);
    login.setStrTradePwd(textOf(m_passwordTextField));
    const QString brokerDefault =
        config().GetConfigValue(SystemSection, DefaultCommPasswordPrefix + brokerKey(), QString());
    // The broker's default comm password is set only when one is configured for that broker's key.
    if (!tools::isNilOrEmpty(brokerDefault))
        login.setStrDefCommPWD(brokerDefault);
    const QString commPassword = textOf(m_CommPasswordTextField);
    // An empty comm field sends the config's default comm password.
    login.setStrCommPwd(tools::isNilOrEmpty(commPassword) ? config().defaultCommPassword() : commPassword);
}

void JiaoYiWTLoginWindow::clickYZMButton()
{
    updateYZMWithHidden(false);
}

void JiaoYiWTLoginWindow::updateYZMWithHidden(bool hidden)
{
    m_jiamiTypeForYZMBtn->setHidden(hidden);
    m_jiamiTypeForYZMView->setHidden(hidden);
    if (hidden)
        return;
    drawCode();
    layOutCode();
}

void JiaoYiWTLoginWindow::drawCode()
{
    // Each digit is uniform in 0 to 9, drawn from the injected or global generator.
    m_jiamiTypeForYZMStr.clear();
    for (int digit = 0; digit < CodeLength; ++digit)
        m_jiamiTypeForYZMStr += QChar(char16_t(u'0' + random().bounded(10)));
    // The five labels are created once; later calls only draw a new string.
    if (m_jiamiTypeForYZMView->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size() == CodeLength)
        return;
    for (int digit = 0; digit < CodeLength; ++digit) {
        auto* label = new QLabel(m_jiamiTypeForYZMView);
        QFont font = label->font();
        font.setPixelSize(CodeFontSize);
        label->setFont(font);
        // Clicks pass through the digits to what lies beneath them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->show();
    }
}

// Each digit in its own fifth of the area, a little to the right and down, in its own colour
// whose components stay below 1.
void JiaoYiWTLoginWindow::layOutCode()
{
    const QList<QLabel*> labels = m_jiamiTypeForYZMView->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // If the label count does not match the code length, nothing is laid out.
    if (labels.size() != m_jiamiTypeForYZMStr.size())
        return;
    const double width = m_jiamiTypeForYZMView->width();
    const double height = m_jiamiTypeForYZMView->height();
    // For example with width 100 and height 30: fifth is 20, the x offset is random % 2, giving x
    // = 20k + 1 or 20k + 2, and y is random % 3, so 0 to 2.
    const double fifth = width / CodeLength;
    for (int k = 0; k < labels.size(); ++k) {
        const auto x = static_cast<float>(k * fifth + offsetWithin(random().generate(), fifth * 0.1) + 1);
        const quint32 y = offsetWithin(random().generate(), height * 0.1);
        labels[k]->setGeometry(int(x), int(y), int(fifth), int(height));
        QColor color;
        // Each component is 0 to 254 over 255, so it stays below 1.
        color.setRgbF(float(random().generate() % 255) / 255.0f, float(random().generate() % 255) / 255.0f,
                      float(random().generate() % 255) / 255.0f, 1.0f);
        WidgetPalette::setColor(labels[k], {QPalette::WindowText}, color);
        labels[k]->setText(m_jiamiTypeForYZMStr.mid(k, 1));
    }
}

void JiaoYiWTLoginWindow::updateLoginProgress(double fraction)
{
    TradeLoginForm::showProgress(m_hoverViewForLoginBtn, fraction);
}

// On a delivery thread: only the test here, the rest on the GUI thread.
void JiaoYiWTLoginWindow::loginSuccess(const Notification& notification)
{
    const auto account = notification.object.value<std::shared_ptr<UserModel>>();
    // The payload carries the UserModel; simulated accounts are left to the simulated login.
    if (!account || account->isMoniUser())
        return;
    // m_life expires when the window is destroyed, so the posted work is skipped then even though
    // it captured this.
    MainQueue::post([this, life = std::weak_ptr<const bool>(m_life)] {
        if (life.expired())
            return;
        // After one progress step the bar is completed, the account saved, and the list refilled
        // from the profile, which now holds the save; then the window closes.
        timers().singleShot(TradeLoginForm::ProgressStep, this, [this] {
            updateLoginProgress(1.0);
            saveUserId();
            fillUserListFromProfile();
            close();
        });
    });
}

// On a delivery thread, as above. Failures of simulated accounts are the simulated login's.
void JiaoYiWTLoginWindow::loginFail(const Notification& notification)
{
    // The failure payload must be a map carrying IsMoniUser and Error.
    if (notification.object.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap failure = notification.object.toMap();
    if (failure.value(u"IsMoniUser"_s).toString() == QLatin1String("YES"))
        return;
    // The error text is copied out before posting, so the map is not shared across threads.
    MainQueue::post([this, life = std::weak_ptr<const bool>(m_life), error = failure.value(u"Error"_s).toString()] {
        if (!life.expired())
            showLoginFailure(error);
    });
}

void JiaoYiWTLoginWindow::showLoginFailure(const QString& error)
{
    // An empty error shows no alert, but the form is still reset.
    if (!tools::isNilOrEmpty(error)) {
        tools::showAlertToWindow(alertWindow(), WarningTitle, error,
                                 JYThemesManage::shareInstance().alert_Image_CautionPic(), false, nullptr, m_with.alerts);
        // Focus goes to the account list when the error points at the account, otherwise to the
        // password field.
        focusField(TradeLoginForm::errorPointsAtAccount(error) ? static_cast<QWidget*>(m_comboUserId.data())
                                                               : m_passwordTextField.data());
    }
    resetAllData();
}

QWidget* JiaoYiWTLoginWindow::alertWindow() const
{
    // The failure may arrive after this window is hidden; the alert then goes to the visible main
    // window.
    if (jyWindow() && jyWindow()->isVisible())
        return jyWindow();
    return bridge().visibleMainWindow();
}

void JiaoYiWTLoginWindow::resetAllData()
{
    clearSecrets();
    TradeLoginForm::showLoginIdle(m_loginBtn, m_hoverViewForLoginBtn);
    // The code kind gets a new code after every reset.
    if (cryptLabel() == CodeLabel)
        updateYZMWithHidden(false);
}

void JiaoYiWTLoginWindow::clearSecrets()
{
    clearField(m_passwordTextField);
    clearField(m_CommPasswordTextField);
    clearField(m_jiamiYZMTextField);
}

void JiaoYiWTLoginWindow::windowWillClose(const Notification& notification)
{
    QVBaseTradeWindow::windowWillClose(notification);
    // The reset is posted so it runs after the close completes; the QPointer skips it if the
    // window is gone by then.
    MainQueue::post([self = QPointer<JiaoYiWTLoginWindow>(this)] {
        if (!self)
            return;
        focusField(self->m_comboUserId);
        self->resetAllData();
    });
}

void JiaoYiWTLoginWindow::clickACancelButton()
{
    close();
}

void JiaoYiWTLoginWindow::onAddBroker()
{
    AddQsWindow& adding = addBroker();
    // The add-broker window opens as a sheet on this window.
    adding.beginSheet(window());
    const QPointer<JiaoYiWTLoginWindow> self(this);
    adding.shouldReloadDataWithAddSucceedBlock([self](const QString& brokerName) {
        // The new broker is selected only while this window is still a shown sheet.
        if (self && self->isSheet() && self->window()->isVisible())
            self->fillBrokerListWithSelectedName(brokerName);
    });
}

// ---- Saved accounts ----

void JiaoYiWTLoginWindow::saveUserId()
{
    const QString account = accountText();
    // An empty account saves nothing.
    if (tools::isNilOrEmpty(account))
        return;
    // An unchecked box removes the account from the broker's saved list instead.
    if (!m_chkSaveUser->isChecked()) {
        deleteFromUserList(account);
        return;
    }
    const QString key = brokerKey();
    // The account is added as newest to this broker's list, recorded as its selection, and the
    // broker is remembered for the next showing.
    SavedAccountList saved = SavedAccountList::fromStored(config().GetConfigValue(SystemSection, key, QString()));
    saved.addNewest(account, accountTypeCode());
    config().SetConfigValue(SystemSection, key, saved.toStored());
    config().SetConfigValue(SystemSection, key + SelectedSuffix, account);
    config().SetConfigValue(SystemSection, LastBrokerKey, brokerText());
}

// Every entry of the account goes, whatever account type it was saved with.
void JiaoYiWTLoginWindow::deleteFromUserList(const QString& account)
{
    const QString key = brokerKey();
    const QString stored = config().GetConfigValue(SystemSection, key, QString());
    // There is nothing to do for an empty account or an empty stored list.
    if (account.isEmpty() || stored.isEmpty())
        return;
    SavedAccountList saved = SavedAccountList::fromStored(stored);
    saved.removeAccount(account);
    // An emptied list is stored as an empty string, and the broker's selection is cleared too.
    config().SetConfigValue(SystemSection, key, saved.isEmpty() ? QString() : saved.toStored());
    config().SetConfigValue(SystemSection, key + SelectedSuffix, QString());
}

void JiaoYiWTLoginWindow::fillUserListFromProfile()
{
    // The list, its typed text and all secrets are cleared before the broker's saved accounts are
    // read.
    m_comboUserId->clear();
    m_comboUserId->clearEditText();
    clearSecrets();
    const QString key = brokerKey();
    const QStringList accounts =
        SavedAccountList::fromStored(config().GetConfigValue(SystemSection, key, QString())).accounts();
    if (accounts.isEmpty())
        return;
    m_comboUserId->addItems(accounts);
    const QString selected = config().GetConfigValue(SystemSection, key + SelectedSuffix, QString());
    // With no stored selection the first account is chosen.
    m_comboUserId->setCurrentIndex(selected.isEmpty() ? 0 : int(accounts.indexOf(selected)));
}

void JiaoYiWTLoginWindow::deleteComboItem(const QString& account)
{
    if (account.isEmpty())
        return;
    deleteFromUserList(account);
    // The account goes from both the config and the list, and the selection and text are left
    // empty.
    m_comboUserId->removeItem(m_comboUserId->findText(account));
    m_comboUserId->setCurrentIndex(-1);
    m_comboUserId->clearEditText();
    m_comboUserId->setTableViewDelegate();
}

QWidget* JiaoYiWTLoginWindow::tableView(NSComboboxEx& comboBox, int row)
{
    // Each row is a comboitemview loaded from its layout and showing the row's text; a failed load
    // gives no row.
    auto* rowView = qobject_cast<comboitemview*>(
        tools::loadFormNibName(QString::fromLatin1(comboitemview::LayoutName), m_with.layouts));
    if (!rowView)
        return nullptr;
    // The row's actions are reported to this window.
    rowView->setComboItemDelegate(this);
    rowView->tfShowText()->setText(comboBox.itemText(row));
    return rowView;
}

void JiaoYiWTLoginWindow::onClickSaveUserID(bool checked)
{
    // The notice appears only when the box is checked, and only in the build SaveNoticeBuild
    // names.
    if (checked && customInfo().isQS(SaveNoticeBuild))
        tools::showAlertToWindow(jyWindow(), WarningTitle, SaveNotice,
                                 JYThemesManage::shareInstance().alert_Image_CautionPic(), false, nullptr, m_with.alerts);
}

// ---- Texts of the form ----

QString JiaoYiWTLoginWindow::brokerText() const
{
    return m_comboBrokerList->currentText();
}

QString JiaoYiWTLoginWindow::brokerKey() const
{
    // The saved accounts, the selection and the default comm password are all kept under this
    // broker's key.
    return brokers().getQsidAndYybridByName(brokerText());
}

QString JiaoYiWTLoginWindow::accountText() const
{
    // The combo's current text, so a typed account counts as well as a listed one.
    return m_comboUserId->currentText();
}

QString JiaoYiWTLoginWindow::cryptLabel() const
{
    return m_comboCrypt->currentText();
}

// "0" unless the label names a usable code.
QString JiaoYiWTLoginWindow::accountTypeCode() const
{
    // For example the label "B" with the map {B: "1"} gives "1"; an empty label or an unknown one
    // gives "0".
    const QString code = m_accountTypeDic.value(m_comboZhlx->currentText());
    return tools::isNilOrEmpty(m_comboZhlx->currentText()) || tools::isNilOrEmpty(code) ? DefaultAccountTypeCode
                                                                                          : code;
}

// ---- Skin ----

void JiaoYiWTLoginWindow::jyWindowShouldReloadThemes()
{
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void JiaoYiWTLoginWindow::upThemes()
{
    upWindowThemes();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    m_logoImageView->setPixmap(BundleImage::named(skin.jyLoginWindow_ImageView_Logo_Pic()));
    // The add and login buttons share one styling, with the same title colour when highlighted.
    const std::tuple<WTButton*, QColor, QColor, QColor> filled[] = {
        {m_AddQsButton, skin.jyLoginWindow_Button_Add_TextColor(), skin.jyLoginWindow_Button_Add_BgColor(),
         skin.jyLoginWindow_Button_Add_HighlightBgColor()},
        {m_loginBtn, skin.jyLoginWindow_Button_LoginOk_TextColor(), skin.jyLoginWindow_Button_LoginOk_BgColor(),
         skin.jyLoginWindow_Button_LoginOk_HighlightBgColor()},
    };
    for (const auto& [button, title, background, highlight] : filled) {
        button->setCornerRadius(CornerRadius);
        button->setTitleColor(title);
        button->setHighlightTitleColor(title);
        button->setBackgroundColor(background);
        button->setHighlightBackgroundColor(highlight);
    }
    // The cancel button has no fill; only its title colour changes on hover.
    m_aCancelButton->setTitleColor(skin.button_MouseExitTextColor());
    m_aCancelButton->setHighlightTitleColor(skin.button_MouseExitTextColor());
    m_aCancelButton->setMouseEnteredTitleColor(skin.button_MouseEnteredTextColor());
    for (QLabel* caption : {m_brokerLabel, m_serverLaber, m_zhlxLabel, m_userIDLabel, m_passwordLabel,
                            m_jiamiTypeLabel, m_jiamiPasswordLabel})
        WidgetPalette::setColor(caption, {QPalette::WindowText}, skin.laber_TextColor());
    QVButtonTitleStyle::setTextColor(m_chkSaveUser, skin.button_TextColor());
    applySkinToControls();
    // Customised builds hide the broker choice and the add-broker button.
    const bool customised = customInfo().isQSCustomizedVersion();
    for (QWidget* brokerChoice : {static_cast<QWidget*>(m_brokerLabel.data()), static_cast<QWidget*>(m_comboBrokerList.data()),
                                  static_cast<QWidget*>(m_AddQsButton.data())})
        brokerChoice->setHidden(customised);
    focusField(m_comboUserId);
}

void JiaoYiWTLoginWindow::applySkinToControls()
{
    const std::pair<QLineEdit*, QString> placeholders[] = {
        {m_comboUserId->lineEdit(), u"请输入交易帐户"_s},
        {m_passwordTextField, u"请输入交易密码"_s},
        {m_jiamiYZMTextField, u"请输入验证码"_s},
        {m_CommPasswordTextField, u"没有可不填"_s},
    };
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    for (const auto& [field, placeholder] : placeholders) {
        // The pixel size set here applies to the whole field, typed text as well as placeholder.
        field->setPlaceholderText(placeholder);
        QFont font = field->font();
        font.setPixelSize(PlaceholderFontSize);
        field->setFont(font);
        WidgetPalette::setColor(field, {QPalette::PlaceholderText}, skin.textField_PlaceholderTextColor());
    }
    QWidget* const controls[] = {m_comboBrokerList.data(), m_comboServerList.data(),      m_comboZhlx.data(),
                                 m_comboUserId.data(),     m_comboCrypt.data(),           m_passwordTextField.data(),
                                 m_CommPasswordTextField.data(), m_jiamiYZMTextField.data()};
    // Every combo and input gets the shared trade field skin.
    for (QWidget* control : controls)
        TradeFieldSkin::apply(control);
}

// ---- Collaborators ----

TradeAndQuotaMutual& JiaoYiWTLoginWindow::bridge() const
{
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
}

servercfgManager& JiaoYiWTLoginWindow::brokers() const
{
    return injectedOrShared(m_with.brokers, &servercfgManager::shareInstance);
}

UserManager& JiaoYiWTLoginWindow::users() const
{
    return injectedOrShared(m_with.users, &UserManager::shareInstance);
}

const configmanager& JiaoYiWTLoginWindow::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

const CustomInfo& JiaoYiWTLoginWindow::customInfo() const
{
    return injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
}

TimerFactory& JiaoYiWTLoginWindow::timers() const
{
    return injectedOrShared(m_with.timers, &TimerFactory::sharedInstance);
}

AddQsWindow& JiaoYiWTLoginWindow::addBroker() const
{
    return injectedOrShared(m_with.addBroker, &AddQsWindow::shareInstance);
}

QRandomGenerator& JiaoYiWTLoginWindow::random() const
{
    // The injected generator when one is given, else Qt's global one; every digit, offset and
    // colour of the code is drawn through it.
    return m_with.random ? *m_with.random : *QRandomGenerator::global();
}
