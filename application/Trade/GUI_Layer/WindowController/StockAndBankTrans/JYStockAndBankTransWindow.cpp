/*
 * Runs the bank-securities transfer window: an input panel on the left (direction switch, bank
 * line, currency, amount, two passwords) and a query table of transfers to its right. Each showing
 * asks the BankTransferRequester for banks and funds. Trade replies are read on the trade-library
 * thread and handed to the GUI thread, where a bank list refills the combo boxes, a refusal raises
 * a warning, and a transfer is announced and followed by a delayed refresh. A transfer is taken
 * from the form, confirmed in an alert and sent only while still pending; closing resets the form,
 * the direction and the pending transfer.
 */
#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/JYStockAndBankTransWindow.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/BundleImage.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/TradeFieldSkin.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryLayout.h"
#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/JYStockAndBankTransWindowLayout.h"
#include "Trade/TradeTextFormat.h"
#include "Trade/configmanager.h"
#include "Trade/notificationManager.h"
#include "Trade/tools.h"

#include "trade_client/CTradeResponse.h"
#include "Platform/InjectedOrShared.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <utility>

using namespace Qt::StringLiterals;

namespace Layout = JYStockAndBankTransWindowLayout;

namespace {

const QString TransferListName = u"JYStockAndBankTransView"_s;
const QString BankToQsTitle = u"银行→券商"_s;
const QString QsToBankTitle = u"券商→银行"_s;

// Null outlets read as empty text, so the form and the confirmation still build when the layout
// lacks a widget.
QString textOf(const QLineEdit* field)
{
    return field ? field->text() : QString();
}

QString textOf(const QComboBox* box)
{
    return box ? box->currentText() : QString();
}

} // namespace

JYStockAndBankTransWindow::JYStockAndBankTransWindow()
    : JYStockAndBankTransWindow(Collaborators{})
{
}

JYStockAndBankTransWindow::JYStockAndBankTransWindow(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.common.center)
    , m_with(collaborators)
    , m_requester(*this, [this] { return getInstanceID(); }, collaborators.common.users)
{
}

JYStockAndBankTransWindow::~JYStockAndBankTransWindow() = default;

QString JYStockAndBankTransWindow::getShowMoneyTypeNameByHblx(const QString& currencyCode)
{
    return BankTransferRequester::currencyName(currencyCode);
}

QWidget* JYStockAndBankTransWindow::loadWindow()
{
    return loadLayoutWindow(QString(Layout::Name), m_with.common.layouts);
}

void JYStockAndBankTransWindow::windowDidLoad()
{
    QVBaseTradeWindow::windowDidLoad();
    // Order matters: outlets come first, because connecting, theming, placing the list beside the
    // left panel and the reset all use them.
    findOutlets();
    connectActions();
    upThemes();
    addTransferList();
    resetAlldata();
}

void JYStockAndBankTransWindow::findOutlets()
{
    QWidget* own = jyWindow();
    m_leftBaseView = outlet<QVBaseTradeView>(own, Layout::LeftBaseView);
    m_directionLabel = outlet<QLabel>(own, Layout::DirectionLabel);
    m_bankLabel = outlet<QLabel>(own, Layout::BankLabel);
    m_codeLabel = outlet<QLabel>(own, Layout::CodeLabel);
    m_moneyLabel = outlet<QLabel>(own, Layout::MoneyLabel);
    m_zjPasswordLabel = outlet<QLabel>(own, Layout::ZjPasswordLabel);
    m_bankPasswordLabel = outlet<QLabel>(own, Layout::BankPasswordLabel);
    m_bankOrQsChangeBtn = outlet<WTButton>(own, Layout::BankOrQsChangeBtn);
    m_allBankComboBox = outlet<QComboBox>(own, Layout::AllBankComboBox);
    m_allCurrencyComboBox = outlet<QComboBox>(own, Layout::AllCurrencyComboBox);
    m_transferMoney = outlet<QLineEdit>(own, Layout::TransferMoney);
    m_password = outlet<QLineEdit>(own, Layout::Password);
    m_bankPassword = outlet<QLineEdit>(own, Layout::BankPassword);
    m_okButton = outlet<WTButton>(own, Layout::OkButton);
}

void JYStockAndBankTransWindow::connectActions()
{
    if (m_bankOrQsChangeBtn)
        connect(m_bankOrQsChangeBtn, &QAbstractButton::clicked, this, &JYStockAndBankTransWindow::clickBankOrQsChangeBtn);
    if (m_okButton)
        connect(m_okButton, &QAbstractButton::clicked, this, &JYStockAndBankTransWindow::clickOkButton);
    if (m_allBankComboBox)
        connect(m_allBankComboBox, &QComboBox::activated, this, [this] { comboBoxSelected(m_allBankComboBox); });
}

