/*
 * Shows one kind of trade query, such as today's orders or holdings, as a table under a tool strip
 * of caption, date or today button, cancel controls and a refresh button with its spinner, built
 * from a TradeQueryLayout. Queries go out through m_requester. Replies come back either as trade
 * responses, handed to the GUI thread and read into m_tableData, or as data_ready notices, after
 * which the account cache is copied into m_tableData. Each path ends in reloadTable, which
 * rebuilds m_model from m_tableData and restores the saved row selection. Cancel buttons pick
 * orders from the same table, ask for confirmation and send each cancel, then refresh after a
 * short delay.
 */
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"

#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/BundleImage.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"
#include "Trade/GUI_Layer/Controls/PullDownDateVC.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTableModel.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplateDelegate.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeTextFormat.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/commumodule.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"
#include "Platform/InjectedOrShared.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

// View name that marks the new-share variant of today's orders. isNewShareOrders and the
// double-click handler compare viewName() with it.
const QString TradeQueryTemplate::XinguWeituoQuery = u"JYXinguWeituoQuery"_s;

namespace {

using TradeReqType::Holdings;
using TradeReqType::TodayOrders;
// Eight-digit day format used by today(), which sets the query range and the day passed to the
// model.
const QString DayFormat = u"yyyyMMdd"_s;
// Title of the date and today buttons, and of the range set by setTodayRange.
const QString& TodayTitle = TradeQueryRequester::TodayTitle;
// Wait after confirmed cancels before refreshAfterCancel reads the list again.
constexpr std::chrono::milliseconds RefreshAfterCancelDelay(500);

// Tool strip height. The table starts below it, and every strip control is centred on its
// half-height line, 15 px down.
constexpr int StripHeight = 30;
// Distance of the caption from the left edge and of the refresh button from the right edge.
constexpr int Margin = 8;
// Extra width added to the widest column caption to give the header's minimum section size.
constexpr int CaptionPadding = 12;
// Horizontal space between neighbouring strip controls.
constexpr int Gap = 6;
// With Margin 8 and Gap 6, this 64 px caption puts the date or today button at x = 78.
constexpr QSize CaptionSize(64, 20);
// A 170 px date button at x = 78 ends at x = 247, which sets the hiding limit in
// needHideViewWithNowTableViewWidth.
constexpr QSize DateButtonSize(170, 22);
constexpr QSize RefreshSize(20, 20);
// The spinner is smaller than the refresh button and is centred inside the refresh button's box.
constexpr QSize SpinnerSize(16, 16);
// Also used for the today button.
constexpr QSize CancelButtonSize(44, 22);
// Width of the switch's label. The switch itself takes its size hint.
constexpr QSize CheckLabelSize(64, 20);

// Names the control and gives it a Qt parent. The parent then owns it, so the bare new in callers
// is deleted with the strip or the view.
template <class Control>
Control* named(QWidget* parent, Control* control, const QString& name)
{
    control->setObjectName(name);
    control->setParent(parent);
    return control;
}

// Creates a named, titled WTButton owned by parent.
WTButton* button(QWidget* parent, const QString& name, const QString& title)
{
    auto* made = named(parent, new WTButton, name);
    made->setText(title);
    return made;
}

void placeAt(QWidget* widget, int x, int centreY, QSize size)
{
    if (widget)
        widget->setGeometry(x, centreY - size.height() / 2, size.width(), size.height());
}

// The position of the first of the column's field ids that the table has; negative for none.
int firstColumnOf(const CTradeDataTableNew& table, const QString& identifier)
{
    // A column identifier may list several field ids separated by '|'. The first one the table has
    // wins, so for "101|102" a table without field 101 yields 102's position.
    for (const QString& id : identifier.split(u'|')) {
        const int position = table.GetColumnIndexById(id.toUInt());
        if (position >= 0)
            return position;
    }
    return -1;
}

} // namespace

// Delegates with empty collaborators, so center(), timers() and config() fall back to the shared
// instances.
TradeQueryTemplate::TradeQueryTemplate(const TradeQueryLayout& layout, QWidget* parent)
    : TradeQueryTemplate(layout, parent, Collaborators{})
{
}

TradeQueryTemplate::TradeQueryTemplate(const TradeQueryLayout& layout, QWidget* parent,
                                       const Collaborators& collaborators)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_requester(*this, getInstanceID(), collaborators.users, layout.hasDateButton)
    , m_tableData(std::make_unique<CTradeDataTableNew>())
    , m_waitIndicator(collaborators.timers)
{
    // Must come before setProgressIndicator: the spinner and the refresh button it hands over are
    // created here.
    buildControls(layout);
    m_waitIndicator.setProgressIndicator(m_jyProgressIndicator, m_btnRefresh);
    resize(600, 300);
    // Places the strip controls for the initial 600 x 300 size. resizeEvent repeats this on every
    // later size change.
    layoutControls();
}

// Replies read the table, which goes with the members.
TradeQueryTemplate::~TradeQueryTemplate()
{
    stopReplies();
}

