/*
 * Shows one account's broker and holder names, its asset table, its link state and its action
 * buttons, on a layout registered by name and read back by object name. Construction builds the
 * layout, finds the outlets, connects the clicks and subscribes to notices. Notices that may
 * arrive on another thread hop to the GUI thread behind a QPointer guard. Rows live in
 * m_rowItemArray under TitleKey and ValueKey, while m_funcIndexes maps the seven logical rows to
 * screen rows. refreshUI rebuilds the table from both, greyed while staleFiguresReason is
 * non-empty. Collaborators left null fall back to the shared instances.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemView.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/BundleImage.h"
#include "Platform/Endpoints.h"
#include "Platform/FrameConversion.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/AccountFiguresReader.h"
#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYWaitIndicator.h"
#include "Trade/GUI_Layer/Controls/ShownText.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemViewLayout.h"
#include "Trade/GUI_Layer/WindowController/ModifyPwd/JYModifyPwdWindow.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/RiskTestWndController.h"
#include "Trade/GUI_Layer/WindowController/StockAndBankSearch/JYStockAndBankSearchWindow.h"
#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/JYStockAndBankTransWindow.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/UserInfoModel.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/ZichanDataModel.h"
#include "Trade/commumodule.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"
#include "Platform/InjectedOrShared.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;
namespace Layout = JYUserInfoItemViewLayout;

const QString JYUserInfoItemView::TitleKey = u"1"_s;
const QString JYUserInfoItemView::ValueKey = u"2"_s;
const QString JYUserInfoItemView::NoValue = u"--"_s;
const QString JYUserInfoItemView::TodayYingkuiRulesTitle = u"当日盈亏显示规则"_s;
// Joined with newlines into the single message that clickTodayYingkuiInfoButton shows.
const QString JYUserInfoItemView::TodayYingkuiRules = QStringList{
    u"1.当日盈亏为A股盈亏参考值,且未计入交易费用;"_s,
    u"2.每个交易日08:30前以及非交易日显示前一交易日的当日盈亏;"_s,
    u"3.每个交易日08:30-09:15,市场行情初始化期间,不显示;"_s,
    u"4.每个交易日收盘后清算期间(大概在17:00以后)数据可能不准确;"_s,
}.join(u'\n');
// Appended to the endpoints' notice host in clickHelpBtn.
const QString JYUserInfoItemView::HelpPath = u"/liuyan/new/wen"_s;

namespace {

const QString SimulatedBrokerTitle = u"模拟练习"_s;
const QString NoName = u"- -"_s;
const QString NoRiskLevel = u"－－"_s;
// Broker names longer than this many characters are cut in setQsNameAndUserName.
constexpr int BrokerNameLength = 4;
using Figures = AccountFiguresReader;
// The reader's figure rows index m_funcIndexes directly, so both must count the same logical rows.
static_assert(Figures::RowCount == JYUserInfoItemView::AssetRowCount);

// Runs during static initialisation, so the registry can build either variant by layout name; the
// bool exists only to make the lambda run.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry& layouts = TradeLayoutRegistry::sharedInstance();
    layouts.registerLayout(QString(Layout::Name), [] { return new JYUserInfoItemView(false); });
    layouts.registerLayout(QString(Layout::RiskName), [] { return new JYUserInfoItemView(true); });
    return true;
}();

} // namespace

// Delegates with an empty Collaborators, so each collaborator comes from its shared instance.
JYUserInfoItemView::JYUserInfoItemView(bool withRiskRow, QWidget* parent)
    : JYUserInfoItemView(Collaborators{}, withRiskRow, parent)
{
}

// The order matters. The children must exist before findOutlets looks them up by name, the outlets
// must be found before their clicks are connected, and notices are observed last.
JYUserInfoItemView::JYUserInfoItemView(const Collaborators& collaborators, bool withRiskRow, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
{
    Layout::build(*this, withRiskRow);
    findOutlets();
    connectActions();
    observe();
}

JYUserInfoItemView::~JYUserInfoItemView()
{
    // Unsubscribes before the members go, so no notice handler runs on a view being destroyed.
    center().removeObserver(this);
    stopReplies();
}

NotificationCenter& JYUserInfoItemView::center() const
{
    // Returns the injected center when one was given, else the shared one; the other accessors
    // follow the same rule.
    return injectedOrShared(m_with.center, &NotificationCenter::sharedInstance);
}

UserManager& JYUserInfoItemView::users() const
{
    return injectedOrShared(m_with.users, &UserManager::shareInstance);
}

const CustomInfo& JYUserInfoItemView::customInfo() const
{
    return injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
}

JYWaitIndicator& JYUserInfoItemView::waitIndicator() const
{
    return injectedOrShared(m_with.waitIndicator, &JYWaitIndicator::shareInstance);
}

void JYUserInfoItemView::findOutlets()
{
    // Each lookup yields null when the layout lacks that child, which is why later uses check the
    // pointer first.
    const auto label = [this](QLatin1StringView name) { return findChild<QLabel*>(QString(name)); };
    const auto area = [this](QLatin1StringView name) { return findChild<QVBaseView*>(QString(name)); };
    const auto button = [this](QLatin1StringView name) { return findChild<WTButton*>(QString(name)); };
    m_aQsNameTF = label(Layout::AQsNameTF);
    m_aUserNameTF = label(Layout::AUserNameTF);
    m_aCutLineTF = label(Layout::ACutLineTF);
    m_headBaseView = area(Layout::HeadBaseView);
    m_tbZiChanData = findChild<QTableWidget*>(QString(Layout::TbZiChanData));
    m_downBaseView = area(Layout::DownBaseView);
    m_todayYingkuiInfoButton = button(Layout::TodayYingkuiInfoButton);
    m_yzzzBaseView = area(Layout::YzzzBaseView);
    m_zhuangZhangLabel = label(Layout::ZhuangZhangLabel);
    m_zhuangZhangView = area(Layout::ZhuangZhangView);
    m_zhuanZhangButton = button(Layout::ZhuanZhangButton);
    m_liuShuiView = area(Layout::LiuShuiView);
    m_liuShuiButton = button(Layout::LiuShuiButton);
    m_riskLevelBaseView = area(Layout::RiskLevelBaseView);
    m_riskLevelLabel = label(Layout::RiskLevelLabel);
    m_riskLevelResultView = area(Layout::RiskLevelResultView);
    m_riskLevelResultLabel = label(Layout::RiskLevelResultLabel);
    m_riskTestView = area(Layout::RiskTestView);
    m_riskTestBtn = button(Layout::RiskTestBtn);
    m_zhszBaseView = area(Layout::ZhszBaseView);
    m_userSetLabel = label(Layout::UserSetLabel);
    m_modifyPwdBtnView = area(Layout::ModifyPwdBtnView);
    m_modifyPwdBtn = button(Layout::ModifyPwdBtn);
    m_helpView = area(Layout::HelpView);
    m_helpBtn = button(Layout::HelpBtn);
    m_loginOutView = area(Layout::LoginOutView);
    m_logoutBtn = button(Layout::LogoutBtn);
    m_downBtnMenuBaseView = area(Layout::DownBtnMenuBaseView);
    m_linkLostView = area(Layout::LinkLostView);
    m_linkLostLabel = label(Layout::LinkLostLabel);
    m_reconnectBtn = button(Layout::ReconnectBtn);
}

void JYUserInfoItemView::connectActions()
{
    using Action = void (JYUserInfoItemView::*)();
    // Pairs each button with its slot; a button the layout lacks is skipped rather than connected.
    const std::pair<WTButton*, Action> actions[] = {
        {m_zhuanZhangButton, &JYUserInfoItemView::clickZhuanZhangButton},
        {m_liuShuiButton, &JYUserInfoItemView::clickLiuShuiButton},
        {m_riskTestBtn, &JYUserInfoItemView::clickRiskTestBtn},
        {m_logoutBtn, &JYUserInfoItemView::clickLogonOutButton},
        {m_todayYingkuiInfoButton, &JYUserInfoItemView::clickTodayYingkuiInfoButton},
        {m_helpBtn, &JYUserInfoItemView::clickHelpBtn},
        {m_modifyPwdBtn, &JYUserInfoItemView::clickModifyPwdBtn},
        {m_reconnectBtn, &JYUserInfoItemView::clickReconnectBtn},
    };
    for (const auto& [button, action] : actions) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, action);
    }
}

// The notices may come on a trade-library thread: there only the type is read; the guard is
// made now, on the GUI thread, and the view is touched only back on it.
void JYUserInfoItemView::observe()
{
    // Runs on whatever thread posted the notice. Only reqType is read there, and types that bring
    // no figures are dropped before any hop.
    const auto assets = [self = QPointer(this)](const Notification& notice) {
        const QString reqType = notice.object.toMap().value(u"reqType"_s).toString();
        if (!Figures::bringsFigures(reqType))
            return;
        // The QPointer drops the queued call if the view was deleted before it ran.
        MainQueue::runOrPost([self, reqType] {
            if (self)
                self->fillFromFigures(reqType);
        });
    };
    center().addObserver(this, QString(AppNotification::data_ready), assets);
    // Risk status replies reuse the same handler and the same reqType filter.
    center().addObserver(this, u"wt_risk_status_recv"_s, assets);
    center().addObserver(this, QString::fromLatin1(RiskTestWndController::RiskLevelUpdate),
                         [this](const Notification& notification) { onRiskLevelUpdate(notification); });
    // A failed connect or reconnect, or a dropped link, of a session; which one is not said.
    center().addObserver(this, QString(AppNotification::wtlogin_fail), [self = QPointer(this)](const Notification&) {
        MainQueue::runOrPost([self] {
            if (self)
                self->followLink();
        });
    });
    // Each tick of an account's timer, where a time-out or a reconnect given up tells no failure.
    center().addObserver(this, QString(AppNotification::wtlink_state), [self = QPointer(this)](const Notification& notice) {
        // The account is held weakly across the hop, so a queued tick keeps no dropped account
        // alive. Ticks of accounts other than the shown one are ignored.
        const std::weak_ptr<UserModel> ticked = notice.object.value<std::shared_ptr<UserModel>>();
        MainQueue::runOrPost([self, ticked] {
            const std::shared_ptr<UserModel> account = ticked.lock();
            if (self && account && self->getNowUserModel() == account)
                self->followLink();
        });
    });
}

void JYUserInfoItemView::setIsMoniInfoItem(bool simulated)
{
    // A repeated call with the same value changes nothing. The simulated view hides the settings
    // and transfer areas, and the real view shows them.
    if (simulated == m_isMoniInfoItem)
        return;
    m_isMoniInfoItem = simulated;
    for (QVBaseView* area : {m_zhszBaseView.data(), m_yzzzBaseView.data()}) {
        if (area)
            area->setVisible(!simulated);
    }
}

// ---- Hooks ----

void JYUserInfoItemView::didLoad()
{
    // The skin comes first, then the one-row shift when today's profit is hidden, then the rows.
    // rebuildRows reads the same setting, so frames and rows agree.
    QVBaseTradeView::didLoad();
    upThemes();
    if (!showsTodayProfit())
        shiftForHiddenTodayProfit();
    resetUserInfoItemView();
}

void JYUserInfoItemView::didAppear()
{
    QVBaseTradeView::didAppear();
    if (const std::shared_ptr<UserModel> account = getNowUserModel())
        account->getCacheDataObject().updateAssociateDataAfterTrade();
}

void JYUserInfoItemView::didDisappear()
{
    QVBaseTradeView::didDisappear();
    if (const std::shared_ptr<UserModel> account = getNowUserModel())
        account->getCacheDataObject().setNeedRefreshQuotaData(false);
}

void JYUserInfoItemView::reloadClearTradeDataWithType(qint64 kind)
{
    QVBaseTradeView::reloadClearTradeDataWithType(kind);
    // Other clear kinds go only to the base class. The application's close drops the account,
    // clears the link mark and resets the rows.
    if (kind != ClearKindAppClose)
        return;
    m_useritem.reset();
    setLinkLost(false);
    resetUserInfoItemView();
}

void JYUserInfoItemView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

int JYUserInfoItemView::OnTradeRsponceNotify(CTradeResponse* response)
{
    // A null response or packet counts as success. Only a failure text from the reader leads to an
    // alert, and the return value is 0 in every case.
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    const std::optional<QString> failure = reply ? Figures::failureOf(*reply) : std::nullopt;
    if (!failure)
        return 0;
    // The message is copied into the callback because the alert is shown later, on the main queue.
    handOverToMainQueue(response, [this, message = *failure](const pendrel::CTLRefPtr<CTradeReplyData>&) {
        showAlert(u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic());
    });
    return 0;
}

// ---- Account ----

void JYUserInfoItemView::updateUserData(const std::shared_ptr<UserModel>& account)
{
    if (!account)
        return;
    // Held weakly, so the view never keeps an account alive and getNowUserModel returns null once
    // the account is gone.
    m_useritem = account;
    // Only a completed login shows an account; after a re-login its figures may be stale. A login
    // on a link the session still counts lost (a time-out wedged it while it logged in) keeps the mark.
    followLink();
    // The link mark is set first, so refreshUI greys by the current state. The names are filled
    // next, and the notice carrying this view asks for a reload.
    refreshUI();
    setQsNameAndUserName();
    center().post(QString(AppNotification::wt_refresh_data), QVariant::fromValue(static_cast<QObject*>(this)));
}

void JYUserInfoItemView::loginOutEvent()
{
    // Deletes the account in the manager before dropping the weak pointer. Clearing the mark keeps
    // the reset rows from being greyed.
    users().deleteUser(getNowUserModel());
    m_useritem.reset();
    setLinkLost(false);
    resetUserInfoItemView();
    center().post(QString(AppNotification::wtlogin_out), QVariant::fromValue(static_cast<QObject*>(this)));
}

void JYUserInfoItemView::setQsNameAndUserName()
{
    QString brokerName = NoName;
    QString holderName = NoName;
    if (const std::shared_ptr<UserModel> account = getNowUserModel()) {
        // The guard from lockUserInfo stays alive across both reads, so the two names come from
        // one consistent state.
        const auto details = account->lockUserInfo();
        brokerName = account->getUserInfo().strQsName();
        holderName = account->getUserInfo().strGdxm();
    }
    // The simulated view shows only its fixed title and hides the holder name and the separator,
    // whatever the account's names.
    if (m_isMoniInfoItem) {
        ShownText::setIfReal(m_aQsNameTF, SimulatedBrokerTitle);
        if (m_aUserNameTF) {
            m_aUserNameTF->clear();
            m_aUserNameTF->hide();
        }
        if (m_aCutLineTF)
            m_aCutLineTF->hide();
        return;
    }
    // For example, a six-character broker name keeps its first four characters, while empty names
    // stay as read.
    if (!tools::isNilOrEmpty(brokerName) && brokerName.size() > BrokerNameLength)
        brokerName.truncate(BrokerNameLength);
    ShownText::setIfReal(m_aQsNameTF, brokerName);
    // Shows the holder label and separator again, in case the simulated branch hid them earlier.
    for (QLabel* label : {m_aUserNameTF.data(), m_aCutLineTF.data()}) {
        if (label)
            label->show();
    }
    ShownText::setIfReal(m_aUserNameTF, holderName);
}

// ---- Rows ----

bool JYUserInfoItemView::showsTodayProfit() const
{
    // Defaults to true when the custom info has no ShowDRYK key.
    return customInfo().getBooleanValueOfKey(u"ShowDRYK"_s, true);
}

void JYUserInfoItemView::resetUserInfoItemView()
{
    // Called off the GUI thread, the reset is reposted and runs later, skipped if the view is gone
    // by then.
    if (!MainQueue::onGuiThread()) {
        MainQueue::post([self = QPointer(this)] {
            if (self)
                self->resetUserInfoItemView();
        });
        return;
    }
    rebuildRows();
    refreshUI();
}

void JYUserInfoItemView::rebuildRows()
{
    // An empty custom title falls back to the default total-assets title.
    QString totalTitle = customInfo().getValueOfKey(u"ZZCTitle"_s).toString();
    if (tools::isNilOrEmpty(totalTitle))
        totalTitle = u"总资产"_s;
    const QStringList titles{totalTitle,    u"总市值"_s,   u"总盈亏"_s,  u"当日盈亏"_s,
                             u"资金余额"_s, u"可取金额"_s, u"可用金额"_s};
    m_rowItemArray.clear();
    for (const QString& title : titles)
        m_rowItemArray.append(Row{{TitleKey, title}, {ValueKey, NoValue}});
    // All seven rows show, so logical and screen rows are the same.
    m_funcIndexes = {0, 1, 2, 3, 4, 5, 6};
    if (!showsTodayProfit()) {
        m_rowItemArray.removeAt(Figures::TodayProfit);
        // Without today's profit, logical row 3 maps to -1, and rows 4, 5 and 6 move up to screens
        // 3, 4 and 5.
        m_funcIndexes = {0, 1, 2, -1, 3, 4, 5};
    }
}

void JYUserInfoItemView::fillRowItemArrayOnIndex(int logicalRow, const QString& value, const QString& key)
{
    // Out-of-range logical rows and empty keys are ignored.
    if (logicalRow < 0 || logicalRow >= AssetRowCount || tools::isNilOrEmpty(key))
        return;
    const qint32 screenRow = m_funcIndexes[std::size_t(logicalRow)];
    // A hidden row (-1) is ignored, as is any screen row past the list; for example, logical 3
    // while today's profit is hidden.
    if (screenRow < 0 || screenRow >= m_rowItemArray.size())
        return;
    // A null value is stored as an empty string, which cellText shows as NoValue.
    m_rowItemArray[screenRow].insert(key, value.isNull() ? u""_s : value);
}

void JYUserInfoItemView::fillFromFigures(const QString& reqType)
{
    // The wait indicator stops on any figures notice, even when no account is shown.
    waitIndicator().stopShow();
    const std::shared_ptr<UserModel> account = getNowUserModel();
    if (!account)
        return;
    ZichanDataModel figures;
    {
        // The figures are copied under the lock, so the reader below works on a snapshot.
        const auto details = account->lockUserInfo();
        figures = account->getUserInfo().zichanData();
    }
    // Only the rows this request type brings are overwritten; the other rows keep their earlier
    // values.
    for (const Figures::Figure& figure : Figures::figuresOf(reqType, figures))
        fillRowItemArrayOnIndex(figure.row, figure.value, ValueKey);
    refreshUI();
}

QString JYUserInfoItemView::cellText(int screenRow, const QString& column) const
{
    // Out-of-range rows and empty texts both show NoValue.
    const QString text = screenRow >= 0 && screenRow < m_rowItemArray.size() ? m_rowItemArray[screenRow].value(column)
                                                                             : QString();
    return tools::isNilOrEmpty(text) ? NoValue : text;
}

QColor JYUserInfoItemView::cellColor(int screenRow, const QString& column) const
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // While the figures are stale, every value cell is greyed and no profit colouring applies.
    if (column == ValueKey && showsStaleFigures())
        return skin.textField_PlaceholderTextColor();
    // The logical profit rows are mapped to screen rows; a hidden today's profit maps to -1, which
    // matches no screen row.
    const bool profit = screenRow == m_funcIndexes[Figures::TotalProfit] || screenRow == m_funcIndexes[Figures::TodayProfit];
    if (column != ValueKey || !profit)
        return skin.laber_TextColor();
    // A text that is no number counts as zero.
    const double value = cellText(screenRow, column).toDouble();
    if (tools::isZero(value))
        return skin.laber_TextColor();
    // For example, "12.5" takes the skin's red, "-3" its green, and "0.00" or "--" the plain text
    // colour.
    return value > 0 ? skin.jyWuDang_Label_Red_TextColor() : skin.jyWuDang_Label_Green_TextColor();
}

void JYUserInfoItemView::refreshUI()
{
    if (!m_tbZiChanData)
        return;
    // An empty reason clears the tool tip.
    m_tbZiChanData->setToolTip(staleFiguresReason());
    m_tbZiChanData->setRowCount(int(m_rowItemArray.size()));
    const QString columns[] = {TitleKey, ValueKey};
    for (int row = 0; row < m_rowItemArray.size(); ++row) {
        for (int column = 0; column < 2; ++column) {
            // Items are made anew on every refresh; setItem deletes the item it replaces, and the
            // table owns the new one.
            auto* item = new QTableWidgetItem(cellText(row, columns[column]));
            item->setForeground(cellColor(row, columns[column]));
            // Titles are left-aligned and values right-aligned, both centred vertically.
            item->setTextAlignment(Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight));
            m_tbZiChanData->setItem(row, column, item);
        }
    }
}

// ---- Link ----

void JYUserInfoItemView::followLink()
{
    const std::shared_ptr<UserModel> account = getNowUserModel();
    // With no account there is no mark; otherwise the session decides.
    setLinkLost(account && account->tradeCommuModel()->showsLinkLost());
}

void JYUserInfoItemView::setLinkLost(bool lost)
{
    // An unchanged mark skips the work. A change shows or hides the banner and reloads the rows,
    // so the greying follows.
    if (lost == m_linkLost)
        return;
    m_linkLost = lost;
    if (m_linkLostView)
        m_linkLostView->setVisible(lost);
    refreshUI();
}

bool JYUserInfoItemView::showsStaleFigures() const
{
    return !staleFiguresReason().isEmpty();
}

QString JYUserInfoItemView::staleFiguresReason() const
{
    // A lost link outranks the cache's stale flag, so only its reason shows while the mark is set.
    if (m_linkLost)
        return u"交易连接已断开，资产数据为断开前所得"_s;
    const std::shared_ptr<UserModel> account = getNowUserModel();
    if (account && account->getCacheDataObject().figuresStale())
        return u"资产数据为连接断开前所得，尚未更新"_s;
    return QString();
}

void JYUserInfoItemView::clickReconnectBtn()
{
    if (const std::shared_ptr<UserModel> account = getNowUserModel())
        account->tradeCommuModel()->reconnectSession();
}

// ---- Notices and actions ----

void JYUserInfoItemView::onRiskLevelUpdate(const Notification& notification)
{
    // A notice without a value leaves the button as it is; an empty level shows NoRiskLevel.
    if (!m_riskTestBtn || !notification.object.isValid())
        return;
    const QString level = notification.object.toString();
    m_riskTestBtn->setText(tools::isNilOrEmpty(level) ? NoRiskLevel : level);
}

void JYUserInfoItemView::clickZhuanZhangButton()
{
    // Made on the first click, by the injected factory when one is given, then kept and reused on
    // later clicks.
    if (!m_transferWindow)
        m_transferWindow = m_with.transferWindow ? m_with.transferWindow() : std::make_unique<JYStockAndBankTransWindow>();
    m_transferWindow->beginSheet(this);
}

void JYUserInfoItemView::clickLiuShuiButton()
{
    if (!m_historyWindow)
        m_historyWindow = m_with.historyWindow ? m_with.historyWindow() : std::make_unique<JYStockAndBankSearchWindow>();
    m_historyWindow->beginSheet(this);
}

void JYUserInfoItemView::clickRiskTestBtn()
{
    injectedOrShared(m_with.riskWindow, &RiskTestWndController::shareInstance).showRiskTestWindow();
}

void JYUserInfoItemView::clickModifyPwdBtn()
{
    JYModifyPwdWindow& passwords = injectedOrShared(m_with.passwordWindow, &JYModifyPwdWindow::shareInstance);
    // The password window is told which view opened it before its sheet begins.
    passwords.setUserInfoItemView(this);
    passwords.beginSheet(this);
}

void JYUserInfoItemView::clickTodayYingkuiInfoButton()
{
    showAlert(TodayYingkuiRulesTitle, TodayYingkuiRules, JYThemesManage::shareInstance().alert_Image_NormalPic());
}

void JYUserInfoItemView::clickHelpBtn()
{
    const Endpoints& endpoints = injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
    tools::openURLToSafariWithURLStr(endpoints.noticeHost() + HelpPath);
}

void JYUserInfoItemView::showAlert(const QString& title, const QString& message, const QString& icon)
{
    tools::showAlertToWindow(window(), title, message, icon, false, nullptr, m_with.alerts);
}

// ---- Skin and layout ----

void JYUserInfoItemView::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    setJyBackgroundColor(skin.window_contentView_BgColor());
    // The simulated view draws no bottom line of its own.
    if (!m_isMoniInfoItem) {
        setBottomBorder(true);
        setBorderWidth(skin.border_main_Width());
        setBorderColor(skin.broder_main_Color());
    }
    update();
    if (m_tbZiChanData) {
        // Colours are passed as #AARRGGBB so their alpha is kept. The table is reloaded so its
        // cells take the new colours.
        m_tbZiChanData->setStyleSheet(u"QTableWidget { background-color: %1; gridline-color: %2; }"_s.arg(
            skin.tableView_BgColor().name(QColor::HexArgb), skin.tableView_GridColor().name(QColor::HexArgb)));
        refreshUI();
    }
    upAreaThemes();
    upLabelAndButtonThemes();
    // Customised broker builds hide the help area and show the password-change area instead.
    if (customInfo().isQSCustomizedVersion()) {
        if (m_helpView)
            m_helpView->hide();
        if (m_modifyPwdBtnView)
            m_modifyPwdBtnView->show();
    }
}

void JYUserInfoItemView::upAreaThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    const QColor background = skin.window_contentView_BgColor();
    const QColor grid = skin.tableView_GridColor();
    struct Edges
    {
        QVBaseView* area;
        bool top, bottom, left, right;
        QColor color;
    };
    // The top line of the menu area takes the main border colour in the simulated view and the
    // grid colour otherwise.
    const QColor menuLine = m_isMoniInfoItem ? skin.broder_main_Color() : grid;
    // Each entry gives an area, the edges it draws and its line colour. Areas that draw no edge
    // get an empty colour.
    const Edges areas[] = {
        {m_headBaseView, false, true, false, false, grid},
        {m_downBaseView, false, false, false, false, QColor()},
        {m_yzzzBaseView, false, false, false, false, QColor()},
        {m_zhuangZhangView, false, false, true, true, grid},
        {m_riskLevelBaseView, true, false, false, false, grid},
        {m_riskTestView, false, false, true, false, grid},
        {m_helpView, true, false, true, true, grid},
        {m_modifyPwdBtnView, true, false, true, true, grid},
        {m_loginOutView, true, false, false, false, grid},
        {m_zhszBaseView, true, false, false, false, grid},
        {m_downBtnMenuBaseView, true, false, false, false, menuLine},
        {m_linkLostView, false, false, false, false, QColor()},
    };
    for (const Edges& edges : areas) {
        // Areas the layout lacks are skipped.
        if (!edges.area)
            continue;
        edges.area->setBackgroundColor(background);
        edges.area->setTopBorder(edges.top);
        edges.area->setBottomBorder(edges.bottom);
        edges.area->setLeftBorder(edges.left);
        edges.area->setRightBorder(edges.right);
        edges.area->setBorderWidth(skin.border_main_Width());
        edges.area->setBorderColor(edges.color);
        edges.area->update();
    }
}

void JYUserInfoItemView::upLabelAndButtonThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // The result caption too, which would be dark on the black skin.
    for (QLabel* label : {m_zhuangZhangLabel.data(), m_riskLevelLabel.data(), m_riskLevelResultLabel.data(),
                          m_aQsNameTF.data(), m_aUserNameTF.data(), m_aCutLineTF.data(), m_userSetLabel.data()})
        WidgetPalette::setColor(label, {QPalette::WindowText}, skin.laber_TextColor());
    // The link-lost label always takes the skin's red.
    WidgetPalette::setColor(m_linkLostLabel, {QPalette::WindowText}, skin.jyWuDang_Label_Red_TextColor());
    for (WTButton* button : {m_zhuanZhangButton.data(), m_liuShuiButton.data(), m_riskTestBtn.data(), m_helpBtn.data(),
                             m_modifyPwdBtn.data(), m_logoutBtn.data(), m_reconnectBtn.data()}) {
        if (!button)
            continue;
        button->setTitleColor(skin.button_MouseExitTextColor());
        button->setHighlightTitleColor(skin.button_HighlightMouseExitTextColor());
        button->setMouseEnteredTitleColor(skin.button_MouseEnteredTextColor());
    }
    if (m_todayYingkuiInfoButton) {
        // One pixmap serves both the highlighted state and the hover state.
        const QPixmap highlighted = BundleImage::named(skin.jyUserView_Button_TodayYingkuiInfo_HighlightBgPic());
        m_todayYingkuiInfoButton->setBackgroundImage(BundleImage::named(skin.jyUserView_Button_TodayYingkuiInfo_BgPic()));
        m_todayYingkuiInfoButton->setHighlightBackgroundImage(highlighted);
        m_todayYingkuiInfoButton->setMouseEnteredBackgroundeImage(highlighted);
    }
}

// Each frame is changed in its parent's coordinates while that parent still has its height, the
// view's own last: its top edge stays, and everything below the table moves up one row.
void JYUserInfoItemView::shiftForHiddenTodayProfit()
{
    // Frames use a bottom-left origin. For a row height of 20, a frame at y 0 with height 100
    // becomes y 20 with height 80 when shrunk, so its top at 100 stays. Without shrinking, the
    // frame just moves up 20.
    const auto shift = [](QWidget* view, bool shrink) {
        if (!view)
            return;
        QRectF frame = FrameConversion::frame(view);
        frame.translate(0, Layout::RowHeight);
        if (shrink)
            frame.setHeight(frame.height() - Layout::RowHeight);
        FrameConversion::place(view, frame);
    };
    // The menu area only moves. The table, the lower area and the view each lose one row, children
    // before their parents.
    shift(m_downBtnMenuBaseView, false);
    shift(m_tbZiChanData, true);
    shift(m_downBaseView, true);
    shift(this, true);
    // The rules button belongs to the removed today's-profit row, so it is hidden as well.
    if (m_todayYingkuiInfoButton)
        m_todayYingkuiInfoButton->hide();
}
