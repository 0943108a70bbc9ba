/*
 * Builds and drives the batch subscription table: a top strip with a caption and the OK button, a
 * table over the requester's list, and an empty-state picture laid over the same rectangle. The
 * list arrives as "data_ready" notices that are carried to the GUI thread, filtered by request
 * type and command, copied from the active account's cache into the requester and redrawn, after
 * which the maximum queries go out. Trade replies also reach the GUI thread before the requester
 * sorts them into failures, maximums, orders and others. Pressing OK turns the ticked shares into
 * a batch and either raises the amount alert or asks for confirmation, sending one order per
 * share; both alerts end in a reset that ticks every listed share again. m_okEnabled mirrors the
 * button, so restyling happens only on a change.
 */
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyView.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/BundleImage.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguAmountDelegate.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyTableModel.h"
#include "Trade/TradeLayoutRegistry.h"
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

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>

using namespace Qt::StringLiterals;

// The key under which the layout registry below builds this view.
const QString JYXinguBatchBuyView::LayoutName = u"JYXinguBatchBuyView"_s;
// Also the table's object name, which onDataReady compares with each notice's "reqType".
const QString JYXinguBatchBuyView::ListIdentifier = u"2304"_s;

namespace {

// The wait between an accepted order reply and its notification plus refresh post.
constexpr std::chrono::milliseconds PromptDelay(500);
constexpr double OkCornerRadius = 3.0;

// Layout in pixels: a strip of StripHeight at the top holds the caption and the OK button, both
// centred on its middle line, and the table fills the rest inside Margin on the left, right and
// bottom.
constexpr int Margin = 10;
constexpr int StripHeight = 30;
constexpr QSize OkSize(72, 24);
constexpr QSize PictureSize(120, 90);
constexpr int CaptionHeight = 20;

// Runs once while this file's statics are initialised, so the registry can create the view by
// LayoutName.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYXinguBatchBuyView::LayoutName,
                                                         [] { return new JYXinguBatchBuyView; });
    return true;
}();

} // namespace

// Empty collaborators: every service comes from its shared instance.
JYXinguBatchBuyView::JYXinguBatchBuyView(QWidget* parent)
    : JYXinguBatchBuyView(Collaborators{}, parent)
{
}

JYXinguBatchBuyView::JYXinguBatchBuyView(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_requester(*this, getInstanceID(), collaborators.users)
{
    // Controls must exist before layoutControls sets their geometry; the explicit layout places
    // them at 480x250 now, because a widget that is not yet shown gets its resize event only
    // later.
    buildControls();
    resize(480, 250);
    layoutControls();
}

// Replies read the list, which goes with the members.
JYXinguBatchBuyView::~JYXinguBatchBuyView()
{
    stopReplies();
    // Posted "data_ready" tasks still queued after this point are skipped by their QPointer check.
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
    // The model reads and changes the requester's list directly, so ticks made in the table are
    // the ones batchOfTicked later sees.
    m_model = new JYXinguBatchBuyTableModel(m_requester.list(), this);
    m_rowView = new JYXinguAmountDelegate(this);
    m_batchTableView->setModel(m_model);
    m_batchTableView->setItemDelegate(m_rowView);
    m_batchTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double-click, the edit key or typing starts editing; the amount delegate set here supplies
    // the editor.
    m_batchTableView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
    m_batchTableView->verticalHeader()->hide();
    m_batchTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_batchTableView, &QAbstractItemView::clicked, this, &JYXinguBatchBuyView::clickTableViewRow);
    // OK follows the ticks: enabled only while at least one code is ticked.
    connect(m_model, &JYXinguBatchBuyTableModel::ticksChanged, this,
            [this] { setOkButtonStateWithCanEnabled(!m_requester.list().tickedCodes().isEmpty()); });

    // The empty-state panel gets the table's rectangle in layoutControls and stays hidden until
    // setEmptyStateShown(true) raises it over the table.
    m_imageBaseView = new QVBaseTradeView(this, m_with.users);
    m_imageBaseView->setObjectName(u"imageBaseView"_s);
    m_imageView = new QLabel(m_imageBaseView);
    m_imageView->setObjectName(u"imageView"_s);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageNameLabel = new QLabel(u"今日暂无可申购新股"_s, m_imageBaseView);
    m_imageNameLabel->setObjectName(u"imageNameLabel"_s);
    m_imageNameLabel->setAlignment(Qt::AlignCenter);
    m_imageBaseView->hide();
    // m_okEnabled starts true, so this call does disable and restyle the button; had it started
    // false, the early return would leave the button enabled and unstyled.
    setOkButtonStateWithCanEnabled(false);
}

