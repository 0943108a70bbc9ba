/*
 * Builds and drives the tick panel for one list member. The panel is a vertical stack of an
 * optional detail/capital switch bar, an optional tip for the volume unit, the tick table over a
 * TickListModel and, for lists with the capital switch, a scrolling capital pie. The model sends
 * the requests and takes the replies. Its reload callback and the resize events both work out how
 * many rows fit and then reset the table. loadView must build the widgets before viewDidLoad
 * styles them, resets the model and installs the event filters.
 */
#include "TickListViewController.h"

#include "TickListColumnWidths.h"
#include "TickListMember.h"
#include "TickListModel.h"
#include "PanKouColors.h"
#include "TickListTableModel.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "GUI_Layer/Drawing/CapitalPieChartView.h"
#include "Platform/FrameConversion.h"
#include "Public/QVTools.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int SwitchBarHeight = 24;
constexpr int MoreTipHeight = 20;
constexpr int HeaderHeight = 22;
// The pie sits at the foot of a document 360 high, which leaves a 10-pixel strip above it.
constexpr int PieHeight = 350;
constexpr int CapitalDocumentHeight = 360;
constexpr int Width = 260;
// With the cells' own text margin the first column lines up with the unit tip.
constexpr int TableSideMargin = 5;
constexpr int CompactPointSize = 8;

// Gives the view a one-pixel bottom border in the given colour.
void setEdge(QVBaseView* view, const QColor& color)
{
    view->setBottomBorder(true);
    view->setBorderWidth(1);
    view->setBorderColor(color);
}

// The pie is placed at the first layout of the first list of each class only.
QSet<QString>& classesWithPlacedPie()
{
    // A function-local static shared by every controller and keyed by class name; nothing here
    // ever removes an entry.
    static QSet<QString> classes;
    return classes;
}
}

TickListViewController::TickListViewController(const TickListMember& member, MacDataService* dataService,
                                               QObject* parent)
    : PageTickList(parent),
      m_member(member),
      m_dataService(dataService),
      m_model(std::make_unique<TickListModel>(member, dataService))
{
    // The model is owned by this controller through a unique pointer, so the captured this
    // outlives every call of the callback.
    m_model->setReloadCallback([this] { updateDealDetailsView(); });
}

TickListViewController::~TickListViewController() = default;

void TickListViewController::requestForDealDetailData(const QString& code, const QString& market)
{
    m_model->requestForDealDetailData(code, market);
}

void TickListViewController::order()
{
    m_model->order();
}

void TickListViewController::deleteOrder()
{
    // The pie exists only for lists with the capital switch.
    if (m_capitalPieView)
        m_capitalPieView->deleteOrder();
    m_model->deleteOrder();
}

void TickListViewController::setStockCode(const QString& code)
{
    m_model->setStockCode(code);
}

void TickListViewController::setMarket(const QString& market)
{
    m_model->setMarket(market);
}

void TickListViewController::clearCacheDataAndReset()
{
    // Resets the model's rows and resizes the capital area, but the table is only redrawn at the
    // next reload or resize.
    m_model->initObjects();
    updateZiJinView();
}

void TickListViewController::initObjects()
{
    m_model->initObjects();
}

ReceiveDispatchData* TickListViewController::dataRequester() const
{
    // Replies are dispatched to the model, not to the controller.
    return m_model.get();
}

int TickListViewController::getDealDetailTableRowsNumber() const
{
    return m_model->getDealDetailTableRowsNumber();
}

QWidget* TickListViewController::loadView()
{
    m_contentView = new QVBaseView;
    m_contentView->setMinimumWidth(Width);
    auto* column = new QVBoxLayout(m_contentView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_member.capitalSwitch)
        column->addWidget(buildSwitchBar(m_contentView));
    if (m_member.capitalSwitch || m_member.tableHeader) {
        m_moreTipView = new QVBaseView(m_contentView);
        m_moreTipView->setFixedHeight(MoreTipHeight);
        auto* tip = new QLabel(u"成交量单位：手"_s, m_moreTipView);
        // The label is inset 8 pixels on each side of the panel width.
        tip->setGeometry(8, 0, Width - 16, MoreTipHeight);
        column->addWidget(m_moreTipView);
    }
    // The tick and capital areas share the leftover height by equal stretch; after
    // setSwitchViewState only one of them is visible at a time.
    column->addWidget(buildTickArea(m_contentView), 1);
    if (m_member.capitalSwitch)
        column->addWidget(buildCapitalArea(m_contentView), 1);
    return m_contentView;
}

QWidget* TickListViewController::buildSwitchBar(QWidget* parent)
{
    m_switchView = new QVBaseView(parent);
    m_switchView->setFixedHeight(SwitchBarHeight);
    auto* row = new QHBoxLayout(m_switchView);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_detailBtn = switchButton(m_switchView, u"明细"_s);
    m_capitalBtn = switchButton(m_switchView, u"资金"_s);
    connect(m_detailBtn, &QAbstractButton::clicked, this, [this] { detailBtnClicked(); });
    connect(m_capitalBtn, &QAbstractButton::clicked, this, [this] { capitalBtnClicked(); });
    row->addWidget(m_detailBtn);
    row->addWidget(m_capitalBtn);
    // The stretch keeps the two 60-pixel buttons at the left of the bar.
    row->addStretch();
    return m_switchView;
}

