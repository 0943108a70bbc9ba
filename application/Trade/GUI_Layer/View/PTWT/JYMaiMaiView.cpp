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
#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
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
#include "Trade/TradeReplyText.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeTextFormat.h"
#include "Trade/UserInfoModel.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/ZichanDataModel.h"
#include "Trade/configmanager.h"
#include "Trade/notificationManager.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

const QString JYMaiMaiView::LayoutName = u"JYMaiMaiView"_s;

namespace {

const QString NoValue = u"- -"_s;
const QString SystemSection = u"system"_s;
const QString IndexCode = u"1A0001"_s;
const QString IndexMarket = u"USHI"_s;
const QString IndexName = u"上证指数"_s;
const QString ShenzhenIndexCode = u"399001"_s;
const QString BuyTip = u"可买(股):- -"_s;
const QString SellTip = u"可用余额:- -"_s;
const char* const LockKeys[] = {"WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE", "WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"};
constexpr float PriceStep = 0.01f;
constexpr float FinePriceStep = 0.001f;
constexpr qint64 AmountStep = 100;
// Locked amounts go in whole lots.
constexpr double AmountLot = 100;
constexpr double OrderButtonCornerRadius = 3.0;
constexpr unsigned short StockInformation = 1025;
constexpr unsigned short BuyOrder = 258;
constexpr unsigned short SellOrder = 259;
// The "amount" of a stock query: what can be bought, what can be sold.
constexpr qint64 BuyQueryAmount = 5;
constexpr qint64 SellQueryAmount = 6;
constexpr qsizetype CodeLength = 6;
// A reply's table is read at three decimals until the code's own are known; fees always are.
constexpr int ReplyDecimals = 3;
constexpr int FeeDecimals = 3;
constexpr std::chrono::milliseconds RefreshDelay(500);
const char* const FeeCaptions[] = {"st_mfare", "st_afare", "st_sfare"};
const char* const InteractionKeys[] = {"interact_jk", "action_yes", "show_modal", "show_yesno", "retmsg"};
const char* const InteractionFlags[] = {"interact_jk", "show_modal", "show_yesno"};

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
    if (field && ShownText::replaces(field->text(), text))
        field->setAutomaticFontWithTitle(text);
}

void showTitle(WTButton* button, const QString& text)
{
    if (button && ShownText::replaces(button->text(), text))
        button->setAutomaticFontWithTitle(text);
}

QString cell(const CTradeDataTableNew& table, const char* caption)
{
    return table.GetValueByCaption(0, caption);
}

bool isPriceGiven(const QString& price)
{
    return !tools::isNilOrEmpty(price) && !tools::isZero(price.toDouble());
}

// The market's two decimal digits read as one hexadecimal byte ("11" gives 0x11). Anything else
// gives none: "0" would give a NUL, and three digits a value past one byte.
QByteArray marketByte(const std::optional<QString>& market)
{
    static const QRegularExpression digits(u"^[0-9]{1,2}$"_s);
    if (!market || !digits.match(*market).hasMatch())
        return QByteArray();
    const int number = market->toInt();
    if (number == 0)
        return QByteArray();
    return QByteArray(1, char(number / 10 * 16 + number % 10));
}

// The number a price text reads as, when the steppers' single precision holds it.
std::optional<float> priceValue(const QString& text)
{
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value) || std::abs(value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(value);
}

bool isPlainPositiveDecimal(const QString& text)
{
    static const QRegularExpression decimal(u"^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"_s);
    const std::optional<float> price = priceValue(text);
    return decimal.match(text).hasMatch() && price && !tools::isZero(*price);
}

// Within 64 bits: a longer amount would reach the broker cut or wrapped.
bool isPositiveWholeNumber(const QString& text)
{
    static const QRegularExpression whole(u"^[0-9]+$"_s);
    bool fits = false;
    const qint64 amount = text.toLongLong(&fits);
    return whole.match(text).hasMatch() && fits && amount > 0;
}

bool isDigitsCode(const QString& code)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    return tools::isValidCodeLen(code) && digits.match(code).hasMatch();
}

QString sideWord(qint64 reqType)
{
    return reqType == BuyOrder ? u"买入"_s : u"卖出"_s;
}

