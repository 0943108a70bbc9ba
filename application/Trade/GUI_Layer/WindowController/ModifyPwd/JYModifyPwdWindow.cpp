#include "Trade/GUI_Layer/WindowController/ModifyPwd/JYModifyPwdWindow.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/TimerFactory.h"
#include "Public/CustomInfo.h"
#include "Trade/CResponceHandle.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Base/ToolMenuBarSkin.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemView.h"
#include "Trade/GUI_Layer/WindowController/ModifyPwd/IsSimplePassword.h"
#include "Trade/GUI_Layer/WindowController/ModifyPwd/JYModifyPwdWindowLayout.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserInfoModel.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/tools.h"

#include "trade_client/CTradeResponse.h"
#include "trade_client/TradeRequestTransforms.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <utility>

namespace Layout = JYModifyPwdWindowLayout;

namespace {

const char* const TagProperty = "tag";
constexpr qsizetype MinimumPasswordLength = 6;
// The trade library reports a reply under its request type's low 12 bits.
constexpr int ReplyTypeMask = 0xFFF;

struct PasswordKind
{
    quint64 bit;
    QStringView name;
    int reqType;
    int mmlx;
    QStringView changedMessage;
    bool needsNewLogin;
};

constexpr PasswordKind Kinds[] = {
    {JYModifyPwdWindow::TradePassword, u"交易密码", 0x1001, 0x405, u"修改交易密码成功，请重新登录", true},
    {JYModifyPwdWindow::FundPassword, u"资金密码", 0x404, 0x462, u"修改资金密码成功！", false},
    {JYModifyPwdWindow::CommPassword, u"通讯密码", 0xF, 0x406, u"修改通讯密码成功，请重新登录", true},
};

constexpr quint64 KnownKinds =
    JYModifyPwdWindow::TradePassword | JYModifyPwdWindow::FundPassword | JYModifyPwdWindow::CommPassword;

const PasswordKind* kindOf(quint64 bit)
{
    for (const PasswordKind& kind : Kinds) {
        if (kind.bit == bit)
            return &kind;
    }
    return nullptr;
}

const PasswordKind* kindOfReply(unsigned short replyType)
{
    for (const PasswordKind& kind : Kinds) {
        if ((kind.reqType & ReplyTypeMask) == replyType)
            return &kind;
    }
    return nullptr;
}

QString nameOf(quint64 bit)
{
    const PasswordKind* kind = kindOf(bit);
    return kind ? kind->name.toString() : QString();
}

QString textOf(const QLineEdit* field)
{
    return field ? field->text() : QString();
}

quint64 tagOf(const QObject* object)
{
    return object->property(TagProperty).toULongLong();
}

} // namespace

JYModifyPwdWindow::JYModifyPwdWindow()
    : JYModifyPwdWindow(Collaborators{})
{
}