// Right of the input panel, over the rest of the content view.
void JYStockAndBankTransWindow::addTransferList()
{
    QVBaseTradeView* content = jyContentView();
    const TradeQueryLayout* layout = TradeQueryLayout::named(TransferListName);
    if (!content || !layout)
        return;
    auto* list = new TradeQueryTemplate(*layout, content, m_with.common);
    list->setViewName(TransferListName);
    // Example: a left panel at x 10 with width 300 in a content view 900 wide puts the list at x
    // 310 with width 590. Without the panel, the list spans the whole view, and qMax keeps the
    // width from going negative.
    const int x = m_leftBaseView ? m_leftBaseView->x() + m_leftBaseView->width() : 0;
    list->setGeometry(x, 0, qMax(0, content->width() - x), content->height());
    m_jyStockAndBankTransSearchView = list;
}

void JYStockAndBankTransWindow::showWindow()
{
    QVBaseTradeWindow::showWindow();
    // Asked on every showing, so a reopened window asks again after the close emptied its bank
    // lines.
    m_requester.requestBanksAndFunds();
}

void JYStockAndBankTransWindow::windowWillClose(const Notification& notification)
{
    QVBaseTradeWindow::windowWillClose(notification);
    // After the base close handling, the form goes back to bank to securities, its fields and bank
    // lines are emptied and any pending transfer is dropped.
    resetAlldata();
}

void JYStockAndBankTransWindow::jyWindowShouldReloadThemes()
{
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void JYStockAndBankTransWindow::resetAlldata()
{
    // Bank to securities is the starting direction.
    m_isBankToQs = true;
    showDirection();
    emptyFields();
    if (m_transferMoney)
        m_transferMoney->setFocus();
    m_requester.setBankLines(BankLines());
    m_pendingTransfer.reset();
    upDataUI();
}

// The look follows the direction whatever set it last (a reset, a switch or the skin), so the
// switch never shows the other direction than the one a confirmation would send.
void JYStockAndBankTransWindow::showDirection()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (m_bankOrQsChangeBtn) {
        m_bankOrQsChangeBtn->setBackgroundImage(BundleImage::named(
            m_isBankToQs ? skin.jyYZZZWindow_Button_ChangeBankToQs_BgPic() : skin.jyYZZZWindow_Button_ChangeQsToBank_BgPic()));
        m_bankOrQsChangeBtn->setHighlightBackgroundImage(
            BundleImage::named(m_isBankToQs ? skin.jyYZZZWindow_Button_ChangeBankToQs_HighlightBgPic()
                                            : skin.jyYZZZWindow_Button_ChangeQsToBank_HighlightBgPic()));
    }
    if (!m_okButton)
        return;
    m_okButton->setBackgroundColor(m_isBankToQs ? skin.jyYZZZWindow_Button_OKBankToQs_BgColor()
                                                : skin.jyYZZZWindow_Button_OKQsToBank_BgColor());
    m_okButton->setHighlightBackgroundColor(m_isBankToQs ? skin.jyYZZZWindow_Button_OKBankToQs_HighlightBgColor()
                                                         : skin.jyYZZZWindow_Button_OKQsToBank_HighlightBgColor());
    m_okButton->setText(m_isBankToQs ? u"确定转入券商"_s : u"确定转入银行"_s);
}

// setText rather than clear: clear keeps the removed text in the field's undo history.
void JYStockAndBankTransWindow::emptyFields()
{
    for (QLineEdit* field : {m_transferMoney.data(), m_password.data(), m_bankPassword.data()}) {
        if (field)
            field->setText(QString());
    }
}

void JYStockAndBankTransWindow::upDataUI()
{
    const QStringList& lines = bankLines().allBankArray;
    // With no lines, or no combo box, nothing changes and the combo boxes keep their earlier
    // items.
    if (lines.isEmpty() || !m_allBankComboBox)
        return;
    m_allBankComboBox->clear();
    m_allBankComboBox->addItems(lines);
    m_allBankComboBox->setCurrentIndex(0);
    // setCurrentIndex emits no activated, so the first line's currency is set here directly.
    setCurrencyComboBoxForSelectedBankName(lines.front());
}

