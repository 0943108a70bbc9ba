/*
 * Shows two news tables for the current stock or market page. The left table is fed by one request
 * module, which also fetches the news tree, and the right by a second module; both report back
 * through the delegate methods here. The tree supplies page-address templates by node ID, and a
 * double-click fills the chosen template with the item's date and ID and hands the result to the
 * open-address block. Labels and templates follow the market code. The focus notification keeps
 * selection exclusive between the tables; each completed left click posts it with the clicked
 * table's object name.
 */
#include "RelativeNewsViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "GUI_Layer/AppKit/QVTableView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeNewsRequestModule.h"
#include "GUI_Layer/ViewController/模型/RelativeNewsTableModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WebUrl.h"
#include "Public/AppNotifications.h"
#include "Public/QuoteLoginService.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimeZone>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
constexpr double RightPaneBorderWidth = 0.2;
constexpr int RowHeight = 24;
constexpr int LabelColumnWidth = 40;
constexpr int TimeColumnWidth = 52;
const QColor SelectedRow(212, 229, 250);

const QTimeZone& marketZone()
{
    // Times are read and compared in this fixed zone, so clients in other zones show the same
    // dates and times.
    static const QTimeZone zone("Asia/Shanghai");
    return zone;
}

QDateTime newsMoment(const QString& time)
{
    // The text is read as seconds since the epoch. Any fractional part is dropped, and non-numeric
    // text gives 0.
    return QDateTime::fromSecsSinceEpoch(qint64(time.toDouble()), marketZone());
}

bool isIndexMarket(const QString& market)
{
    return market == "USHI"_L1 || market == "USZI"_L1;
}

bool isUsMarket(const QString& market)
{
    static const QStringList markets = {u"UNQQ"_s, u"UNQS"_s, u"UNYN"_s, u"UNYA"_s};
    return markets.contains(market);
}

// The template of a node the tree may lack, else the one every page uses.
QString preferred(const QString& own, const QString& fallback)
{
    return own.isEmpty() ? fallback : own;
}
}

RelativeNewsViewController::RelativeNewsViewController(QObject* parent) : RelativeNewsViewController(Services(), parent)
{
}

// A null login service or notification centre means the shared instance; the other services go to
// the request modules as given.
RelativeNewsViewController::RelativeNewsViewController(const Services& services, QObject* parent)
    : PageNewsList(parent),
      m_services(services),
      m_login(services.login ? services.login : &QuoteLoginService::sharedInstance()),
      m_center(services.notifications ? services.notifications : &NotificationCenter::sharedInstance())
{
}

RelativeNewsViewController::~RelativeNewsViewController()
{
    // Removing the observer first keeps the focus callback, which captures this, from running
    // during destruction.
    m_center->removeObserver(this);
    // The tables go before the members their signals reach.
    setView(nullptr);
}

QWidget* RelativeNewsViewController::loadView()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_leftView = new QVBaseView(content);
    m_rightView = new QVBaseView(content);
    row->addWidget(m_leftView, 1);
    row->addWidget(m_rightView, 1);
    // Both models are children of the content widget and are deleted with it.
    m_geGuModel = new RelativeNewsTableModel(content);
    m_hangYeModel = new RelativeNewsTableModel(content);
    m_geGuZixunTableView = makeTable(m_leftView, m_geGuModel, FocusSender::geGuZixunTableView);
    m_hangYeZiXunTableView = makeTable(m_rightView, m_hangYeModel, FocusSender::hangYeZiXunTableView);
    // Keeps the right pane's border clear of its table.
    m_rightView->layout()->setContentsMargins(1, 0, 0, 0);
    return content;
}

QTableView* RelativeNewsViewController::makeTable(QVBaseView* pane, RelativeNewsTableModel* model,
                                                  const QString& name)
{
    auto* table = new QVTableView(pane);
    table->setObjectName(name);
    table->setModel(model);
    auto* rowView = new QVTableRowView_Highlight(table);
    // Equal start and end colours give a flat highlight.
    rowView->setGradient(Gradient(SelectedRow, SelectedRow));
    table->setItemDelegate(rowView);
    table->setFrameShape(QFrame::NoFrame);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setTextElideMode(Qt::ElideRight);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView* columns = table->horizontalHeader();
    columns->setMinimumSectionSize(0);
    // The label and time columns keep fixed widths of 40 and 52; the title column stretches over
    // the rest of the pane.
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setSectionResizeMode(RelativeNewsTableModel::TitleColumn, QHeaderView::Stretch);
    columns->resizeSection(RelativeNewsTableModel::LabelColumn, LabelColumnWidth);
    columns->resizeSection(RelativeNewsTableModel::TimeColumn, TimeColumnWidth);
    // This layout makes the table fill its pane; loadView later changes its margins on the right
    // pane.
    auto* fill = new QHBoxLayout(pane);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(table);
    return table;
}