JYModifyPwdWindow::JYModifyPwdWindow(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_users(collaborators.users ? *collaborators.users : UserManager::shareInstance())
    , m_alerts(collaborators.alerts)
    , m_timers(collaborators.timers ? *collaborators.timers : TimerFactory::sharedInstance())
    , m_customInfo(collaborators.customInfo ? *collaborators.customInfo : CustomInfo::sharedInstance())
    , m_layouts(collaborators.layouts)
{
}

JYModifyPwdWindow::~JYModifyPwdWindow() = default;

JYModifyPwdWindow& JYModifyPwdWindow::shareInstance()
{
    static auto* const instance = new JYModifyPwdWindow;
    return *instance;
}

void JYModifyPwdWindow::setUserInfoItemView(JYUserInfoItemView* view)
{
    m_userInfoItemView = view;
}

JYUserInfoItemView* JYModifyPwdWindow::userInfoItemView() const
{
    return m_userInfoItemView;
}

void JYModifyPwdWindow::setJyModPwdTypes(quint64 types)
{
    m_jyModPwdTypes = (types & KnownKinds) ? types : DefaultTypes;
    if (hasModPwdType(m_jyModPwdCurrType))
        return;
    for (const PasswordKind& kind : Kinds) {
        if (hasModPwdType(kind.bit)) {
            m_jyModPwdCurrType = kind.bit;
            return;
        }
    }
}

bool JYModifyPwdWindow::hasModPwdType(quint64 kind) const
{
    return (m_jyModPwdTypes & kind) != 0;
}

void JYModifyPwdWindow::setModPwdType(quint64 kinds, quint64 mask)
{
    setJyModPwdTypes(kinds | (m_jyModPwdTypes & ~mask));
}

void JYModifyPwdWindow::setJyModPwdCurrType(quint64 kind)
{
    if (kind == m_jyModPwdCurrType)
        return;
    m_jyModPwdCurrType = kind;
    _resetBySelectedBtn();
}

QWidget* JYModifyPwdWindow::loadWindow()
{
    return loadLayoutWindow(QString(Layout::Name), m_layouts);
}

void JYModifyPwdWindow::windowDidLoad()
{
    QVBaseTradeWindow::windowDidLoad();
    findOutlets();
    connectActions();
    _initJYModPwdTypes();
    _setTags();
    _setMenuToolBtns();
    upThemes();
}

void JYModifyPwdWindow::findOutlets()
{
    QWidget* own = jyWindow();
    m_headToolMenuView = outlet<QVBaseTradeView>(own, Layout::HeadToolMenuView);
    m_jymmBtn = outlet<WTButton>(own, Layout::JymmBtn);
    m_zjmmBtn = outlet<WTButton>(own, Layout::ZjmmBtn);
    m_txmmBtn = outlet<WTButton>(own, Layout::TxmmBtn);
    m_oldPwdLabel = outlet<QLabel>(own, Layout::OldPwdLabel);
    m_currPwdLabel = outlet<QLabel>(own, Layout::CurrPwdLabel);
    m_pwdCfmLabel = outlet<QLabel>(own, Layout::PwdCfmLabel);
    m_oldPwdTextField = outlet<QLineEdit>(own, Layout::OldPwdTextField);
    m_currPwdTextField = outlet<QLineEdit>(own, Layout::CurrPwdTextField);
    m_pwdCfmTextField = outlet<QLineEdit>(own, Layout::PwdCfmTextField);
    m_cancelBtn = outlet<WTButton>(own, Layout::CancelBtn);
    m_okBtn = outlet<WTButton>(own, Layout::OkBtn);
}

void JYModifyPwdWindow::connectActions()
{
    for (WTButton* button : {m_jymmBtn.data(), m_zjmmBtn.data(), m_txmmBtn.data()}) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, [this, button] { onMenuBtnClicked(button); });
    }
    if (m_cancelBtn)
        connect(m_cancelBtn, &QAbstractButton::clicked, this, &JYModifyPwdWindow::onCancel);
    if (m_okBtn)
        connect(m_okBtn, &QAbstractButton::clicked, this, &JYModifyPwdWindow::onOK);
}

void JYModifyPwdWindow::_initJYModPwdTypes()
{
    const qint64 types = m_customInfo.isQSCustomizedVersion()
                             ? m_customInfo.getIntegerValueOfKey(QStringLiteral("MODPWDTYPE"), DefaultTypes)
                             : DefaultTypes;
    setJyModPwdTypes(static_cast<quint64>(types));
}

void JYModifyPwdWindow::_setTags()
{
    const std::pair<QObject*, quint64> tags[] = {
        {m_jymmBtn, TradePassword},      {m_zjmmBtn, FundPassword},      {m_txmmBtn, CommPassword},
        {m_oldPwdLabel, 1},              {m_oldPwdTextField, 1},         {m_currPwdLabel, 2},
        {m_currPwdTextField, 2},         {m_pwdCfmLabel, 3},             {m_pwdCfmTextField, 3},
    };
    for (const auto& [object, tag] : tags) {
        if (object)
            object->setProperty(TagProperty, tag);
    }
}