void setImages(QAbstractButton* button, const QString& image, const QString& highlightImage)
{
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

JYMaiMaiView::JYMaiMaiView(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_outlets(JYMaiMaiViewLayout::build(this))
{
    connectActions();
}

// Handed-over replies read the members.
JYMaiMaiView::~JYMaiMaiView()
{
    stopReplies();
    NotificationCenter::sharedInstance().removeObserver(this);
}

std::shared_ptr<UserModel> JYMaiMaiView::activeUser() const
{
    return tradeUsers().getActiveUser();
}

const configmanager& JYMaiMaiView::config() const
{
    return m_with.config ? *m_with.config : configmanager::shareInstance();
}

const CustomInfo& JYMaiMaiView::customInfo() const
{
    return m_with.customInfo ? *m_with.customInfo : CustomInfo::sharedInstance();
}

NotificationCenter& JYMaiMaiView::center() const
{
    return m_with.center ? *m_with.center : NotificationCenter::sharedInstance();
}

TimerFactory& JYMaiMaiView::timers() const
{
    return m_with.timers ? *m_with.timers : TimerFactory::sharedInstance();
}

notificationManager& JYMaiMaiView::notifications() const
{
    return m_with.notifications ? *m_with.notifications : notificationManager::shareInstance();
}

void JYMaiMaiView::connectActions()
{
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
    for (WTButton* limit : {m_outlets.downLimitPrice, m_outlets.upLimitPrice})
        connect(limit, &QAbstractButton::clicked, this, [this, limit] { clickUpOrDownLimitPriceButton(limit); });
}

// ---- Life cycle

void JYMaiMaiView::didLoad()
{
    QVBaseTradeView::didLoad();
    m_isNeed_3_Ponit = false;
    m_isMai = true;
    m_isFirstLoginShowView = true;
    buildItemLists();
    watchFields();
    if (!m_jyWuDangView)
        loadWuDangView();
    if (!m_indexTitleView)
        loadIndexTitleView();
    if (!m_fenshiView)
        loadFenshiView();
    NotificationCenter::sharedInstance().addObserver(this, JYWuDangTableViewCell::ClickPriceNotification,
                                                     [this](const Notification& n) { refreshJiaGeTextField(n); });
    upThemes();
}

void JYMaiMaiView::buildItemLists()
{
    m_jiaGeLockSubMenuBtnArrayBuy = {u"不锁定"_s,   u"锁定卖一价"_s, u"锁定卖二价"_s,
                                     u"锁定卖三价"_s, u"锁定卖四价"_s, u"锁定卖五价"_s};
    m_jiaGeLockSubMenuBtnArraySell = {u"不锁定"_s,   u"锁定买一价"_s, u"锁定买二价"_s,
                                      u"锁定买三价"_s, u"锁定买四价"_s, u"锁定买五价"_s};
    m_shuliangLockSubMenuBtnArray = {u"不锁定"_s, u"全仓"_s,  u"半仓"_s, u"1/3仓"_s,
                                     u"1/4仓"_s,  u"1/5仓"_s, u"1/6仓"_s};
}

void JYMaiMaiView::watchFields()
{
    for (JYTextField* field : {m_outlets.stockCodeTextField, m_outlets.shuliangTextField, m_outlets.jiaGeTextField})
        ControlTextNotifier::install(field);
    NotificationCenter::sharedInstance().addObserver(this, ControlTextNotifier::DidChange,
                                                     [this](const Notification& n) { controlTextDidChange(n); });
    NotificationCenter::sharedInstance().addObserver(this, ControlTextNotifier::DidEndEditing,
                                                     [this](const Notification& n) { controlTextDidEndEditing(n); });
}

JYMaiMaiView::FieldTag JYMaiMaiView::tagOf(const QObject* field) const
{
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
    m_fenshiView->setInstanceId(int(QVTools::longFromTimeStamp()));
    AutoresizingMask::fill(m_fenshiView, m_outlets.fenshiGraphBaseView);
}

void JYMaiMaiView::didAppear()
{
    QVBaseTradeView::didAppear();
    const QString code = m_outlets.stockCodeTextField->text();
    if (!tools::isNilOrEmpty(code))
        requestWithStockCode(code, u""_s);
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
    if (tools::isValidCodeLen(code))
        requestWithStockCode(code, std::nullopt);
    else
        reloadFenShiFenshiGraphViewWithOrder(true);
}

// Another account (or none): no locks, that account's side, no current stock, an empty form.
void JYMaiMaiView::reloadClearTradeDataWithType(qint64 kind)
{
    QVBaseTradeView::reloadClearTradeDataWithType(kind);
    for (const char* key : LockKeys)
        config().SetConfigValue(SystemSection, QString::fromLatin1(key), 0u);
    showLocks(0, 0);
    bool side = m_isMai;
    if (const std::shared_ptr<UserModel> account = activeUser()) {
        side = account->getJYViewStateModel().bJYMaiMaiView_isMairu();
        account->getCacheDataObject().setNowStockInfo(QVariantMap());
    }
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
    if (m_isMai)
        clickMaiMaiChangeBtn();
    m_outlets.stockCodeTextField->setText(code);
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
    showTitle(m_outlets.tfTipCanBuySell, m_isMai ? BuyTip : SellTip);
    m_mmParam.resetData();
    m_dicStockInfo.clear();
    m_dictStockInfoEx.reset();
    m_pendingInteraction.reset();
    if (m_jyWuDangView)
        m_jyWuDangView->resetAllData();
    m_marketInfo.resetAll();
    ShowTable(false);
}

void JYMaiMaiView::clickMaiMaiChangeBtn()
{
    m_isMai = !m_isMai;
    if (const std::shared_ptr<UserModel> account = activeUser())
        account->getJYViewStateModel().setBJYMaiMaiView_isMairu(m_isMai);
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
        field->selectAll();
        requestWithStockCode(code, std::nullopt);
        return;
    }
    if (code.size() >= 7)
        field->setText(code.mid(6));
    resetAllData();
}

void JYMaiMaiView::priceTextDidChange()
{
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
    const QString price = m_outlets.jiaGeTextField->text();
    if (!tools::isNilOrEmpty(price) && !m_dicStockInfo.isEmpty())
        m_dicStockInfo.insert(u"price"_s, price);
    const std::shared_ptr<UserModel> account = activeUser();
    // A price no order can carry has no total either.
    if (!account || (!price.isEmpty() && !priceValue(price)))
        return NoValue;
    const QString code = m_dicStockInfo.value(u"stockcode"_s).toString();
    const qint64 codeType = tools::getStringHex(m_dicStockInfo.value(u"st_type"_s).toString());
    QString setCode;
    {
        const auto lock = account->lockUserInfo();
        setCode = account->getUserInfo().getSetCodeByStockCode(code, quint8(codeType));
    }
    if (setCode.isEmpty())
        return NoValue;
    const qint64 amount = m_outlets.shuliangTextField->text().toLongLong();
    const double money = amount != 0 ? tools::countMoney(m_dicStockInfo, double(amount), m_isMai, false, &config()) : 0;
    return QString::asprintf("%.3f", money);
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
    const std::optional<float> current = field->text().isEmpty() ? 0.0f : priceValue(field->text());
    float price = current ? *current + float(direction) * (m_isNeed_3_Ponit ? FinePriceStep : PriceStep) : 0;
    if (!current || !std::isfinite(price)) {
        showInputError("MAIMAI_PRICE", field);
        return;
    }
    if (direction < 0 && price < 0)
        price = 0;
    field->setText(QString::asprintf(m_isNeed_3_Ponit ? "%.3f" : "%.2f", double(price)));
    if (getWTSystemLockPrice() != 0)
        setWTSystemLockPrice(0);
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
    if (getWTSystemLockAmount() != 0)
        return;
    const qint64 amount = field->text().toLongLong();
    if (direction > 0 && amount > std::numeric_limits<qint64>::max() - AmountStep)
        return;
    const qint64 stepped = direction > 0 ? amount + AmountStep : std::max(amount, AmountStep) - AmountStep;
    field->setText(QString::number(stepped));
    ControlTextNotifier::post(ControlTextNotifier::DidChange, field);
}

void JYMaiMaiView::clickUpOrDownLimitPriceButton(const QAbstractButton* sender)
{
    const QString title = sender ? sender->text() : QString();
    if (!tools::isZero(title.toDouble()))
        NotificationCenter::sharedInstance().post(JYWuDangTableViewCell::ClickPriceNotification, title);
}

// The field's own end-of-editing and typing handling run as if the user had typed the price.
void JYMaiMaiView::refreshJiaGeTextField(const Notification& notification)
{
    if (getWTSystemLockPrice() != 0)
        return;
    JYTextField* field = m_outlets.jiaGeTextField;
    field->setText(notification.object.toString());
    field->setFocus();
    ControlTextNotifier::post(ControlTextNotifier::DidEndEditing, field);
    ControlTextNotifier::post(ControlTextNotifier::DidChange, field);
}

// ---- Chart

void JYMaiMaiView::requestFenShiDataWithStockCode(const QString& code, const QString& market, const QString& indexName)
{
    if (tools::isNilOrEmpty(code) || tools::isNilOrEmpty(market))
        return;
    if (m_indexTitleView) {
        m_indexTitleView->updateIndexTitleView(indexName);
        TitleTextField* legend = m_indexTitleView->averageLineTypeTF();
        legend->setText(code == IndexCode || code == ShenzhenIndexCode ? u"一 领先"_s : u"一 均线"_s);
        legend->sizeToFit();
    }
    if (!m_fenshiView)
        return;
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
    const QVariantMap stock = account ? account->getCacheDataObject().nowStockInfo() : QVariantMap();
    const QString code = stock.value(u"StockCode"_s).toString();
    const QString name = stock.value(u"StockName"_s).toString();
    const QString market = stock.value(u"QuotaMarket"_s).toString();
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
    m_codeSelectWndCtrller = std::make_unique<DropdownWndController>();
    m_codeSelectWndCtrller->setDataSource(this);
    m_codeSelectWndCtrller->setParentView(m_outlets.stockCodeTextField);
    m_codeSelectWndCtrller->setSelectedStockCode([view = QPointer<JYMaiMaiView>(this)](qint64 row) {
        if (view)
            view->onCodeMarketSelected(row);
    });
}

bool JYMaiMaiView::isCodeListShown() const
{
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
    if (isCodeListShown() != show)
        m_codeSelectWndCtrller->showTable(show);
}

// A pick of a row the list no longer has (the list went with a reset) changes nothing.
void JYMaiMaiView::onCodeMarketSelected(qint64 index)
{
    if (index >= m_marketInfo.getMarketsCount())
        return;
    if (index == -1)
        m_marketInfo.selectDefaultMkt();
    else
        m_marketInfo.setSelectedMktIndex(index);
    // A last choice that the list lacks selects nothing: the stock keeps the market it has.
    if (const std::optional<QString> market = m_marketInfo.getSelectedMkt()) {
        m_dicStockInfo.insert(u"st_type"_s, *market);
        m_mmParam.setStrSetCode(*market);
    }
    const QString code = m_outlets.stockCodeTextField->text();
    if (!tools::isValidCodeLen(code))
        return;
    showText(m_outlets.stockNameLabel, m_marketInfo.getSelectedStkName().value_or(QString()));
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
    if (column == 0)
        return m_outlets.stockCodeTextField->text();
    if (column == 1)
        return m_marketInfo.getStkNameAtIndex(row);
    return std::nullopt;
}

// ---- Stock query

void JYMaiMaiView::requestWithStockCode(const QString& code, const std::optional<QString>& price)
{
    TradeRequest request(&tradeUsers());
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(true);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, StockInformation);
    request.setRequestParamStr("stockcode", code);
    if (!price) {
        request.setRequestParamStr("inputcode", u"1"_s);
    } else if (isPriceGiven(*price)) {
        if (m_queryStockParam.price == price)
            return;
        request.setRequestParamStr("price", *price);
        request.setRequestParamStr("wtjg", *price);
    }
    m_queryStockParam = {code, price};
    request.setRequestParamInteger("amount", m_isMai ? BuyQueryAmount : SellQueryAmount);
    const QByteArray market = marketByte(m_marketInfo.getSelectedMkt());
    request.setRequestParamStr("scdm", market.constData());
    request.setRequestParamStr("mkcode", market.constData());
    if (const std::shared_ptr<UserModel> account = activeUser())
        account->sendRequest(&request);
}