// Registers one factory per layout under its name. Each factory captures the layout by reference,
// so the objects yielded by TradeQueryLayout::all() must outlive the registry entries.
void TradeQueryTemplate::registerLayouts(TradeLayoutRegistry& registry)
{
    for (const TradeQueryLayout& layout : TradeQueryLayout::all())
        registry.registerLayout(layout.name, [&layout] { return new TradeQueryTemplate(layout); });
}

namespace {

// Runs the registration once, when this file's statics are initialised. The flag only exists to
// trigger that.
[[maybe_unused]] const bool registered = [] {
    TradeQueryTemplate::registerLayouts(TradeLayoutRegistry::sharedInstance());
    return true;
}();

} // namespace

// The tool strip over the table: caption and date (or today) button on the left; the
// cancellable-orders switch, the cancel buttons and the refresh button with its spinner on the
// right.
void TradeQueryTemplate::buildControls(const TradeQueryLayout& layout)
{
    // The strip is a trade view created without a parent; named() parents it to this view.
    m_toolMenuView = named(this, new QVBaseTradeView(nullptr, m_with.users), u"toolMenuView"_s);
    m_viewNameLabel = named(m_toolMenuView.data(), new QLabel(layout.caption), u"viewNameLabel"_s);
    // A layout with a date button gets no today button, even if it asks for one. The today button
    // is shown disabled, only as a label of the fixed range.
    if (layout.hasDateButton) {
        m_selectedDateButton = button(m_toolMenuView, u"selectedDateButton"_s, TodayTitle);
        connect(m_selectedDateButton, &QAbstractButton::clicked, this, &TradeQueryTemplate::clickSelectedDateButton);
    } else if (layout.hasTodayButton) {
        m_todayButton = button(m_toolMenuView, u"todayButton"_s, TodayTitle);
        m_todayButton->setEnabled(false);
    }
    // The three cancel buttons are stored in the order all, buy, sell. The connects below and
    // layoutControls rely on that order.
    if (layout.hasCancelControls) {
        m_chkKecheWT = named(m_toolMenuView.data(), new QCheckBox, u"chkKecheWT"_s);
        m_chkKecheWTLabel = named(m_toolMenuView.data(), new QLabel(u"只显示可撤"_s), u"chkKecheWTLabel"_s);
        m_cancelButtons = {button(m_toolMenuView, u"dismissAllButton"_s, u"全撤"_s),
                           button(m_toolMenuView, u"dismissBuyButton"_s, u"撤买"_s),
                           button(m_toolMenuView, u"dismissSellButton"_s, u"撤卖"_s)};
        connect(m_chkKecheWT, &QAbstractButton::clicked, this, &TradeQueryTemplate::onChkKeCheWt);
        connect(m_cancelButtons[0], &QAbstractButton::clicked, this, &TradeQueryTemplate::cancelAll);
        connect(m_cancelButtons[1], &QAbstractButton::clicked, this, &TradeQueryTemplate::cancelBuy);
        connect(m_cancelButtons[2], &QAbstractButton::clicked, this, &TradeQueryTemplate::cancelSell);
    }
    // Has no text. Its images come from upThemes.
    m_btnRefresh = button(m_toolMenuView, u"btnRefresh"_s, QString());
    connect(m_btnRefresh, &QAbstractButton::clicked, this, &TradeQueryTemplate::clickRefreshButton);
    // Starts hidden. m_waitIndicator shows and hides it around queries.
    m_jyProgressIndicator = named(m_toolMenuView.data(), new JYProgressIndicator(nullptr, m_with.timers),
                                  u"jyProgressIndicator"_s);
    m_jyProgressIndicator->hide();

    // The table's object name holds the query type as a number, and queryType() parses it back
    // from there.
    m_table = named(this, new QTableView, QString::number(layout.queryType));
    m_model = new TradeQueryTableModel(layout.columns, this);
    m_rowView = new QVTableRowView_Highlight(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_rowView);
    // Initial visibility follows the layout's hidden flags. Once data arrives,
    // setNeedHiddenWithSearchTableColumn replaces it by whether the data has each column.
    for (int column = 0; column < layout.columns.size(); ++column)
        m_table->setColumnHidden(column, layout.columns[column].hidden);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Section -1 means no column starts sorted.
    header->setSortIndicator(-1, Qt::DescendingOrder);
    header->setSectionResizeMode(QHeaderView::Stretch);
    // Columns share the width but keep their captions whole; a narrow table scrolls instead.
    int widestCaption = 0;
    for (const TradeQueryLayout::Column& column : layout.columns)
        widestCaption = std::max(widestCaption, header->fontMetrics().horizontalAdvance(column.caption));
    // Example: if the widest caption measures 52 px, no column shrinks below 64 px.
    header->setMinimumSectionSize(widestCaption + CaptionPadding);
    // A date with its time is wider than a share of the width: it keeps what it needs.
    for (int column = 0; column < layout.columns.size(); ++column) {
        if (layout.columns[column].dated)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Header sections map one to one onto the model's columns. An out-of-range section, including
    // -1 when the indicator is cleared, is ignored, so no sort is remembered.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        if (section >= 0 && section < m_model->columns().size())
            tableViewSortDescriptorsDidChange(m_model->columns()[section].identifier, order == Qt::AscendingOrder);
    });
    // Keeps the selected row numbers, sorted, so that reloadTable can select them again. During a
    // reload the model reset fires this too, so it is skipped there to keep the saved rows.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_reloadingTable)
            return;
        m_currentSelectedRowIndexs.clear();
        for (const QModelIndex& row : m_table->selectionModel()->selectedRows())
            m_currentSelectedRowIndexs.append(row.row());
        std::sort(m_currentSelectedRowIndexs.begin(), m_currentSelectedRowIndexs.end());
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { doubleClickTableViewRow(index.row()); });
}