// Once, on loading: the offered buttons stay the same for the life of the window.
void JYModifyPwdWindow::_setMenuToolBtns()
{
    for (WTButton* button : {m_jymmBtn.data(), m_zjmmBtn.data(), m_txmmBtn.data()}) {
        if (!button)
            continue;
        if (hasModPwdType(tagOf(button)))
            m_toolBarButtons.append(button);
        else
            button->hide();
    }
    if (m_toolBarButtons.isEmpty()) {
        showError(QStringLiteral("无可修改密码"));
        return;
    }
    // A single kind needs no switch.
    if (m_toolBarButtons.size() == 1) {
        m_toolBarButtons.front()->hide();
        return;
    }
    layOutToolBarButtons();
}

// Side by side, centred in the strip.
void JYModifyPwdWindow::layOutToolBarButtons()
{
    int widths = 0;
    for (const WTButton* button : std::as_const(m_toolBarButtons))
        widths += button->width();
    const int stripWidth = m_headToolMenuView ? m_headToolMenuView->width() : 0;
    int x = static_cast<int>(std::floor((stripWidth - widths) * 0.5));
    for (WTButton* button : std::as_const(m_toolBarButtons)) {
        button->move(x, button->y());
        x += button->width();
    }
}

void JYModifyPwdWindow::_resetBySelectedBtn()
{
    const QString name = nameOf(m_jyModPwdCurrType);
    if (m_oldPwdLabel)
        m_oldPwdLabel->setText(QStringLiteral("原") + name + QStringLiteral(":"));
    if (m_currPwdLabel)
        m_currPwdLabel->setText(QStringLiteral("新") + name + QStringLiteral(":"));
    emptyFields();
    if (m_oldPwdTextField)
        m_oldPwdTextField->setFocus();
    setSelectedButtonWithTag(m_jyModPwdCurrType);
}

// setText rather than clear: clear keeps the removed text in the field's undo history.
void JYModifyPwdWindow::emptyFields()
{
    for (QLineEdit* field : {m_oldPwdTextField.data(), m_currPwdTextField.data(), m_pwdCfmTextField.data()}) {
        if (field)
            field->setText(QString());
    }
}

void JYModifyPwdWindow::setSelectedButtonWithTag(quint64 kind)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    for (WTButton* button : std::as_const(m_toolBarButtons)) {
        const bool selected = tagOf(button) == kind;
        const QColor background =
            selected ? skin.button_ToolMenuSelected_BgColor() : skin.button_ToolMenuNoSelected_BgColor();
        const QColor title =
            selected ? skin.button_ToolMenuSelected_TextColor() : skin.button_ToolMenuNoSelected_TextColor();
        button->setBackgroundColor(background);
        button->setHighlightBackgroundColor(background);
        button->setTitleColor(title);
        button->setHighlightTitleColor(title);
        if (m_isToolBarBtnUpThemes) {
            button->setRightBorder(true);
            button->setTopBorder(true);
            button->setBottomBorder(true);
            button->setBorderColor(skin.broder_Color());
            button->setBorderWidth(skin.border_Width());
            button->update();
        }
    }
    m_isToolBarBtnUpThemes = false;
}

void JYModifyPwdWindow::onMenuBtnClicked(QObject* sender)
{
    const auto* button = qobject_cast<WTButton*>(sender);
    if (button && tagOf(button) != m_jyModPwdCurrType)
        setJyModPwdCurrType(tagOf(button));
}

void JYModifyPwdWindow::onCancel()
{
    _resetBySelectedBtn();
    close();
}

void JYModifyPwdWindow::onOK()
{
    if (const std::optional<QString> error = formError()) {
        showError(*error);
        return;
    }
    acceptForm();
}

std::optional<QString> JYModifyPwdWindow::formError() const
{
    const QString oldPwd = textOf(m_oldPwdTextField);
    const QString newPwd = textOf(m_currPwdTextField);
    const QString confirmation = textOf(m_pwdCfmTextField);
    if (oldPwd.isEmpty())
        return QStringLiteral("请输入") + nameOf(m_jyModPwdCurrType);
    // An account that stored no password has nothing to compare with.
    const std::optional<QString> stored = _getOldPwd();
    if (stored && !stored->isEmpty() && *stored != oldPwd)
        return QStringLiteral("密码输入错误，请重新输入");
    if (newPwd.isEmpty())
        return QStringLiteral("密码不能为空，请输入新密码");
    if (newPwd.size() < MinimumPasswordLength)
        return QStringLiteral("密码长度不能小于6位，请重新输入");
    if (newPwd == oldPwd)
        return QStringLiteral("新密码不得与原密码相同，请重新输入");
    if (confirmation.isEmpty())
        return QStringLiteral("请确认新密码");
    if (confirmation != newPwd)
        return QStringLiteral("两次密码输入不一致，请重新输入");
    return std::nullopt;
}