void JYXinguBatchBuyView::resizeEvent(QResizeEvent* event)
{
    QVBaseTradeView::resizeEvent(event);
    layoutControls();
}

void JYXinguBatchBuyView::layoutControls()
{
    // At 480x250: caption (10,5,240,20), OK at (398,3) sized 72x24, table (10,30,460,210), picture
    // top (210-90-20)/2 = 50, picture x (460-120)/2 = 170, picture caption at y 140.
    const int centre = StripHeight / 2;
    m_todayLabel->setGeometry(Margin, centre - CaptionHeight / 2, width() / 2, CaptionHeight);
    m_okButton->setGeometry(QRect(QPoint(width() - Margin - OkSize.width(), centre - OkSize.height() / 2), OkSize));
    // qMax keeps width and height at zero rather than negative when the view is smaller than its
    // margins.
    const QRect list(Margin, StripHeight, qMax(0, width() - 2 * Margin), qMax(0, height() - StripHeight - Margin));
    m_batchTableView->setGeometry(list);
    m_imageBaseView->setGeometry(list);
    const int pictureTop = qMax(0, (list.height() - PictureSize.height() - CaptionHeight) / 2);
    m_imageView->setGeometry(QRect(QPoint((list.width() - PictureSize.width()) / 2, pictureTop), PictureSize));
    m_imageNameLabel->setGeometry(0, pictureTop + PictureSize.height(), list.width(), CaptionHeight);
}

// Each accessor returns the injected collaborator when one was given, else the shared instance.
NotificationCenter& JYXinguBatchBuyView::center() const
{
    return injectedOrShared(m_with.center, &NotificationCenter::sharedInstance);
}

TimerFactory& JYXinguBatchBuyView::timers() const
{
    return injectedOrShared(m_with.timers, &TimerFactory::sharedInstance);
}

const configmanager& JYXinguBatchBuyView::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

notificationManager& JYXinguBatchBuyView::notifications() const
{
    return injectedOrShared(m_with.notifications, &notificationManager::shareInstance);
}

// ---- Hooks ----

void JYXinguBatchBuyView::didLoad()
{
    QVBaseTradeView::didLoad();
    // "data_ready" of the list comes on a trade-library thread: the notice is carried to the GUI
    // thread, where the list is read from the cache and changed.
    center().addObserver(this, u"data_ready"_s, [self = QPointer(this)](const Notification& notice) {
        // The map is captured by value, so the posted task does not depend on the notice outliving
        // the handler.
        const QVariantMap object = notice.object.toMap();
        MainQueue::runOrPost([self, object] {
            if (self)
                self->onDataReady(object);
        });
    });
    // Colours are applied once the controls and the observer are in place.
    upThemes();
}

void JYXinguBatchBuyView::didAppear()
{
    QVBaseTradeView::didAppear();
    reloadTradeData();
}

void JYXinguBatchBuyView::reloadTradeData()
{
    // Without an active account no query is asked for and the table keeps its rows.
    if (const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser())
        account->getCacheDataObject().requestNewStockCodeQuery();
}

