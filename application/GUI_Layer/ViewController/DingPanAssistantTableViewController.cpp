/*
 * A ranking list for the monitoring assistant: a one-column table of thumbnail rows under a head
 * whose checkable button enlarges the list. buildLayout, registered under the class name, makes
 * the table, the wheel-forwarding frame, the head and the button and hands them over through
 * setMyTable and setParts. requestForMyTable sets block and ranking field before the base request;
 * dealWithRequestData stores the page, reloads, restores the selection on the list chosen last,
 * and calls order(). User selections go to the row callback and the delegate.
 */
#include "GUI_Layer/ViewController/DingPanAssistantTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVHighlightImageButton.h"
#include "GUI_Layer/ViewController/DingPanAssistantAlternateDelegate.h"
#include "GUI_Layer/ViewController/DingPanAssistantScrollView.h"
#include "GUI_Layer/ViewController/ThumbnailRowDelegate.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/BundleImage.h"
#include "Platform/FrameConversion.h"
#include "Public/QVTools.h"
#include "Public/SelfStockStore.h"

#include <QEvent>
#include <QHeaderView>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;
using Rules = QVListCellRules;

const QColor HeadBackground(248, 249, 251);
const QColor HeadBorder(212, 221, 226);
const QColor SelectedRow(212, 229, 250);

// The colour a text field keeps from its layout: the plain text colour.
QColor layoutColor()
{
    return QVTools::neutralColor();
}

// A price of 10.50 against a close of 10.20 is a rise; equal values get the neutral colour.
QColor comparedColor(double value, double reference)
{
    if (value > reference)
        return QVTools::riseColor();
    return value < reference ? QVTools::fallColor() : QVTools::neutralColor();
}

QWidget* buildLayout(QVBaseTableViewController& controller)
{
    // Only the frame and the head are children of root; the table has no parent until
    // setDocumentView adds it to the frame's layout, which reparents it.
    auto* root = new QWidget;
    auto* scrollView = new DingPanAssistantScrollView(root);
    auto* table = new QVBaseTableView;
    table->setModel(new QVListTableModel({{u"1"_s, QString(), 240, false}}, table));
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setRowHeight(DingPanAssistantTableViewController::RowHeight);
    table->setFrameShape(QFrame::NoFrame);
    scrollView->setDocumentView(table);
    auto* head = new QVBaseView(root);
    auto* zoomButton = new QVHighlightImageButton(head);
    zoomButton->setCheckable(true);
    zoomButton->setFlat(true);
    zoomButton->setStyleSheet(u"QPushButton { text-align: left; padding-left: 6px; border: none; }"_s);
    controller.setMyTable(table);
    // setParts is reached only when the controller really is this class; under any other
    // controller the parts stay null, which the null checks below allow for.
    if (auto* list = dynamic_cast<DingPanAssistantTableViewController*>(&controller))
        list->setParts(head, zoomButton, scrollView);
    return root;
}

// Runs with this unit's static initialisation, which happens no later than the first call of a
// function defined here, so the layout is registered before the first controller is constructed.
const bool Registered = [] {
    QVTableLayoutRegistry::sharedInstance().registerLayout(u"DingPanAssistantTableViewController"_s, buildLayout);
    return true;
}();
}

DingPanAssistantTableViewController::DingPanAssistantTableViewController(const QVTableServices& services, QObject* parent)
    : QVQuoteListController(services, parent)
{
    Q_UNUSED(Registered);
}

DingPanAssistantTableViewController::~DingPanAssistantTableViewController() = default;

void DingPanAssistantTableViewController::setParts(QVBaseView* head, QVHighlightImageButton* zoomButton,
                                                   DingPanAssistantScrollView* scrollView)
{
    m_headView = head;
    m_zoomButton = zoomButton;
    m_scrollView = scrollView;
}

void DingPanAssistantTableViewController::viewDidLoad()
{
    QVQuoteListController::viewDidLoad();
    if (QVBaseTableView* table = baseTable()) {
        // The delegate draws each row from rowCell and belongs to the table; with both gradient
        // ends the same colour a selected row is filled flat.
        auto* rows = new ThumbnailRowDelegate([this](qint64 row) { return rowCell(row); }, table);
        rows->setGradient(Gradient(SelectedRow, SelectedRow));
        table->setItemDelegate(rows);
        table->setDisallowMenu(false);
        table->viewport()->installEventFilter(this);
    }
    if (m_zoomButton) {
        // The table's row count follows the button.
        connect(m_zoomButton, &QAbstractButton::toggled, this, [this] { reloadTable(); });
        m_zoomButton->setImage(BundleImage::named(u"dingPanClose.png"_s));
        m_zoomButton->setAlternateImage(BundleImage::named(u"dingPanCloseHighlight.png"_s));
    }
    layoutParts();
}

