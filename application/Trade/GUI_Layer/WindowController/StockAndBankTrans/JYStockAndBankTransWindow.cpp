#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/JYStockAndBankTransWindow.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/BundleImage.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Public/LeadingNumbers.h"
#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/TradeFieldSkin.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryLayout.h"
#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/JYStockAndBankTransWindowLayout.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeTextFormat.h"
#include "Trade/UserInfoModel.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/configmanager.h"
#include "Trade/notificationManager.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"
#include "trade_client/TradeRequestTransforms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <utility>

using namespace Qt::StringLiterals;

namespace Layout = JYStockAndBankTransWindowLayout;

namespace {

const QString TransferListName = u"JYStockAndBankTransView"_s;
const QString BankToQsTitle = u"银行→券商"_s;
const QString QsToBankTitle = u"券商→银行"_s;

// Columns of the linked-banks reply.
constexpr long BankNameColumn = 2138;
constexpr long BankCodeColumn = 2137;
constexpr long CurrencyCodeColumn = 2172;
constexpr long BankAccountColumn = 2185;

QString textOf(const QLineEdit* field)
{
    return field ? field->text() : QString();
}

QString textOf(const QComboBox* box)
{
    return box ? box->currentText() : QString();
}

// A positive amount of money: digits, and at most two decimals after a point.
bool isTransferAmount(const QString& amount)
{
    static const QRegularExpression form(u"^[0-9]+(\\.[0-9]{1,2})?$"_s);
    return form.match(amount).hasMatch() && amount.toDouble() > 0;
}

} // namespace

JYStockAndBankTransWindow::JYStockAndBankTransWindow()
    : JYStockAndBankTransWindow(Collaborators{})
{
}

JYStockAndBankTransWindow::JYStockAndBankTransWindow(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.common.center)
    , m_with(collaborators)
{
}

JYStockAndBankTransWindow::~JYStockAndBankTransWindow() = default;

QString JYStockAndBankTransWindow::getShowMoneyTypeNameByHblx(const QString& currencyCode)
{
    const qint64 value = currencyCode == u"R"_s ? 0 : leadingInteger(currencyCode);
    switch (value) {
    case 0:
        return u"人民币"_s;
    case 1:
        return u"港币"_s;
    case 2:
        return u"美元"_s;
    default:
        return QString();
    }
}

QWidget* JYStockAndBankTransWindow::loadWindow()
{
    return loadLayoutWindow(QString(Layout::Name), m_with.common.layouts);
}

void JYStockAndBankTransWindow::windowDidLoad()
{
    QVBaseTradeWindow::windowDidLoad();
    findOutlets();
    connectActions();
    upThemes();
    m_zzParam.resetData();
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
    const int x = m_leftBaseView ? m_leftBaseView->x() + m_leftBaseView->width() : 0;
    list->setGeometry(x, 0, qMax(0, content->width() - x), content->height());
    m_jyStockAndBankTransSearchView = list;
}

void JYStockAndBankTransWindow::showWindow()
{
    QVBaseTradeWindow::showWindow();
    requestByType(BankListType);
    requestByType(FundsType);
}

void JYStockAndBankTransWindow::requestByType(int type)
{
    const std::shared_ptr<UserModel> account = users().getActiveUser();
    if (!account)
        return;
    TradeRequest request(&users());
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setRequestParamInteger(TRT_KEY_TYPE, type);
    account->sendRequest(&request);
}

void JYStockAndBankTransWindow::windowWillClose(const Notification& notification)
{
    QVBaseTradeWindow::windowWillClose(notification);
    resetAlldata();
}

