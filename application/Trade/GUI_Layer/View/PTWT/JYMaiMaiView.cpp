/*
 * A buy/sell order ticket with code, price and amount fields, a five-level quote table
 * (JYWuDangView), an intraday chart of the index or the stock, and drop-down locks for price and
 * amount. Typing is observed through ControlTextNotifier notifications, which tagOf routes per
 * field. A six-character code starts a stock query through m_requester, which also holds the
 * order, the per-side locks and the stock info. Replies are read in OnTradeRsponceNotify and
 * handed to the main queue. There, stock replies fill the form and chart, while order replies
 * reset the form, notify, or set up a broker question. m_isMai (the buy side) steers almost every
 * step, and the side is stored per account.
 */
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/BundleImage.h"
#include "Platform/ControlTextNotifier.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Public/CustomInfo.h"
#include "Public/QVTools.h"
#include "Public/LeadingNumbers.h"
#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/DropdownWndController.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/PullDownListingViewController.h"
#include "Trade/GUI_Layer/Controls/ShownText.h"
#include "Trade/GUI_Layer/Controls/TradeFieldSkin.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableViewCell.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangView.h"
#include "Trade/GUI_Layer/WindowController/MoniLogin/JYMoniLoginWindowController.h"
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindow.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/TradeFieldKey.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeTextFormat.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/configmanager.h"
#include "Trade/notificationManager.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"
#include "Platform/InjectedOrShared.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

const QString JYMaiMaiView::LayoutName = u"JYMaiMaiView"_s;

namespace {

// The placeholder shown in every field and title that has no value.
const QString NoValue = u"- -"_s;
const QString SystemSection = u"system"_s;
// The default chart, shown on the first appearance and whenever the account has no current stock.
const QString IndexCode = u"1A0001"_s;
const QString IndexMarket = u"USHI"_s;
const QString IndexName = u"上证指数"_s;
// Together with IndexCode, this code picks the "一 领先" legend instead of "一 均线" in
// requestFenShiDataWithStockCode.
const QString ShenzhenIndexCode = u"399001"_s;
const QString BuyTip = u"可买(股):- -"_s;
const QString SellTip = u"可用余额:- -"_s;
// Price steps: 0.01 normally, or 0.001 when the last queried reply reported three decimals
// (m_isNeed_3_Ponit).
constexpr float PriceStep = 0.01f;
constexpr float FinePriceStep = 0.001f;
constexpr qint64 AmountStep = 100;
constexpr double OrderButtonCornerRadius = 3.0;
// The delay between an accepted order and the account refresh and post in takeOrderAccepted.
constexpr std::chrono::milliseconds RefreshDelay(500);
// handleErrorDict requires all five of these keys to be non-empty, and the three flags below to
// read 1, before a failure becomes a broker question.
const char* const InteractionKeys[] = {"interact_jk", "action_yes", "show_modal", "show_yesno", "retmsg"};
const char* const InteractionFlags[] = {"interact_jk", "show_modal", "show_yesno"};

// Registers a factory under LayoutName during static initialisation, so the registry can create
// the ticket by name.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYMaiMaiView::LayoutName, [] { return new JYMaiMaiView; });
    return true;
}();

QString titleOf(const QString& name, const QString& code)
{
    return u"%1 %2"_s.arg(name, code);
}

void showText(JYTextField* field, const QString& text)
{
    // A null control is skipped. ShownText::replaces decides whether the new text replaces the old
    // one.
    if (field && ShownText::replaces(field->text(), text))
        field->setAutomaticFontWithTitle(text);
}

void showTitle(WTButton* button, const QString& text)
{
    if (button && ShownText::replaces(button->text(), text))
        button->setAutomaticFontWithTitle(text);
}

QString sideWord(qint64 reqType)
{
    // Every request type other than BuyOrder reads as selling.
    return reqType == TradeReqType::BuyOrder ? u"买入"_s : u"卖出"_s;
}

void setImages(QAbstractButton* button, const QString& image, const QString& highlightImage)
{
    // Only a WTButton takes background images; any other button is left as it is.
    if (auto* themed = qobject_cast<WTButton*>(button)) {
        themed->setBackgroundImage(BundleImage::named(image));
        themed->setHighlightBackgroundImage(BundleImage::named(highlightImage));
    }
}

} // namespace

JYMaiMaiView::JYMaiMaiView(QWidget* parent)
    : JYMaiMaiView(Collaborators{}, parent)
{
}

