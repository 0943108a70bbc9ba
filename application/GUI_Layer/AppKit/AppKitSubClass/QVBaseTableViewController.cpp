/*
 * Drives a quote list: loading creates the stock model and request module, appearing starts a
 * repeating request timer, and disappearing stops it. Selection and focus helpers reach the table
 * through the QVListTable interface. After a socket connect, timed requests are held back until
 * the app's reload notification arrives or the wait after connect runs out. Timers and the
 * notification centre come from the services or the shared instances.
 */
#include "QVBaseTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTable.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"

#include <QWidget>

namespace {
QVTableServices withDefaults(QVTableServices services)
{
    // Only timers and notifications get defaults; the data service and pool pass through as given.
    if (!services.timers)
        services.timers = &TimerFactory::sharedInstance();
    if (!services.notifications)
        services.notifications = &NotificationCenter::sharedInstance();
    return services;
}
}

QVBaseTableViewController::QVBaseTableViewController(const QVTableServices& services, QObject* parent)
    : ViewController(parent), m_services(withDefaults(services))
{
    // A connect starts the wait; the reload notification ends it early.
    m_services.notifications->addObserver(this, AppNotification::socketDidConnectToHost,
                                          [this](const Notification&) { awaitReload(); });
    m_services.notifications->addObserver(this, AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification,
                                          [this](const Notification&) { reloadCame(); });
}

QVBaseTableViewController::~QVBaseTableViewController()
{
    // The timers' callbacks capture this, so both are stopped or released before the observers go.
    invalidateRequestTimer();
    m_reloadWait.reset();
    m_services.notifications->removeObserver(this);
}

void QVBaseTableViewController::awaitReload()
{
    if (!m_reloadWait)
        m_reloadWait = m_services.timers->create([this] { reloadCame(); });
    // Each connect restarts the single-shot wait; if no reload notification arrives, its expiry
    // calls reloadCame and clears the flag.
    m_reloadDue = true;
    m_reloadWait->start(ReloadWaitAfterConnect, Timer::Mode::SingleShot);
}

void QVBaseTableViewController::reloadCame()
{
    m_reloadDue = false;
    if (m_reloadWait)
        m_reloadWait->stop();
}

QVListTable* QVBaseTableViewController::myTable() const
{
    // Null as soon as the stored widget pointer is null, whatever m_myTable still points at.
    return m_myTableWidget ? m_myTable : nullptr;
}

void QVBaseTableViewController::setMyTable(QVListTable* table)
{
    m_myTable = table;
    m_myTableWidget = table ? table->tableWidget() : nullptr;
}

QWidget* QVBaseTableViewController::loadView()
{
    const auto layout = QVTableLayoutRegistry::sharedInstance().layoutFor(QString::fromLatin1(metaObject()->className()));
    if (layout)
        return layout(*this);
    // A list whose registrar was not linked in would otherwise show an empty view unnoticed.
    qWarning("No layout is registered for the list %s", metaObject()->className());
    return ViewController::loadView();
}

void QVBaseTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    viewDidLoadHandle();
}

void QVBaseTableViewController::viewDidAppear()
{
    ViewController::viewDidAppear();
    viewDidAppearHandle();
}

void QVBaseTableViewController::viewDidDisappear()
{
    ViewController::viewDidDisappear();
    viewDidDisappearHandle();
}

void QVBaseTableViewController::viewDidLoadHandle()
{
    // Each load starts with a fresh model and request module, no ordered codes and row 0 selected.
    m_stockModel = std::make_unique<QVStockModel>();
    m_tableRequestModule = std::make_unique<QVTableRequestModule>(m_services.dataService, m_services.pool);
    m_orderCodeMArray.clear();
    m_selectedRowIndexs = RowIndexes{0};
    m_selectedCode = QString();
    if (QVListTable* table = myTable())
        table->setActions([this] { myTableIsSelected(myTable()); }, [this] { myTableIsDoubleClicked(myTable()); });
    m_postSelectedRowDidChangedNotify = true;
    m_beFirstResponderWhenAppear = true;
}

