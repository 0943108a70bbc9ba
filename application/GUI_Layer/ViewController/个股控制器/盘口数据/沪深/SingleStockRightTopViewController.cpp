#include "SingleStockRightTopViewController.h"

#include "SingleStockRightTopTableModel.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Public/QVTools.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Table = SingleStockRightTopModel::Table;

namespace {
const QColor HeadBorder(212, 221, 226);
const QColor AreaBorder(229, 229, 229);
const QColor ButtonBarFill(226, 233, 239);
const QColor PanelFill(248, 249, 251);
constexpr int HeadHeight = 52;
constexpr int ImbalanceHeight = 24;
constexpr int ButtonBarHeight = 28;
constexpr int Margin = 8;

const bool Registered = [] {
    RightTopViewController::registerLayout(u"SingleStockRightTopViewController"_s,
                                           &SingleStockRightTopViewController::layout);
    return true;
}();

void setFill(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}
}

SingleStockRightTopViewController::SingleStockRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                                     const Services& services, QObject* parent)
    : RightTopViewController(std::make_unique<SingleStockRightTopModel>(dataServices), ForumRule::HiddenByHideTvk,
                             services, parent),
      m_data(static_cast<SingleStockRightTopModel*>(&model()))
{
    Q_UNUSED(Registered);
}

SingleStockRightTopViewController::~SingleStockRightTopViewController() = default;

SingleStockRightTopModel& SingleStockRightTopViewController::panelModel() const
{
    return *m_data;
}

void SingleStockRightTopViewController::clearCacheDataAndReset()
{
    m_data->clearCacheDataAndReset();
}

QWidget* SingleStockRightTopViewController::layout(RightTopViewController& controller)
{
    auto& panel = static_cast<SingleStockRightTopViewController&>(controller);
    auto* view = new QWidget;
    view->setMinimumWidth(Width);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel.buildHead(view));
    column->addWidget(panel.buildImbalance(view));
    const QList<int> levelColumns = {SingleStockRightTopModel::Label, SingleStockRightTopModel::Price,
                                     SingleStockRightTopModel::Volume};
    panel.m_saleView =
        panel.buildTableArea(view, panel.m_askTable, panel.m_askModel, Table::Ask, levelColumns, LevelRowHeight);
    panel.m_buyView =
        panel.buildTableArea(view, panel.m_bidTable, panel.m_bidModel, Table::Bid, levelColumns, LevelRowHeight);
    panel.m_detailAreaView = panel.buildTableArea(
        view, panel.m_stateTable, panel.m_stateModel, Table::State,
        {SingleStockRightTopModel::Label, SingleStockRightTopModel::FirstValue, SingleStockRightTopModel::SecondLabel,
         SingleStockRightTopModel::SecondValue},
        StateRowHeight);
    column->addWidget(panel.m_saleView);
    column->addWidget(panel.m_buyView);
    column->addWidget(panel.m_detailAreaView);
    column->addStretch();
    column->addWidget(panel.buildButtonBar());
    panel.setTitleFields(panel.m_nowPrice, panel.m_zhangDie, panel.m_zhangFu);
    return view;
}

QWidget* SingleStockRightTopViewController::buildHead(QWidget* parent)
{
    m_biaoTouView = new QVBaseView(parent);
    m_biaoTouView->setFixedHeight(HeadHeight);
    auto* rows = new QVBoxLayout(m_biaoTouView);
    rows->setContentsMargins(Margin, 4, Margin, 4);
    rows->setSpacing(2);
    auto* identity = new QHBoxLayout;
    identity->setSpacing(8);
    m_stockName = textField(m_biaoTouView, 13, true);
    m_stockCode = textField(m_biaoTouView, 12);
    identity->addWidget(m_stockName);
    identity->addWidget(m_stockCode);
    identity->addStretch();
    auto* prices = new QHBoxLayout;
    prices->setSpacing(12);
    m_nowPrice = textField(m_biaoTouView, 14, true);
    m_zhangDie = textField(m_biaoTouView, 12);
    m_zhangFu = textField(m_biaoTouView, 12);
    prices->addWidget(m_nowPrice);
    prices->addWidget(m_zhangDie);
    prices->addWidget(m_zhangFu);
    prices->addStretch();
    rows->addLayout(identity);
    rows->addLayout(prices);
    return m_biaoTouView;
}

