/*
 * Builds the index top panel out of four stacked areas and fills them from its
 * GangGuZhiShuRightTopModel. The registered layout function builds the header, the title area, the
 * function area and the state grid, and then hands the three title labels to the base class.
 * viewDidLoad colours the built areas. Each modelChanged rewrites the header, the title and the
 * five state rows, and moves the code label to follow the name's new width.
 */
#include "GangGuZhiShuRightTopViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Public/QVTools.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using State = GangGuZhiShuRightTopModel::State;

namespace {
constexpr int Margin = 8;
constexpr int HeaderHeight = 30;
constexpr int TitleHeight = 44;
constexpr int StateRowHeight = 20;
const std::array<const char16_t*, GangGuZhiShuRightTopModel::StateCount> StateCaptions = {u"今开", u"昨收", u"最高",
                                                                                          u"最低", u"成交量"};

// The lambda runs during static initialization and registers layout under the class name; the bool
// only gives it something to initialize.
const bool Registered = [] {
    RightTopViewController::registerLayout(u"GangGuZhiShuRightTopViewController"_s,
                                           &GangGuZhiShuRightTopViewController::layout);
    return true;
}();
}

// model() returns the GangGuZhiShuRightTopModel made in this initializer list, so the downcast
// stored in m_data matches the object's real type.
GangGuZhiShuRightTopViewController::GangGuZhiShuRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                                       const Services& services, QObject* parent)
    : RightTopViewController(std::make_unique<GangGuZhiShuRightTopModel>(dataServices), ForumRule::None, services,
                             parent),
      m_data(static_cast<GangGuZhiShuRightTopModel*>(&model()))
{
    Q_UNUSED(Registered);
}

GangGuZhiShuRightTopViewController::~GangGuZhiShuRightTopViewController() = default;

void GangGuZhiShuRightTopViewController::initObjects()
{
    m_data->initObjects();
}

// The cast is unchecked, so this is only valid for a controller of this class. The areas are built
// with no parent, and stackedView stacks them at Width in the order given.
QWidget* GangGuZhiShuRightTopViewController::layout(RightTopViewController& controller)
{
    auto& panel = static_cast<GangGuZhiShuRightTopViewController&>(controller);
    QWidget* view = stackedView(Width, {panel.buildHeader(nullptr), panel.buildTitleArea(nullptr),
                                        panel.buildFunctionArea(), panel.buildDetailArea(nullptr)});
    // This has to come after buildTitleArea, because the three title labels stay null until that
    // call creates them.
    panel.setTitleFields(panel.m_nowPrice, panel.m_zhangDie, panel.m_zhangFu);
    return view;
}

QVBaseView* GangGuZhiShuRightTopViewController::buildHeader(QWidget* parent)
{
    // Placed by hand: the code follows the name's width.
    m_biaoTouView = new QVBaseView(parent);
    m_biaoTouView->setFixedHeight(HeaderHeight);
    m_indexName = makeTextField(m_biaoTouView, 13, true);
    m_indexCode = makeTextField(m_biaoTouView, 12);
    m_indexName->move(Margin, 6);
    // The code label starts at the name's x position and overlaps it until showHeader calls
    // relayoutObjects; the code sits one pixel lower than the name.
    m_indexCode->move(Margin, 7);
    return m_biaoTouView;
}

QWidget* GangGuZhiShuRightTopViewController::buildTitleArea(QWidget* parent)
{
    // Change over percent beside the price: an index's five digits and three decimals fit.
    auto* area = new QWidget(parent);
    area->setFixedHeight(TitleHeight);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(Margin, 0, Margin, 0);
    row->setSpacing(12);
    m_nowPrice = makeTextField(area, 16, true);
    m_zhangDie = makeTextField(area, 11);
    m_zhangFu = makeTextField(area, 11);
    auto* changes = new QVBoxLayout;
    changes->setSpacing(0);
    changes->addWidget(m_zhangDie);
    changes->addWidget(m_zhangFu);
    row->addWidget(m_nowPrice);
    row->addLayout(changes);
    row->addStretch();
    return area;
}

QVBaseView* GangGuZhiShuRightTopViewController::buildFunctionArea()
{
    m_functionAreaView = makeButtonBar(nullptr, false);
    return m_functionAreaView;
}

QVBaseView* GangGuZhiShuRightTopViewController::buildDetailArea(QWidget* parent)
{
    m_detailAreaView = new QVBaseView(parent);
    auto* grid = new QGridLayout(m_detailAreaView);
    grid->setContentsMargins(Margin, 4, Margin, 4);
    grid->setVerticalSpacing(0);
    // Builds one grid row per State, with the caption in column 0 and a right-aligned value in
    // column 1. StateCaptions must list its entries in the order of the State enum.
    for (int state = 0; state < GangGuZhiShuRightTopModel::StateCount; ++state) {
        QLabel* caption = makeTextField(m_detailAreaView, 12);
        caption->setText(QString::fromUtf16(StateCaptions[state]));
        caption->setFixedHeight(StateRowHeight);
        m_stateFields[state] = makeTextField(m_detailAreaView, 12);
        m_stateFields[state]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, state, 0);
        grid->addWidget(m_stateFields[state], state, 1);
    }
    return m_detailAreaView;
}

void GangGuZhiShuRightTopViewController::viewDidLoad()
{
    RightTopViewController::viewDidLoad();
    setViewState();
}

void GangGuZhiShuRightTopViewController::setViewState()
{
    // This uses the area pointers set by layout. The header and function area get fills and bottom
    // borders; the detail area gets only a border, in AreaBorder.
    m_biaoTouView->setBackgroundColor(PanKouColors::PanelFill);
    drawBottomBorder(m_biaoTouView, PanKouColors::Border);
    m_functionAreaView->setBackgroundColor(PanKouColors::BarFill);
    drawBottomBorder(m_functionAreaView, PanKouColors::Border);
    drawBottomBorder(m_detailAreaView, PanKouColors::AreaBorder);
}

void GangGuZhiShuRightTopViewController::modelChanged()
{
    showHeader();
    showTitle();
    reloadDataForStateArea();
}

void GangGuZhiShuRightTopViewController::showHeader()
{
    m_indexName->setText(m_data->indexName());
    m_indexCode->setText(m_data->stockCode());
    // The labels are resized to their new text first, so relayoutObjects measures the name's
    // current width.
    m_indexName->adjustSize();
    m_indexCode->adjustSize();
    relayoutObjects();
}

void GangGuZhiShuRightTopViewController::relayoutObjects()
{
    // For example, a name at x 8 that is 60 wide puts the code at 8 + 60 + CodeGap 8 = 76, and the
    // code keeps its y of 7.
    m_indexCode->move(m_indexName->x() + m_indexName->width() + CodeGap, m_indexCode->y());
}

void GangGuZhiShuRightTopViewController::reloadDataForStateArea()
{
    // stateCell gives each row its text and colour, including "--" for values that are missing.
    for (int state = 0; state < GangGuZhiShuRightTopModel::StateCount; ++state) {
        const GangGuZhiShuRightTopModel::Cell cell = m_data->stateCell(State(state));
        showText(m_stateFields[state], cell.text, cell.color);
    }
}