// The requester is handed this view, a lambda that yields the instance id at call time, the user
// manager and the injected config.
JYMaiMaiView::JYMaiMaiView(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_outlets(JYMaiMaiViewLayout::build(this))
    , m_requester({this, [this] { return getInstanceID(); }}, {&tradeUsers(), collaborators.config})
{
    connectActions();
}

// Handed-over replies read the members.
JYMaiMaiView::~JYMaiMaiView()
{
    // Replies are stopped first, while the members they read still exist. Then the observers that
    // didLoad and watchFields added on the shared center are removed.
    stopReplies();
    NotificationCenter::sharedInstance().removeObserver(this);
}

std::shared_ptr<UserModel> JYMaiMaiView::activeUser() const
{
    return tradeUsers().getActiveUser();
}

const configmanager& JYMaiMaiView::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

const CustomInfo& JYMaiMaiView::customInfo() const
{
    return injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
}

NotificationCenter& JYMaiMaiView::center() const
{
    return injectedOrShared(m_with.center, &NotificationCenter::sharedInstance);
}

TimerFactory& JYMaiMaiView::timers() const
{
    return injectedOrShared(m_with.timers, &TimerFactory::sharedInstance);
}

notificationManager& JYMaiMaiView::notifications() const
{
    return injectedOrShared(m_with.notifications, &notificationManager::shareInstance);
}

void JYMaiMaiView::connectActions()
{
    // Connects one button's click to a member slot, keeping the list below to one line per button.
    const auto onClick = [this](QAbstractButton* button, void (JYMaiMaiView::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    onClick(m_outlets.maiMaiChangeBtn, &JYMaiMaiView::clickMaiMaiChangeBtn);
    onClick(m_outlets.clearButton, &JYMaiMaiView::clickResetButton);
    onClick(m_outlets.jiaGeAddButton, &JYMaiMaiView::clickJiaGeAddButton);
    onClick(m_outlets.jiaGeSubButton, &JYMaiMaiView::clickJiaGeSubButton);
    onClick(m_outlets.shuliangAddButton, &JYMaiMaiView::clickShuliangAddButton);
    onClick(m_outlets.shuliangSubButton, &JYMaiMaiView::clickShuliangSubButton);
    onClick(m_outlets.jiaGeLockButton, &JYMaiMaiView::clickJiaGeLockButton);
    onClick(m_outlets.shuliangLockButton, &JYMaiMaiView::clickShuliangLockButton);
    onClick(m_outlets.tfTipCanBuySell, &JYMaiMaiView::clickTfTipCanBuySellButton);
    onClick(m_outlets.okMaiMaiButton, &JYMaiMaiView::onTrade);
    // Both limit buttons share one slot; the lambda passes along which button was clicked, so its
    // title can be read.
    for (WTButton* limit : {m_outlets.downLimitPrice, m_outlets.upLimitPrice})
        connect(limit, &QAbstractButton::clicked, this, [this, limit] { clickUpOrDownLimitPriceButton(limit); });
}

// ---- Life cycle

void JYMaiMaiView::didLoad()
{
    QVBaseTradeView::didLoad();
    // Every load starts on the buy side with two decimals, and the next appearance shows the index
    // chart.
    m_isNeed_3_Ponit = false;
    m_isMai = true;
    m_isFirstLoginShowView = true;
    buildItemLists();
    watchFields();
    // The quote table, title and chart are made only once, even if didLoad runs again.
    if (!m_jyWuDangView)
        loadWuDangView();
    if (!m_indexTitleView)
        loadIndexTitleView();
    if (!m_fenshiView)
        loadFenshiView();
    // A price clicked in the quote table, or a limit-price title posted under the same
    // notification, ends up in refreshJiaGeTextField.
    NotificationCenter::sharedInstance().addObserver(this, JYWuDangTableViewCell::ClickPriceNotification,
                                                     [this](const Notification& n) { refreshJiaGeTextField(n); });
    upThemes();
}

void JYMaiMaiView::buildItemLists()
{
    // A row's index is the lock index stored for it, so row 0, "不锁定", is the value 0 that the code
    // treats as unlocked.
    m_jiaGeLockSubMenuBtnArrayBuy = {u"不锁定"_s,   u"锁定卖一价"_s, u"锁定卖二价"_s,
                                     u"锁定卖三价"_s, u"锁定卖四价"_s, u"锁定卖五价"_s};
    m_jiaGeLockSubMenuBtnArraySell = {u"不锁定"_s,   u"锁定买一价"_s, u"锁定买二价"_s,
                                      u"锁定买三价"_s, u"锁定买四价"_s, u"锁定买五价"_s};
    m_shuliangLockSubMenuBtnArray = {u"不锁定"_s, u"全仓"_s,  u"半仓"_s, u"1/3仓"_s,
                                     u"1/4仓"_s,  u"1/5仓"_s, u"1/6仓"_s};
}

void JYMaiMaiView::watchFields()
{
    // Each of the three fields gets a notifier, so its edits post DidChange and DidEndEditing. The
    // observers below route those posts through tagOf.
    for (JYTextField* field : {m_outlets.stockCodeTextField, m_outlets.shuliangTextField, m_outlets.jiaGeTextField})
        ControlTextNotifier::install(field);
    NotificationCenter::sharedInstance().addObserver(this, ControlTextNotifier::DidChange,
                                                     [this](const Notification& n) { controlTextDidChange(n); });
    NotificationCenter::sharedInstance().addObserver(this, ControlTextNotifier::DidEndEditing,
                                                     [this](const Notification& n) { controlTextDidEndEditing(n); });
}

JYMaiMaiView::FieldTag JYMaiMaiView::tagOf(const QObject* field) const
{
    // Maps a notification's sender back to its field; any other object, or null, gives NoField and
    // is ignored.
    if (field && field == m_outlets.stockCodeTextField)
        return CodeField;
    if (field && field == m_outlets.shuliangTextField)
        return AmountField;
    if (field && field == m_outlets.jiaGeTextField)
        return PriceField;
    return NoField;
}

void JYMaiMaiView::loadWuDangView()
{
    // The quote table comes from a named layout and may fail to load; every later use checks
    // m_jyWuDangView for null.
    m_jyWuDangView = loadFormNibName<JYWuDangView>(JYWuDangView::LayoutName);
    if (!m_jyWuDangView)
        return;
    m_jyWuDangView->setIsMai(m_isMai);
    AutoresizingMask::fill(m_jyWuDangView, m_outlets.wuDangBaseViewForWuDangView);
}

void JYMaiMaiView::loadIndexTitleView()
{
    m_indexTitleView = new IndexTitleView(this);
    m_indexTitleView->updateIndexTitleView(NoValue);
    AutoresizingMask::fill(m_indexTitleView->contentView(), m_outlets.fenshiIndexTitleView);
}

// A fresh instance id: a fixed one would be shared with another chart that lives as long, and
// each would take the other's replies and pushes.
void JYMaiMaiView::loadFenshiView()
{
    m_fenshiView = new FenshiGraphView(nullptr, m_with.dataService);
    // The existing comment covers why the id is fresh; the id is the timestamp cut to int.
    m_fenshiView->setInstanceId(int(QVTools::longFromTimeStamp()));
    AutoresizingMask::fill(m_fenshiView, m_outlets.fenshiGraphBaseView);
}

void JYMaiMaiView::didAppear()
{
    QVBaseTradeView::didAppear();
    const QString code = m_outlets.stockCodeTextField->text();
    // A code still in the field is queried again with an empty price string rather than with no
    // price.
    if (!tools::isNilOrEmpty(code))
        requestWithStockCode(code, u""_s);
    // The first appearance after a load or an account clear shows the index. Later appearances
    // redraw the account's current stock through reloadFenShiFenshiGraphViewWithOrder.
    if (m_isFirstLoginShowView) {
        m_isFirstLoginShowView = false;
        requestFenShiDataWithStockCode(IndexCode, IndexMarket, titleOf(IndexName, IndexCode));
    } else {
        reloadFenShiFenshiGraphViewWithOrder(true);
    }
}

void JYMaiMaiView::didDisappear()
{
    QVBaseTradeView::didDisappear();
    // Before the form is emptied, the requester is given an empty code and price and the chart's
    // order is dropped.
    requestWithStockCode(u""_s, u""_s);
    reloadFenShiFenshiGraphViewWithOrder(false);
    resetAllData();
}

void JYMaiMaiView::reloadQuotaData()
{
    QVBaseTradeView::reloadQuotaData();
    reloadFenShiFenshiGraphViewWithOrder(true);
}

void JYMaiMaiView::reloadTradeData()
{
    QVBaseTradeView::reloadTradeData();
    const QString code = m_outlets.stockCodeTextField->text();
    // A full-length code is queried again, and its reply redraws the chart through showReplyChart.
    // Otherwise the chart is redrawn from the cached current stock.
    if (tools::isValidCodeLen(code))
        requestWithStockCode(code, std::nullopt);
    else
        reloadFenShiFenshiGraphViewWithOrder(true);
}

// Another account (or none): no locks, that account's side, no current stock, an empty form.
void JYMaiMaiView::reloadClearTradeDataWithType(qint64 kind)
{
    QVBaseTradeView::reloadClearTradeDataWithType(kind);
    // The locks are cleared before the possible side switch below, which reads the locks and would
    // otherwise show the previous account's.
    m_requester.clearLocks();
    showLocks(0, 0);
    bool side = m_isMai;
    // With no account the side stays as it is. With an account, its stored side wins, and its
    // current stock is emptied so the chart falls back to the index.
    if (const std::shared_ptr<UserModel> account = activeUser()) {
        side = account->getJYViewStateModel().bJYMaiMaiView_isMairu();
        account->getCacheDataObject().setNowStockInfo(QVariantMap());
    }
    // A side switch already sets the quote table's lock for the new side; only when no switch
    // happens is the lock reset here.
    if (side != m_isMai)
        clickMaiMaiChangeBtn();
    else if (m_jyWuDangView)
        m_jyWuDangView->setLockPrice(0, m_isMai);
    m_outlets.stockCodeTextField->clear();
    m_outlets.shuliangTextField->setEnabled(true);
    reloadFenShiFenshiGraphViewWithOrder(false);
    m_isFirstLoginShowView = true;
    resetAllData();
}

void JYMaiMaiView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

// ---- Stock and side

void JYMaiMaiView::setStockCode(const QString& code)
{
    resetAllData();
    // A stock set from outside always ends on the sell side: only the buy side is flipped.
    if (m_isMai)
        clickMaiMaiChangeBtn();
    m_outlets.stockCodeTextField->setText(code);
    // Posting DidChange takes the path of typing, so a six-character code is queried at once.
    ControlTextNotifier::post(ControlTextNotifier::DidChange, m_outlets.stockCodeTextField);
}

void JYMaiMaiView::resetAllData()
{
    showText(m_outlets.stockNameLabel, NoValue);
    showTitle(m_outlets.downLimitPrice, NoValue);
    showTitle(m_outlets.upLimitPrice, NoValue);
    showText(m_outlets.allMoneyLabel, NoValue);
    m_outlets.jiaGeTextField->clear();
    m_outlets.shuliangTextField->clear();
    // Until a reply arrives, the tip shows the placeholder text of the current side.
    showTitle(m_outlets.tfTipCanBuySell, m_isMai ? BuyTip : SellTip);
    m_requester.reset();
    // Dropping the pending broker question means a reset between a failure and the warning's
    // answer leaves no question to ask.
    m_pendingInteraction.reset();
    if (m_jyWuDangView)
        m_jyWuDangView->resetAllData();
    m_marketInfo.resetAll();
    // Hides the market list if one was ever made.
    ShowTable(false);
}

void JYMaiMaiView::clickMaiMaiChangeBtn()
{
    m_isMai = !m_isMai;
    // Stored on the account, so reloadClearTradeDataWithType can restore the side when the account
    // comes back.
    if (const std::shared_ptr<UserModel> account = activeUser())
        account->getJYViewStateModel().setBJYMaiMaiView_isMairu(m_isMai);
    // Locks are kept per side, so these reads after the flip give the new side's locks.
    const qint64 priceLock = getWTSystemLockPrice();
    const qint64 amountLock = getWTSystemLockAmount();
    showTitle(m_outlets.tfTipCanBuySell, m_isMai ? BuyTip : SellTip);
    m_outlets.okMaiMaiButton->setText(m_isMai ? u"确定买入"_s : u"确定卖出"_s);
    showSide();
    if (m_jyWuDangView) {
        m_jyWuDangView->setIsMai(m_isMai);
        m_jyWuDangView->setLockPrice(int(priceLock), m_isMai);
    }
    showLocks(priceLock, amountLock);
    // The code is queried again so that price and figures match the new side.
    queryValidCodeAgain();
}

void JYMaiMaiView::queryValidCodeAgain()
{
    const QString code = m_outlets.stockCodeTextField->text();
    if (tools::isValidCodeLen(code))
        requestWithStockCode(code, std::nullopt);
}

void JYMaiMaiView::clickResetButton()
{
    resetAllData();
    m_outlets.stockCodeTextField->clear();
    m_outlets.stockCodeTextField->setFocus();
}

// ---- Typing

void JYMaiMaiView::controlTextDidChange(const Notification& notification)
{
    switch (tagOf(ControlTextNotifier::sender(notification))) {
    case CodeField:
        codeTextDidChange();
        break;
    case AmountField:
        showTotal();
        break;
    case PriceField:
        priceTextDidChange();
        break;
    case NoField:
        break;
    }
}

// Six characters query the code; typing on past them starts a new code with what was typed.
void JYMaiMaiView::codeTextDidChange()
{
    JYTextField* field = m_outlets.stockCodeTextField;
    const QString code = field->text();
    if (tools::isValidCodeLen(code)) {
        resetAllData();
        field->setFocus();
        // Selecting the whole code lets the next keystroke replace it instead of appending to it.
        field->selectAll();
        // The form is reset before the query, so the old stock's figures never stand beside the
        // new code.
        requestWithStockCode(code, std::nullopt);
        return;
    }
    // For example, "1234567" becomes "7": the seventh character starts the new code, and the form
    // is emptied.
    if (code.size() >= 7)
        field->setText(code.mid(6));
    resetAllData();
}

void JYMaiMaiView::priceTextDidChange()
{
    // A typed price releases any price lock, both in the requester and in the quote table's
    // highlight.
    if (getWTSystemLockPrice() != 0)
        setWTSystemLockPrice(0);
    if (m_jyWuDangView)
        m_jyWuDangView->setLockPrice(0, m_isMai);
    showTotal();
}

void JYMaiMaiView::showTotal()
{
    m_outlets.allMoneyLabel->setAutomaticFontWithTitle(getNeedPayAllPrice());
}

QString JYMaiMaiView::getNeedPayAllPrice()
{
    // The requester computes the total from the raw price and amount texts and the side.
    return m_requester.orderMoney(m_outlets.jiaGeTextField->text(), m_outlets.shuliangTextField->text(), m_isMai);
}

// ---- Steppers and clicked prices

void JYMaiMaiView::clickJiaGeAddButton()
{
    stepPrice(1);
}

void JYMaiMaiView::clickJiaGeSubButton()
{
    stepPrice(-1);
}

// An empty field steps from 0; a price past single precision is refused as the order check
// refuses it, never stepped into "inf".
void JYMaiMaiView::stepPrice(int direction)
{
    JYTextField* field = m_outlets.jiaGeTextField;
    field->setFocus();
    const std::optional<float> current =
        field->text().isEmpty() ? 0.0f : OrderTicketRequester::priceValue(field->text());
    float price = current ? *current + float(direction) * (m_isNeed_3_Ponit ? FinePriceStep : PriceStep) : 0;
    if (!current || !std::isfinite(price)) {
        showInputError("MAIMAI_PRICE", field);
        return;
    }
    // Only a step down is clamped; for example, 0.00 stepped down shows 0.00 rather than -0.01.
    if (direction < 0 && price < 0)
        price = 0;
    field->setText(QString::asprintf(m_isNeed_3_Ponit ? "%.3f" : "%.2f", double(price)));
    // A stepped price is the user's own, so it releases the price lock just as typing does.
    if (getWTSystemLockPrice() != 0)
        setWTSystemLockPrice(0);
    // DidChange recalculates the total through priceTextDidChange.
    ControlTextNotifier::post(ControlTextNotifier::DidChange, field);
    if (m_jyWuDangView)
        m_jyWuDangView->setLockPrice(0, m_isMai);
}

void JYMaiMaiView::clickShuliangAddButton()
{
    stepAmount(1);
}

void JYMaiMaiView::clickShuliangSubButton()
{
    stepAmount(-1);
}

// An amount at the top of the range stays there rather than wrap; a step down stops at zero, from
// any amount the field holds.
void JYMaiMaiView::stepAmount(int direction)
{
    JYTextField* field = m_outlets.shuliangTextField;
    field->setFocus();
    // A locked amount is worked out from the lock, so the steppers do nothing while it is set.
    if (getWTSystemLockAmount() != 0)
        return;
    // toLongLong gives 0 for empty or unreadable text, so stepping starts from 0.
    const qint64 amount = field->text().toLongLong();
    if (direction > 0 && amount > std::numeric_limits<qint64>::max() - AmountStep)
        return;
    // Stepping down: 250 becomes 150, and 50 becomes max(50, 100) - 100 = 0.
    const qint64 stepped = direction > 0 ? amount + AmountStep : std::max(amount, AmountStep) - AmountStep;
    field->setText(QString::number(stepped));
    ControlTextNotifier::post(ControlTextNotifier::DidChange, field);
}

void JYMaiMaiView::clickUpOrDownLimitPriceButton(const QAbstractButton* sender)
{
    const QString title = sender ? sender->text() : QString();
    // A title of "- -", or any text that reads as zero, posts nothing, so a limit button without a
    // reply price does nothing.
    if (!tools::isZero(title.toDouble()))
        NotificationCenter::sharedInstance().post(JYWuDangTableViewCell::ClickPriceNotification, title);
}

// The field's own end-of-editing and typing handling run as if the user had typed the price.
void JYMaiMaiView::refreshJiaGeTextField(const Notification& notification)
{
    // Under a price lock the locked level decides the price, so clicked prices are ignored.
    if (getWTSystemLockPrice() != 0)
        return;
    JYTextField* field = m_outlets.jiaGeTextField;
    // The notification's object carries the price as text.
    field->setText(notification.object.toString());
    field->setFocus();
    // End-of-editing goes first, so on the buy side the amount tip is figured for the new price
    // before DidChange updates the total.
    ControlTextNotifier::post(ControlTextNotifier::DidEndEditing, field);
    ControlTextNotifier::post(ControlTextNotifier::DidChange, field);
}

// ---- Chart

void JYMaiMaiView::requestFenShiDataWithStockCode(const QString& code, const QString& market, const QString& indexName)
{
    // Both code and market are required; if either is empty, the title and chart stay unchanged.
    if (tools::isNilOrEmpty(code) || tools::isNilOrEmpty(market))
        return;
    if (m_indexTitleView) {
        m_indexTitleView->updateIndexTitleView(indexName);
        TitleTextField* legend = m_indexTitleView->averageLineTypeTF();
        // The legend is resized after each change so its new text fits.
        legend->setText(code == IndexCode || code == ShenzhenIndexCode ? u"一 领先"_s : u"一 均线"_s);
        legend->sizeToFit();
    }
    if (!m_fenshiView)
        return;
    // The previous order is dropped before the chart is pointed at the new code and market, and
    // requestData then fetches again.
    m_fenshiView->deleteOrder();
    m_fenshiView->setStockCode(code);
    m_fenshiView->setMarket(market);
    m_fenshiView->requestData();
}

// A current stock with a name or market but no code leaves the chart as it is.
void JYMaiMaiView::reloadFenShiFenshiGraphViewWithOrder(bool order)
{
    if (!m_fenshiView)
        return;
    if (!order) {
        m_fenshiView->deleteOrder();
        return;
    }
    const std::shared_ptr<UserModel> account = activeUser();
    // Reads the stock that showReplyChart cached on the account. With no account the map is empty,
    // which shows the index.
    const QVariantMap stock = account ? account->getCacheDataObject().nowStockInfo() : QVariantMap();
    const QString code = stock.value(u"StockCode"_s).toString();
    const QString name = stock.value(u"StockName"_s).toString();
    const QString market = stock.value(u"QuotaMarket"_s).toString();
    // An empty current stock (for example after an account clear) shows the index.
    if (code.isEmpty() && name.isEmpty() && market.isEmpty()) {
        requestFenShiDataWithStockCode(IndexCode, IndexMarket, titleOf(IndexName, IndexCode));
        return;
    }
    if (!code.isEmpty())
        requestFenShiDataWithStockCode(code, market, titleOf(name, code));
}

// ---- Markets of a code

void JYMaiMaiView::makeCodeSelectWndCtrller()
{
    // Made lazily by ShowTable. The list reads its rows from this view as its data source and
    // reports picks by row.
    m_codeSelectWndCtrller = std::make_unique<DropdownWndController>();
    m_codeSelectWndCtrller->setDataSource(this);
    m_codeSelectWndCtrller->setParentView(m_outlets.stockCodeTextField);
    // The QPointer makes picks that arrive after the view is destroyed do nothing.
    m_codeSelectWndCtrller->setSelectedStockCode([view = QPointer<JYMaiMaiView>(this)](qint64 row) {
        if (view)
            view->onCodeMarketSelected(row);
    });
}

bool JYMaiMaiView::isCodeListShown() const
{
    // A controller whose window was never loaded counts as hidden.
    return m_codeSelectWndCtrller && m_codeSelectWndCtrller->isWindowLoaded() &&
           m_codeSelectWndCtrller->window()->isVisible();
}

// Every reset hides the list; one that was never made has nothing to hide.
void JYMaiMaiView::ShowTable(bool show)
{
    if (!m_codeSelectWndCtrller && !show)
        return;
    if (!m_codeSelectWndCtrller)
        makeCodeSelectWndCtrller();
    // Only a change of visibility is passed on to the controller.
    if (isCodeListShown() != show)
        m_codeSelectWndCtrller->showTable(show);
}

// A pick of a row the list no longer has (the list went with a reset) changes nothing.
void JYMaiMaiView::onCodeMarketSelected(qint64 index)
{
    // For example, if the list showed two markets and a reset emptied them, a pick of row 1 meets
    // 1 >= 0 and returns.
    if (index >= m_marketInfo.getMarketsCount())
        return;
    // An index of -1 selects the default market instead of a row.
    if (index == -1)
        m_marketInfo.selectDefaultMkt();
    else
        m_marketInfo.setSelectedMktIndex(index);
    // A last choice that the list lacks selects nothing: the stock keeps the market it has.
    if (const std::optional<QString> market = m_marketInfo.getSelectedMkt()) {
        // The chosen market goes into both the stock info and the order's set code, so the next
        // query and any order use it.
        m_requester.stockInfo().insert(u"st_type"_s, *market);
        m_requester.order().setStrSetCode(*market);
    }
    const QString code = m_outlets.stockCodeTextField->text();
    // Without a full-length code there is nothing to name or query again.
    if (!tools::isValidCodeLen(code))
        return;
    showText(m_outlets.stockNameLabel, m_marketInfo.getSelectedStkName().value_or(QString()));
    // Only a real row pick makes that market the default and queries again. From then on,
    // replyBelongs drops replies under other markets.
    if (index >= 0) {
        m_marketInfo.setSelectedMktAsDefault();
        requestWithStockCode(code, std::nullopt);
    }
}

std::optional<qint64> JYMaiMaiView::rowsOfCodeList()
{
    return m_marketInfo.getMarketsCount();
}

std::optional<QString> JYMaiMaiView::dataOfCodeListAtRow(qint64 row, qint64 column)
{
    // Every row shows the code as typed in column 0 and that row's stock name in column 1; any
    // other column has no data.
    if (column == 0)
        return m_outlets.stockCodeTextField->text();
    if (column == 1)
        return m_marketInfo.getStkNameAtIndex(row);
    return std::nullopt;
}

// ---- Stock query

void JYMaiMaiView::requestWithStockCode(const QString& code, const std::optional<QString>& price)
{
    // The price is passed on as given: nullopt, an empty string, or the field's price, each as the
    // caller chose.
    m_requester.queryStock(code, price, m_isMai, m_marketInfo.getSelectedMkt());
}

void JYMaiMaiView::controlTextDidEndEditing(const Notification& notification)
{
    // Only on the buy side, and only for the price field, does finishing an edit re-figure the
    // amount tip.
    if (m_isMai && tagOf(ControlTextNotifier::sender(notification)) == PriceField)
        priceEditingDidEnd();
}

void JYMaiMaiView::priceEditingDidEnd()
{
    const QString price = m_outlets.jiaGeTextField->text();
    // When the stock info's local_calc_canbuy is "1", the buyable amount is figured locally from
    // the price; otherwise the code is queried again with this price.
    if (m_requester.stockInfo().value(u"local_calc_canbuy"_s).toString() == u"1"_s) {
        const QString local = m_requester.localCanBuy(price);
        showTitle(m_outlets.tfTipCanBuySell, getCanTradeAmountShowTip(local, true));
        // Under an amount lock, the amount follows the newly figured buyable amount.
        if (getWTSystemLockAmount() != 0)
            m_outlets.shuliangTextField->setText(getShuLiangValueWithCanBuy(local));
        return;
    }
    const QString code = m_outlets.stockCodeTextField->text();
    if (tools::isValidCodeLen(code))
        requestWithStockCode(code, price);
}

// ---- Replies

int JYMaiMaiView::OnTradeRsponceNotify(CTradeResponse* response)
{
    if (!response)
        return 0;
    // The reply is read once here. Each lambda keeps its own copy, and the stock branch also gets
    // the reply data held for the main queue.
    const Reply reply = OrderTicketRequester::read(*response);
    switch (reply.kind) {
    case Reply::Failure:
        // The order failure is handled first, so a broker question is stored before the warning
        // whose dismissal asks it.
        handOverToMainQueue(response, [this, reply](const pendrel::CTLRefPtr<CTradeReplyData>&) {
            if (reply.isOrder)
                takeOrderFailure(reply.failedOrder, reply.extendData);
            showBrokerWarning(reply.message);
        });
        break;
    case Reply::OrderAccepted:
        handOverToMainQueue(response, [this, reply](const pendrel::CTLRefPtr<CTradeReplyData>&) {
            takeOrderAccepted(reply.type, reply.contract);
        });
        break;
    case Reply::StockInformation:
        handOverToMainQueue(response, [this, reply](const pendrel::CTLRefPtr<CTradeReplyData>& held) {
            handleStockReply(*held, reply);
        });
        break;
    // Replies of any other kind are ignored; the function returns 0 in every case.
    case Reply::Other:
        break;
    }
    return 0;
}

// Once the user has picked a market for the code, a reply of the code under another market is
// another stock's.
bool JYMaiMaiView::replyBelongs(const QString& code, const QString& market) const
{
    const QString field = m_outlets.stockCodeTextField->text();
    // An empty reply code never belongs to the form.
    if (tools::isNilOrEmpty(code))
        return false;
    // In a customised build, a valid-length reply code contained in the field text also matches.
    const bool sameCode = code == field || (customInfo().isQSCustomizedVersion() && tools::isValidCodeLen(code) &&
                                            field.contains(code));
    // With no market chosen as default yet, a reply under any market matches.
    const QString chosen = m_marketInfo.defaultMkt();
    return sameCode && (chosen.isEmpty() || chosen == market);
}

// The market list never waits for the user: a pick queries again, so what is shown is always the
// reply's own.
void JYMaiMaiView::handleStockReply(const CTradeReplyData& held, const Reply& query)
{
    const StockReply reply = m_requester.readStock(held);
    if (!replyBelongs(reply.code, reply.market))
        return;
    // The quote table is refreshed for every matching reply, pushes included.
    if (m_jyWuDangView)
        m_jyWuDangView->setTableData(*reply.table);
    const bool hasAccountMarket = m_requester.hasAccountMarket(reply.code, reply.market);
    // This is decided before the price is shown, because showReplyPrice uses it to decide whether
    // a locked price needs a server query.
    bool localCalc = m_requester.computesCanBuy(reply, m_isMai);
    m_requester.noteDefaultPrice(reply, m_isMai);
    // Processing ends here for a push without a price lock, and for every push once the price is
    // shown. Only a queried reply goes on to name, markets, chart and amounts.
    if (!showReplyPrice(reply, localCalc, query.requestPrice) || reply.push)
        return;

    // Three decimals switch the price steppers to 0.001 and the "%.3f" format; any other count
    // gives two.
    m_isNeed_3_Ponit = reply.decimals == 3;
    // Counted before this reply's markets are added, so the list pops up only when it was empty
    // and the code now needs a market choice.
    const qint64 marketsBefore = m_marketInfo.getMarketsCount();
    // takeStock receives the price now in the field, after showReplyPrice may have changed it.
    m_requester.takeStock(reply, m_outlets.jiaGeTextField->text(), query);
    const QString name = showStockName(reply);
    if (marketsBefore == 0 && m_marketInfo.needSelectMarket())
        ShowTable(true);
    showReplyChart(reply, name);
    const QString figure = m_requester.canTradeFigure(reply.serverFigure, reply.code, m_isMai, localCalc);
    // Without an account market for this code and market, the amount, total and tip stay as they
    // were.
    if (!hasAccountMarket)
        return;
    // The amount is set first, possibly from a lock, then the total from the new amount, then the
    // tip.
    m_outlets.shuliangTextField->setText(getShuLiangValueWithCanBuy(figure));
    showTotal();
    showTitle(m_outlets.tfTipCanBuySell, getCanTradeAmountShowTip(figure, localCalc));
}

// False when the handling ends here: a push without a price lock.
bool JYMaiMaiView::showReplyPrice(const StockReply& reply, bool localCalc, const QString& requestPrice)
{
    JYTextField* field = m_outlets.jiaGeTextField;
    const qint64 lock = getWTSystemLockPrice();
    if (lock != 0) {
        // The locked price is read from the reply by the caption of the locked level on the
        // current side.
        const QString locked = reply.cell(OrderTicketRequester::lockPriceCaption(lock, m_isMai));
        // When the server figures buyable amounts and the field does not yet show the locked
        // price, the code is queried again with that price. This happens for pushes too.
        if (!localCalc && field->text() != locked && tools::isValidCodeLen(reply.code))
            requestWithStockCode(reply.code, locked);
        field->setText(locked);
        return true;
    }
    if (reply.push)
        return false;
    // A price given with the query stays as it is; otherwise the table's default price for the
    // side fills the field.
    if (!OrderTicketRequester::isPriceGiven(requestPrice))
        field->setText(OrderTicketRequester::defaultPrice(*reply.table, m_isMai));
    return true;
}

// The name (the server's when the table has none), the markets of the code and the labels.
QString JYMaiMaiView::showStockName(const StockReply& reply)
{
    // The server's extension name is used only when the table gives no name.
    const QString name = reply.extension.name && tools::isNilOrEmpty(reply.name) ? *reply.extension.name : reply.name;
    for (const StockQueryExtension::Market& market : reply.extension.markets)
        m_marketInfo.addStockName(market.name, market.market);
    // The reply's own name and market become the single entry only when the extension listed no
    // markets and none were known before.
    if (m_marketInfo.getMarketsCount() == 0)
        m_marketInfo.addStockName(name, reply.market);
    showText(m_outlets.stockNameLabel, name);
    showTitle(m_outlets.upLimitPrice, reply.upLimit.isEmpty() ? NoValue : reply.upLimit);
    showTitle(m_outlets.downLimitPrice, reply.downLimit.isEmpty() ? NoValue : reply.downLimit);
    return name;
}

// The chart, and the stock as the active account's current one.
void JYMaiMaiView::showReplyChart(const StockReply& reply, const QString& name)
{
    // The reply's set type is turned into a quote market; the chart and the cache both use that
    // quote market.
    const QString quoteMarket = tools::getQuotaMarketWithSetType(reply.market);
    requestFenShiDataWithStockCode(reply.code, quoteMarket, titleOf(name, reply.code));
    const std::shared_ptr<UserModel> account = activeUser();
    // An incomplete reply still redraws the chart but is not cached, so the previous current stock
    // stays.
    if (!account || reply.code.isEmpty() || reply.market.isEmpty() || name.isEmpty())
        return;
    CacheDataObject& cache = account->getCacheDataObject();
    // Other keys in the cached map are kept; only these three are overwritten.
    QVariantMap current = cache.nowStockInfo();
    current.insert(u"StockCode"_s, reply.code);
    current.insert(u"QuotaMarket"_s, quoteMarket);
    current.insert(u"StockName"_s, name);
    cache.setNowStockInfo(current);
}

// ---- Orders

void JYMaiMaiView::onTrade()
{
    // With no active user, the order button opens the login sheet of the visible account kind
    // instead.
    if (!activeUser()) {
        showLoginWindow();
        return;
    }
    // The code type comes from the quote table's model, or is 0 when the table failed to load.
    const quint8 codeType = m_jyWuDangView ? quint8(m_jyWuDangView->getJywdModel().codeType()) : 0;
    // The requester's order is filled from the three field texts before it is checked.
    m_requester.prepareOrder(m_outlets.stockCodeTextField->text(), m_outlets.jiaGeTextField->text(),
                             m_outlets.shuliangTextField->text(), codeType, m_isMai);
    if (!isValidData())
        return;
    const std::optional<tools::KeyValues>& extension = m_requester.stockExtension();
    const QString prompt = extension ? extension->value(QString::fromLatin1(TradeFieldKey::ExtendPrompt)) : QString();
    // Only a buy with an extension prompt needs an extra alert; its first button leads on to the
    // normal confirmation.
    if (!m_isMai || tools::isNilOrEmpty(prompt)) {
        confirmOrder();
        return;
    }
    tools::showAlertToWindow(window(), u"提示"_s, prompt, JYThemesManage::shareInstance().alert_Image_NormalPic(), true,
                             [self = QPointer(this)](int answer) {
                                 if (self && answer == tools::AlertFirstButton)
                                     self->confirmOrder();
                             },
                             m_with.alerts);
}

bool JYMaiMaiView::isValidData()
{
    // The first fault found names its field, which shows the error and takes focus.
    switch (OrderTicketRequester::check(m_requester.order())) {
    case OrderTicketRequester::InputFault::Code:
        showInputError("MAIMAI_CODE", m_outlets.stockCodeTextField);
        return false;
    case OrderTicketRequester::InputFault::Price:
        showInputError("MAIMAI_PRICE", m_outlets.jiaGeTextField);
        return false;
    case OrderTicketRequester::InputFault::Amount:
        showInputError("MAIMAI_AMOUNT", m_outlets.shuliangTextField);
        return false;
    case OrderTicketRequester::InputFault::None:
        break;
    }
    return true;
}

void JYMaiMaiView::showInputError(const char* reasonKey, JYTextField* field)
{
    // The error format gets one argument: the string the config holds for the reason key.
    const QString message = TradeTextFormat::format(config().loadString(u"MAIMAI_ERROR_FORMAT"_s),
                                                     {config().loadString(QString::fromLatin1(reasonKey))});
    tools::showAlertToWindow(window(), u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic(),
                             false, nullptr, m_with.alerts);
    field->setFocus();
}

// A string table without the format still shows the order: the user never confirms what he
// cannot see.
QString JYMaiMaiView::confirmationText() const
{
    const weituoParam& order = m_requester.order();
    const QString side = sideWord(order.nReqType());
    const QString format = config().loadString(u"MAIMAI_CONFRIM_FORMAT"_s);
    if (tools::isNilOrEmpty(format)) {
        return u"操作：%1\n证券代码：%2\n委托价格：%3\n委托数量：%4\n股东账号：%5"_s.arg(
            side, order.strCode(), order.strPrice(), order.strAmount(), order.strGdzh());
    }
    // The format's arguments come in this order: shareholder account, code, side, price, side,
    // amount, side.
    return TradeTextFormat::format(
        format, {order.strGdzh(), order.strCode(), side, order.strPrice(), side, order.strAmount(), side});
}

void JYMaiMaiView::confirmOrder()
{
    // For example, a buy gives the title "买入委托".
    const QString title = sideWord(m_requester.order().nReqType()) + u"委托"_s;
    const QString picture = JYThemesManage::shareInstance().alert_Image_NormalPic();
    tools::showAlertToWindow(window(), title, confirmationText(), picture, true,
                             [self = QPointer(this)](int answer) {
                                 if (!self)
                                     return;
                                 // Any answer but the first button discards the prepared order.
                                 if (answer != tools::AlertFirstButton) {
                                     self->m_requester.order().resetData();
                                     return;
                                 }
                                 // A confirmed order goes without a flag, and the code field is
                                 // emptied for the next order.
                                 self->sendWeituoRequestWithFlag(std::nullopt);
                                 self->m_outlets.stockCodeTextField->clear();
                             },
                             m_with.alerts);
}

void JYMaiMaiView::sendWeituoRequestWithFlag(const std::optional<QString>& flag)
{
    m_requester.sendOrder(flag);
}

void JYMaiMaiView::takeOrderAccepted(unsigned short replyType, const QString& contract)
{
    // An accepted order empties the form and shows the contract in the buy or sell prompt format.
    // Focus goes back to the code field, left as it was.
    resetAllData();
    const QString key = replyType == TradeReqType::BuyOrder ? u"MAIRU_PROMPT_FORMAT"_s : u"MAICHU_PROMPT_FORMAT"_s;
    notifications().showNotificationWithTitle(u"提示"_s, TradeTextFormat::format(config().loadString(key), {contract}),
                                              true);
    focusCode(false);
    // After 500 ms, the account's related data is updated and refreshdata_after_weituo is posted
    // with the reply type as text.
    timers().singleShot(RefreshDelay, this, [this, replyType] {
        if (const std::shared_ptr<UserModel> account = activeUser())
            account->getCacheDataObject().updateAssociateDataAfterTrade();
        center().post(u"refreshdata_after_weituo"_s, QString::number(replyType));
    });
}

// A question about an order the view no longer holds (reset or replaced meanwhile) is not asked:
// its yes would send the order on screen, not the one refused.
void JYMaiMaiView::takeOrderFailure(const weituoParam& failed, const std::optional<tools::KeyValues>& extendData)
{
    // Only an order still held can become a broker question. Otherwise, or when the reply carries
    // no question, the form resets.
    if (holdsOrder(failed) && handleErrorDict(extendData))
        return;
    resetAllData();
    focusCode(false);
}

bool JYMaiMaiView::holdsOrder(const weituoParam& order) const
{
    const weituoParam& held = m_requester.order();
    // Orders match on code, amount, price and request type; an empty code never matches.
    return !order.strCode().isEmpty() && order.strCode() == held.strCode() && order.strAmount() == held.strAmount() &&
           order.strPrice() == held.strPrice() && order.nReqType() == held.nReqType();
}

bool JYMaiMaiView::handleErrorDict(const std::optional<tools::KeyValues>& dict)
{
    if (!dict)
        return false;
    // For example, show_modal "1" passes, while "0" fails the flag check; an empty value already
    // failed the loop above.
    for (const char* key : InteractionKeys) {
        if (tools::isNilOrEmpty(dict->value(QString::fromLatin1(key))))
            return false;
    }
    for (const char* key : InteractionFlags) {
        if (leadingInteger(dict->value(QString::fromLatin1(key))) != 1)
            return false;
    }
    Interaction interaction;
    interaction.question = dict->value(u"retmsg"_s);
    // The question is the text after the first ']': for example, "[x]Continue?" gives "Continue?".
    // Text without ']' is kept whole.
    if (const qsizetype bracket = interaction.question.indexOf(u']'); bracket >= 0)
        interaction.question = interaction.question.mid(bracket + 1);
    // Only an action_yes of "try_again" makes a yes send the order again with next_flag. Otherwise
    // the yes button reads "确定" and only closes.
    interaction.sendsAgain = dict->value(u"action_yes"_s) == u"try_again"_s;
    interaction.yesText = interaction.sendsAgain ? dict->value(u"yes_text"_s) : u"确定"_s;
    interaction.noText = dict->value(u"no_text"_s);
    interaction.flag = dict->value(u"next_flag"_s);
    m_pendingInteraction = interaction;
    return true;
}

// The broker's question waits for this warning's answer: one alert shows at a time.
void JYMaiMaiView::showBrokerWarning(const QString& message)
{
    tools::showAlertToWindow(window(), u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic(),
                             false,
                             [self = QPointer(this)](int) {
                                 if (self)
                                     self->askPendingInteraction();
                             },
                             m_with.alerts);
}

void JYMaiMaiView::askPendingInteraction()
{
    if (!m_pendingInteraction)
        return;
    // The question is taken out before it is shown, so it is asked at most once.
    const Interaction interaction = *std::exchange(m_pendingInteraction, std::nullopt);
    tools::showAlertToWindow(window(), u"委托确认"_s, interaction.question,
                             JYThemesManage::shareInstance().alert_Image_NormalPic(), true, interaction.yesText,
                             interaction.noText,
                             [self = QPointer(this), interaction](int answer) {
                                 if (self)
                                     self->answerInteraction(interaction, answer);
                             },
                             m_with.alerts);
}

void JYMaiMaiView::answerInteraction(const Interaction& interaction, int answer)
{
    const bool yes = answer == tools::AlertFirstButton;
    // In every case the form resets afterwards, and a yes also empties the code field.
    if (yes && interaction.sendsAgain)
        sendWeituoRequestWithFlag(interaction.flag);
    resetAllData();
    focusCode(yes);
}

void JYMaiMaiView::focusCode(bool emptied)
{
    m_outlets.stockCodeTextField->setFocus();
    if (emptied)
        m_outlets.stockCodeTextField->clear();
}

void JYMaiMaiView::showLoginWindow()
{
    const TradeAndQuotaMutual& bridge = injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
    // The real-account sheet opens when the real trade page is visible, otherwise the simulated
    // one; each reloads its data after it opens.
    if (bridge.isShipanTradeVisible()) {
        JiaoYiWTLoginWindow& login = injectedOrShared(m_with.brokerLogin, &JiaoYiWTLoginWindow::shareInstance);
        login.beginSheet(window());
        login.shouldReloadData();
        return;
    }
    JYMoniLoginWindowController& login =
        injectedOrShared(m_with.simulatedLogin, &JYMoniLoginWindowController::shareInstance);
    login.beginSheet(window());
    login.shouldReloadData();
}

// ---- Locks

qint64 JYMaiMaiView::getWTSystemLockPrice() const
{
    // The requester keeps one price lock and one amount lock per side; these accessors read and
    // write the current side's.
    return m_requester.priceLock(m_isMai);
}

void JYMaiMaiView::setWTSystemLockPrice(qint64 index)
{
    m_requester.setPriceLock(m_isMai, index);
    // The lock button's images follow whether a lock is set.
    setLockImages(m_outlets.jiaGeLockButton, index != 0);
}

qint64 JYMaiMaiView::getWTSystemLockAmount() const
{
    return m_requester.amountLock(m_isMai);
}

void JYMaiMaiView::setWTSystemLockAmount(qint64 index)
{
    m_requester.setAmountLock(m_isMai, index);
    setLockImages(m_outlets.shuliangLockButton, index != 0);
    // A set amount lock disables the amount field, and 0 enables it again.
    m_outlets.shuliangTextField->setEnabled(index == 0);
}

QString JYMaiMaiView::getShuLiangValueWithCanBuy(const QString& canBuy) const
{
    // The requester works out the amount from the buyable text, the field's amount and the side.
    return m_requester.lockedAmount(canBuy, m_outlets.shuliangTextField->text(), m_isMai);
}

QString JYMaiMaiView::getCanTradeAmountShowTip(const QString& canBuy, bool localCalc) const
{
    return m_requester.amountTip(m_requester.stockInfo(), canBuy, localCalc, m_isMai);
}

QString JYMaiMaiView::tipFigure() const
{
    // The figure after ':' in the tip; for example, "可买(股):1200" gives "1200".
    return OrderTicketRequester::secondPiece(m_outlets.tfTipCanBuySell->text(), u":"_s);
}

std::unique_ptr<PullDownListingViewController> JYMaiMaiView::creatorPullDownListingViewWithDataArray(
    const QStringList& items, qint64 selectedRow, QAbstractButton* button, qint64 tag)
{
    auto list = std::make_unique<PullDownListingViewController>();
    // The tag tells selectedTableViewFromRow which list reported a row.
    list->setTag(tag);
    list->setMenuItemArray(items, selectedRow, this, button);
    return list;
}

void JYMaiMaiView::clickJiaGeLockButton()
{
    const qint64 lock = getWTSystemLockPrice();
    // Price lock lists are kept per side because their items differ; each is made on the first
    // click on that side.
    std::unique_ptr<PullDownListingViewController>& list =
        m_isMai ? m_jiaGeLockPullDownListViewBuy : m_jiaGeLockPullDownListViewSell;
    if (!list) {
        list = creatorPullDownListingViewWithDataArray(
            m_isMai ? m_jiaGeLockSubMenuBtnArrayBuy : m_jiaGeLockSubMenuBtnArraySell, lock, m_outlets.jiaGeLockButton,
            m_isMai ? BuyPriceLockList : SellPriceLockList);
    }
    // The current lock is selected again on each click, and the quote table highlights it.
    list->setSeletedRow(lock);
    if (m_jyWuDangView)
        m_jyWuDangView->setLockPrice(int(list->getSeletedRow()), m_isMai);
    list->show();
}

void JYMaiMaiView::clickShuliangLockButton()
{
    const qint64 lock = getWTSystemLockAmount();
    if (!m_shuliangLockPullDownListView) {
        m_shuliangLockPullDownListView = creatorPullDownListingViewWithDataArray(
            m_shuliangLockSubMenuBtnArray, lock, m_outlets.shuliangLockButton, AmountLockList);
        return;
    }
    m_shuliangLockPullDownListView->setSeletedRow(lock);
    m_shuliangLockPullDownListView->show();
}

void JYMaiMaiView::selectedTableViewFromRow(qint64 row, PullDownListingViewController* controller)
{
    if (!controller)
        return;
    // Picking a price lock sets the lock and the table's highlight. A non-zero lock queries again,
    // so the price comes from the reply's locked level.
    if (controller->tag() == BuyPriceLockList || controller->tag() == SellPriceLockList) {
        setWTSystemLockPrice(row);
        if (m_jyWuDangView)
            m_jyWuDangView->setLockPrice(int(row), m_isMai);
        if (row != 0)
            queryValidCodeAgain();
        return;
    }
    if (controller->tag() != AmountLockList)
        return;
    setWTSystemLockAmount(row);
    // Unlocking leaves the amount as typed. A lock fills the amount from the tip's figure and
    // posts DidChange for the total.
    if (row == 0)
        return;
    m_outlets.shuliangTextField->setText(getShuLiangValueWithCanBuy(tipFigure()));
    ControlTextNotifier::post(ControlTextNotifier::DidChange, m_outlets.shuliangTextField);
}

void JYMaiMaiView::clickTfTipCanBuySellButton()
{
    // Under an amount lock the tip does nothing.
    if (getWTSystemLockAmount() != 0)
        return;
    JYTextField* amount = m_outlets.shuliangTextField;
    const QString figure = tipFigure();
    // The figure's leading integer fills the amount, for example "1200" gives 1200. An empty
    // figure leaves the field, but focus and DidChange still follow.
    if (!figure.isEmpty())
        amount->setText(QString::number(leadingInteger(figure)));
    amount->setFocus();
    ControlTextNotifier::post(ControlTextNotifier::DidChange, amount);
}

void JYMaiMaiView::showLocks(qint64 priceLock, qint64 amountLock)
{
    setLockImages(m_outlets.jiaGeLockButton, priceLock != 0);
    setLockImages(m_outlets.shuliangLockButton, amountLock != 0);
    m_outlets.shuliangTextField->setEnabled(amountLock == 0);
}

void JYMaiMaiView::setLockImages(QAbstractButton* button, bool locked)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // The lock images come in normal and highlighted pairs, one pair for locked and one for
    // unlocked.
    if (locked)
        setImages(button, skin.jyMaiMai_Button_Locked_BgPic(), skin.jyMaiMai_Button_Locked_HighlightBgPic());
    else
        setImages(button, skin.jyMaiMai_Button_Unlocked_BgPic(), skin.jyMaiMai_Button_Unlocked_HighlightBgPic());
}

// ---- Skin

// The switch images and the order button's colours of the side.
void JYMaiMaiView::showSide()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (m_isMai) {
        setImages(m_outlets.maiMaiChangeBtn, skin.jyMaiMai_Button_ChangeBuy_BgPic(),
                  skin.jyMaiMai_Button_ChangeBuy_HighlightBgPic());
        // Buy and sell each have their own background colours for the order button.
        m_outlets.okMaiMaiButton->setBackgroundColor(skin.jyMaiMai_Button_OKBuy_BgColor());
        m_outlets.okMaiMaiButton->setHighlightBackgroundColor(skin.jyMaiMai_Button_OKBuy_HighlightBgColor());
    } else {
        setImages(m_outlets.maiMaiChangeBtn, skin.jyMaiMai_Button_ChangeSell_BgPic(),
                  skin.jyMaiMai_Button_ChangeSell_HighlightBgPic());
        m_outlets.okMaiMaiButton->setBackgroundColor(skin.jyMaiMai_Button_OKSell_BgColor());
        m_outlets.okMaiMaiButton->setHighlightBackgroundColor(skin.jyMaiMai_Button_OKSell_HighlightBgColor());
    }
}

void JYMaiMaiView::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    WTButton* order = m_outlets.okMaiMaiButton;
    order->setTitleColor(skin.jyMaiMai_Button_OK_TextColor());
    order->setHighlightTitleColor(skin.jyMaiMai_Button_OK_TextColor());
    order->setCornerRadius(OrderButtonCornerRadius);
    for (WTButton* button : {m_outlets.downLimitPrice, m_outlets.upLimitPrice, m_outlets.tfTipCanBuySell,
                             m_outlets.clearButton})
        button->setTitleColor(skin.button_TextColor());
    showSide();
    // Reapplied so the lock images and the amount field's state match the current skin and locks.
    showLocks(getWTSystemLockPrice(), getWTSystemLockAmount());
    for (WTButton* add : {m_outlets.jiaGeAddButton, m_outlets.shuliangAddButton})
        setImages(add, skin.jyMaiMai_Button_Add_BgPic(), skin.jyMaiMai_Button_Add_HighlightBgPic());
    for (WTButton* sub : {m_outlets.jiaGeSubButton, m_outlets.shuliangSubButton})
        setImages(sub, skin.jyMaiMai_Button_Sub_BgPic(), skin.jyMaiMai_Button_Sub_HighlightBgPic());
    setTextColors();
    for (QVBaseTradeView* area : {m_outlets.fenshiBaseView, m_outlets.fenshiGraphBaseView, m_outlets.fenshiIndexTitleView})
        area->setJyBackgroundColor(skin.window_contentView_BgColor());
    m_outlets.fenshiBaseView->setRightBorder(true);
    m_outlets.fenshiBaseView->setBorderWidth(skin.border_main_Width());
    m_outlets.fenshiBaseView->setBorderColor(skin.broder_main_Color());
    // The chart knows only two themes: black for the black skin, white for any other.
    const bool black = skin.jyThemes() == JYThemesManage::BlackSkin;
    setFieldThemes();
    if (m_fenshiView) {
        if (black)
            m_fenshiView->resetThemeToBlack();
        else
            m_fenshiView->resetThemeToWhite();
    }
    // WTHideCKJE hides the reference-amount label and the total; if the key is absent it counts as
    // false. Nothing here shows them again.
    if (customInfo().getBooleanValueOfKey(u"WTHideCKJE"_s, false)) {
        m_outlets.consultMoneyLabel->setHidden(true);
        m_outlets.allMoneyLabel->setHidden(true);
    }
    // The theme pass ends with focus on the code field, ready for typing.
    m_outlets.stockCodeTextField->setFocus();
}

void JYMaiMaiView::setTextColors()
{
    const QColor caption = JYThemesManage::shareInstance().laber_TextColor();
    for (QLabel* label : {m_outlets.maiMaiChangeLabel, m_outlets.codeLabel, m_outlets.priceLabel,
                          m_outlets.downLimitPriceLabel, m_outlets.upLimitPriceLabel, m_outlets.consultMoneyLabel,
                          m_outlets.numberLabel})
        WidgetPalette::setColor(label, {QPalette::WindowText}, caption);
    for (JYTextField* shown : {m_outlets.stockNameLabel, m_outlets.allMoneyLabel}) {
        WidgetPalette::setColor(shown, {QPalette::Text}, caption);
        // A transparent base makes the name and total fields look like the caption labels.
        WidgetPalette::setColor(shown, {QPalette::Base}, Qt::transparent);
    }
}

// TradeFieldSkin reads from the skin whether the fields are flat.
void JYMaiMaiView::setFieldThemes()
{
    for (JYTextField* field : {m_outlets.stockCodeTextField, m_outlets.shuliangTextField, m_outlets.jiaGeTextField})
        TradeFieldSkin::apply(field);
}