// Layout comes first because needHideViewWithNowTableViewWidth reads the positions it has just
// set.
void TradeQueryTemplate::resizeEvent(QResizeEvent* event)
{
    QVBaseTradeView::resizeEvent(event);
    layoutControls();
    needHideViewWithNowTableViewWidth();
}

// Controls on the right are placed right to left. At width 600: refresh x = 572, spinner x = 574,
// sell 522, buy 472, all 422, switch label 352, switch at 352 minus its hint width.
void TradeQueryTemplate::layoutControls()
{
    const int centre = StripHeight / 2;
    m_toolMenuView->setGeometry(0, 0, width(), StripHeight);
    // Clamped so that a view shorter than the strip gives the table zero height rather than a
    // negative one.
    m_table->setGeometry(0, StripHeight, width(), qMax(0, height() - StripHeight));
    placeAt(m_viewNameLabel, Margin, centre, CaptionSize);
    const int afterCaption = Margin + CaptionSize.width() + Gap;
    placeAt(m_selectedDateButton, afterCaption, centre, DateButtonSize);
    // The today button takes the date button's place, at the cancel-button size.
    placeAt(m_todayButton, afterCaption, centre, CancelButtonSize);
    int right = width() - Margin - RefreshSize.width();
    placeAt(m_btnRefresh, right, centre, RefreshSize);
    placeAt(m_jyProgressIndicator, right + (RefreshSize.width() - SpinnerSize.width()) / 2, centre, SpinnerSize);
    for (qsizetype i = m_cancelButtons.size() - 1; i >= 0; --i) {
        right -= Gap + CancelButtonSize.width();
        placeAt(m_cancelButtons[i], right, centre, CancelButtonSize);
    }
    if (m_chkKecheWT && m_chkKecheWTLabel) {
        right -= Gap + CheckLabelSize.width();
        placeAt(m_chkKecheWTLabel, right, centre, CheckLabelSize);
        right -= m_chkKecheWT->sizeHint().width();
        placeAt(m_chkKecheWT, right, centre, m_chkKecheWT->sizeHint());
    }
}

// A type name that does not parse gives 0. Refresh and didAppear treat 0 as no query to send.
qint64 TradeQueryTemplate::queryType() const
{
    return m_table->objectName().toLongLong();
}

QTableView* TradeQueryTemplate::table() const
{
    return m_table;
}

WTButton* TradeQueryTemplate::selectedDateButton() const
{
    return m_selectedDateButton;
}

WTButton* TradeQueryTemplate::btnRefresh() const
{
    return m_btnRefresh;
}

JYProgressIndicator* TradeQueryTemplate::jyProgressIndicator() const
{
    return m_jyProgressIndicator;
}

QList<WTButton*> TradeQueryTemplate::cancelButtons() const
{
    return {m_cancelButtons.begin(), m_cancelButtons.end()};
}

QCheckBox* TradeQueryTemplate::chkKecheWT() const
{
    return m_chkKecheWT;
}

bool TradeQueryTemplate::isTableHidden() const
{
    return m_table->isHidden();
}

// Each of these returns the injected collaborator, or the shared instance when none was given.
NotificationCenter& TradeQueryTemplate::center() const
{
    return injectedOrShared(m_with.center, &NotificationCenter::sharedInstance);
}

TimerFactory& TradeQueryTemplate::timers() const
{
    return injectedOrShared(m_with.timers, &TimerFactory::sharedInstance);
}

const configmanager& TradeQueryTemplate::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

// ---- Hooks ----

void TradeQueryTemplate::didLoad()
{
    // The base hook runs first.
    QVBaseTradeView::didLoad();
    // Accepted-order notices may refresh this list in the background; see onWeituoNotify.
    center().addObserver(this, u"refreshdata_after_weituo"_s,
                         [this](const Notification& notice) { onWeituoNotify(notice.object); });
    // Cache data of some type is ready. The notice's map is handled on the GUI thread by
    // onDataReady.
    observeOnGuiThread(u"data_ready"_s,
                       [](TradeQueryTemplate& view, const QVariant& notice) { view.onDataReady(notice.toMap()); });
    // After a login succeeds, any query kept back for it is sent.
    observeOnGuiThread(QString(AppNotification::wtlogin_success),
                       [](TradeQueryTemplate& view, const QVariant&) { view.sendKeptQuery(); });
    // Every view starts on today's range. A remembered range replaces it in didAppear.
    setTodayRange();
    // Created once, only for layouts with a date button. As its delegate, this view receives the
    // picked range in clickOkButtonReturnBeginDateStr.
    if (m_selectedDateButton && !m_pullDownDateVC) {
        m_pullDownDateVC = new PullDownDateVC(this, {m_with.login, m_with.alerts, m_with.layouts});
        m_pullDownDateVC->setDelegate(this);
    }
    // Today's orders start with only cancellable orders shown.
    if (m_chkKecheWT)
        m_chkKecheWT->setChecked(true);
    upThemes();
}