QString JYMaiMaiView::_getPriceFromTable(const CTradeDataTableNew& table, bool isBuy)
{
    for (const char* caption : {isBuy ? "mcjw1" : "mrjw1", "st_price", "st_pclose", "st_open"}) {
        const QString price = cell(table, caption);
        if (isPriceGiven(price))
            return price;
    }
    return cell(table, "st_open");
}

void JYMaiMaiView::controlTextDidEndEditing(const Notification& notification)
{
    if (m_isMai && tagOf(ControlTextNotifier::sender(notification)) == PriceField)
        priceEditingDidEnd();
}

void JYMaiMaiView::priceEditingDidEnd()
{
    const QString price = m_outlets.jiaGeTextField->text();
    if (m_dicStockInfo.value(u"local_calc_canbuy"_s).toString() == u"1"_s) {
        if (!m_dicStockInfo.isEmpty())
            m_dicStockInfo.insert(u"price"_s, price);
        const QString local = QString::asprintf("%.0f", tools::countCanBuy(m_dicStockInfo, &config()));
        showTitle(m_outlets.tfTipCanBuySell, getCanTradeAmountShowTip(m_dicStockInfo, local, true));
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
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (!reply)
        return 0;
    const unsigned short type = reply->GetReplyType();
    const bool order = type == BuyOrder || type == SellOrder;
    if (CResponceHandle::hasError(*reply)) {
        CResponceHandle::traceFailedReply(*reply);
        const std::optional<tools::KeyValues> extendData =
            StockQueryExtension::itemsOf(replyText(*reply, "extend_data"));
        const QString retmsg = extendData ? extendData->value(u"retmsg"_s) : QString();
        const QString message = tools::isNilOrEmpty(retmsg) ? replyText(*reply, "errormsg") : retmsg;
        const CTradeRequestData* request = CResponceHandle::requestOf(*response);
        const FailedOrder failed{CResponceHandle::requestField(request, "zqdm"),
                                 CResponceHandle::requestField(request, "wtsl"),
                                 CResponceHandle::requestField(request, "wtjg"), type};
        handOverToMainQueue(response, [this, order, failed, extendData,
                                       message](const pendrel::CTLRefPtr<CTradeReplyData>&) {
            if (order)
                takeOrderFailure(failed, extendData);
            showBrokerWarning(message);
        });
        return 0;
    }
    if (order) {
        const QString contract = replyText(*reply, "htbh");
        handOverToMainQueue(response, [this, type, contract](const pendrel::CTLRefPtr<CTradeReplyData>&) {
            takeOrderAccepted(type, contract);
        });
        return 0;
    }
    if (type != StockInformation)
        return 0;
    const CTradeRequestData* request = CResponceHandle::requestOf(*response);
    const StockReplyContext context{CResponceHandle::requestField(request, "zjzh"),
                                    CResponceHandle::requestField(request, "unique_id"),
                                    CResponceHandle::requestField(request, "wtjg")};
    handOverToMainQueue(response, [this, context](const pendrel::CTLRefPtr<CTradeReplyData>& held) {
        handleStockReply(*held, context);
    });
    return 0;
}

struct JYMaiMaiView::StockReplyState
{
    QString code;
    // The reply's "st_type".
    QString market;
    QString name;
    bool push = false;
    // The can-buy figure is computed here.
    bool localCalc = false;
    bool hasAccountMarket = false;
};

// Once the user has picked a market for the code, a reply of the code under another market is
// another stock's.
bool JYMaiMaiView::replyBelongs(const QString& code, const QString& market) const
{
    const QString field = m_outlets.stockCodeTextField->text();
    if (tools::isNilOrEmpty(code))
        return false;
    const bool sameCode = code == field || (customInfo().isQSCustomizedVersion() && tools::isValidCodeLen(code) &&
                                            field.contains(code));
    const QString chosen = m_marketInfo.defaultMkt();
    return sameCode && (chosen.isEmpty() || chosen == market);
}

// The market list never waits for the user: a pick queries again, so what is shown is always the
// reply's own.
void JYMaiMaiView::handleStockReply(const CTradeReplyData& reply, const StockReplyContext& context)
{
    CTradeDataTableNew table;
    table.CopyFrom(reply.GetTable());
    table.SetAllColumDecimal(ReplyDecimals);
    StockReplyState state;
    state.code = cell(table, "stockcode").right(CodeLength);
    state.market = cell(table, "st_type");
    if (!replyBelongs(state.code, state.market))
        return;
    if (m_jyWuDangView)
        m_jyWuDangView->setTableData(table);
    state.push = replyText(reply, "push_reply") == u"1"_s;
    state.localCalc = tools::isCodeCalcZdkm(state.code, &config());
    if (const std::shared_ptr<UserModel> account = activeUser()) {
        const auto details = account->lockUserInfo();
        const qint64 codeType = tools::getStringHex(state.market);
        state.hasAccountMarket = !account->getUserInfo().getSetCodeByStockCode(state.code, quint8(codeType)).isEmpty();
    }
    state.localCalc = state.localCalc && state.hasAccountMarket;
    const QString serverFigure = cell(table, "canbuy");
    if (!tools::isNilOrEmpty(serverFigure) && !state.push && m_isMai) {
        const QString defaultPrice = _getPriceFromTable(table, true);
        if (!tools::isNilOrEmpty(defaultPrice))
            m_queryStockParam.price = defaultPrice;
        state.localCalc = false;
    }
    if (!showReplyPrice(table, state, context.requestPrice) || state.push)
        return;

    const int decimals = tools::getCodeDecimal(state.code, &config());
    m_isNeed_3_Ponit = decimals == 3;
    const qint64 marketsBefore = m_marketInfo.getMarketsCount();
    table.SetAllColumDecimal(decimals);
    fillStockInfo(table, state);
    const StockQueryExtension::Reading extension =
        StockQueryExtension::read(replyText(reply, "extend_data"), replyText(reply, "svr_extend_data"));
    if (!m_dictStockInfoEx)
        m_dictStockInfoEx = extension.extendData;
    showStockName(table, extension, state);
    if (marketsBefore == 0 && m_marketInfo.needSelectMarket())
        ShowTable(true);
    showReplyChart(state);
    if (extension.typeName)
        m_dicStockInfo.insert(u"s_typename"_s, *extension.typeName);
    if (tools::isDebt(state.code, int(tools::getStringHex(state.market)), &config())) {
        const QString interest = cell(table, "st_open");
        m_dicStockInfo.insert(u"gzlx"_s, interest.toDouble() >= 0 ? interest : u""_s);
    }
    fillFunds(table, context, decimals);
    const QString figure = canTradeFigure(serverFigure, state);
    if (!state.hasAccountMarket)
        return;
    m_outlets.shuliangTextField->setText(getShuLiangValueWithCanBuy(figure));
    showTotal();
    showTitle(m_outlets.tfTipCanBuySell, getCanTradeAmountShowTip(m_dicStockInfo, figure, state.localCalc));
}

// False when the handling ends here: a push without a price lock.
bool JYMaiMaiView::showReplyPrice(const CTradeDataTableNew& table, const StockReplyState& state,
                                  const QString& requestPrice)
{
    JYTextField* field = m_outlets.jiaGeTextField;
    const qint64 lock = getWTSystemLockPrice();
    if (lock != 0) {
        const QString locked = cell(table, getLockPriceStringWithIndex(lock, m_isMai).toLatin1().constData());
        if (!state.localCalc && field->text() != locked && tools::isValidCodeLen(state.code))
            requestWithStockCode(state.code, locked);
        field->setText(locked);
        return true;
    }
    if (state.push)
        return false;
    if (!isPriceGiven(requestPrice))
        field->setText(_getPriceFromTable(table, m_isMai));
    return true;
}

void JYMaiMaiView::fillStockInfo(const CTradeDataTableNew& table, const StockReplyState& state)
{
    m_dicStockInfo.clear();
    m_dicStockInfo.insert(u"stockcode"_s, state.code);
    m_dicStockInfo.insert(u"st_type"_s, state.market);
    m_dicStockInfo.insert(u"st_xsdw"_s, cell(table, "st_xsdw"));
    m_dicStockInfo.insert(u"st_mrdw"_s, cell(table, "st_mrdw"));
    m_dicStockInfo.insert(u"price"_s, m_outlets.jiaGeTextField->text());
}

// The name (the server's when the table has none), the markets of the code and the labels.
void JYMaiMaiView::showStockName(const CTradeDataTableNew& table, const StockQueryExtension::Reading& extension,
                                 StockReplyState& state)
{
    state.name = cell(table, "stockname");
    if (extension.name && tools::isNilOrEmpty(state.name)) {
        state.name = *extension.name;
        m_dicStockInfo.insert(u"StockName"_s, state.name);
    }
    for (const StockQueryExtension::Market& market : extension.markets)
        m_marketInfo.addStockName(market.name, market.market);
    if (m_marketInfo.getMarketsCount() == 0)
        m_marketInfo.addStockName(state.name, state.market);
    const auto limit = [&](const char* caption) {
        const QString price = cell(table, caption);
        return price.isEmpty() ? NoValue : price;
    };
    showText(m_outlets.stockNameLabel, state.name);
    showTitle(m_outlets.upLimitPrice, limit("st_up_limit"));
    showTitle(m_outlets.downLimitPrice, limit("st_down_limit"));
}

// The chart, and the stock as the active account's current one.
void JYMaiMaiView::showReplyChart(const StockReplyState& state)
{
    const QString quoteMarket = tools::getQuotaMarketWithSetType(state.market);
    requestFenShiDataWithStockCode(state.code, quoteMarket, titleOf(state.name, state.code));
    const std::shared_ptr<UserModel> account = activeUser();
    if (!account || state.code.isEmpty() || state.market.isEmpty() || state.name.isEmpty())
        return;
    CacheDataObject& cache = account->getCacheDataObject();
    QVariantMap current = cache.nowStockInfo();
    current.insert(u"StockCode"_s, state.code);
    current.insert(u"QuotaMarket"_s, quoteMarket);
    current.insert(u"StockName"_s, state.name);
    cache.setNowStockInfo(current);
}

// The funds of the account that asked, and the fees with at least three decimals.
void JYMaiMaiView::fillFunds(CTradeDataTableNew& table, const StockReplyContext& context, int decimals)
{
    const std::shared_ptr<UserModel> asker = tradeUsers().findUserByZjzh(context.fundAccount, context.uniqueId);
    if (!asker)
        return;
    {
        const auto details = asker->lockUserInfo();
        m_dicStockInfo.insert(u"kyje"_s, asker->getUserInfo().zichanData().strKyje());
    }
    const int feeDecimals = std::max(decimals, FeeDecimals);
    table.SetAllColumDecimal(feeDecimals);
    for (const char* caption : FeeCaptions)
        m_dicStockInfo.insert(QString::fromLatin1(caption), cell(table, caption));
    table.SetAllColumDecimal(decimals);
}

// The figure of the tip: the broker's, or one computed here while buying, or the holding's
// available amount while selling.
QString JYMaiMaiView::canTradeFigure(const QString& serverFigure, StockReplyState& state)
{
    if (!m_isMai) {
        if (!tools::isNilOrEmpty(serverFigure) && !tools::isZero(leadingNumber(serverFigure)))
            return serverFigure;
        const std::shared_ptr<UserModel> account = activeUser();
        return account ? account->getCacheDataObject().getChiCangKyslWithCode(state.code) : u"0"_s;
    }
    if (!state.localCalc)
        return serverFigure;
    const QString local = QString::asprintf("%.0f", tools::countCanBuy(m_dicStockInfo, &config()));
    if (!tools::isNilOrEmpty(serverFigure) && leadingInteger(serverFigure) == leadingInteger(local)) {
        state.localCalc = false;
        return serverFigure;
    }
    m_dicStockInfo.insert(u"local_calc_canbuy"_s, u"1"_s);
    return local;
}

// ---- Orders

void JYMaiMaiView::onTrade()
{
    const std::shared_ptr<UserModel> account = activeUser();
    if (!account) {
        showLoginWindow();
        return;
    }
    const QString code = m_outlets.stockCodeTextField->text();
    const quint8 codeType = m_jyWuDangView ? quint8(m_jyWuDangView->getJywdModel().codeType()) : 0;
    QString setCode;
    QString gdzh;
    {
        const auto details = account->lockUserInfo();
        setCode = account->getUserInfo().getSetCodeByStockCode(code, codeType);
        gdzh = account->getUserInfo().getGdzhBySetCode(setCode);
    }
    m_mmParam.resetData();
    m_mmParam.setStrCode(code);
    m_mmParam.setStrAmount(m_outlets.shuliangTextField->text());
    m_mmParam.setStrPrice(m_outlets.jiaGeTextField->text());
    m_mmParam.setStrGdzh(tools::isNilOrEmpty(gdzh) ? u""_s : gdzh);
    m_mmParam.setStrSetCode(setCode);
    m_mmParam.setNReqType(m_isMai ? BuyOrder : SellOrder);
    if (!isValidData())
        return;
    const QString prompt = m_dictStockInfoEx ? m_dictStockInfoEx->value(u"prompt_content"_s) : QString();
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
    if (!isDigitsCode(m_mmParam.strCode())) {
        showInputError("MAIMAI_CODE", m_outlets.stockCodeTextField);
        return false;
    }
    if (!isPlainPositiveDecimal(m_mmParam.strPrice())) {
        showInputError("MAIMAI_PRICE", m_outlets.jiaGeTextField);
        return false;
    }
    if (!isPositiveWholeNumber(m_mmParam.strAmount())) {
        showInputError("MAIMAI_AMOUNT", m_outlets.shuliangTextField);
        return false;
    }
    return true;
}

void JYMaiMaiView::showInputError(const char* reasonKey, JYTextField* field)
{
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
    const QString side = sideWord(m_mmParam.nReqType());
    const QString format = config().loadString(u"MAIMAI_CONFRIM_FORMAT"_s);
    if (tools::isNilOrEmpty(format)) {
        return u"操作：%1\n证券代码：%2\n委托价格：%3\n委托数量：%4\n股东账号：%5"_s.arg(
            side, m_mmParam.strCode(), m_mmParam.strPrice(), m_mmParam.strAmount(), m_mmParam.strGdzh());
    }
    return TradeTextFormat::format(format, {m_mmParam.strGdzh(), m_mmParam.strCode(), side, m_mmParam.strPrice(), side,
                                            m_mmParam.strAmount(), side});
}

void JYMaiMaiView::confirmOrder()
{
    const QString title = sideWord(m_mmParam.nReqType()) + u"委托"_s;
    const QString picture = JYThemesManage::shareInstance().alert_Image_NormalPic();
    tools::showAlertToWindow(window(), title, confirmationText(), picture, true,
                             [self = QPointer(this)](int answer) {
                                 if (!self)
                                     return;
                                 if (answer != tools::AlertFirstButton) {
                                     self->m_mmParam.resetData();
                                     return;
                                 }
                                 self->sendWeituoRequestWithFlag(std::nullopt);
                                 self->m_outlets.stockCodeTextField->clear();
                             },
                             m_with.alerts);
}

void JYMaiMaiView::sendWeituoRequestWithFlag(const std::optional<QString>& flag)
{
    const std::shared_ptr<UserModel> account = activeUser();
    if (!account)
        return;
    TradeRequest request(&tradeUsers());
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(false);
    for (const char* key : {"stockcode", "zqdm"})
        request.setRequestParamStr(key, m_mmParam.strCode());
    for (const char* key : {"mkcode", "scdm"})
        request.setRequestParamStr(key, m_mmParam.strSetCode());
    for (const char* key : {"amount", "wtsl"})
        request.setRequestParamStr(key, m_mmParam.strAmount());
    for (const char* key : {"price", "wtjg"})
        request.setRequestParamStr(key, m_mmParam.strPrice());
    request.setRequestParamStr("gdzh", m_mmParam.strGdzh());
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, m_mmParam.nReqType());
    request.setRequestParamStr("interact", u"1"_s);
    if (flag) {
        request.setRequestParamStr("confirm", u"1"_s);
        request.setRequestParamStr("flag", *flag);
    }
    if (m_dictStockInfoEx && m_dictStockInfoEx->contains(u"prompt_flag"_s))
        request.setRequestParamStr("prompt_flag", m_dictStockInfoEx->value(u"prompt_flag"_s));
    account->sendRequest(&request);
}

