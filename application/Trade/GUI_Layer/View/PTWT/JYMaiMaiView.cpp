#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/BundleImage.h"
#include "Platform/ControlTextNotifier.h"
#include "Platform/NotificationCenter.h"
#include "Public/CustomInfo.h"
#include "Public/QVTools.h"
#include "Public/LeadingNumbers.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/DropdownWndController.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/PullDownListingViewController.h"
#include "Trade/GUI_Layer/Controls/TradeFieldSkin.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableViewCell.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangView.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"

#include <QLabel>
#include <QPointer>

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

[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYMaiMaiView::LayoutName, [] { return new JYMaiMaiView; });
    return true;
}();

QString titleOf(const QString& name, const QString& code)
{
    return u"%1 %2"_s.arg(name, code);
}

// Labels and titles change only for a text that is present and new.
void showText(JYTextField* field, const QString& text)
{
    if (field && !tools::isNilOrEmpty(text) && field->text() != text)
        field->setAutomaticFontWithTitle(text);
}

void showTitle(WTButton* button, const QString& text)
{
    if (button && !tools::isNilOrEmpty(text) && button->text() != text)
        button->setAutomaticFontWithTitle(text);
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
    , m_customInfo(collaborators.customInfo)
    , m_config(collaborators.config)
    , m_dataService(collaborators.dataService)
    , m_outlets(JYMaiMaiViewLayout::build(this))
{
    connectActions();
}

JYMaiMaiView::~JYMaiMaiView()
{
    NotificationCenter::sharedInstance().removeObserver(this);
}

std::shared_ptr<UserModel> JYMaiMaiView::activeUser() const
{
    return tradeUsers().getActiveUser();
}

const configmanager& JYMaiMaiView::config() const
{
    return m_config ? *m_config : configmanager::shareInstance();
}

const CustomInfo& JYMaiMaiView::customInfo() const
{
    return m_customInfo ? *m_customInfo : CustomInfo::sharedInstance();
}

// The order button, the lock buttons and the tip act through the order and lock handling.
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
    m_fenshiView = new FenshiGraphView(nullptr, m_dataService);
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

void JYMaiMaiView::requestWithStockCode(const QString& code, const std::optional<QString>& price)
{
    m_queryStockParam = {code, price};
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
    if (!account)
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

void JYMaiMaiView::stepPrice(int direction)
{
    JYTextField* field = m_outlets.jiaGeTextField;
    field->setFocus();
    float price = field->text().toFloat() + float(direction) * (m_isNeed_3_Ponit ? FinePriceStep : PriceStep);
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

void JYMaiMaiView::onCodeMarketSelected(qint64 index)
{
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
    setFieldThemes(black);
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

// TradeFieldSkin reads from the skin whether the fields are flat, so the flag goes unused.
void JYMaiMaiView::setFieldThemes(bool)
{
    for (JYTextField* field : {m_outlets.stockCodeTextField, m_outlets.shuliangTextField, m_outlets.jiaGeTextField})
        TradeFieldSkin::apply(field);
}