QVBaseView* RelativeNewsViewController::leftView() const
{
    return m_leftView;
}

QVBaseView* RelativeNewsViewController::rightView() const
{
    return m_rightView;
}

QTableView* RelativeNewsViewController::geGuZixunTableView() const
{
    return m_geGuZixunTableView;
}

QTableView* RelativeNewsViewController::hangYeZiXunTableView() const
{
    return m_hangYeZiXunTableView;
}

void RelativeNewsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initAllObjects();
    addNotificationForSelf();
}

void RelativeNewsViewController::initAllObjects()
{
    m_rightView->setLeftBorder(true);
    m_rightView->setBorderWidth(RightPaneBorderWidth);
    // Both modules get the same services and report to this controller. They exist only once the
    // view has loaded.
    for (auto* module : {&m_newsRMForTreeAndGeGu, &m_newsRMForHangYe}) {
        *module = std::make_unique<RelativeNewsRequestModule>(m_services.dataService, m_services.http,
                                                              m_services.endpoints);
        (*module)->setNewsDelegate(this);
    }
    for (RelativeNewsTableModel* model : {m_geGuModel.data(), m_hangYeModel.data()})
        model->setTimeText([this](const QString& time) { return getDateFromDoubleNumber(time); });
    // setMarket calls made before loading found no models, so their labels are applied here.
    updateLabels();
    connect(m_geGuZixunTableView, &QAbstractItemView::doubleClicked, this, [this] { geGuZixunTableDoubleClicked(); });
    connect(m_hangYeZiXunTableView, &QAbstractItemView::doubleClicked, this,
            [this] { hangYeZixunTableDoubleClicked(); });
    watchSelection(m_geGuZixunTableView);
    watchSelection(m_hangYeZiXunTableView);
}

void RelativeNewsViewController::watchSelection(QTableView* table)
{
    table->viewport()->installEventFilter(this);
    // A selection change while a left press is pending counts as still changing. Any other change,
    // such as one made in code, counts as complete.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_pressedTable)
            tableViewSelectionIsChanging();
        else
            tableViewSelectionDidChange();
    });
}

void RelativeNewsViewController::addNotificationForSelf()
{
    m_center->addObserver(this, AppNotification::FocusDidChangedBetweenViews,
                          [this](const Notification& note) { actionForFoucsDidChange(note.object); });
}

void RelativeNewsViewController::setMarket(const QString& market)
{
    m_market = market;
    updateLabels();
}

void RelativeNewsViewController::updateLabels()
{
    if (m_geGuModel)
        m_geGuModel->setLabel(geGuLabel());
    if (m_hangYeModel)
        m_hangYeModel->setLabel(hangYeLabel());
}

// Examples from the lists here: USHI gives 解盘 and 要闻, UNQQ gives 资讯 and 研报, and a code in neither
// list gives 个股 and 行业.
QString RelativeNewsViewController::geGuLabel() const
{
    if (isIndexMarket(m_market))
        return u"解盘"_s;
    return isSingleStock() ? u"个股"_s : u"资讯"_s;
}

QString RelativeNewsViewController::hangYeLabel() const
{
    if (isSingleStock())
        return u"行业"_s;
    return isUsMarket(m_market) ? u"研报"_s : u"要闻"_s;
}

bool RelativeNewsViewController::isSingleStock() const
{
    // The listed codes are market pages; any other code, the empty one included, counts as a
    // single stock.
    static const QStringList marketPages = {u"USHI"_s, u"USZI"_s, u"URFI"_s, u"UIFF"_s, u"UHKI"_s, u"UHKM"_s,
                                            u"UHKG"_s, u"UNQQ"_s, u"UNQS"_s, u"UNYN"_s, u"UNYA"_s};
    return !marketPages.contains(m_market);
}

void RelativeNewsViewController::requestForNewsTree()
{
    // The bare view() call comes before the module is used; initAllObjects creates the modules
    // during viewDidLoad.
    view();
    m_newsRMForTreeAndGeGu->requestForRelativeNewsTree();
}

