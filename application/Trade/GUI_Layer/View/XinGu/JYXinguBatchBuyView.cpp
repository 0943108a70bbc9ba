#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyView.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/BundleImage.h"
#include "Public/LeadingNumbers.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguAmountDelegate.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyTableModel.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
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

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>

using namespace Qt::StringLiterals;

const QString JYXinguBatchBuyView::LayoutName = u"JYXinguBatchBuyView"_s;
const QString JYXinguBatchBuyView::ListIdentifier = u"2304"_s;

namespace {

const QString ListCommand = u"cx_xginfo"_s;
constexpr qint64 StockInformation = 1025;
constexpr qint64 BuyOrder = 258;
constexpr int MaximumQueryAmount = 5;
constexpr int MaximumColumnId = 3016;
constexpr int NameColumnId = 2103;
constexpr int PriceColumnId = 2197;
constexpr int NewShareMarketColumnId = 2171;
constexpr std::chrono::milliseconds PromptDelay(500);
constexpr double OkCornerRadius = 3.0;

constexpr int Margin = 10;
constexpr int StripHeight = 30;
constexpr QSize OkSize(72, 24);
constexpr QSize PictureSize(120, 90);
constexpr int CaptionHeight = 20;

[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYXinguBatchBuyView::LayoutName,
                                                         [] { return new JYXinguBatchBuyView; });
    return true;
}();

QString firstRowText(const CTradeReplyData& reply, const char* caption)
{
    return CTradeDataTableNew::GetValueByCaption(reply.GetTable(), 0, caption);
}

} // namespace

JYXinguBatchBuyView::JYXinguBatchBuyView(QWidget* parent)
    : JYXinguBatchBuyView(Collaborators{}, parent)
{
}

JYXinguBatchBuyView::JYXinguBatchBuyView(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_tableData(std::make_unique<CTradeDataTableNew>())
{
    buildControls();
    resize(480, 250);
    layoutControls();
}

// Replies read the list, which goes with the members.
JYXinguBatchBuyView::~JYXinguBatchBuyView()
{
    stopReplies();
    center().removeObserver(this);
}

void JYXinguBatchBuyView::buildControls()
{
    m_todayLabel = new QLabel(u"今日可申购新股"_s, this);
    m_todayLabel->setObjectName(u"todayLabel"_s);
    m_okButton = new WTButton(this);
    m_okButton->setObjectName(u"okButton"_s);
    m_okButton->setText(u"一键申购"_s);
    connect(m_okButton, &QAbstractButton::clicked, this, &JYXinguBatchBuyView::clickOkButton);

    m_batchTableView = new QTableView(this);
    m_batchTableView->setObjectName(ListIdentifier);
    m_model = new JYXinguBatchBuyTableModel(m_tableDataSource, this);
    m_rowView = new JYXinguAmountDelegate(this);
    m_batchTableView->setModel(m_model);
    m_batchTableView->setItemDelegate(m_rowView);
    m_batchTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_batchTableView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
    m_batchTableView->verticalHeader()->hide();
    m_batchTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_batchTableView, &QAbstractItemView::clicked, this, &JYXinguBatchBuyView::clickTableViewRow);
    connect(m_model, &JYXinguBatchBuyTableModel::ticksChanged, this,
            [this] { setOkButtonStateWithCanEnabled(!m_tableDataSource.tickedCodes().isEmpty()); });

    m_imageBaseView = new QVBaseTradeView(this, m_with.users);
    m_imageBaseView->setObjectName(u"imageBaseView"_s);
    m_imageView = new QLabel(m_imageBaseView);
    m_imageView->setObjectName(u"imageView"_s);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageNameLabel = new QLabel(u"今日暂无可申购新股"_s, m_imageBaseView);
    m_imageNameLabel->setObjectName(u"imageNameLabel"_s);
    m_imageNameLabel->setAlignment(Qt::AlignCenter);
    m_imageBaseView->hide();
    setOkButtonStateWithCanEnabled(false);
}

void JYXinguBatchBuyView::resizeEvent(QResizeEvent* event)
{
    QVBaseTradeView::resizeEvent(event);
    layoutControls();
}