QVButton* TickListViewController::switchButton(QWidget* parent, const QString& title)
{
    auto* button = new QVButton(parent);
    button->setText(title);
    button->setFixedSize(60, SwitchBarHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* TickListViewController::buildTickArea(QWidget* parent)
{
    m_dealDetailsScrollView = new QWidget(parent);
    auto* box = new QVBoxLayout(m_dealDetailsScrollView);
    box->setContentsMargins(TableSideMargin, 0, TableSideMargin, 0);
    // The table model is parented to this controller and reads the model by reference.
    m_tableModel = new TickListTableModel(*m_model, m_member.columns, this);
    m_table = new QTableView(m_dealDetailsScrollView);
    m_table->setModel(m_tableModel);
    m_table->horizontalHeader()->setVisible(m_member.tableHeader);
    m_table->horizontalHeader()->setFixedHeight(HeaderHeight);
    m_table->verticalHeader()->hide();
    // The same row height divides the area height in updateDealDetailsView, so fixing both the
    // minimum and the default keeps each row exactly that high.
    m_table->verticalHeader()->setMinimumSectionSize(m_member.rowHeight);
    m_table->verticalHeader()->setDefaultSectionSize(m_member.rowHeight);
    // Widths follow the table's width, not its rows: pushes come several times a second.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setMinimumSectionSize(1);
    // Six columns with seconds and open-interest volumes only fit the panel in a smaller size.
    if (m_member.tableHeader) {
        QFont font = m_table->font();
        font.setPointSize(CompactPointSize);
        m_table->setFont(font);
    }
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    setSelectionStyle();
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll bars are off because the model only hands out the rows that fit, and the table is
    // scrolled to its last row after every reload.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->addWidget(m_table);
    return m_dealDetailsScrollView;
}

void TickListViewController::setSelectionStyle()
{
    if (!m_member.highlightsSelectedRow) {
        m_table->setSelectionMode(QAbstractItemView::NoSelection);
        return;
    }
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The delegate is parented to the table, and a gradient with the same colour at both ends
    // gives a flat fill.
    auto* rowView = new QVTableRowView_Highlight(m_table);
    rowView->setGradient(Gradient(PanKouColors::SelectedRow, PanKouColors::SelectedRow));
    m_table->setItemDelegate(rowView);
}

QWidget* TickListViewController::buildCapitalArea(QWidget* parent)
{
    m_capitalScrollView = new QScrollArea(parent);
    m_capitalScrollView->setFrameShape(QFrame::NoFrame);
    m_capitalScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This view has no parent until the scroll area takes it through setWidget.
    m_viewForCapital = new QVBaseView;
    m_viewForCapital->resize(Width, CapitalDocumentHeight);
    m_capitalPieView = new CapitalPieChartView(m_viewForCapital, m_dataService);
    m_capitalPieView->setGeometry(0, CapitalDocumentHeight - PieHeight, Width, PieHeight);
    m_capitalScrollView->setWidget(m_viewForCapital);
    return m_capitalScrollView;
}

void TickListViewController::viewDidLoad()
{
    // Lists with the capital switch get the bar and button styling; the others get only their
    // edges.
    if (m_member.capitalSwitch)
        setSwitchViewState();
    else
        setTableEdges();
    m_model->initObjects();
    m_contentView->installEventFilter(this);
    m_dealDetailsScrollView->installEventFilter(this);
    // Resizes of the viewport refit the column widths, while resizes of the panel and of the table
    // area refit the row count.
    m_table->viewport()->installEventFilter(this);
}

void TickListViewController::setSwitchViewState()
{
    m_viewForCapital->setBackgroundColor(Qt::white);
    m_moreTipView->setBackgroundColor(PanKouColors::PanelFill);
    setEdge(m_moreTipView, PanKouColors::AreaBorder);
    setEdge(m_contentView, PanKouColors::Border);
    m_switchView->setBackgroundColor(PanKouColors::BarFill);
    // The button list is filled only once, so a repeated call does not add the buttons twice.
    if (m_btnsMArr.isEmpty())
        m_btnsMArr = {m_detailBtn, m_capitalBtn};
    for (QVButton* button : std::as_const(m_btnsMArr)) {
        button->setShouldTracking(true);
        button->setCanBeSelected(true);
        button->setTextColorDefault(QVTools::neutralColor());
        button->setBackgroundColor(PanKouColors::BarFill);
        button->setBackgroundColorSelected(PanKouColors::PanelFill);
        button->setRightBorder(true);
        button->setBorderWidth(1);
        button->setBorderColor(PanKouColors::Border);
    }
    // At first show the table is visible, so the detail button is selected and the capital area
    // hidden; if the capital area is showing, the selection is left as it is.
    if (!m_dealDetailsScrollView->isHidden()) {
        setSelectedItem(m_detailBtn);
        m_capitalScrollView->hide();
    }
    m_capitalBtn->setVisible(m_member.capitalButtonShown);
}

void TickListViewController::setTableEdges()
{
    setEdge(m_contentView, PanKouColors::Border);
    // The tip exists only when the list has the capital switch or a table header.
    if (!m_moreTipView)
        return;
    m_moreTipView->setBackgroundColor(PanKouColors::PanelFill);
    setEdge(m_moreTipView, PanKouColors::AreaBorder);
}

void TickListViewController::setSelectedItem(QVButton* button)
{
    for (QVButton* item : std::as_const(m_btnsMArr))
        item->setIsSelected(item == button);
}

void TickListViewController::showDealDetaisView()
{
    m_dealDetailsScrollView->show();
    m_capitalScrollView->hide();
}

void TickListViewController::showCapitalPieChart()
{
    m_dealDetailsScrollView->hide();
    m_capitalScrollView->show();
}

bool TickListViewController::switchTo(QVButton* button)
{
    // The button is null when no switch bar was built.
    if (!button)
        return false;
    setSelectedItem(button);
    if (button == m_capitalBtn)
        showCapitalPieChart();
    else
        showDealDetaisView();
    // Cancels the pushes of both the pie and the model before the caller asks for the side now
    // shown.
    deleteOrder();
    return true;
}

void TickListViewController::capitalBtnClicked()
{
    if (!switchTo(m_capitalBtn))
        return;
    // The pie takes the code and market from the model, which is where setStockCode and setMarket
    // store them.
    m_capitalPieView->setStockCode(m_model->stockCode());
    m_capitalPieView->setMarket(m_model->market());
    m_capitalPieView->requestData();
    m_capitalPieView->order();
}

// The held rows go at once; the table shows the new history as it comes.
void TickListViewController::detailBtnClicked()
{
    if (!switchTo(m_detailBtn))
        return;
    // Copies are passed, so the call receives values rather than references to the model's own
    // fields.
    const QString code = m_model->stockCode();
    const QString market = m_model->market();
    requestForDealDetailData(code, market);
    order();
}

void TickListViewController::updateZiJinView()
{
    if (!m_capitalScrollView)
        return;
    const int height = m_capitalScrollView->height();
    const int width = m_capitalScrollView->width();
    // A scroll bar appears only when the area is shorter than the 350-pixel pie.
    m_capitalScrollView->setVerticalScrollBarPolicy(height < PieHeight ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
    // The document is at least 360 high: a 300-high area gives 360 and scrolls, while a 500-high
    // area gives 500.
    m_viewForCapital->resize(width, std::max(CapitalDocumentHeight, height));
    if (classesWithPlacedPie().contains(m_member.className))
        return;
    classesWithPlacedPie().insert(m_member.className);
    // The pie goes to the bottom of the area, for example at y = 150 for a 500-high area, or at
    // the top when the area is shorter than the pie. It is placed once per class name, so later
    // resizes do not move it.
    FrameConversion::place(m_capitalPieView, QRectF(0, height < PieHeight ? 0 : height - PieHeight, width, PieHeight));
}

bool TickListViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The table area follows the view through the layout, after the view's own resize.
    if ((watched == m_contentView || watched == m_dealDetailsScrollView) && event->type() == QEvent::Resize)
        viewFrameDidChanged();
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // Events are never consumed here; the base class decides what happens to them.
    return ViewController::eventFilter(watched, event);
}

void TickListViewController::viewFrameDidChanged()
{
    updateDealDetailsView();
    updateZiJinView();
}

int TickListViewController::tableAreaHeight() const
{
    // With a header, the rows get the table area less the header. Otherwise they get the whole
    // panel less the switch bar and the tip, which exist together for lists with the capital
    // switch.
    if (m_member.tableHeader)
        return m_dealDetailsScrollView->height() - m_table->horizontalHeader()->height();
    int height = m_contentView->height();
    if (m_switchView)
        height -= m_switchView->height() + m_moreTipView->height();
    return height;
}

void TickListViewController::updateDealDetailsView()
{
    if (!m_table)
        return;
    // For example, a 230-high area with 20-pixel rows gives 11 rows; a negative height is clamped
    // to 0 rows.
    m_model->setNumberOfRow(std::max(0, tableAreaHeight()) / m_member.rowHeight);
    m_tableModel->reloadData();
    scrollDealDetailsToLastRow();
}

void TickListViewController::fitColumns()
{
    // The widths each column needs are spread over the current viewport width, and each one is
    // applied by column position.
    const QList<int> widths =
        TickListColumnWidths::spread(TickListColumnWidths::needed(*m_table, m_member), m_table->viewport()->width());
    for (int column = 0; column < widths.size(); ++column)
        m_table->horizontalHeader()->resizeSection(column, widths[column]);
}

void TickListViewController::scrollDealDetailsToLastRow()
{
    const int rows = m_model->getDealDetailTableRowsNumber();
    // With no rows nothing is scrolled; otherwise the table shows its last row, which holds the
    // newest trade.
    if (m_table && rows >= 1)
        m_table->scrollTo(m_tableModel->index(rows - 1, 0));
}