// The notice may come on a trade-library thread while the view is being destroyed here: the
// observer holds a guard made now and never touches the view off the GUI thread.
void TradeQueryTemplate::observeOnGuiThread(const QString& name, NoticeHandler handle)
{
    // The QPointer is checked on the GUI thread just before the handler runs. A view destroyed in
    // between gets no call. The notice's object is copied into the posted task.
    center().addObserver(this, name, [self = QPointer(this), handle = std::move(handle)](const Notification& notice) {
        MainQueue::runOrPost([self, handle, object = notice.object] {
            if (self)
                handle(*self, object);
        });
    });
}

void TradeQueryTemplate::didAppear()
{
    QVBaseTradeView::didAppear();
    // The remembered range is restored before the query is sent, so the query asks for it. The
    // query runs in the foreground with the spinner.
    if (queryType() > 0) {
        upRequestRangeDateForActiveUser();
        requestByType(queryType(), false);
    }
    // Columns forced by setColumnHidden are applied here, after the query is sent.
    applySpecialColumns();
    layoutControls();
    needHideViewWithNowTableViewWidth();
}

void TradeQueryTemplate::reloadTradeData()
{
    QVBaseTradeView::reloadTradeData();
    // Transfer records are not re-queried when trade data reloads.
    if (queryType() != TradeReqType::TransferRecords)
        refreshInBackground();
}

// The type argument is not used: the range goes back to the active user's, and the rows are
// dropped.
void TradeQueryTemplate::reloadClearTradeDataWithType(qint64)
{
    upRequestRangeDateForActiveUser();
    clearTable();
}

void TradeQueryTemplate::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

void TradeQueryTemplate::resetAllData()
{
    // With a picker, its default range is taken and remembered. Without one, the range is today's.
    if (m_pullDownDateVC) {
        m_pullDownDateVC->resetDate();
        takePickerRange();
    } else {
        setTodayRange();
    }
    clearTable();
}

// The spinner stops at once rather than queued, so that the query a reload sends next keeps it.
void TradeQueryTemplate::clearTable()
{
    m_waitIndicator.stopShow();
    // Type 0 copies nothing from the cache, so the empty table is what reloadTable shows.
    m_tableData->DeleteAllRows();
    refreshTableWithType(0);
}

// ---- Actions ----

void TradeQueryTemplate::clickSelectedDateButton()
{
    // Does nothing until didLoad has created the picker.
    if (m_pullDownDateVC && m_selectedDateButton)
        m_pullDownDateVC->showToPosition(m_selectedDateButton);
}

void TradeQueryTemplate::clickRefreshButton()
{
    refresh(false);
}

void TradeQueryTemplate::refreshInBackground()
{
    refresh(true);
}

// Types of 0 or less send nothing. After a refresh of today's orders the switch is enabled again.
void TradeQueryTemplate::refresh(bool inBackground)
{
    if (queryType() <= 0)
        return;
    requestByType(queryType(), inBackground);
    if (queryType() == TodayOrders && m_chkKecheWT)
        m_chkKecheWT->setEnabled(true);
}

// Turned on, the switch stays disabled until the cancellable orders are in.
void TradeQueryTemplate::onChkKeCheWt()
{
    // The refresh enables the switch. Disabling it after that keeps it disabled until takeReply
    // sees the cancellable answer.
    clickRefreshButton();
    if (m_chkKecheWT && m_chkKecheWT->isChecked())
        m_chkKecheWT->setEnabled(false);
}

void TradeQueryTemplate::cancelAll()
{
    pressCancelButton(TradeQueryRequester::CancelTypeAll);
}

void TradeQueryTemplate::cancelBuy()
{
    pressCancelButton(TradeQueryRequester::CancelTypeBuy);
}

void TradeQueryTemplate::cancelSell()
{
    pressCancelButton(TradeQueryRequester::CancelTypeSell);
}

// With the switch off the rows shown may not be cancellable: the broker is asked for the
// cancellable ones first, and the reply to that query selects among them.
void TradeQueryTemplate::pressCancelButton(const QString& cancelType)
{
    // Without the switch, or with it on, the rows shown are the ones to choose from, so the
    // confirmation comes at once.
    if (!m_chkKecheWT || m_chkKecheWT->isChecked()) {
        cancelWithType(cancelType);
        return;
    }
    // The switch is turned on so the refresh asks for cancellable orders only. The pending type is
    // run by takeReply once that list has been read.
    m_chkKecheWT->setChecked(true);
    m_chkKecheWT->setEnabled(true);
    m_requester.setPendingCancelType(cancelType);
    clickRefreshButton();
}