void JYXinguBatchBuyView::layoutControls()
{
    const int centre = StripHeight / 2;
    m_todayLabel->setGeometry(Margin, centre - CaptionHeight / 2, width() / 2, CaptionHeight);
    m_okButton->setGeometry(QRect(QPoint(width() - Margin - OkSize.width(), centre - OkSize.height() / 2), OkSize));
    const QRect list(Margin, StripHeight, qMax(0, width() - 2 * Margin), qMax(0, height() - StripHeight - Margin));
    m_batchTableView->setGeometry(list);
    m_imageBaseView->setGeometry(list);
    const int pictureTop = qMax(0, (list.height() - PictureSize.height() - CaptionHeight) / 2);
    m_imageView->setGeometry(QRect(QPoint((list.width() - PictureSize.width()) / 2, pictureTop), PictureSize));
    m_imageNameLabel->setGeometry(0, pictureTop + PictureSize.height(), list.width(), CaptionHeight);
}

NotificationCenter& JYXinguBatchBuyView::center() const
{
    return m_with.center ? *m_with.center : NotificationCenter::sharedInstance();
}

TimerFactory& JYXinguBatchBuyView::timers() const
{
    return m_with.timers ? *m_with.timers : TimerFactory::sharedInstance();
}

const configmanager& JYXinguBatchBuyView::config() const
{
    return m_with.config ? *m_with.config : configmanager::shareInstance();
}

notificationManager& JYXinguBatchBuyView::notifications() const
{
    return m_with.notifications ? *m_with.notifications : notificationManager::shareInstance();
}

// ---- Hooks ----

void JYXinguBatchBuyView::didLoad()
{
    QVBaseTradeView::didLoad();
    // "data_ready" of the list comes on a trade-library thread: the notice is carried to the GUI
    // thread, where the list is read from the cache and changed.
    center().addObserver(this, u"data_ready"_s, [self = QPointer(this)](const Notification& notice) {
        const QVariantMap object = notice.object.toMap();
        MainQueue::runOrPost([self, object] {
            if (self)
                self->onDataReady(object);
        });
    });
    upThemes();
}

void JYXinguBatchBuyView::didAppear()
{
    QVBaseTradeView::didAppear();
    reloadTradeData();
}

void JYXinguBatchBuyView::reloadTradeData()
{
    if (const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser())
        account->getCacheDataObject().requestNewStockCodeQuery();
}

void JYXinguBatchBuyView::didDisappear()
{
    QVBaseTradeView::didDisappear();
    resetDataForClearTableData(true, true);
}

void JYXinguBatchBuyView::reloadClearTradeDataWithType(qint64)
{
    resetDataForClearTableData(true, true);
    setEmptyStateShown(false);
}

void JYXinguBatchBuyView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

// ---- The list ----

void JYXinguBatchBuyView::onDataReady(const QVariantMap& notice)
{
    if (notice.value(u"reqType"_s).toString() != m_batchTableView->objectName() ||
        notice.value(u"cmd"_s).toString() != ListCommand)
        return;
    const QString error = notice.value(u"error"_s).toString();
    if (!tools::isNilOrEmpty(error)) {
        showWarning(error);
        if (!m_tableDataSource.stockCodeAry().isEmpty() && !isHidden())
            m_model->reload();
        return;
    }
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    if (!account)
        return;
    CacheDataObject& cache = account->getCacheDataObject();
    resetDataForClearTableData(true, false);
    m_model->reload([&] {
        cache.copyTableData(m_tableData.get(), TradeReqType::Command, ListCommand);
        setEmptyStateShown(!fillFromListTable() && !fillFromCalendar(cache.xinguStockCodesInfoAry()));
        m_tableDataSource.tickAllCodes();
    });
    setOkButtonStateWithCanEnabled(!m_tableDataSource.tickedCodes().isEmpty());
    for (const QString& code : m_tableDataSource.stockCodeAry())
        requestKSGSLWithStockCode(code, m_tableDataSource.priceDic().value(code));
}

bool JYXinguBatchBuyView::fillFromListTable()
{
    if (m_tableData->GetRowCount() == 0)
        return false;
    m_tableData->SetColumDecimal(MaximumColumnId, 0);
    for (int row = 0; row < m_tableData->GetRowCount(); ++row) {
        const QString code = m_tableData->GetValueByWtId(row, TradeColumnId::StockCode);
        if (!listShare(code, m_tableData->GetValueByWtId(row, NameColumnId),
                       m_tableData->GetValueByWtId(row, PriceColumnId),
                       m_tableData->GetValueByWtId(row, NewShareMarketColumnId)))
            continue;
        const qint64 maximum = leadingInteger(m_tableData->GetValueByWtId(row, MaximumColumnId));
        setMaximum(code, QString::number(maximum));
    }
    return true;
}