std::optional<QString> JYModifyPwdWindow::_getOldPwd() const
{
    const std::shared_ptr<UserModel> account = m_users.getActiveUser();
    if (!account)
        return std::nullopt;
    const auto details = account->lockUserInfo();
    const UserInfoModel& info = account->getUserInfo();
    if (m_jyModPwdCurrType == TradePassword)
        return info.strJymm();
    if (m_jyModPwdCurrType == CommPassword)
        return info.strTxmm();
    return std::nullopt;
}

void JYModifyPwdWindow::acceptForm()
{
    if (!m_modPwdParam)
        m_modPwdParam = std::make_unique<ModPwdParam>();
    m_pwdNew = textOf(m_currPwdTextField);
    m_modPwdParam->setStrNewPwd(m_pwdNew);
    m_modPwdParam->setStrOldPwd(textOf(m_oldPwdTextField));
    m_modPwdParam->setNReqType(0);
    if (!m_customInfo.getBooleanValueOfKey(QStringLiteral("SimplePasswordCheck"), true) || !IsSimplePassword(m_pwdNew)) {
        _sendModPwdRequest();
        return;
    }
    showAlert(QStringLiteral("错误"), QStringLiteral("新密码过于简单，确定继续吗？"), true, [this](int response) {
        if (response != tools::AlertFirstButton) {
            forgetPendingChange();
            return;
        }
        _sendModPwdRequest();
        _resetBySelectedBtn();
    });
}

void JYModifyPwdWindow::_sendModPwdRequest()
{
    const PasswordKind* kind = kindOf(m_jyModPwdCurrType);
    const std::shared_ptr<UserModel> account = m_users.getActiveUser();
    // A change forgotten while its warning was up (the window closed) is not sent.
    if (account && kind && m_modPwdParam && !m_modPwdParam->strNewPwd().isEmpty()) {
        QString zjzh;
        {
            const auto details = account->lockUserInfo();
            zjzh = account->getUserInfo().strZjzh();
        }
        const QString oldPwd = m_modPwdParam->strOldPwd();
        const QString newPwd = m_modPwdParam->strNewPwd();
        TradeRequest request(&m_users);
        request.setNsInsid(getInstanceID());
        request.setDelegate(this);
        request.setRequestParamInteger(TRT_KEY_TYPE, kind->reqType);
        request.setRequestParamStr("ymm", oldPwd);
        request.setRequestParamStr("xmm", newPwd);
        request.setRequestParamStr(TRT_KEY_MKCODE, "");
        request.setRequestParamStr("scdm", "");
        request.setRequestParamStr("xd_local_setcode", "");
        // Which holder account a password change concerns is not the client's to say.
        request.setRequestParamStr(TRT_KEY_GDZH, "");
        request.setRequestParamStr("zjzh", zjzh);
        request.setRequestParamInteger("mmlx", kind->mmlx);
        request.setRequestParamInteger("zhlx", 0);
        if (kind->bit == FundPassword) {
            request.setRequestParamStr(TRT_KEY_YHZZMM, oldPwd);
            request.setRequestParamStr(TRT_KEY_NEWPWD, newPwd);
        }
        account->sendRequest(&request);
    }
    forgetPendingChange();
}

void JYModifyPwdWindow::forgetPendingChange()
{
    if (m_modPwdParam)
        m_modPwdParam->resetData();
    m_pwdNew = QString();
}

int JYModifyPwdWindow::OnTradeRsponceNotify(CTradeResponse* response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (!reply)
        return 0;
    const ReplyOutcome outcome = outcomeOf(*reply);
    handOverToMainQueue(response, [this, outcome](const pendrel::CTLRefPtr<CTradeReplyData>&) { showOutcome(outcome); });
    return 0;
}