void JYMaiMaiView::takeOrderAccepted(unsigned short replyType, const QString& contract)
{
    resetAllData();
    const QString key = replyType == BuyOrder ? u"MAIRU_PROMPT_FORMAT"_s : u"MAICHU_PROMPT_FORMAT"_s;
    notifications().showNotificationWithTitle(u"提示"_s, TradeTextFormat::format(config().loadString(key), {contract}),
                                              true);
    focusCode(false);
    timers().singleShot(RefreshDelay, this, [this, replyType] {
        if (const std::shared_ptr<UserModel> account = activeUser())
            account->getCacheDataObject().updateAssociateDataAfterTrade();
        center().post(u"refreshdata_after_weituo"_s, QString::number(replyType));
    });
}

// A question about an order the view no longer holds (reset or replaced meanwhile) is not asked:
// its yes would send the order on screen, not the one refused.
void JYMaiMaiView::takeOrderFailure(const FailedOrder& failed, const std::optional<tools::KeyValues>& extendData)
{
    if (holdsOrder(failed) && handleErrorDict(extendData))
        return;
    resetAllData();
    focusCode(false);
}

bool JYMaiMaiView::holdsOrder(const FailedOrder& order) const
{
    return !order.code.isEmpty() && order.code == m_mmParam.strCode() && order.amount == m_mmParam.strAmount() &&
           order.price == m_mmParam.strPrice() && order.reqType == m_mmParam.nReqType();
}