bool JYXinguBatchBuyView::fillFromCalendar(const QVariantList& entries)
{
    if (entries.isEmpty())
        return false;
    for (const QVariant& entry : entries) {
        const QVariantMap share = entry.toMap();
        listShare(share.value(u"SGCODE"_s).toString(), share.value(u"STOCKNAME"_s).toString(),
                  share.value(u"YCFXJG"_s).toString(), share.value(u"SSDD"_s).toString());
    }
    return true;
}

// A code listed twice would be ordered twice: the second row is left out.
bool JYXinguBatchBuyView::listShare(const QString& code, const QString& name, const QString& price,
                                    const QString& market)
{
    if (tools::isNilOrEmpty(code) || isListed(code))
        return false;
    m_tableDataSource.stockCodeAry().append(code);
    m_tableDataSource.priceDic().insert(code, price);
    m_tableDataSource.stockNameDic().insert(code, name);
    m_tableDataSource.setCodeNameDic().insert(code, market);
    return true;
}

// Every listed code has a name entry: a lookup, where a search of the list would make a long
// broker list cost its square.
bool JYXinguBatchBuyView::isListed(const QString& code) const
{
    return m_tableDataSource.stockNameDic().contains(code);
}

// The amount to subscribe starts as the maximum.
void JYXinguBatchBuyView::setMaximum(const QString& code, const QString& maximum)
{
    m_tableDataSource.maxAmountDic().insert(code, maximum);
    m_tableDataSource.amountDic().insert(code, maximum);
}

void JYXinguBatchBuyView::setEmptyStateShown(bool shown)
{
    m_imageBaseView->setHidden(!shown);
    if (shown)
        m_imageBaseView->raise();
}

// ---- Requests ----

void JYXinguBatchBuyView::requestKSGSLWithStockCode(const QString& code, const QString& price)
{
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    if (!account)
        return;
    TradeRequest request(m_with.users);
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(false);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, StockInformation);
    request.setRequestParamStr("stockcode", code);
    request.setRequestParamStr("price", price);
    request.setRequestParamStr("wtjg", price);
    request.setRequestParamInteger("amount", MaximumQueryAmount);
    account->sendRequest(&request);
}

void JYXinguBatchBuyView::sendShenGouRequestByParamModal(const JYShenGouParamModel& order)
{
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    if (!account)
        return;
    TradeRequest request(m_with.users);
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, order.nReqType());
    request.setRequestParamStr("stockcode", order.strStockCode());
    request.setRequestParamStr("zqdm", order.strStockCode());
    request.setRequestParamStr("mkcode", order.strSetCode());
    request.setRequestParamStr("scdm", order.strSetCode());
    request.setRequestParamStr("amount", order.strAmount());
    request.setRequestParamStr("wtsl", order.strAmount());
    request.setRequestParamStr("price", order.strPrice());
    request.setRequestParamStr("wtjg", order.strPrice());
    request.setRequestParamStr("gdzh", order.strGdzh());
    account->sendRequest(&request);
}

// ---- Replies ----

int JYXinguBatchBuyView::OnTradeRsponceNotify(CTradeResponse* response)
{
    if (response)
        handOverToMainQueue(response, [this](const pendrel::CTLRefPtr<CTradeReplyData>& reply) { takeReply(*reply); });
    return 0;
}

void JYXinguBatchBuyView::takeReply(const CTradeReplyData& reply)
{
    if (CResponceHandle::hasError(reply)) {
        CResponceHandle::traceFailedReply(reply);
        showWarning(replyText(reply, "errormsg"));
        return;
    }
    if (reply.GetReplyType() == StockInformation)
        takeMaximum(reply);
    else if (reply.GetReplyType() == BuyOrder)
        takeOrderReply(reply);
}

// A code no longer listed (the list was read again meanwhile) is left alone. Without "canbuy"
// the list's own maximum stays.
void JYXinguBatchBuyView::takeMaximum(const CTradeReplyData& reply)
{
    if (replyText(reply, "push_reply") == u"1"_s)
        return;
    const QString code = firstRowText(reply, "stockcode");
    if (!tools::isNilOrEmpty(code) && isListed(code)) {
        const QString canBuy = firstRowText(reply, "canbuy");
        const QString amount = tools::isNilOrEmpty(canBuy) ? m_tableDataSource.maxAmountDic().value(code) : canBuy;
        setMaximum(code, JYShenGouParamModel::unsignedAmountOf(amount));
        const QString flags = firstRowText(reply, "st_type");
        if (!flags.isEmpty())
            m_tableDataSource.setTypeDic().insert(code, flags);
    }
    const qsizetype listed = m_tableDataSource.stockCodeAry().size();
    if (m_tableDataSource.maxAmountDic().size() == listed || m_tableDataSource.setTypeDic().size() == listed)
        m_model->reload();
}