void TradeQueryTemplate::doubleClickTableViewRow(int row)
{
    // Holdings hand the row's stock code to the delegate, but only when its length is valid.
    if (queryType() == Holdings && m_delegate) {
        const QString code = m_tableData->GetValueByWtId(row, TradeColumnId::StockCode);
        if (tools::isValidCodeLen(code))
            m_delegate->doubleClickTableViewRowWithStockCode(code);
    } else if (queryType() == TodayOrders && viewName() != XinguWeituoQuery && row >= 0 &&
               row < m_tableData->GetRowCount()) {
        chedanShowAlertWithMessage(confirmationMessage(1), {TradeQueryRequester::orderAt(*m_tableData, row)});
    }
}

void TradeQueryTemplate::clickOkButtonReturnBeginDateStr(const QString& beginDate, const QString& endDate,
                                                         const QString& title)
{
    // The range and title are set before the query, so the query asks for the picked days.
    setDateForBegin(beginDate, endDate, title);
    if (queryType() > 0)
        requestByType(queryType(), false);
    if (m_pullDownDateVC)
        m_pullDownDateVC->close();
}

// ---- Range ----

void TradeQueryTemplate::setDateForBegin(const QString& begin, const QString& end, const QString& title)
{
    // The requester always gets the range. Only views with a date button show its title and
    // remember it for the active user under the view name.
    m_requester.setRange(begin, end, title);
    if (!m_selectedDateButton)
        return;
    m_selectedDateButton->setText(title);
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    // An empty title or view name, or no active user, stores nothing.
    if (!tools::isNilOrEmpty(title) && account && !tools::isNilOrEmpty(viewName()))
        account->getJYViewStateModel().aTradeQueryTemplate_RangeDate().insert(viewName(), title);
}

void TradeQueryTemplate::upRequestRangeDateForActiveUser()
{
    // Only views with a date picker keep a range per user.
    if (!m_pullDownDateVC)
        return;
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    if (account && !tools::isNilOrEmpty(viewName())) {
        const QString title = account->getJYViewStateModel().aTradeQueryTemplate_RangeDate().value(viewName());
        // With nothing remembered, the current range is kept and nothing is re-taken from the
        // picker.
        if (tools::isNilOrEmpty(title))
            return;
        m_pullDownDateVC->setDateWithDateTitle(title);
    } else {
        // Without an active user or a view name, the picker goes back to its default.
        m_pullDownDateVC->resetDate();
    }
    takePickerRange();
}

// Callers must have a picker: each one checks m_pullDownDateVC before calling.
void TradeQueryTemplate::takePickerRange()
{
    setDateForBegin(m_pullDownDateVC->getBeginDate(), m_pullDownDateVC->getEndDate(), m_pullDownDateVC->getTitle());
}

// Both ends of the range are today.
void TradeQueryTemplate::setTodayRange()
{
    setDateForBegin(today(), today(), TodayTitle);
}

// After a failed query: back to today, remembered for the view; a query that was not today's
// runs once more, so a second failure ends here.
void TradeQueryTemplate::resetRangeAfterFailure()
{
    if (!m_pullDownDateVC)
        return;
    // The title before the reset tells retriesAfterFailure whether the failed query was for today.
    const QString titleBefore = m_pullDownDateVC->getTitle();
    m_pullDownDateVC->resetDate();
    // This also makes the reset range the one remembered for the view.
    takePickerRange();
    if (TradeQueryRequester::retriesAfterFailure(titleBefore))
        clickRefreshButton();
}

// ---- Queries ----

QString TradeQueryTemplate::today() const
{
    // The date is formatted by tools with the injected login collaborator.
    return tools::getDateWithFormatter(DayFormat, m_with.login);
}

bool TradeQueryTemplate::isNewShareOrders() const
{
    return viewName() == XinguWeituoQuery;
}

void TradeQueryTemplate::requestByType(qint64 type, bool inBackground)
{
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    // With no active user, nothing is sent and no spinner starts.
    if (!account)
        return;
    // A window left open overnight must not keep asking for the day it was opened.
    if (!m_selectedDateButton)
        setTodayRange();
    // The spinner runs until takeReply, a matching onDataReady or clearTable stops it.
    m_waitIndicator.stratShow();
    CacheDataObject& cache = account->getCacheDataObject();
    bool cancellableOnly = false;
    if (type == TodayOrders) {
        // The new-share view filters replies by the cache's code list, which is requested here
        // when empty. takeReply applies it.
        if (isNewShareOrders() && tools::isNilOrEmpty(cache.xinguStockCodesStr()))
            cache.requestNewStockCodeQuery();
        // Only today's orders can be narrowed to cancellable ones, and only while the switch is
        // on.
        cancellableOnly = m_chkKecheWT && m_chkKecheWT->isChecked();
    }
    // A disconnected session drops the request: no answer will stop the spinner.
    const bool dropped = account->tradeCommuModel()->isDisconnected();
    // Holdings are requested from the account cache, and their rows come in through a data_ready
    // notice. Every other type goes out through the requester.
    if (type == Holdings)
        cache.requestChicang();
    else
        sendQuery(type, cancellableOnly, inBackground);
    if (dropped)
        m_waitIndicator.stopShow();
}