void JYStockAndBankTransWindow::setCurrencyComboBoxForSelectedBankName(const QString& displayName)
{
    if (!m_allCurrencyComboBox)
        return;
    m_allCurrencyComboBox->clear();
    // One item only: the currency the requester gives for that line's display name.
    m_allCurrencyComboBox->addItem(m_requester.currencyNameOfLine(displayName));
    m_allCurrencyComboBox->setCurrentIndex(0);
}

void JYStockAndBankTransWindow::comboBoxSelected(QObject* sender)
{
    // An empty box is skipped, so no currency is looked up for empty text.
    if (sender && sender == m_allBankComboBox && m_allBankComboBox->count() > 0)
        setCurrencyComboBoxForSelectedBankName(m_allBankComboBox->currentText());
}

void JYStockAndBankTransWindow::clickBankOrQsChangeBtn()
{
    m_isBankToQs = !m_isBankToQs;
    showDirection();
}

void JYStockAndBankTransWindow::clickOkButton()
{
    // Dropped first, so a failed check never leaves an earlier transfer waiting to be sent.
    m_pendingTransfer.reset();
    Transfer transfer = takeForm();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // An amount the requester rejects raises the configured ZHUANZHANG_EMPTY_MONEY text with no
    // cancel button, and nothing is stored.
    if (!BankTransferRequester::isTransferAmount(transfer.amount)) {
        showAlert(u"提示"_s, config().loadString(u"ZHUANZHANG_EMPTY_MONEY"_s), skin.alert_Image_CautionPic(), false,
                  nullptr);
        return;
    }
    // Built before transfer is moved into m_pendingTransfer, while transfer.amount still holds the
    // amount.
    const QString message = confirmationMessage(transfer.amount);
    m_pendingTransfer = std::move(transfer);
    showAlert(m_isBankToQs ? BankToQsTitle : QsToBankTitle, message, skin.alert_Image_NormalPic(), true,
              [this](int response) {
                  // Only the first button sends; the fields are then emptied with focus on the
                  // amount, and either answer drops the pending transfer.
                  if (response == tools::AlertFirstButton) {
                      sendZhuanZhangRequest();
                      if (m_transferMoney)
                          m_transferMoney->setFocus();
                      emptyFields();
                  }
                  m_pendingTransfer.reset();
              });
}

// The bank combo box's text names the line.
JYStockAndBankTransWindow::Transfer JYStockAndBankTransWindow::takeForm() const
{
    // Direction and texts are read at the click, so edits made while the confirmation is up do not
    // change what is sent.
    return m_requester.transferOf(m_isBankToQs ? BankTransferRequester::Direction::BankToSecurities
                                               : BankTransferRequester::Direction::SecuritiesToBank,
                                  textOf(m_allBankComboBox), textOf(m_transferMoney), textOf(m_password),
                                  textOf(m_bankPassword));
}

// Without its configured text the user is still shown what would move, and where.
QString JYStockAndBankTransWindow::confirmationMessage(const QString& amount) const
{
    const QString format = config().loadString(u"ZHUANZHANG_CONFRIM_FORMAT"_s);
    const QStringList arguments = {textOf(m_allBankComboBox), textOf(m_allCurrencyComboBox), amount};
    // The configured format gets bank, currency and amount. The built-in one also takes the
    // direction title first, e.g. "银行→券商", the bank line, its currency and "100" for its four %@
    // places.
    if (!format.isEmpty())
        return TradeTextFormat::format(format, arguments);
    return TradeTextFormat::format(u"转账方向：%@&return&银行：%@&return&币种：%@&return&转账金额：%@&return&您确认转账吗？"_s,
                                   QStringList{m_isBankToQs ? BankToQsTitle : QsToBankTitle} + arguments);
}

// A transfer forgotten while its confirmation was up (the window closed) is not sent.
void JYStockAndBankTransWindow::sendZhuanZhangRequest()
{
    if (m_pendingTransfer)
        m_requester.sendTransfer(*m_pendingTransfer);
}

// On the trade-library thread: the requester reads the reply, the GUI thread draws it.
int JYStockAndBankTransWindow::OnTradeRsponceNotify(CTradeResponse* response)
{
    // A null response or packet ends here; every path returns 0.
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (!reply)
        return 0;
    BankTransferRequester::Reply read = BankTransferRequester::readReply(*reply);
    // Other replies stop on this thread, and nothing is queued to the GUI thread.
    if (read.kind == BankTransferRequester::Reply::Kind::Other)
        return 0;
    // The reply was already read here, so the packet handed back is not used.
    handOverToMainQueue(response, [this, read = std::move(read)](const pendrel::CTLRefPtr<CTradeReplyData>&) {
        takeReply(read);
    });
    return 0;
}