void JYXinguBatchBuyView::takeOrderReply(const CTradeReplyData& reply)
{
    const QString message =
        TradeTextFormat::format(config().loadString(u"MAIRU_PROMPT_FORMAT"_s), {replyText(reply, "htbh")});
    timers().singleShot(PromptDelay, this, [this, message] {
        notifications().showNotificationWithTitle(u"提示"_s, message, true);
        center().post(u"refreshdata_after_weituo"_s, QString::number(BuyOrder));
    });
}

// ---- Actions ----

void JYXinguBatchBuyView::clickTableViewRow(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_tableDataSource.stockCodeAry().size() ||
        m_tableDataSource.stockCodeAry()[index.row()].isEmpty())
        return;
    const QModelIndex amount = m_model->index(index.row(), JYXinguBatchBuyTableModel::AmountColumn);
    m_batchTableView->setCurrentIndex(amount);
    m_batchTableView->edit(amount);
}

void JYXinguBatchBuyView::clickOkButton()
{
    const QStringList ticked = m_tableDataSource.tickedCodes();
    if (ticked.isEmpty())
        return;
    QList<JYShenGouParamModel> batch;
    for (const QString& code : ticked) {
        const qsizetype row = m_tableDataSource.stockCodeAry().indexOf(code);
        const QString amount = m_tableDataSource.amountByRule(m_tableDataSource.amountDic().value(code), row);
        m_tableDataSource.amountDic().insert(code, amount);
        if (tools::isNilOrEmpty(amount) || tools::isZero(amount.toDouble())) {
            m_model->reload();
            showAmountAlert();
            return;
        }
        if (std::optional<JYShenGouParamModel> order = orderFor(code, amount))
            batch.append(*order);
    }
    m_model->reload();
    if (!batch.isEmpty())
        confirmBatch(batch);
}

std::optional<JYShenGouParamModel> JYXinguBatchBuyView::orderFor(const QString& code, const QString& amount) const
{
    const QString flags = m_tableDataSource.setTypeDic().value(code);
    const QString market = m_tableDataSource.setCodeNameDic().value(code);
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    if ((tools::isNilOrEmpty(flags) && tools::isNilOrEmpty(market)) || !account)
        return std::nullopt;
    const auto details = account->lockUserInfo();
    const UserInfoModel& info = account->getUserInfo();
    const QString setCode = !tools::isNilOrEmpty(flags)
                                ? info.getSetCodeByStockCode(code, quint8(tools::getStringHex(flags) & 0xFF))
                                : info.getSetCodeByScmc(market);
    if (tools::isNilOrEmpty(setCode))
        return std::nullopt;
    JYShenGouParamModel order;
    order.setStrStockCode(code);
    order.setStrStockName(m_tableDataSource.stockNameDic().value(code));
    order.setStrPrice(m_tableDataSource.priceDic().value(code));
    order.setStrAmount(amount);
    order.setStrSetCode(setCode);
    order.setStrGdzh(info.getGdzhBySetCode(setCode));
    order.setNReqType(BuyOrder);
    return order;
}

// One pass with the count as the last argument: broker data filled into the text are never read
// as a format.
QString JYXinguBatchBuyView::confirmationText(const QList<JYShenGouParamModel>& batch) const
{
    if (batch.size() == 1) {
        const JYShenGouParamModel& order = batch.front();
        return TradeTextFormat::format(config().loadString(u"XINGU_SINGLE_MAIMAI_CONFRIM_FORMAT"_s),
                                       {order.strStockCode(), order.strStockName(), order.strAmount(),
                                        order.strPrice(), QString::number(batch.size())});
    }
    return TradeTextFormat::format(config().loadString(u"XINGU_MORE_MAIMAI_CONFRIM_FORMAT"_s),
                                   {QString::number(batch.size())});
}

