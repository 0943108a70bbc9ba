/*
 * Builds and refreshes the top panel of the HK stock page. A registration made at static
 * initialisation hands layout() to RightTopViewController under this controller's name. layout()
 * builds the head, the button bar and two table areas; each area is a fixed-height scroll area
 * that wraps a QTableView over a GangGuRightTopTableModel reading the panel model. viewDidLoad
 * adds borders and the bar fill, and applyFixedLook sets the same panel fill whatever the theme.
 * On each modelChanged the head labels and title are refreshed, but the tables reload only when
 * the panel model's reload counter has moved.
 */
#include "GangGuRightTopViewController.h"

#include "GangGuRightTopTableModel.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"

#include <QLabel>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Table = GangGuRightTopModel::Table;

namespace {
// Left and right inset of each table inside its area.
constexpr int Margin = 8;
// Caption, value, caption, value.
const QList<int> CaptionColumns = {0, 2};

// Registering in the initialiser of a namespace-scope constant ties the registration to this file
// being loaded rather than to the first construction.
const bool Registered = [] {
    RightTopViewController::registerLayout(u"GangGuRightTopViewController"_s, &GangGuRightTopViewController::layout);
    return true;
}();

}

GangGuRightTopViewController::GangGuRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                           const Services& services, QObject* parent)
    : RightTopViewController(std::make_unique<GangGuRightTopModel>(dataServices), ForumRule::None, services, parent)
{
    // Refers to the constant so that it counts as used.
    Q_UNUSED(Registered);
}

GangGuRightTopViewController::~GangGuRightTopViewController() = default;

GangGuRightTopModel& GangGuRightTopViewController::panelModel() const
{
    // The cast holds because the constructor always hands a GangGuRightTopModel to the base.
    return static_cast<GangGuRightTopModel&>(model());
}

QWidget* GangGuRightTopViewController::layout(RightTopViewController& controller)
{
    // The cast relies on this function being registered only under this class's name.
    auto& panel = static_cast<GangGuRightTopViewController&>(controller);
    auto* view = new QWidget;
    view->setMinimumWidth(Width);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    panel.m_head = panel.makeHead(view);
    // Caps the name label so that a long name cannot widen the head.
    panel.m_head.name->setMaximumWidth(NameWidthLimit);
    panel.m_functionAreaView = panel.makeButtonBar(view, false);
    // Each call also stores its area, table and model in the matching Quote or Financial members.
    panel.m_quoteScroll = panel.buildTableArea(view, Table::Quote, QuoteRowHeight);
    panel.m_financialScroll = panel.buildTableArea(view, Table::Financial, FinancialRowHeight);
    column->addWidget(panel.m_head.view);
    column->addWidget(panel.m_functionAreaView);
    column->addWidget(panel.m_quoteScroll);
    column->addWidget(panel.m_financialScroll);
    // The stretch keeps the four parts packed at the top.
    column->addStretch();
    return view;
}

QScrollArea* GangGuRightTopViewController::buildTableArea(QWidget* parent, Table kind, int rowHeight)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* area = new QVBaseView(scroll);
    auto* box = new QVBoxLayout(area);
    box->setContentsMargins(Margin, 1, Margin, 2);
    // The model is parented to the controller and holds a reference to the panel model, which the
    // base owns.
    auto* model = new GangGuRightTopTableModel(panelModel(), kind, this);
    QTableView* table = makeQuoteTable(area, model, rowHeight, CaptionColumns);
    box->addWidget(table);
    scroll->setWidget(area);
    // Both scroll bars are off, so the area is sized to show the whole table: its height plus the
    // 1 top and 2 bottom margins set above, 3 in all.
    scroll->setFixedHeight(table->height() + 3);
    (kind == Table::Quote ? m_quoteView : m_financialView) = area;
    (kind == Table::Quote ? m_quoteTable : m_financialTable) = table;
    (kind == Table::Quote ? m_quoteModel : m_financialModel) = model;
    return scroll;
}

void GangGuRightTopViewController::viewDidLoad()
{
    RightTopViewController::viewDidLoad();
    drawBottomBorder(m_head.view, PanKouColors::Border);
    drawBottomBorder(m_functionAreaView, PanKouColors::Border);
    m_functionAreaView->setBackgroundColor(PanKouColors::BarFill);
    drawBottomBorder(m_quoteView, PanKouColors::AreaBorder);
    drawBottomBorder(m_financialView, PanKouColors::AreaBorder);
    applyFixedLook();
}

void GangGuRightTopViewController::applyFixedLook()
{
    // The widget pointers used below are set only once layout() has run, so the call is a no-op
    // before then.
    if (!isViewLoaded())
        return;
    m_head.view->setBackgroundColor(PanKouColors::PanelFill);
    m_quoteView->setBackgroundColor(PanKouColors::PanelFill);
    m_financialView->setBackgroundColor(PanKouColors::PanelFill);
    for (QScrollArea* scroll : {m_quoteScroll, m_financialScroll})
        fillScrollable(scroll, PanKouColors::PanelFill);
    for (QTableView* table : {m_quoteTable, m_financialTable})
        fillScrollable(table, PanKouColors::PanelFill);
}

void GangGuRightTopViewController::modelChanged()
{
    m_head.name->setText(panelModel().stockNameText());
    m_head.code->setText(panelModel().stockCodeText());
    showTitle();
    // Head labels and title refresh on every change. The tables reload only when the counter
    // differs from the last one shown: with the model at 4 and 4 already shown, only the head
    // changes.
    if (panelModel().tablesReloadCount() == m_shownReloads)
        return;
    m_shownReloads = panelModel().tablesReloadCount();
    m_quoteModel->reloadData();
    m_financialModel->reloadData();
}