void JYStockAndBankTransWindow::takeReply(const BankTransferRequester::Reply& reply)
{
    using Kind = BankTransferRequester::Reply::Kind;
    switch (reply.kind) {
    case Kind::Refused:
        showAlert(u"警告"_s, reply.message, JYThemesManage::shareInstance().alert_Image_CautionPic(), false, nullptr);
        break;
    case Kind::Transferred:
        announceTransfer(reply.replyType, reply.message);
        break;
    case Kind::BankList:
        takeBankLines(reply.lines);
        break;
    // Other never arrives here, since OnTradeRsponceNotify drops it; the case only completes the
    // switch.
    case Kind::Other:
        break;
    }
}

void JYStockAndBankTransWindow::takeBankLines(BankLines lines)
{
    m_requester.setBankLines(std::move(lines));
    // The combo boxes are refilled from the new lines, with the first one selected.
    upDataUI();
}

void JYStockAndBankTransWindow::announceTransfer(int replyType, const QString& referenceNumber)
{
    // The injected notification manager, else the shared one.
    notificationManager& notifications =
        injectedOrShared(m_with.notifications, &notificationManager::shareInstance);
    notifications.showNotificationWithTitle(
        u"提示"_s, TradeTextFormat::format(config().loadString(u"ZHUANZHANG_SUCCESS"_s), {referenceNumber}), true);
    TimerFactory& timers = m_with.common.timers ? *m_with.common.timers : TimerFactory::sharedInstance();
    // Funds are refreshed RefreshDelay after the announcement, and the reply type is carried along
    // to the posted notification.
    timers.singleShot(RefreshDelay, this, [this, replyType] { refreshAfterTransfer(replyType); });
}

void JYStockAndBankTransWindow::refreshAfterTransfer(int replyType)
{
    m_requester.refreshFunds();
    // Other listeners learn of the transfer through "refreshdata_after_weituo", with the reply
    // type as decimal text.
    center().post(u"refreshdata_after_weituo"_s, QString::number(replyType));
}

void JYStockAndBankTransWindow::upThemes()
{
    upWindowThemes();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (m_okButton) {
        m_okButton->setTitleColor(skin.jyYZZZWindow_Button_OKQsToBank_TextColor());
        m_okButton->setHighlightTitleColor(skin.jyYZZZWindow_Button_OKQsToBank_TextColor());
        m_okButton->setCornerRadius(3);
    }
    showDirection();
    if (m_transferMoney)
        m_transferMoney->setFocus();
    // On every theme reload, the inputs take the field skin and the labels take the skin's text
    // color.
    for (QWidget* input : {static_cast<QWidget*>(m_transferMoney.data()), static_cast<QWidget*>(m_password.data()),
                           static_cast<QWidget*>(m_bankPassword.data()), static_cast<QWidget*>(m_allBankComboBox.data()),
                           static_cast<QWidget*>(m_allCurrencyComboBox.data())})
        TradeFieldSkin::apply(input);
    for (QLabel* label : {m_directionLabel.data(), m_bankLabel.data(), m_codeLabel.data(), m_moneyLabel.data(),
                          m_zjPasswordLabel.data(), m_bankPasswordLabel.data()})
        WidgetPalette::setColor(label, {QPalette::WindowText}, skin.laber_TextColor());
}

QComboBox* JYStockAndBankTransWindow::allBankComboBox() const
{
    return m_allBankComboBox;
}

QComboBox* JYStockAndBankTransWindow::allCurrencyComboBox() const
{
    return m_allCurrencyComboBox;
}

// The injected configuration, else the shared one.
const configmanager& JYStockAndBankTransWindow::config() const
{
    return m_with.common.config ? *m_with.common.config : configmanager::shareInstance();
}

void JYStockAndBankTransWindow::showAlert(const QString& title, const QString& message, const QString& icon,
                                          bool withCancel, std::function<void(int response)> handler)
{
    // The wrapper holds a QPointer, so an answer that comes after the window is destroyed calls
    // nothing; a null handler is allowed.
    auto answered = [self = QPointer<JYStockAndBankTransWindow>(this), handler = std::move(handler)](int response) {
        if (self && handler)
            handler(response);
    };
    tools::showAlertToWindow(jyWindow(), title, message, icon, withCancel, std::move(answered), m_with.common.alerts);
}