void RelativeNewsViewController::requestForNewsTable()
{
    view();
    // With an empty code or market, neither module is asked for anything.
    if (m_stockCode.isEmpty() || m_market.isEmpty())
        return;
    for (RelativeNewsRequestModule* module : {m_newsRMForTreeAndGeGu.get(), m_newsRMForHangYe.get()}) {
        module->setStockCode(m_stockCode);
        module->setMarket(m_market);
    }
    // The flags route each reply to its table through modelOfFlag.
    m_newsRMForTreeAndGeGu->requestForRelativeNewsWithTextID(GeGuTableFlag);
    m_newsRMForHangYe->requestForRelativeNewsWithTextID(HangYeTableFlag);
}

void RelativeNewsViewController::hideRightView()
{
    QWidget* content = view();
    // The left pane is widened to the whole content width before the right one is hidden.
    QRect left = m_leftView->geometry();
    left.setWidth(content->width());
    m_leftView->setGeometry(left);
    // Hidden, the pane also stays out of the layout's share.
    m_rightView->hide();
    m_rightView->setGeometry(QRect());
}

void RelativeNewsViewController::receiveRelativeNewsTreeData(const QList<NewsTreeItem>& items)
{
    m_newsTreeData = items;
    getURLS();
}

void RelativeNewsViewController::getURLS()
{
    using namespace QuoteInstanceIds;
    // A later node with the same ID overwrites an earlier one. A template missing from a new tree
    // keeps its earlier value.
    for (const NewsTreeItem& node : std::as_const(m_newsTreeData)) {
        switch (node.ID) {
        case StockNews: m_geGuZiXunURL = node.URL; break;
        case IndustryNews: m_hangYeZiXunURL = node.URL; break;
        case MarketCommentaryNews: m_daPanJiePanURL = node.URL; break;
        case MarketHeadlineNews: m_daPanYaoWenURL = node.URL; break;
        case UsAnnouncementNews: m_gongGaoURL = node.URL; break;
        default: break;
        }
    }
}

void RelativeNewsViewController::receiveRelativeNewsData(const QList<NewsItem>& items, int tableFlag)
{
    RelativeNewsTableModel* model = modelOfFlag(tableFlag);
    // An empty reply or an unknown flag leaves the table as it was. A reply whose items are all
    // filtered out still empties the table and marks it as having data.
    if (items.isEmpty() || !model)
        return;
    model->setItems(filterInvalidNews(items));
    (tableFlag == GeGuTableFlag ? m_isGeGuTableHasData : m_isHangYeTableHasData) = true;
}

void RelativeNewsViewController::failedOrNoData(int tableFlag)
{
    // Failure or no data empties the table but leaves its has-data flag untouched.
    if (RelativeNewsTableModel* model = modelOfFlag(tableFlag))
        model->setItems({});
}

RelativeNewsTableModel* RelativeNewsViewController::modelOfFlag(int tableFlag) const
{
    if (tableFlag == GeGuTableFlag)
        return m_geGuModel;
    return tableFlag == HangYeTableFlag ? m_hangYeModel : nullptr;
}

QList<NewsItem> RelativeNewsViewController::newsDataGeGu() const
{
    return m_geGuModel ? m_geGuModel->items() : QList<NewsItem>();
}

QList<NewsItem> RelativeNewsViewController::newsDataHangYe() const
{
    return m_hangYeModel ? m_hangYeModel->items() : QList<NewsItem>();
}

QList<NewsItem> RelativeNewsViewController::filterInvalidNews(const QList<NewsItem>& items)
{
    QList<NewsItem> valid;
    for (const NewsItem& item : items) {
        // Only an item whose time text is exactly "0" is dropped; any other, empty included, is
        // kept.
        if (item.time != "0"_L1)
            valid.append(item);
    }
    return valid;
}

QString RelativeNewsViewController::getDateFromDoubleNumber(const QString& time) const
{
    const QDateTime moment = newsMoment(time);
    // A time on the server's day shows as hour and minute, any other as month and day, both in the
    // market zone.
    const QDate serverDay = m_login->getServerDate().toTimeZone(marketZone()).date();
    return moment.toString(moment.date() == serverDay ? u"HH:mm"_s : u"MM-dd"_s);
}

QString RelativeNewsViewController::getYYYYMMDDDate(const QString& time)
{
    return newsMoment(time).toString(u"yyyyMMdd"_s);
}

void RelativeNewsViewController::geGuZixunTableDoubleClicked()
{
    if (const NewsItem* item = selectedItem(m_geGuZixunTableView, m_geGuModel))
        openAddress(pageAddress(geGuTemplate(), *item));
}