void JYXinguBatchBuyView::didDisappear()
{
    QVBaseTradeView::didDisappear();
    // Leaving the page clears the list, so an old list never shows on the next appearance.
    resetDataForClearTableData(true, true);
}

void JYXinguBatchBuyView::reloadClearTradeDataWithType(qint64)
{
    resetDataForClearTableData(true, true);
    // Also hides the "no new shares" picture, so neither old rows nor the empty state show until
    // the next list arrives.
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
    // Only the list of this table's request type and the requester's list command is taken; other
    // "data_ready" notices are ignored.
    if (notice.value(u"reqType"_s).toString() != m_batchTableView->objectName() ||
        notice.value(u"cmd"_s).toString() != NewShareBatchRequester::ListCommand)
        return;
    const QString error = notice.value(u"error"_s).toString();
    // On an error the current list, if there is one and the view is visible, is only redrawn, not
    // cleared.
    if (!tools::isNilOrEmpty(error)) {
        showWarning(error);
        if (!m_requester.list().stockCodeAry().isEmpty() && !isHidden())
            m_model->reload();
        return;
    }
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    if (!account)
        return;
    CacheDataObject& cache = account->getCacheDataObject();
    // Clears the list and leaves nothing ticked (no re-ticking), so the fill below starts from an
    // empty list.
    resetDataForClearTableData(true, false);
    // Copying and filling run inside reload, so the model redraws once, after the list has
    // changed.
    m_model->reload([&] {
        cache.copyTableData(&m_requester.listTable(), TradeReqType::Command, NewShareBatchRequester::ListCommand);
        // fillList returning false shows the empty-state picture over the table.
        setEmptyStateShown(!m_requester.fillList(cache.xinguStockCodesInfoAry()));
    });
    setOkButtonStateWithCanEnabled(!m_requester.list().tickedCodes().isEmpty());
    // Maximums are asked for once the rows exist; takeReply redraws when the last one has come in.
    m_requester.queryMaximums();
}

void JYXinguBatchBuyView::setEmptyStateShown(bool shown)
{
    m_imageBaseView->setHidden(!shown);
    // raise puts the panel above the table, which occupies the same rectangle.
    if (shown)
        m_imageBaseView->raise();
}

// ---- Requests ----

void JYXinguBatchBuyView::requestKSGSLWithStockCode(const QString& code, const QString& price)
{
    m_requester.queryMaximum(code, price);
}

void JYXinguBatchBuyView::sendShenGouRequestByParamModal(const JYShenGouParamModel& order)
{
    m_requester.subscribe(order);
}

// ---- Replies ----

int JYXinguBatchBuyView::OnTradeRsponceNotify(CTradeResponse* response)
{
    // A null response is ignored; the return value is always 0.
    if (response)
        handOverToMainQueue(response, [this](const pendrel::CTLRefPtr<CTradeReplyData>& reply) { takeReply(*reply); });
    return 0;
}

void JYXinguBatchBuyView::takeReply(const CTradeReplyData& reply)
{
    const NewShareBatchRequester::Reply read = m_requester.read(reply);
    switch (read.kind) {
    case NewShareBatchRequester::Reply::Kind::Failure:
        showWarning(read.text);
        break;
    case NewShareBatchRequester::Reply::Kind::Maximum:
        // Redrawing only when the list is complete avoids one redraw per share's maximum.
        if (read.listComplete)
            m_model->reload();
        break;
    case NewShareBatchRequester::Reply::Kind::Order:
        takeOrderReply(read.text);
        break;
    // Replies of other kinds are not shown.
    case NewShareBatchRequester::Reply::Kind::Other:
        break;
    }
}

void JYXinguBatchBuyView::takeOrderReply(const QString& contractNumber)
{
    // The contract number fills the configured format; the delayed task shows the notice and posts
    // a refresh carrying the buy-order type as text.
    const QString message = TradeTextFormat::format(config().loadString(u"MAIRU_PROMPT_FORMAT"_s), {contractNumber});
    timers().singleShot(PromptDelay, this, [this, message] {
        notifications().showNotificationWithTitle(u"提示"_s, message, true);
        center().post(u"refreshdata_after_weituo"_s, QString::number(TradeReqType::BuyOrder));
    });
}