// Whatever the answer, every listed share is ticked again afterwards.
void JYXinguBatchBuyView::confirmBatch(const QList<JYShenGouParamModel>& batch)
{
    tools::showAlertToWindow(window(), u"新股申购委托"_s, confirmationText(batch),
                             JYThemesManage::shareInstance().alert_Image_NormalPic(), true,
                             [self = QPointer(this), batch](int response) {
                                 if (!self)
                                     return;
                                 if (response == tools::AlertFirstButton) {
                                     for (const JYShenGouParamModel& order : batch)
                                         self->sendShenGouRequestByParamModal(order);
                                 }
                                 self->resetDataForClearTableData(false, true);
                             },
                             m_with.alerts);
}

void JYXinguBatchBuyView::showAmountAlert()
{
    const QString message = TradeTextFormat::format(config().loadString(u"MAIMAI_ERROR_FORMAT"_s),
                                                     {config().loadString(u"MAIMAI_AMOUNT"_s)});
    tools::showAlertToWindow(window(), u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic(),
                             false,
                             [self = QPointer(this)](int) {
                                 if (self)
                                     self->resetDataForClearTableData(false, true);
                             },
                             m_with.alerts);
}

void JYXinguBatchBuyView::showWarning(const QString& message)
{
    tools::showAlertToWindow(window(), u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic(),
                             false, nullptr, m_with.alerts);
}

// ---- State ----

void JYXinguBatchBuyView::resetDataForClearTableData(bool clearTableData, bool upTableView)
{
    setOkButtonStateWithCanEnabled(false);
    m_model->reload([&] {
        m_tableDataSource.untickAllCodes();
        if (clearTableData) {
            if (m_tableData->GetRowCount() > 0)
                m_tableData->DeleteAllRows();
            m_tableDataSource.resetData();
        }
        if (upTableView)
            m_tableDataSource.tickAllCodes();
    });
    setOkButtonStateWithCanEnabled(!m_tableDataSource.tickedCodes().isEmpty());
}

void JYXinguBatchBuyView::setOkButtonStateWithCanEnabled(bool enabled)
{
    if (enabled == m_okEnabled)
        return;
    m_okEnabled = enabled;
    m_okButton->setEnabled(enabled);
    styleOkButton();
}

void JYXinguBatchBuyView::styleOkButton()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    m_okButton->setBackgroundColor(m_okEnabled ? skin.jyXGBatchBuyView_Button_OK_BgColor()
                                               : skin.jyXGBatchBuyView_Button_OK_NoEnabledBgColor());
}

// The ticks stay as they are: a skin change only redraws.
void JYXinguBatchBuyView::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    WidgetPalette::setColor(m_todayLabel, {QPalette::WindowText}, skin.laber_TextColor());
    m_okButton->setCornerRadius(OkCornerRadius);
    m_okButton->setTitleColor(skin.jyXGBatchBuyView_Button_OK_TextColor());
    m_okButton->setHighlightTitleColor(skin.jyXGBatchBuyView_Button_OK_TextColor());
    m_okButton->setHighlightBackgroundColor(skin.jyXGBatchBuyView_Button_OK_HighlightBgColor());
    styleOkButton();
    // The header takes the tool strip's colours, so that it is not a light band in the black skin.
    m_batchTableView->setStyleSheet(u"QTableView { background-color: %1; gridline-color: %2; }"
                                    " QHeaderView::section { background-color: %3; color: %4; border: none;"
                                    " border-right: 1px solid %2; border-bottom: 1px solid %2; padding: 2px; }"_s.arg(
                                        skin.jyXGBatchBuyView_View_Main_BgColor().name(QColor::HexArgb),
                                        skin.tableView_GridColor().name(QColor::HexArgb),
                                        skin.toolMenuView_BgColor().name(QColor::HexArgb),
                                        skin.laber_TextColor().name(QColor::HexArgb)));
    m_batchTableView->setFrameStyle(skin.jyThemes() == JYThemesManage::BlackSkin ? int(QFrame::Box) | QFrame::Plain
                                                                                 : int(QFrame::StyledPanel) | QFrame::Sunken);
    m_rowView->setGradient(Gradient(skin.tableView_RowView_StartingColor(), skin.tableView_RowView_EndingColor()));
    m_imageBaseView->setJyBackgroundColor(skin.jyXGBatchBuyView_View_Main_BgColor());
    m_imageView->setPixmap(BundleImage::named(skin.jyXGBatchBuyView_ImageView_NoNewCode_BgPic()));
    WidgetPalette::setColor(m_imageNameLabel, {QPalette::WindowText}, skin.jyXGBatchBuyView_Label_ImageName_TextColor());
    m_model->reload();
}