void RelativeNewsViewController::hangYeZixunTableDoubleClicked()
{
    const NewsItem* item = selectedItem(m_hangYeZiXunTableView, m_hangYeModel);
    if (!item)
        return;
    // Items flagged as HTTP requests open their own address with a fixed fragment instead of a
    // template.
    if (item->isHttpRequest)
        openAddress(item->newsURL + "#view_type=desktop_client&skin=black"_L1);
    else
        openAddress(pageAddress(hangYeTemplate(), *item));
}

QString RelativeNewsViewController::geGuTemplate() const
{
    // Index markets prefer the commentary template and fall back to the stock-news one when the
    // tree lacks it.
    return isIndexMarket(m_market) ? preferred(m_daPanJiePanURL, m_geGuZiXunURL) : m_geGuZiXunURL;
}

QString RelativeNewsViewController::hangYeTemplate() const
{
    // US markets use the announcement template with no fallback; index markets prefer headlines
    // over industry news.
    if (isUsMarket(m_market))
        return m_gongGaoURL;
    return isIndexMarket(m_market) ? preferred(m_daPanYaoWenURL, m_hangYeZiXunURL) : m_hangYeZiXunURL;
}

QString RelativeNewsViewController::pageAddress(const QString& addressTemplate, const NewsItem& item) const
{
    // No tree yet: there is no address to build on.
    if (addressTemplate.isEmpty())
        return {};
    QString page = addressTemplate;
    // For example, a template ".../%3/{guid}" and item ID "a1" give ".../" followed by the item's
    // yyyyMMdd date and "/a1". Then come "#code=" with the percent-encoded stock code and
    // "&view_type=desktop_client".
    page.replace("%3"_L1, getYYYYMMDDDate(item.time)).replace("{guid}"_L1, item.newsItemId);
    return page + "#code="_L1 + QString::fromLatin1(QUrl::toPercentEncoding(m_stockCode))
        + "&view_type=desktop_client"_L1;
}

void RelativeNewsViewController::openAddress(const QString& address) const
{
    // Nothing opens without a block, or when the address does not count as a web URL.
    if (m_myOpenURLBlock && WebUrl::isWeb(QUrl(address)))
        m_myOpenURLBlock(address);
}

const NewsItem* RelativeNewsViewController::selectedItem(QTableView* table, RelativeNewsTableModel* model) const
{
    if (!table || !model)
        return nullptr;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    // Takes the first selected row, or gives null when nothing is selected.
    return rows.isEmpty() ? nullptr : model->itemAtRow(rows.constFirst().row());
}

void RelativeNewsViewController::actionForTableSelected(QTableView* table)
{
    // Posts the table's object name so that the focus observer can clear the other table.
    m_center->post(AppNotification::FocusDidChangedBetweenViews, table->objectName());
}

void RelativeNewsViewController::tableViewSelectionIsChanging()
{
    m_aRowIsSelected = false;
}

void RelativeNewsViewController::tableViewSelectionDidChange()
{
    m_aRowIsSelected = true;
}

void RelativeNewsViewController::actionForFoucsDidChange(const QVariant& object)
{
    // Senders that are not text, and focus changes while no selection is complete, clear nothing.
    if (object.typeId() != QMetaType::QString || !m_aRowIsSelected)
        return;
    const QString sender = object.toString();
    for (QTableView* table : {m_geGuZixunTableView.data(), m_hangYeZiXunTableView.data()}) {
        // Every table whose name differs from the sender's is cleared, so focus posted by another
        // view clears both.
        if (table && table->objectName() != sender)
            table->clearSelection();
    }
}

QTableView* RelativeNewsViewController::tableOfViewport(QObject* watched) const
{
    for (QTableView* table : {m_geGuZixunTableView.data(), m_hangYeZiXunTableView.data()}) {
        if (table && watched == table->viewport())
            return table;
    }
    return nullptr;
}

bool RelativeNewsViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a table being destroyed still sends events, and must not be looked up as
    // the table it no longer is.
    const bool leftClick = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    QTableView* table = leftClick ? tableOfViewport(watched) : nullptr;
    const bool leftButton = table != nullptr;
    // A press on a table marks its selection as changing, and the release on the same table
    // completes it. A release on the other table, or with no press recorded, does nothing.
    if (leftButton && event->type() == QEvent::MouseButtonPress) {
        m_pressedTable = table;
        tableViewSelectionIsChanging();
    } else if (leftButton && table == m_pressedTable) {
        // The click's selection is complete before the click is announced.
        m_pressedTable = nullptr;
        tableViewSelectionDidChange();
        actionForTableSelected(table);
    }
    // The event is never consumed here; the base filter still gets it.
    return ViewController::eventFilter(watched, event);
}