void DingPanAssistantTableViewController::initObjects()
{
    setBlockID(0);
    setSelectedRowDidChange(true);
    setRequestFromZero(true);
    setSortInfoByCode(sortID(), false);
    setBeFirstResponderWhenAppear(false);
    // No selection at all (nullopt) lets the first key step pick an edge row; an empty set would
    // make key steps do nothing.
    setSelectedRowIndexs(std::nullopt);
    if (m_headView) {
        m_headView->setBackgroundColor(HeadBackground);
        m_headView->setBottomBorder(true);
        m_headView->setBorderWidth(1);
        m_headView->setBorderColor(HeadBorder);
    }
    if (QVBaseTableView* table = baseTable()) {
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (m_zoomButton)
        m_zoomButton->setMouseMoveInHighlight(true);
}

void DingPanAssistantTableViewController::resetObjectsToOriginalState()
{
    // Back to the state initObjects leaves: no selection, the next request from zero, and a
    // selection change waiting to be announced.
    setSelectedRowIndexs(std::nullopt);
    setRequestFromZero(true);
    setSelectedRowDidChange(true);
    setPostSelectedRowDidChangedNotify(true);
    // Emptied without cancelling, the subscriptions would push on for rows no longer shown.
    deleteOrder();
    stockModel()->setMainStockTableViewDataArray({});
}

void DingPanAssistantTableViewController::setRequestListDataTypes()
{
    if (m_zoomButton)
        m_zoomButton->setText(m_headText);
    setBlockID(HuShenAShareBlock);
    // The ranking field is the last data type; with none, the sort id stays as it was.
    if (!dataTypes().isEmpty())
        setSortID(dataTypes().last());
}

void DingPanAssistantTableViewController::requestForMyTable()
{
    setRequestListDataTypes();
    QVQuoteListController::requestForMyTable();
}

void DingPanAssistantTableViewController::adjustPageWindow(QVRowRange& range) const
{
    // Every row the visible height touches, a partly shown last row included.
    const QVBaseTableView* table = baseTable();
    // Zero heights, before layout, leave the range as given; a 100-high viewport with 24-high rows
    // gives ceil(4.17) = 5 rows.
    if (table && table->rowHeight() > 0 && table->viewport()->height() > 0)
        range.length = quint64(std::ceil(double(table->viewport()->height()) / table->rowHeight()));
}

void DingPanAssistantTableViewController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    stockModel()->setMainStockTableViewDataArray(records);
    // This total from the extension record is the row count once the list is enlarged.
    setAllCodesNum(totalRows(extension));
    reloadTable();
    setTableHasData(true);
    // Only the list the user chose last restores and announces its selection, at the remembered
    // stock's row on the new page; the change flag is passed once and then cleared.
    if (m_isCurrentListOfSuperController) {
        setSelectedRowIndexs(reselection(getIndexForSelectedCode()));
        codingToSelectedRowIndexes(selectedRowIndexs(), selectedRowDidChange());
        setSelectedRowDidChange(false);
    }
    // Later requests are no longer from zero, and order() runs only after the new rows are stored.
    setRequestFromZero(false);
    order();
}

void DingPanAssistantTableViewController::computePushedFields(QuoteRecord& row) const
{
    HuShenBaseTableViewController::followChangeRule(row);
}

void DingPanAssistantTableViewController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return;
    m_isCurrentListOfSuperController = true;
    const QString key = stockKeyOf(*record);
    // A row with no stock key is neither remembered nor reported, but the delegate is still told,
    // so the other lists drop their selection.
    if (!key.isEmpty()) {
        rememberSelectedStock(*record);
        if (m_rowSwitchCallBack)
            m_rowSwitchCallBack({{u"StockCode"_s, QVTools::getCodeString(key)}, {u"Market"_s, QVTools::getMarketString(key)}});
    }
    if (m_delegate)
        m_delegate->cancelOtherListSelection(m_zoomButtonTag);
}

qint64 DingPanAssistantTableViewController::numberOfRowsInTableView() const
{
    const bool enlarged = m_zoomButton && m_zoomButton->isChecked();
    // Collapsed, the count is CollapsedRows whatever the data holds; enlarged, it is the server
    // total, so rows past the page draw empty cells.
    return enlarged ? qint64(allCodesNum()) : CollapsedRows;
}

ThumbnailRowCell DingPanAssistantTableViewController::rowCell(qint64 row) const
{
    const QuoteRecord* record = pageRow(row);
    // With begin 0 and count 20, row 20 and beyond give an empty cell.
    if (!record || row >= qint64(begin() + count()))
        return {};
    ThumbnailRowCell cell;
    cell.stockName = Rules::text(*record, Ids::StockName);
    const bool isSelfStock = selfStocks()->isSelfStock(stockKeyOf(*record));
    cell.stockNameColor = isSelfStock ? Rules::selfStockNameColor() : QVTools::neutralColor();
    const std::optional<double> price = Rules::number(*record, Ids::LatestPrice);
    cell.currentPrice = Rules::format(price, "%.2f");
    // Missing values count as 0: a missing close with a positive price is a rise, and both missing
    // is neutral.
    cell.currentPriceColor = comparedColor(price.value_or(0), Rules::number(*record, Ids::PreviousClose).value_or(0));
    cell.priceChange = rankingText(*record);
    cell.priceChangeColor = rankingColor(*record, cell.priceChange);
    return cell;
}