void JYStockAndBankTransWindow::jyWindowShouldReloadThemes()
{
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void JYStockAndBankTransWindow::resetAlldata()
{
    m_isBankToQs = true;
    showDirection();
    emptyFields();
    if (m_transferMoney)
        m_transferMoney->setFocus();
    m_bankLines = BankLines();
    m_zzParam.resetData();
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
    if (m_bankLines.allBankArray.isEmpty() || !m_allBankComboBox)
        return;
    m_allBankComboBox->clear();
    m_allBankComboBox->addItems(m_bankLines.allBankArray);
    m_allBankComboBox->setCurrentIndex(0);
    setCurrencyComboBoxForSelectedBankName(m_bankLines.allBankArray.front());
}

void JYStockAndBankTransWindow::setCurrencyComboBoxForSelectedBankName(const QString& displayName)
{
    if (!m_allCurrencyComboBox)
        return;
    m_allCurrencyComboBox->clear();
    m_allCurrencyComboBox->addItem(getShowMoneyTypeNameByHblx(m_bankLines.allCurrencyDic.value(displayName)));
    m_allCurrencyComboBox->setCurrentIndex(0);
}

void JYStockAndBankTransWindow::comboBoxSelected(QObject* sender)
{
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
    takeForm();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (!isValidData()) {
        m_zzParam.resetData();
        showAlert(u"提示"_s, config().loadString(u"ZHUANZHANG_EMPTY_MONEY"_s), skin.alert_Image_CautionPic(), false,
                  nullptr);
        return;
    }
    showAlert(m_isBankToQs ? BankToQsTitle : QsToBankTitle, confirmationMessage(), skin.alert_Image_NormalPic(), true,
              [this](int response) {
                  if (response == tools::AlertFirstButton) {
                      sendZhuanZhangRequest();
                      if (m_transferMoney)
                          m_transferMoney->setFocus();
                      emptyFields();
                  }
                  m_zzParam.resetData();
              });
}

// The bank combo box's text names the line; a text of no line leaves its three codes empty.
void JYStockAndBankTransWindow::takeForm()
{
    m_zzParam.resetData();
    m_zzParam.setNReqType(m_isBankToQs ? zhuanzhangParam::BankToSecurities : zhuanzhangParam::SecuritiesToBank);
    const QString line = textOf(m_allBankComboBox);
    m_zzParam.setStrYhdm(m_bankLines.dicBankName2Code.value(line));
    m_zzParam.setStrYhzh(m_bankLines.dicBankName2BankAcc.value(line));
    m_zzParam.setStrHbdm(m_bankLines.allCurrencyDic.value(line));
    m_zzParam.setStrZzje(textOf(m_transferMoney).trimmed());
    m_zzParam.setStrZjmm(textOf(m_password));
    m_zzParam.setStrYhmm(textOf(m_bankPassword));
}

bool JYStockAndBankTransWindow::isValidData() const
{
    return isTransferAmount(m_zzParam.strZzje());
}

// Without its configured text the user is still shown what would move, and where.
QString JYStockAndBankTransWindow::confirmationMessage() const
{
    const QString format = config().loadString(u"ZHUANZHANG_CONFRIM_FORMAT"_s);
    const QStringList arguments = {textOf(m_allBankComboBox), textOf(m_allCurrencyComboBox), m_zzParam.strZzje()};
    if (!format.isEmpty())
        return TradeTextFormat::format(format, arguments);
    return TradeTextFormat::format(u"转账方向：%@&return&银行：%@&return&币种：%@&return&转账金额：%@&return&您确认转账吗？"_s,
                                   QStringList{m_isBankToQs ? BankToQsTitle : QsToBankTitle} + arguments);
}

// A transfer forgotten while its confirmation was up (the window closed) is not sent.
void JYStockAndBankTransWindow::sendZhuanZhangRequest()
{
    const std::shared_ptr<UserModel> account = users().getActiveUser();
    if (!account || m_zzParam.nReqType() == 0)
        return;
    QString tradePassword;
    {
        const auto details = account->lockUserInfo();
        tradePassword = account->getUserInfo().strJymm();
    }
    TradeRequest request(&users());
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setRequestParamInteger(TRT_KEY_TYPE, m_zzParam.nReqType());
    request.setRequestParamStr(TRT_KEY_MKCODE, m_zzParam.strHbdm());
    request.setRequestParamStr("hbdm", m_zzParam.strHbdm());
    request.setRequestParamStr(TRT_KEY_STOCKCODE, m_zzParam.strYhdm());
    request.setRequestParamStr("yhdm", m_zzParam.strYhdm());
    request.setRequestParamStr("yhzh", m_zzParam.strYhzh());
    request.setRequestParamStr(TRT_KEY_YHZZJE, m_zzParam.strZzje());
    request.setRequestParamStr("wtje", m_zzParam.strZzje());
    request.setRequestParamStr(TRT_KEY_YHZZMM, m_zzParam.strYhmm());
    request.setRequestParamStr("zzmm1", m_zzParam.strYhmm());
    // The broker reads the marker as "no fund password".
    if (m_zzParam.strZjmm().isEmpty())
        request.setRequestParamStr(TRT_KEY_PASSWORD, TRT_VALUE_EMPTYPWD);
    else
        request.setRequestParamStr(TRT_KEY_PASSWORD, m_zzParam.strZjmm());
    request.setRequestParamStr("zzmm2", m_zzParam.strZjmm());
    request.setRequestParamStr("gdmm", tradePassword);
    account->sendRequest(&request);
}

// On the trade-library thread: reads the reply and hands the rest to the GUI thread.
int JYStockAndBankTransWindow::OnTradeRsponceNotify(CTradeResponse* response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (!reply)
        return 0;
    if (CResponceHandle::hasError(*reply)) {
        CResponceHandle::traceFailedReply(*reply);
        const QString message = replyText(*reply, "errormsg");
        handOverToMainQueue(response, [this, message](const pendrel::CTLRefPtr<CTradeReplyData>&) {
            showAlert(u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic(), false, nullptr);
        });
        return 0;
    }
    const int type = reply->GetReplyType();
    if (type == zhuanzhangParam::BankToSecurities || type == zhuanzhangParam::SecuritiesToBank) {
        const QString referenceNumber = replyText(*reply, TRT_KEY_HTBH);
        handOverToMainQueue(response, [this, type, referenceNumber](const pendrel::CTLRefPtr<CTradeReplyData>&) {
            announceTransfer(type, referenceNumber);
        });
    } else if (type == BankListType) {
        BankLines lines = bankLinesOf(reply->GetTable());
        handOverToMainQueue(response, [this, lines = std::move(lines)](const pendrel::CTLRefPtr<CTradeReplyData>&) {
            takeBankLines(lines);
        });
    }
    return 0;
}

JYStockAndBankTransWindow::BankLines JYStockAndBankTransWindow::bankLinesOf(const CTradeDataTable& table)
{
    BankLines lines;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString name = CTradeDataTableNew::GetValueByWtId(table, row, BankNameColumn);
        const QString currency = CTradeDataTableNew::GetValueByWtId(table, row, CurrencyCodeColumn);
        const QString line = u"%1(%2)"_s.arg(name, getShowMoneyTypeNameByHblx(currency));
        lines.allBankArray.append(line);
        lines.allCurrencyDic.insert(line, currency);
        lines.dicBankName2Code.insert(line, CTradeDataTableNew::GetValueByWtId(table, row, BankCodeColumn));
        lines.dicBankName2BankAcc.insert(line, CTradeDataTableNew::GetValueByWtId(table, row, BankAccountColumn));
    }
    return lines;
}