bool JYMaiMaiView::handleErrorDict(const std::optional<tools::KeyValues>& dict)
{
    if (!dict)
        return false;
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
    if (const qsizetype bracket = interaction.question.indexOf(u']'); bracket >= 0)
        interaction.question = interaction.question.mid(bracket + 1);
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
    const TradeAndQuotaMutual& bridge = m_with.bridge ? *m_with.bridge : TradeAndQuotaMutual::shareInstance();
    if (bridge.isShipanTradeVisible()) {
        JiaoYiWTLoginWindow& login = m_with.brokerLogin ? *m_with.brokerLogin : JiaoYiWTLoginWindow::shareInstance();
        login.beginSheet(window());
        login.shouldReloadData();
        return;
    }
    JYMoniLoginWindowController& login =
        m_with.simulatedLogin ? *m_with.simulatedLogin : JYMoniLoginWindowController::shareInstance();
    login.beginSheet(window());
    login.shouldReloadData();
}

// ---- Locks

QString JYMaiMaiView::lockKey(const char* buyKey, const char* sellKey) const
{
    return QString::fromLatin1(m_isMai ? buyKey : sellKey);
}

qint64 JYMaiMaiView::getWTSystemLockPrice() const
{
    return config().GetConfigValue(SystemSection, lockKey("WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE"), 0u);
}