void TradeQueryTemplate::sendQuery(qint64 type, bool cancellableOnly, bool inBackground)
{
    const CustomInfo& customInfo = injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
    // The today flag comes from the requester's range and today's date. newSharesByCommand comes
    // from a CustomInfo setting.
    m_requester.query({.type = type,
                       .cancellableOnly = cancellableOnly,
                       .today = m_requester.isTodayQuery(today(), isNewShareOrders()),
                       .newSharesByCommand = customInfo.isQS(u"VEMU"_s),
                       .inBackground = inBackground});
}

// ---- Replies ----

int TradeQueryTemplate::OnTradeRsponceNotify(CTradeResponse* response)
{
    // A null response is ignored. The return value is 0 in every case.
    if (!response)
        return 0;
    // The data id and the broker-answered flag are read from the response before the reply is
    // handed to the GUI thread.
    const QString dataid = TradeQueryRequester::dataIdOf(*response);
    const bool brokerAnswered = TradeQueryRequester::answeredByBroker(*response);
    handOverToMainQueue(response, [this, dataid, brokerAnswered](const pendrel::CTLRefPtr<CTradeReplyData>& reply) {
        takeReply(*reply, dataid, brokerAnswered);
    });
    return 0;
}

void TradeQueryTemplate::takeReply(const CTradeReplyData& reply, const QString& requestDataId, bool brokerAnswered)
{
    // The spinner stops for every reply, including those kept back for login.
    m_waitIndicator.stopShow();
    // After the reconnect its alert would be the first thing the user reads, and a stale one.
    if (m_requester.keepsForLogin(reply, brokerAnswered))
        return;
    // Reading fills m_tableData and returns what to do next: a failure to show, whether there are
    // rows to list, and a pending cancel type.
    const TradeQueryRequester::Reply read = m_requester.read(reply, requestDataId, *m_tableData);
    // Re-enables the switch that onChkKeCheWt disabled.
    if (read.answersCancellable && m_chkKecheWT)
        m_chkKecheWT->setEnabled(true);
    if (read.failure) {
        showWarning(*read.failure);
        // After a failure, the range goes back to today and the query may run once more.
        resetRangeAfterFailure();
        return;
    }
    // A reply with nothing to list leaves the table as it was.
    if (!read.listed)
        return;
    // Codes of the "-code-code" list compare whole: a short code must not match inside a longer one.
    const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser();
    if (reply.GetReplyType() == TodayOrders && isNewShareOrders() && account)
        TradeQueryRequester::keepCodes(*m_tableData, account->getCacheDataObject().xinguStockCodesStr());
    // Type 0: the rows are already in m_tableData from the read, so nothing is copied from the
    // cache.
    refreshTableWithType(0);
    // The pending cancel runs after the refresh, so that ordersToCancel chooses from the
    // cancellable rows just read.
    if (!read.cancelTypeToRun.isEmpty())
        cancelWithType(read.cancelTypeToRun);
}

// GUI thread: a notice from another thread was queued, never waited for.
void TradeQueryTemplate::onDataReady(const QVariantMap& notice)
{
    // The type comes as text and is parsed. Notices for other types, or for a hidden table, are
    // ignored, and the spinner keeps running.
    const qint64 type = notice.value(u"reqType"_s).toString().toLongLong();
    if (type != queryType() || isTableHidden())
        return;
    m_waitIndicator.stopShow();
    const QString error = notice.value(u"error"_s).toString();
    if (!error.isEmpty()) {
        showWarning(error);
        resetRangeAfterFailure();
        return;
    }
    // Copies the cache's rows of this type into the table.
    refreshTableWithType(type);
}

void TradeQueryTemplate::onWeituoNotify(const QVariant& object)
{
    if (isTableHidden())
        return;
    // The requester decides from the notice's type and this view's type whether the list is out of
    // date.
    if (TradeQueryRequester::refreshesAfterAccepted(object.toString().toLongLong(), queryType()))
        refreshInBackground();
}

// A hidden table queries when it is shown again.
void TradeQueryTemplate::sendKeptQuery()
{
    // The kept query is taken, and so cleared, even when the table is hidden. A hidden table then
    // relies on didAppear to query.
    if (m_requester.takeKeptQuery() && !isTableHidden())
        refreshInBackground();
}

void TradeQueryTemplate::showWarning(const QString& message)
{
    tools::showAlertToWindow(window(), u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic(),
                             false, nullptr, m_with.alerts);
}

// ---- Cancelling ----

void TradeQueryTemplate::cancelWithType(const QString& cancelType)
{
    // The orders are chosen from the rows the table holds now, by cancel type.
    const QList<OrderToCancel> orders = TradeQueryRequester::ordersToCancel(*m_tableData, cancelType);
    // With nothing to cancel, a notice is shown and no confirmation is asked for.
    if (orders.isEmpty()) {
        tools::showAlertToWindow(window(), u"提示"_s, u"无可撤委托"_s,
                                 JYThemesManage::shareInstance().alert_Image_CautionPic(), false, nullptr,
                                 m_with.alerts);
        return;
    }
    chedanShowAlertWithMessage(confirmationMessage(orders.size()), orders);
}

