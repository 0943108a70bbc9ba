/*
 * Builds the A-share quote panel's widgets and keeps them in step with its data model. The static
 * layout function is registered with RightTopViewController while this file's statics are
 * initialized. It stacks the head, the imbalance area, the ask and bid level tables, the
 * statistics table, a stretch and the button bar. Each table gets its own
 * SingleStockRightTopTableModel over the one shared panel data. viewDidLoad applies the fixed
 * colours and fills the head, and modelChanged refreshes the head and reloads all three tables.
 */
#include "SingleStockRightTopViewController.h"

#include "SingleStockRightTopTableModel.h"

#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Public/QVTools.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Table = SingleStockRightTopModel::Table;

namespace {
// Left and right inset of every table area.
constexpr int Margin = 8;
// Room above and below each level table. It leaves a collapsed panel about two rows of the
// statistics, so that the container's expansion uncovers the rest of them and no more.
constexpr int LevelPadding = 6;

// Where the label columns stand among a table's columns (a level table's prices share the
// statistics' second label's identifier).
QList<int> labelPositions(SingleStockRightTopModel::Table kind, const QList<int>& columns)
{
    // For the statistics columns {1, 11, 2, 22} this gives positions 0 and 2; for the level
    // columns {1, 2, 3} it gives only 0.
    QList<int> positions;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool secondLabel =
            kind == SingleStockRightTopModel::Table::State && columns[i] == SingleStockRightTopModel::SecondLabel;
        if (columns[i] == SingleStockRightTopModel::Label || secondLabel)
            positions.append(int(i));
    }
    return positions;
}

// The lambda runs once, when this file's statics are initialized, and registers the layout under
// the class name; the flag carries no other information.
const bool Registered = [] {
    RightTopViewController::registerLayout(u"SingleStockRightTopViewController"_s,
                                           &SingleStockRightTopViewController::layout);
    return true;
}();

}

// The public form creates its own model, while members pass theirs to the protected constructor.
SingleStockRightTopViewController::SingleStockRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                                     const Services& services, QObject* parent)
    : SingleStockRightTopViewController(std::make_unique<SingleStockRightTopModel>(dataServices),
                                        ForumRule::HiddenByHideTvk, services, parent)
{
}

SingleStockRightTopViewController::SingleStockRightTopViewController(std::unique_ptr<SingleStockRightTopModel> model,
                                                                     ForumRule forumRule, const Services& services,
                                                                     QObject* parent)
    : RightTopViewController(std::move(model), forumRule, services, parent),
      m_data(static_cast<SingleStockRightTopModel*>(&this->model()))
{
    Q_UNUSED(Registered);
}

SingleStockRightTopViewController::~SingleStockRightTopViewController() = default;

SingleStockRightTopModel& SingleStockRightTopViewController::panelModel() const
{
    return *m_data;
}

QWidget* SingleStockRightTopViewController::statisticsTable() const
{
    return m_stateTable;
}

void SingleStockRightTopViewController::setStatisticsClickAction(std::function<void()> action)
{
    // view() is called only for its effect, so that the layout has created m_stateTable before the
    // connection is made. Each call adds one more connection, and the clicked index is ignored, so
    // a click anywhere in the table runs every action given.
    view();
    connect(m_stateTable, &QTableView::clicked, this, [action = std::move(action)] { action(); });
}

void SingleStockRightTopViewController::clearCacheDataAndReset()
{
    m_data->clearCacheDataAndReset();
}

QWidget* SingleStockRightTopViewController::layout(RightTopViewController& controller)
{
    // The cast requires that this layout is run only for a SingleStockRightTopViewController or
    // one of its members.
    auto& panel = static_cast<SingleStockRightTopViewController&>(controller);
    auto* view = new QWidget;
    view->setMinimumWidth(Width);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel.buildHead(view));
    panel.m_weiBiView = makeImbalanceArea(view, panel.m_weiBiLabel, panel.m_weiBiPercent, panel.m_weiBiDifference);
    column->addWidget(panel.m_weiBiView);
    const QList<int> levelColumns = {SingleStockRightTopModel::Label, SingleStockRightTopModel::Price,
                                     SingleStockRightTopModel::Volume};
    panel.m_saleView =
        panel.buildTableArea(view, panel.m_askTable, panel.m_askModel, Table::Ask, levelColumns, LevelRowHeight, LevelPadding);
    panel.m_buyView =
        panel.buildTableArea(view, panel.m_bidTable, panel.m_bidModel, Table::Bid, levelColumns, LevelRowHeight, LevelPadding);
    panel.m_detailAreaView = panel.buildTableArea(
        view, panel.m_stateTable, panel.m_stateModel, Table::State,
        {SingleStockRightTopModel::Label, SingleStockRightTopModel::FirstValue, SingleStockRightTopModel::SecondLabel,
         SingleStockRightTopModel::SecondValue},
        StateRowHeight, 0);
    // The statistics give way first when the container collapses them into a shorter slot,
    // showing as many whole rows as fit.
    panel.m_detailAreaView->setMinimumHeight(1);
    keepRowsWhole(panel.m_stateTable);
    column->addWidget(panel.m_saleView);
    column->addWidget(panel.m_buyView);
    column->addWidget(panel.m_detailAreaView);
    // The stretch takes the spare height, which keeps the button bar at the bottom.
    column->addStretch();
    column->addWidget(panel.buildButtonBar(view));
    return view;
}