void JYMaiMaiView::setWTSystemLockPrice(qint64 index)
{
    config().SetConfigValue(SystemSection, lockKey("WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE"), quint32(index));
    setLockImages(m_outlets.jiaGeLockButton, index != 0);
}

qint64 JYMaiMaiView::getWTSystemLockAmount() const
{
    return config().GetConfigValue(SystemSection, lockKey("WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"), 0u);
}

void JYMaiMaiView::setWTSystemLockAmount(qint64 index)
{
    config().SetConfigValue(SystemSection, lockKey("WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"), quint32(index));
    setLockImages(m_outlets.shuliangLockButton, index != 0);
    m_outlets.shuliangTextField->setEnabled(index == 0);
}

QString JYMaiMaiView::getLockPriceStringWithIndex(qint64 index, bool isMaiRu)
{
    if (index == 0)
        return QString();
    if (index == LimitPriceLock)
        return isMaiRu ? u"st_up_limit"_s : u"st_down_limit"_s;
    return (isMaiRu ? u"mcjw%1"_s : u"mrjw%1"_s).arg(index);
}

double JYMaiMaiView::getLockCangweiWithIndex(qint64 index)
{
    return index == 0 ? 0 : 1.0 / double(index);
}

// A figure past any sensible count still writes as a number, never through an overflowing
// integer.
QString JYMaiMaiView::getShuLiangValueWithCanBuy(const QString& canBuy) const
{
    const qint64 lock = getWTSystemLockAmount();
    if (lock == 0)
        return m_outlets.shuliangTextField->text();
    const double share = getLockCangweiWithIndex(lock) * leadingNumber(canBuy);
    if (tools::isZero(share))
        return QString();
    return QString::asprintf("%.0f", std::trunc(share / AmountLot) * AmountLot);
}