// ---- Actions ----

void JYXinguBatchBuyView::clickTableViewRow(const QModelIndex& index)
{
    // Clicks outside the listed rows, or on a row whose code is empty, are ignored; a click in any
    // column of a listed row opens that row's amount for editing.
    if (!index.isValid() || index.row() >= m_requester.list().stockCodeAry().size() ||
        m_requester.list().stockCodeAry()[index.row()].isEmpty())
        return;
    const QModelIndex amount = m_model->index(index.row(), JYXinguBatchBuyTableModel::AmountColumn);
    m_batchTableView->setCurrentIndex(amount);
    m_batchTableView->edit(amount);
}

void JYXinguBatchBuyView::clickOkButton()
{
    // Nothing ticked: no batch, no alert.
    if (m_requester.list().tickedCodes().isEmpty())
        return;
    const NewShareBatchRequester::Batch batch = m_requester.batchOfTicked();
    m_model->reload();
    // A missing amount wins: no order is sent even when other ticked shares have amounts.
    if (batch.amountMissing)
        showAmountAlert();
    else if (!batch.orders.isEmpty())
        confirmBatch(batch.orders);
}

// One pass with the count as the last argument: broker data filled into the text are never read
// as a format.
QString JYXinguBatchBuyView::confirmationText(const QList<JYShenGouParamModel>& batch) const
{
    // A single order fills code, name, amount, price and the count 1; several fill only the count.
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
                                 // Only the first button sends; the orders go out in batch order,
                                 // and any answer is followed by the reset that ticks every listed
                                 // share.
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
    // The amount label fills the error format, so the alert names the field at fault.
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
    // No callback: closing the warning changes nothing in the table.
    tools::showAlertToWindow(window(), u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic(),
                             false, nullptr, m_with.alerts);
}

// ---- State ----

void JYXinguBatchBuyView::resetDataForClearTableData(bool clearTableData, bool upTableView)
{
    // OK is off while the list changes; its final state is read from the ticks after the redraw.
    setOkButtonStateWithCanEnabled(false);
    m_model->reload([&] {
        // Unticking first means clearing without re-ticking ends with nothing ticked, e.g. (true,
        // false) from onDataReady, while (false, true) ends with every listed share ticked.
        m_requester.list().untickAllCodes();
        if (clearTableData)
            m_requester.clearList();
        if (upTableView)
            m_requester.list().tickAllCodes();
    });
    setOkButtonStateWithCanEnabled(!m_requester.list().tickedCodes().isEmpty());
}

void JYXinguBatchBuyView::setOkButtonStateWithCanEnabled(bool enabled)
{
    // Equal state returns early, so styleOkButton runs only on a real change.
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
    // The black skin gets a plain box frame, the other skins a sunken styled panel.
    m_batchTableView->setFrameStyle(skin.jyThemes() == JYThemesManage::BlackSkin ? int(QFrame::Box) | QFrame::Plain
                                                                                 : int(QFrame::StyledPanel) | QFrame::Sunken);
    m_rowView->setGradient(Gradient(skin.tableView_RowView_StartingColor(), skin.tableView_RowView_EndingColor()));
    m_imageBaseView->setJyBackgroundColor(skin.jyXGBatchBuyView_View_Main_BgColor());
    m_imageView->setPixmap(BundleImage::named(skin.jyXGBatchBuyView_ImageView_NoNewCode_BgPic()));
    WidgetPalette::setColor(m_imageNameLabel, {QPalette::WindowText}, skin.jyXGBatchBuyView_Label_ImageName_TextColor());
    // Redraws the rows with the new colours.
    m_model->reload();
}