// On the trade-library thread: reads the reply only.
JYModifyPwdWindow::ReplyOutcome JYModifyPwdWindow::outcomeOf(const CTradeReplyData& reply)
{
    if (CResponceHandle::hasError(reply)) {
        CResponceHandle::traceFailedReply(reply);
        return {replyText(reply, "errormsg"), false, false};
    }
    const PasswordKind* kind = kindOfReply(reply.GetReplyType());
    if (!kind)
        return {QStringLiteral("修改密码成功，请牢记新密码"), true, false};
    return {kind->changedMessage.toString(), true, kind->needsNewLogin};
}

void JYModifyPwdWindow::showOutcome(const ReplyOutcome& outcome)
{
    if (outcome.succeeded)
        emptyFields();
    const QString title = outcome.succeeded ? QStringLiteral("提示") : QStringLiteral("警告");
    if (!outcome.logout) {
        showAlert(title, outcome.message, false, nullptr);
        return;
    }
    // The old password is void at the broker: the account logs out whatever else is on screen,
    // without waiting for this answer's turn among the alerts. The answer goes on the opener's
    // window, which stays when this one closes.
    m_timers.singleShot(LogoutDelay, this, [this] { _tradeLogout(); });
    showAlert(title, outcome.message, false, nullptr, m_userInfoItemView ? m_userInfoItemView->window() : nullptr);
}

void JYModifyPwdWindow::_tradeLogout()
{
    onCancel();
    if (m_userInfoItemView)
        m_userInfoItemView->loginOutEvent();
}

void JYModifyPwdWindow::upThemes()
{
    upWindowThemes();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (m_headToolMenuView)
        ToolMenuBarSkin::apply(*m_headToolMenuView);
    m_isToolBarBtnUpThemes = true;
    _resetBySelectedBtn();
    for (WTButton* button : {m_okBtn.data(), m_cancelBtn.data()}) {
        if (!button)
            continue;
        button->setCornerRadius(3);
        button->setTitleColor(skin.jyLoginWindow_Button_LoginOk_TextColor());
        button->setHighlightTitleColor(skin.jyLoginWindow_Button_LoginOk_TextColor());
        button->setBackgroundColor(skin.jyLoginWindow_Button_LoginOk_BgColor());
        button->setHighlightBackgroundColor(skin.jyLoginWindow_Button_LoginOk_HighlightBgColor());
    }
    for (QLabel* label : {m_oldPwdLabel.data(), m_currPwdLabel.data(), m_pwdCfmLabel.data()})
        WidgetPalette::setColor(label, {QPalette::WindowText}, skin.laber_TextColor());
    for (QLineEdit* field : {m_oldPwdTextField.data(), m_currPwdTextField.data(), m_pwdCfmTextField.data()}) {
        WidgetPalette::setColor(field, {QPalette::Text}, skin.textField_TextColor());
        WidgetPalette::setColor(field, {QPalette::Base}, skin.textField_BgColor());
    }
}

void JYModifyPwdWindow::showError(const QString& message)
{
    showAlert(QStringLiteral("错误"), message, false, nullptr);
}

void JYModifyPwdWindow::showAlert(const QString& title, const QString& message, bool withCancel,
                                  std::function<void(int response)> handler, QWidget* on)
{
    auto answered = [self = QPointer<JYModifyPwdWindow>(this), handler = std::move(handler)](int response) {
        if (self && handler)
            handler(response);
    };
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    tools::showAlertToWindow(on ? on : jyWindow(), title, message,
                             title == QStringLiteral("提示") ? skin.alert_Image_NormalPic() : skin.alert_Image_CautionPic(),
                             withCancel, std::move(answered), m_alerts);
}

// However the window closes, the typed passwords and a change still waiting for its warning's
// answer go.
void JYModifyPwdWindow::windowWillClose(const Notification& notification)
{
    QVBaseTradeWindow::windowWillClose(notification);
    emptyFields();
    forgetPendingChange();
}