QString JYMaiMaiView::getCanTradeAmountShowTip(const QVariantMap& stockInfo, const QString& canBuy,
                                               bool localCalc) const
{
    if (stockInfo.isEmpty())
        return QString();
    const qint64 buyUnit = leadingInteger(stockInfo.value(u"st_mrdw"_s).toString());
    QString unit = u"手"_s;
    if (buyUnit == 1) {
        const QString code = stockInfo.value(u"stockcode"_s).toString();
        const qint64 codeType = tools::getStringHex(stockInfo.value(u"st_type"_s).toString());
        unit = tools::isShowZhang(code, int(codeType), &config()) ? u"张"_s : u"股"_s;
    }
    if (!m_isMai)
        return u"可用余额:%1"_s.arg(canBuy);
    if (localCalc)
        return u"参考可买(%1):%2"_s.arg(unit, canBuy);
    QString lots = canBuy;
    if (buyUnit != 0) {
        const qint64 figure = leadingInteger(canBuy);
        // The one quotient that leaves the 64-bit range.
        const bool overflows = buyUnit == -1 && figure == std::numeric_limits<qint64>::min();
        lots = QString::number(overflows ? std::numeric_limits<qint64>::max() : figure / buyUnit);
    }
    return u"可买(%1):%2"_s.arg(unit, lots);
}