QString DingPanAssistantTableViewController::rankingText(const QuoteRecord& row) const
{
    const quint32 field = dataTypes().isEmpty() ? 0 : quint32(dataTypes().last());
    const std::optional<double> value = Rules::number(row, field);
    switch (field) {
    case Ids::Amount:
        return Rules::withUnit(value);
    case Ids::ChangePercent:
        // Only positive values get a sign: 1.234 gives +1.23%, -0.5 gives -0.50%, 0 gives 0.00%.
        return Rules::format(value, value && *value > 0 ? "+%.2f%%" : "%.2f%%");
    case Ids::RiseSpeed:
    case Ids::AmplitudePercent:
    case Ids::TurnoverPercent:
        return Rules::format(value, "%.2f%%");
    case Ids::VolumeRatio:
        return Rules::format(value, "%.2f");
    default:
        return {};
    }
}

QColor DingPanAssistantTableViewController::rankingColor(const QuoteRecord& row, const QString& text) const
{
    const quint32 field = dataTypes().isEmpty() ? 0 : quint32(dataTypes().last());
    const std::optional<double> value = Rules::number(row, field);
    switch (field) {
    case Ids::RiseSpeed:
        // RiseSpeed hands the value to signColor as it is, while ChangePercent falls back to the
        // layout colour when the value is missing.
        return Rules::signColor(value);
    case Ids::ChangePercent:
        return value ? Rules::signColor(value) : layoutColor();
    case Ids::VolumeRatio:
        // The shown value decides: 0.996 shows "1.00" and counts as a rise.
        if (!value)
            return layoutColor();
        return text.toDouble() >= 1.0 ? QVTools::riseColor() : QVTools::fallColor();
    default:
        return layoutColor();
    }
}

void DingPanAssistantTableViewController::geGuPageSwitchWithDelta(qint64 delta)
{
    const qint64 rows = numberOfRowsInTableView();
    // No page or no rows leaves nothing to move to.
    if (page().isEmpty() || rows <= 0)
        return;
    const std::optional<RowIndexes>& selection = selectedRowIndexs();
    if (!selection) {
        // With nothing selected the first step picks an edge of the fetched page: delta -1 with
        // begin 0 and count 20 gives row 19, clamped to rows - 1 (9 when 10 rows show); this step
        // does not scroll.
        const qint64 row = delta < 0 ? qint64(begin() + count()) - 1 : qint64(begin());
        selectAnnounced(std::clamp<qint64>(row, 0, rows - 1), false);
        return;
    }
    if (selection->empty())
        return;
    const qint64 last = *selection->rbegin();
    // Steps go from the last selected row and stop at the ends: with 10 rows, row 9 and delta +1
    // clamp to 9 and nothing is announced.
    const qint64 target = std::clamp<qint64>(last + delta, 0, rows - 1);
    if (target != last)
        selectAnnounced(target, true);
}

void DingPanAssistantTableViewController::selectAnnounced(qint64 row, bool scroll)
{
    setSelectedRowDidChange(true);
    setSelectedRowIndexs(RowIndexes{row});
    codingToSelectedRowIndexes(selectedRowIndexs(), true);
    if (scroll && baseTable())
        baseTable()->scrollRowToVisible(int(row));
    setSelectedRowDidChange(false);
}

void DingPanAssistantTableViewController::setHeadViewOffset(double offset)
{
    m_headViewOffset = offset;
    if (!m_headView || !isViewLoaded())
        return;
    const double height = view()->height();
    // Offset 0 puts the head at the top of the view and larger offsets move it down, never below
    // 0; raise keeps it above the scroll frame.
    const double y = std::max(0.0, height - HeadHeight - offset);
    FrameConversion::place(m_headView, QRectF(0, y, view()->width(), HeadHeight));
    m_headView->raise();
}

void DingPanAssistantTableViewController::setRowSwitchCallBack(const RowSwitchCallBack& block)
{
    // A null callback is ignored and the earlier one kept.
    if (block)
        m_rowSwitchCallBack = block;
}

void DingPanAssistantTableViewController::layoutParts()
{
    if (!isViewLoaded())
        return;
    const QSize size = view()->size();
    if (m_scrollView)
        m_scrollView->setGeometry(0, HeadHeight, size.width(), std::max(0, size.height() - HeadHeight));
    if (m_zoomButton)
        m_zoomButton->setGeometry(0, 0, size.width(), HeadHeight - 1);
    setHeadViewOffset(m_headViewOffset);
}

bool DingPanAssistantTableViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutParts();
    // The hidden header does not stretch its column when the table narrows (a scroller comes).
    if (event->type() == QEvent::Resize && baseTable() && watched == baseTable()->viewport())
        baseTable()->horizontalHeader()->resizeSection(0, baseTable()->viewport()->width());
    return QVQuoteListController::eventFilter(watched, event);
}
