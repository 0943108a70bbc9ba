/*
 * Runs the change-password window. windowDidLoad finds the widgets, wires the buttons, reads the
 * offered password kinds from the requester, tags widgets with their kind or row, and keeps one
 * switch button per offered kind. m_jyModPwdCurrType drives the labels, the selected button and
 * the kind that is sent. onOK has the requester check the form, may ask about a simple password,
 * and then sends the change through the requester. The trade reply is read in
 * OnTradeRsponceNotify, shown on the main queue, and may log the account out.
 */
#include "Trade/GUI_Layer/WindowController/ModifyPwd/JYModifyPwdWindow.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/TimerFactory.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Base/ToolMenuBarSkin.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemView.h"
#include "Trade/GUI_Layer/WindowController/ModifyPwd/JYModifyPwdWindowLayout.h"
#include "Trade/tools.h"

#include "trade_client/CTradeResponse.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <utility>

namespace Layout = JYModifyPwdWindowLayout;

namespace {

// A dynamic property holding a button's password kind, or the row number of a label or field;
// tagOf reads it back.
const char* const TagProperty = "tag";

QString textOf(const QLineEdit* field)
{
    return field ? field->text() : QString();
}

quint64 tagOf(const QObject* object)
{
    // An untagged object reads as 0, which hasModPwdType treats as not offered; object must not be
    // null.
    return object->property(TagProperty).toULongLong();
}

} // namespace

JYModifyPwdWindow::JYModifyPwdWindow()
    : JYModifyPwdWindow(Collaborators{})
{
}

JYModifyPwdWindow::JYModifyPwdWindow(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_alerts(collaborators.alerts)
    , m_timers(collaborators.timers ? *collaborators.timers : TimerFactory::sharedInstance())
    , m_layouts(collaborators.layouts)
    , m_requester(*this, [this] { return getInstanceID(); }, collaborators.users, collaborators.customInfo)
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
    // The current kind is chosen again from the new mask and assigned directly, so the labels and
    // button colours are not refreshed here.
    m_jyModPwdTypes = PasswordChangeRequester::offeredKinds(types);
    m_jyModPwdCurrType = PasswordChangeRequester::currentKindIn(m_jyModPwdTypes, m_jyModPwdCurrType);
}

bool JYModifyPwdWindow::hasModPwdType(quint64 kind) const
{
    return (m_jyModPwdTypes & kind) != 0;
}

void JYModifyPwdWindow::setModPwdType(quint64 kinds, quint64 mask)
{
    // Example: with 0b011 offered, setModPwdType(0b100, 0b001) keeps 0b010, drops 0b001 and adds
    // 0b100, giving 0b110 before offeredKinds narrows it.
    setJyModPwdTypes(kinds | (m_jyModPwdTypes & ~mask));
}

void JYModifyPwdWindow::setJyModPwdCurrType(quint64 kind)
{
    // Choosing the current kind again keeps what has been typed.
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
    // The order matters: outlets must exist before wiring and tagging, kinds before
    // _setMenuToolBtns filters by them, and upThemes runs last because its reset colours the
    // filtered buttons.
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
    setJyModPwdTypes(m_requester.customisedKinds());
}

void JYModifyPwdWindow::_setTags()
{
    // Each button takes its kind's bit; labels and fields take row numbers 1 to 3, paired by row.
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
        // Depends on _setTags having run, since an untagged button reads 0 and is hidden.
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
        // The lone button is hidden but stays in m_toolBarButtons, so it is still coloured as
        // selected.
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
    // Example: in a 300-wide strip, two 100-wide buttons start at floor((300-200)/2)=50 and 150; a
    // missing or narrower strip gives a negative start.
    int x = static_cast<int>(std::floor((stripWidth - widths) * 0.5));
    for (WTButton* button : std::as_const(m_toolBarButtons)) {
        button->move(x, button->y());
        x += button->width();
    }
}