void JYStockAndBankTransWindow::takeBankLines(BankLines lines)
{
    m_bankLines = std::move(lines);
    upDataUI();
}

void JYStockAndBankTransWindow::announceTransfer(int replyType, const QString& referenceNumber)
{
    notificationManager& notifications =
        m_with.notifications ? *m_with.notifications : notificationManager::shareInstance();
    notifications.showNotificationWithTitle(
        u"提示"_s, TradeTextFormat::format(config().loadString(u"ZHUANZHANG_SUCCESS"_s), {referenceNumber}), true);
    TimerFactory& timers = m_with.common.timers ? *m_with.common.timers : TimerFactory::sharedInstance();
    timers.singleShot(RefreshDelay, this, [this, replyType] { refreshAfterTransfer(replyType); });
}

void JYStockAndBankTransWindow::refreshAfterTransfer(int replyType)
{
    if (const std::shared_ptr<UserModel> account = users().getActiveUser())
        account->getCacheDataObject().requestZijin();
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

const UserManager& JYStockAndBankTransWindow::users() const
{
    return m_with.common.users ? *m_with.common.users : UserManager::shareInstance();
}

const configmanager& JYStockAndBankTransWindow::config() const
{
    return m_with.common.config ? *m_with.common.config : configmanager::shareInstance();
}

void JYStockAndBankTransWindow::showAlert(const QString& title, const QString& message, const QString& icon,
                                          bool withCancel, std::function<void(int response)> handler)
{
    auto answered = [self = QPointer<JYStockAndBankTransWindow>(this), handler = std::move(handler)](int response) {
        if (self && handler)
            handler(response);
    };
    tools::showAlertToWindow(jyWindow(), title, message, icon, withCancel, std::move(answered), m_with.common.alerts);
}