QString TradeQueryTemplate::confirmationMessage(qsizetype orders) const
{
    // The configured format gets the order count as its one argument.
    return TradeTextFormat::format(config().loadString(u"CHEDAN_CONFRIM_FORMAT"_s), {QString::number(orders)});
}

// The orders were copied when the user was asked: what is confirmed is what goes out, whatever
// the table shows by then.
void TradeQueryTemplate::chedanShowAlertWithMessage(const QString& message, const QList<OrderToCancel>& orders)
{
    tools::showAlertToWindow(window(), u"撤单委托"_s, message, JYThemesManage::shareInstance().alert_Image_NormalPic(),
                             true,
                             [self = QPointer(this), orders](int response) {
                                 // Nothing is sent if the view is gone or the user did not press
                                 // the first button.
                                 if (!self || response != tools::AlertFirstButton)
                                     return;
                                 for (const OrderToCancel& order : orders)
                                     self->m_requester.cancel(order);
                                 // Reading again waits RefreshAfterCancelDelay, 500 ms.
                                 self->timers().singleShot(RefreshAfterCancelDelay, self,
                                                           [self] { self->refreshAfterCancel(); });
                             },
                             m_with.alerts);
}

// The broker has had half a second to take the cancels: the list and the account's funds,
// holdings and deals are read again.
void TradeQueryTemplate::refreshAfterCancel()
{
    // Skipped if the view is now hidden or shows another type.
    if (isTableHidden() || queryType() != TodayOrders)
        return;
    refreshInBackground();
    if (const std::shared_ptr<UserModel> account = tradeUsers().getActiveUser())
        account->getCacheDataObject().updateAssociateDataAfterTrade();
}

// ---- Display ----

void TradeQueryTemplate::refreshTableWithType(qint64 type)
{
    // Only a positive type copies the active user's cached rows into the table. Type 0 shows the
    // table as it already is.
    const std::shared_ptr<UserModel> account = type > 0 ? tradeUsers().getActiveUser() : nullptr;
    if (account)
        account->getCacheDataObject().copyTableData(m_tableData.get(), type, QString());
    // The last header sort is applied again to the new rows.
    if (m_clickTableHeadSortDescriptor)
        sortTableDataWithTableColumnIdentifier(m_clickTableHeadSortDescriptor->first,
                                               m_clickTableHeadSortDescriptor->second);
    setNeedHiddenWithSearchTableColumn();
    reloadTable();
}

void TradeQueryTemplate::reloadTable()
{
    // Stops the selection handler from overwriting the saved rows while the model resets.
    m_reloadingTable = true;
    m_model->reload(*m_tableData, queryType(), m_requester.dayOfQuery(today(), isNewShareOrders()));
    // Rows are restored only when the model has at least as many rows as were saved, and rows past
    // the end are skipped. Saved {2, 5} with 4 rows reselects row 2 only. Saved {2, 5} with 1 row
    // restores nothing.
    if (!m_currentSelectedRowIndexs.isEmpty() && m_model->rowCount() >= m_currentSelectedRowIndexs.size()) {
        QItemSelection rows;
        for (int row : m_currentSelectedRowIndexs) {
            if (row < m_model->rowCount())
                rows.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
        }
        m_table->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    }
    m_reloadingTable = false;
}

void TradeQueryTemplate::tableViewSortDescriptorsDidChange(const QString& identifier, bool ascending)
{
    // Remembered so that refreshTableWithType sorts every later reply the same way.
    m_clickTableHeadSortDescriptor = std::make_pair(identifier, ascending);
    sortTableDataWithTableColumnIdentifier(identifier, ascending);
    reloadTable();
}

void TradeQueryTemplate::sortTableDataWithTableColumnIdentifier(const QString& identifier, bool ascending)
{
    if (tools::isNilOrEmpty(identifier))
        return;
    const int position = firstColumnOf(*m_tableData, identifier);
    // Sort takes 0 for ascending and 1 for descending. A column the data lacks is not sorted.
    if (position >= 0)
        m_tableData->Sort(position, ascending ? 0 : 1);
}

void TradeQueryTemplate::setNeedHiddenWithSearchTableColumn()
{
    // An empty table keeps its current column visibility rather than hiding every column.
    if (m_tableData->GetRowCount() == 0)
        return;
    const QList<TradeQueryLayout::Column>& columns = m_model->columns();
    // Each column is shown exactly when the data has one of its field ids. This replaces the
    // layout's hidden flags.
    for (int column = 0; column < columns.size(); ++column)
        m_table->setColumnHidden(column, firstColumnOf(*m_tableData, columns[column].identifier) < 0);
}

void TradeQueryTemplate::setColumnHidden(bool hidden, const QString& identifier)
{
    if (tools::isNilOrEmpty(identifier))
        return;
    // Stored as "1" or "0", which applySpecialColumns reads back with toInt. The stored choice is
    // applied when didAppear calls applySpecialColumns.
    m_specialColumns.insert(identifier, hidden ? u"1"_s : u"0"_s);
    if (!isTableHidden())
        reloadTable();
}