QWidget* SingleStockRightTopViewController::buildImbalance(QWidget* parent)
{
    m_weiBiView = new QVBaseView(parent);
    m_weiBiView->setFixedHeight(ImbalanceHeight);
    auto* row = new QHBoxLayout(m_weiBiView);
    row->setContentsMargins(Margin, 0, Margin, 0);
    m_weiBiLabel = textField(m_weiBiView, 12);
    m_weiBiLabel->setText(u"委比"_s);
    m_weiBiPercent = textField(m_weiBiView, 12);
    auto* differenceLabel = textField(m_weiBiView, 12);
    differenceLabel->setText(u"委差"_s);
    m_weiBiDifference = textField(m_weiBiView, 12);
    row->addWidget(m_weiBiLabel);
    row->addWidget(m_weiBiPercent, 1, Qt::AlignRight);
    row->addSpacing(16);
    row->addWidget(differenceLabel);
    row->addWidget(m_weiBiDifference, 1, Qt::AlignRight);
    return m_weiBiView;
}

QVBaseView* SingleStockRightTopViewController::buildTableArea(QWidget* parent, QTableView*& table,
                                                             SingleStockRightTopTableModel*& model, Table kind,
                                                             QList<int> columns, int rowHeight)
{
    auto* area = new QVBaseView(parent);
    auto* box = new QVBoxLayout(area);
    box->setContentsMargins(Margin, 1, Margin, 2);
    model = new SingleStockRightTopTableModel(*m_data, kind, std::move(columns), this);
    table = new QTableView(area);
    table->setModel(model);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFixedHeight(rowHeight * model->rowCount());
    box->addWidget(table);
    area->setFixedHeight(table->height() + 3);
    return area;
}

QWidget* SingleStockRightTopViewController::buildButtonBar()
{
    m_functionAreaView = buttonArea(ButtonBarHeight, {makeSelfStockButton(nullptr), makeForumButton(nullptr)});
    return m_functionAreaView;
}

QList<QVBaseView*> SingleStockRightTopViewController::areaViews() const
{
    return {m_weiBiView, m_saleView, m_buyView, m_detailAreaView};
}

void SingleStockRightTopViewController::viewDidLoad()
{
    RightTopViewController::viewDidLoad();
    setViewState();
    m_stateTable->viewport()->setCursor(Qt::PointingHandCursor);
    showHead();
}

void SingleStockRightTopViewController::setViewState()
{
    setBottomBorder(m_biaoTouView, HeadBorder);
    setBottomBorder(m_functionAreaView, HeadBorder);
    m_functionAreaView->setBackgroundColor(ButtonBarFill);
    for (QVBaseView* area : areaViews())
        setBottomBorder(area, AreaBorder);
    applyPanelFill();
}

void SingleStockRightTopViewController::resetThemeToWhite()
{
    applyPanelFill();
}

void SingleStockRightTopViewController::resetThemeToBlack()
{
    applyPanelFill();
}

void SingleStockRightTopViewController::applyPanelFill()
{
    if (!isViewLoaded())
        return;
    for (QTableView* table : {m_askTable, m_bidTable, m_stateTable}) {
        setFill(table, PanelFill);
        setFill(table->viewport(), PanelFill);
    }
    m_weiBiView->setBackgroundColor(PanelFill);
    m_biaoTouView->setBackgroundColor(PanelFill);
    QPalette palette = m_weiBiLabel->palette();
    palette.setColor(QPalette::WindowText, QVTools::neutralColor());
    m_weiBiLabel->setPalette(palette);
}

void SingleStockRightTopViewController::modelChanged()
{
    showHead();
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