void JYModifyPwdWindow::_resetBySelectedBtn()
{
    const QString name = PasswordChangeRequester::kindName(m_jyModPwdCurrType);
    if (m_oldPwdLabel)
        m_oldPwdLabel->setText(QStringLiteral("原") + name + QStringLiteral(":"));
    if (m_currPwdLabel)
        m_currPwdLabel->setText(QStringLiteral("新") + name + QStringLiteral(":"));
    // Every kind switch, theme refresh and cancel wipes what was typed.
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
        // Borders are set only on the pass right after upThemes raised the flag; later selections
        // change only the colours.
        if (m_isToolBarBtnUpThemes) {
            button->setRightBorder(true);
            button->setTopBorder(true);
            button->setBottomBorder(true);
            button->setBorderColor(skin.broder_Color());
            button->setBorderWidth(skin.border_Width());
            button->update();
        }
    }
    // Cleared even when there are no buttons, so borders are applied at most once per theme
    // refresh.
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
    // A message from the requester refuses the form and nothing is sent; missing fields are passed
    // as empty text.
    if (const std::optional<QString> error = m_requester.formError(
            m_jyModPwdCurrType, textOf(m_oldPwdTextField), textOf(m_currPwdTextField), textOf(m_pwdCfmTextField))) {
        showError(*error);
        return;
    }
    acceptForm();
}

void JYModifyPwdWindow::acceptForm()
{
    // Made once and reused, it holds the pending old and new passwords until they are sent or
    // forgotten.
    if (!m_modPwdParam)
        m_modPwdParam = std::make_unique<ModPwdParam>();
    m_pwdNew = textOf(m_currPwdTextField);
    m_modPwdParam->setStrNewPwd(m_pwdNew);
    m_modPwdParam->setStrOldPwd(textOf(m_oldPwdTextField));
    m_modPwdParam->setNReqType(0);
    // A password the requester does not flag is sent at once; a flagged one waits for the alert's
    // answer, with the change held in m_modPwdParam.
    if (!m_requester.needsSimpleWarning(m_pwdNew)) {
        _sendModPwdRequest();
        return;
    }
    showAlert(QStringLiteral("错误"), QStringLiteral("新密码过于简单，确定继续吗？"), true, [this](int response) {
        if (response != tools::AlertFirstButton) {
            // Any answer other than the first button drops the pending change.
            forgetPendingChange();
            return;
        }
        // Only a confirmed send clears the fields here; the direct path above leaves them until a
        // successful reply empties them.
        _sendModPwdRequest();
        _resetBySelectedBtn();
    });
}

// A change forgotten while its warning was up (the window closed) is not sent.
void JYModifyPwdWindow::_sendModPwdRequest()
{
    if (m_modPwdParam)
        m_requester.sendChange(m_jyModPwdCurrType, m_modPwdParam->strOldPwd(), m_modPwdParam->strNewPwd());
    // Once handed to the requester, the typed new password is dropped from memory.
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
    // The reply is read here; handOverToMainQueue moves only the display, and the lambda ignores
    // its packet and uses the outcome read here.
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (!reply)
        return 0;
    const ReplyOutcome outcome = PasswordChangeRequester::readReply(*reply);
    handOverToMainQueue(response, [this, outcome](const pendrel::CTLRefPtr<CTradeReplyData>&) { showOutcome(outcome); });
    return 0;
}

void JYModifyPwdWindow::showOutcome(const ReplyOutcome& outcome)
{
    // Only success wipes the fields; a refusal leaves them for correction.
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
    // With no opener view the alert falls back to this window.
    showAlert(title, outcome.message, false, nullptr, m_userInfoItemView ? m_userInfoItemView->window() : nullptr);
}

void JYModifyPwdWindow::_tradeLogout()
{
    // onCancel wipes the fields and closes this window, and then the opener's view logs out.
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
    // Raised before _resetBySelectedBtn so that its selected-button pass also redraws borders in
    // the new skin.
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
    // The handler runs only if this window still exists when answered, which guards callbacks that
    // capture this.
    auto answered = [self = QPointer<JYModifyPwdWindow>(this), handler = std::move(handler)](int response) {
        if (self && handler)
            handler(response);
    };
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // The title used for success notices picks the normal picture; every other title, errors
    // included, gets the caution picture.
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