void TradeQueryTemplate::applySpecialColumns()
{
    const QList<TradeQueryLayout::Column>& columns = m_model->columns();
    for (int column = 0; column < columns.size(); ++column) {
        const auto forced = m_specialColumns.constFind(columns[column].identifier);
        if (forced != m_specialColumns.constEnd())
            m_table->setColumnHidden(column, forced->toInt() != 0);
    }
}

void TradeQueryTemplate::setDateSelectorHidden(bool hidden)
{
    if (m_selectedDateButton)
        m_selectedDateButton->setHidden(hidden);
    // The caption hides together with the date button.
    if (m_viewNameLabel)
        m_viewNameLabel->setHidden(hidden);
}

// Controls that the date button would cover hide; the spinner takes the refresh button's place
// only while that is hidden.
void TradeQueryTemplate::needHideViewWithNowTableViewWidth()
{
    // Anything that starts before 10 px past the date button's right edge hides. At width 400 that
    // is the all-cancel button at x = 222, against a limit of 258. Without a date button the limit
    // is 0, so nothing hides.
    const int limit = m_selectedDateButton ? m_selectedDateButton->geometry().right() + 1 + 10 : 0;
    if (m_btnRefresh)
        m_btnRefresh->setHidden(limit > m_btnRefresh->x());
    for (WTButton* cancel : m_cancelButtons)
        cancel->setHidden(limit > cancel->x());
    if (m_jyProgressIndicator) {
        if (limit > m_jyProgressIndicator->x())
            m_jyProgressIndicator->hide();
        else if (m_jyProgressIndicator->isHidden())
            m_jyProgressIndicator->setHidden(!m_btnRefresh || !m_btnRefresh->isHidden());
    }
    if (m_chkKecheWT && m_chkKecheWTLabel) {
        // The switch and its label hide together, judged by the switch, which is the leftmost of
        // the two.
        const bool hidden = limit > m_chkKecheWT->x();
        m_chkKecheWT->setHidden(hidden);
        m_chkKecheWTLabel->setHidden(hidden);
    }
}

void TradeQueryTemplate::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    setJyBackgroundColor(skin.tableView_BgColor());
    // The header takes the tool strip's colours, so that it is not a light band in the black skin.
    m_table->setStyleSheet(u"QTableView { background-color: %1; gridline-color: %2; }"
                           " QHeaderView::section { background-color: %3; color: %4; border: none;"
                           " border-right: 1px solid %2; border-bottom: 1px solid %2; padding: 2px; }"
                           " QHeaderView { background-color: %3; }"_s.arg(
                               skin.tableView_BgColor().name(QColor::HexArgb),
                               skin.tableView_GridColor().name(QColor::HexArgb),
                               skin.toolMenuView_BgColor().name(QColor::HexArgb),
                               skin.laber_TextColor().name(QColor::HexArgb)));
    m_rowView->setGradient(Gradient(skin.tableView_RowView_StartingColor(), skin.tableView_RowView_EndingColor()));
    if (m_btnRefresh) {
        m_btnRefresh->setBackgroundImage(BundleImage::named(skin.button_Refresh_BgPic()));
        m_btnRefresh->setHighlightBackgroundImage(BundleImage::named(skin.button_Refresh_HighlightBgPic()));
    }
    const QColor dateTitle = skin.jyQueryTemplate_Button_SelectDate_TextColor();
    if (m_selectedDateButton) {
        m_selectedDateButton->setBackgroundImage(BundleImage::named(skin.jyQueryTemplate_Button_SelectDate_BgPic()));
        m_selectedDateButton->setHighlightBackgroundImage(
            BundleImage::named(skin.jyQueryTemplate_Button_SelectDate_HighlightBgPic()));
        m_selectedDateButton->setTitleColor(dateTitle);
        m_selectedDateButton->setHighlightTitleColor(dateTitle);
    }
    if (m_todayButton) {
        m_todayButton->setTitleColor(dateTitle);
        m_todayButton->setHighlightTitleColor(dateTitle);
        m_todayButton->setBackgroundImage(BundleImage::named(skin.jyQueryTemplate_Button_Today_BgPic()));
    }
    for (WTButton* cancel : m_cancelButtons) {
        cancel->setTitleColor(skin.button_MouseExitTextColor());
        cancel->setHighlightTitleColor(skin.button_HighlightMouseExitTextColor());
        cancel->setMouseEnteredTitleColor(skin.button_MouseEnteredTextColor());
    }
    // The caption and the switch label use the same text colour.
    WidgetPalette::setColor(m_viewNameLabel, {QPalette::WindowText}, skin.laber_TextColor());
    WidgetPalette::setColor(m_chkKecheWTLabel, {QPalette::WindowText}, skin.laber_TextColor());
    m_toolMenuView->setJyBackgroundColor(skin.toolMenuView_BgColor());
    m_waitIndicator.setProgressIndicatorColor(skin.jyProgressIndicator_ContentColor());
    reloadTable();
}