void QVBaseTableViewController::viewDidAppearHandle()
{
    m_isViewShowed = true;
    fireRequestTimer();
    if (m_beFirstResponderWhenAppear)
        toBeFirstResponder();
}

void QVBaseTableViewController::viewDidDisappearHandle()
{
    m_isViewShowed = false;
    deleteOrder();
    invalidateRequestTimer();
}

void QVBaseTableViewController::fireRequestTimer()
{
    invalidateRequestTimer();
    if (!m_requestTimer)
        m_requestTimer = m_services.timers->create([this] {
            // Ticks are skipped while a reload is awaited.
            if (!isReloadDue())
                requestForMyTable();
        });
    m_requestTimer->start(ReloadInterval, Timer::Mode::Repeating);
    // The first request goes out at once, without waiting a tick or checking for an awaited
    // reload.
    requestForMyTable();
}

void QVBaseTableViewController::invalidateRequestTimer()
{
    if (m_requestTimer)
        m_requestTimer->stop();
    m_requestTimer.reset();
}

QVRowRange QVBaseTableViewController::getVisibleRange() const
{
    const QVListTable* table = myTable();
    if (!table)
        return {};
    const QRect visible = table->visibleRect();
    const qint64 rows = table->numberOfRows();
    const qint64 first = table->rowAtPoint(visible.topLeft());
    if (visible.isEmpty() || rows <= 0 || first < 0)
        return {};
    qint64 last = table->rowAtPoint(visible.bottomLeft());
    // A negative bottom row means the rows end inside the view: 30 rows with rows 20 and on
    // visible give {20, 10}.
    if (last < 0)
        last = rows - 1;
    return {quint64(first), quint64(last - first + 1)};
}

void QVBaseTableViewController::preload(QVRowRange& range)
{
    // One row above when there is one, one below always: {10, 15} becomes {9, 17} and {0, 15}
    // becomes {0, 16}. The counts record how many rows each side gained.
    const quint64 up = range.location <= 1 ? range.location : 1;
    range.location -= up;
    range.length += up + 1;
    m_upPreloadCount = qint32(up);
    m_downPreloadCount = 1;
}

qint64 QVBaseTableViewController::getIndexForSelectedCode() const
{
    if (m_selectedCode.isEmpty() || !m_stockModel)
        return NotFound;
    const QList<QuoteRecord>& records = m_stockModel->mainStockTableViewDataArray();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QuoteValue* key = records[i].get(QuoteDataTypeIds::StockKey);
        // A linear scan; only a text StockKey value equal to the code matches.
        if (key && key->kind() == QuoteValue::Kind::Text && key->toText() == m_selectedCode)
            return i;
    }
    return NotFound;
}

void QVBaseTableViewController::codingToSelectedRowIndexes(const std::optional<RowIndexes>& rows, bool notify)
{
    if (!rows || rows->empty())
        return;
    m_tableViewSelectionIsChanging = false;
    // Stored before selecting, so it applies to the report this selection causes.
    m_postSelectedRowDidChangedNotify = notify;
    if (QVListTable* table = myTable())
        table->selectRowIndexes(*rows);
}

void QVBaseTableViewController::toBeFirstResponder()
{
    if (QVListTable* table = myTable(); table && isViewLoaded() && view()->window())
        table->tableWidget()->setFocus(Qt::OtherFocusReason);
}

void QVBaseTableViewController::setTableRequestModule(std::unique_ptr<QVTableRequestModule> module)
{
    m_tableRequestModule = std::move(module);
}

void QVBaseTableViewController::setStockModel(std::unique_ptr<QVStockModel> model)
{
    m_stockModel = std::move(model);
}

void QVBaseTableViewController::setRequestTimer(std::unique_ptr<Timer> timer)
{
    m_requestTimer = std::move(timer);
}