QString JYMaiMaiView::getStrFromStr(const QString& text, const QString& separator)
{
    if (text.isNull())
        return u""_s;
    if (separator.isNull())
        return text;
    if (separator.isEmpty())
        return u""_s;
    const QStringList pieces = text.split(separator);
    return pieces.size() > 1 ? pieces.at(1) : u""_s;
}

QString JYMaiMaiView::tipFigure() const
{
    return getStrFromStr(m_outlets.tfTipCanBuySell->text(), u":"_s);
}

std::unique_ptr<PullDownListingViewController> JYMaiMaiView::creatorPullDownListingViewWithDataArray(
    const QStringList& items, qint64 selectedRow, QAbstractButton* button, qint64 tag)
{
    auto list = std::make_unique<PullDownListingViewController>();
    list->setTag(tag);
    list->setMenuItemArray(items, selectedRow, this, button);
    return list;
}

void JYMaiMaiView::clickJiaGeLockButton()
{
    const qint64 lock = getWTSystemLockPrice();
    std::unique_ptr<PullDownListingViewController>& list =
        m_isMai ? m_jiaGeLockPullDownListViewBuy : m_jiaGeLockPullDownListViewSell;
    if (!list) {
        list = creatorPullDownListingViewWithDataArray(
            m_isMai ? m_jiaGeLockSubMenuBtnArrayBuy : m_jiaGeLockSubMenuBtnArraySell, lock, m_outlets.jiaGeLockButton,
            m_isMai ? BuyPriceLockList : SellPriceLockList);
    }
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
    if (row == 0)
        return;
    m_outlets.shuliangTextField->setText(getShuLiangValueWithCanBuy(tipFigure()));
    ControlTextNotifier::post(ControlTextNotifier::DidChange, m_outlets.shuliangTextField);
}

void JYMaiMaiView::clickTfTipCanBuySellButton()
{
    if (getWTSystemLockAmount() != 0)
        return;
    JYTextField* amount = m_outlets.shuliangTextField;
    const QString figure = tipFigure();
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
    const bool black = skin.jyThemes() == JYThemesManage::BlackSkin;
    setFieldThemes();
    if (m_fenshiView) {
        if (black)
            m_fenshiView->resetThemeToBlack();
        else
            m_fenshiView->resetThemeToWhite();
    }
    if (customInfo().getBooleanValueOfKey(u"WTHideCKJE"_s, false)) {
        m_outlets.consultMoneyLabel->setHidden(true);
        m_outlets.allMoneyLabel->setHidden(true);
    }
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
        WidgetPalette::setColor(shown, {QPalette::Base}, Qt::transparent);
    }
}

// TradeFieldSkin reads from the skin whether the fields are flat.
void JYMaiMaiView::setFieldThemes()
{
    for (JYTextField* field : {m_outlets.stockCodeTextField, m_outlets.shuliangTextField, m_outlets.jiaGeTextField})
        TradeFieldSkin::apply(field);
}