QWidget* SingleStockRightTopViewController::buildHead(QWidget* parent)
{
    const HeadFields head = makeHead(parent);
    m_biaoTouView = head.view;
    m_stockName = head.name;
    m_stockCode = head.code;
    m_nowPrice = head.price;
    m_zhangDie = head.change;
    m_zhangFu = head.changePercent;
    return m_biaoTouView;
}

QVBaseView* SingleStockRightTopViewController::buildTableArea(QWidget* parent, QTableView*& table,
                                                             SingleStockRightTopTableModel*& model, Table kind,
                                                             QList<int> columns, int rowHeight, int padding)
{
    auto* area = new QVBaseView(parent);
    auto* box = new QVBoxLayout(area);
    // The margins are 1 + padding at the top and 2 + padding at the bottom, and the fixed height
    // below adds their sum, 3 + 2 × padding. A level table with padding 6 therefore gets 15 pixels
    // more than its table; the statistics get 3.
    box->setContentsMargins(Margin, 1 + padding, Margin, 2 + padding);
    // The label positions must be read before columns is moved into the model.
    const QList<int> labels = labelPositions(kind, columns);
    // The table model is parented to the controller, not to the widget, so Qt deletes it together
    // with the controller.
    model = new SingleStockRightTopTableModel(*m_data, kind, std::move(columns), this);
    table = makeQuoteTable(area, model, rowHeight, labels);
    box->addWidget(table);
    area->setFixedHeight(table->height() + 3 + 2 * padding);
    return area;
}

QWidget* SingleStockRightTopViewController::buildButtonBar(QWidget* parent)
{
    m_functionAreaView = makeButtonBar(parent, true);
    return m_functionAreaView;
}

QList<QVBaseView*> SingleStockRightTopViewController::areaViews() const
{
    // The head and the button bar are left out because styleAreas takes them as separate
    // arguments.
    return {m_weiBiView, m_saleView, m_buyView, m_detailAreaView};
}

void SingleStockRightTopViewController::viewDidLoad()
{
    RightTopViewController::viewDidLoad();
    setViewState();
    // The pointing-hand cursor marks the statistics table as clickable, which goes with
    // setStatisticsClickAction.
    m_stateTable->viewport()->setCursor(Qt::PointingHandCursor);
    showHead();
}

void SingleStockRightTopViewController::setViewState()
{
    styleAreas(m_biaoTouView, m_functionAreaView, areaViews());
    // applyFixedLook runs after styleAreas, so its fills are the last ones applied to these
    // widgets.
    applyFixedLook();
}

void SingleStockRightTopViewController::applyFixedLook()
{
    // The widget pointers stay null until the layout runs, so nothing is done before the view is
    // loaded.
    if (!isViewLoaded())
        return;
    for (QTableView* table : {m_askTable, m_bidTable, m_stateTable})
        fillScrollable(table, PanKouColors::PanelFill);
    m_weiBiView->setBackgroundColor(PanKouColors::PanelFill);
    m_biaoTouView->setBackgroundColor(PanKouColors::PanelFill);
    QPalette palette = m_weiBiLabel->palette();
    palette.setColor(QPalette::WindowText, QVTools::neutralColor());
    m_weiBiLabel->setPalette(palette);
}

void SingleStockRightTopViewController::modelChanged()
{
    showHead();
    // All three tables are reloaded in full, because modelChanged is not told which cells changed.
    for (SingleStockRightTopTableModel* table : {m_stateModel, m_askModel, m_bidModel})
        table->reloadData();
}

void SingleStockRightTopViewController::showHead()
{
    m_stockName->setText(m_data->stockNameText());
    m_stockCode->setText(m_data->stockCodeText());
    showTitle();
    showText(m_weiBiPercent, m_data->weiBiPercent().text, m_data->weiBiPercent().color);
    showText(m_weiBiDifference, m_data->weiBiDifferValue().text, m_data->weiBiDifferValue().color);
}
