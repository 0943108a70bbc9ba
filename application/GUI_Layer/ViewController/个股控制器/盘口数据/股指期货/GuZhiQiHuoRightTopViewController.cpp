/*
 * Builds the index-futures quote panel's widgets and copies its model's state into them. layout is
 * registered under the class name when the file is loaded, so the base can build the areas from
 * it. Statistics labels are keyed by row*100 plus the model's column identifier, which
 * modelChanged splits back into a cell request. A click filter can be attached to the statistics
 * area, and the container supplies the action it runs.
 */
#include "GuZhiQiHuoRightTopViewController.h"

#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Public/QVTools.h"

#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;
using Model = GuZhiQiHuoRightTopModel;

namespace {
// Between the name and the code, and between the price, the change and the percent.
constexpr int HeadGap = 8;

// A left button released over the area: the labels leave the mouse to it.
class AreaClickFilter : public QObject
{
public:
    // Parented to the area, so it is destroyed along with it, and installed on the area at once.
    AreaClickFilter(QWidget* area, std::function<void()> action)
        : QObject(area)
        , m_area(area)
        , m_action(std::move(action))
    {
        area->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Never consumes an event, so the area still handles each press and release normally.
        if (watched != m_area || event->type() != QEvent::MouseButtonRelease || !m_action)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release counts only inside the area's rect, so pressing and then dragging off the area
        // runs nothing.
        if (mouse->button() == Qt::LeftButton && m_area->rect().contains(mouse->position().toPoint()))
            m_action();
        return false;
    }

private:
    QWidget* m_area;
    std::function<void()> m_action;
};

// Runs during static initialisation, registering the layout before any panel is created.
const bool Registered = [] {
    RightTopViewController::registerLayout(u"GuZhiQiHuoRightTopViewController"_s,
                                           &GuZhiQiHuoRightTopViewController::layout);
    return true;
}();
}

// The static_cast that follows holds because the model handed to the base was made as a
// GuZhiQiHuoRightTopModel just before.
GuZhiQiHuoRightTopViewController::GuZhiQiHuoRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                                   const Services& services, QObject* parent)
    : RightTopViewController(std::make_unique<GuZhiQiHuoRightTopModel>(dataServices), ForumRule::None, services,
                             parent),
      m_data(static_cast<GuZhiQiHuoRightTopModel*>(&model()))
{
    // Refers to Registered so its initialiser's side effect is not flagged as an unused variable.
    Q_UNUSED(Registered);
}

QWidget* GuZhiQiHuoRightTopViewController::layout(RightTopViewController& controller)
{
    auto& panel = static_cast<GuZhiQiHuoRightTopViewController&>(controller);
    panel.m_head = panel.makeHead(nullptr, HeadGap);
    panel.m_biaoTouView = panel.m_head.view;
    QLabel* caption = nullptr;
    panel.m_weiBiView = makeImbalanceArea(nullptr, caption, panel.m_weiBiPercent, panel.m_weiBiDifference);
    panel.m_buySaleView = makeCaptionGrid(
        nullptr, {{{u"卖一"_s, SalePriceKey}, {QString(), SaleMountKey}}, {{u"买一"_s, BuyPriceKey}, {QString(), BuyMountKey}}},
        panel.m_book);
    QList<GridRow> stateRows;
    // Example key: row 3's second value is 3*100 + 22 = 322. Labels are read from the model once,
    // at build time.
    for (int row = 0; row < Model::StateRows; ++row)
        stateRows.append({{panel.m_data->cell(row, Model::FirstLabel).text, row * 100 + Model::FirstValue},
                          {panel.m_data->cell(row, Model::SecondLabel).text, row * 100 + Model::SecondValue}});
    // Rows of 19 let all eleven show in the expanded slot; a collapsed one shows as many as fit.
    panel.m_detailAreaView = makeCaptionGrid(nullptr, stateRows, panel.m_state, StateRowHeight);
    letRowsGiveWay(panel.m_detailAreaView);
    panel.m_functionAreaView = panel.makeButtonBar(nullptr, false);
    return stackedView(Width, {panel.m_biaoTouView, panel.m_weiBiView, panel.m_buySaleView, panel.m_detailAreaView,
                               panel.m_functionAreaView});
}

GuZhiQiHuoRightTopViewController::~GuZhiQiHuoRightTopViewController() = default;

GuZhiQiHuoRightTopModel& GuZhiQiHuoRightTopViewController::panelModel() const
{
    return *m_data;
}

void GuZhiQiHuoRightTopViewController::initObjects()
{
    m_data->initObjects();
}

void GuZhiQiHuoRightTopViewController::viewDidLoad()
{
    RightTopViewController::viewDidLoad();
    styleAreas(m_biaoTouView, m_functionAreaView, {m_weiBiView, m_buySaleView, m_detailAreaView});
    m_biaoTouView->setBackgroundColor(PanKouColors::PanelFill);
    m_detailAreaView->setCursor(Qt::PointingHandCursor);
}

QWidget* GuZhiQiHuoRightTopViewController::statisticsTable() const
{
    return m_detailAreaView;
}

void GuZhiQiHuoRightTopViewController::setStatisticsClickAction(std::function<void()> action)
{
    view();
    // Only one filter is kept, so a new action replaces the previous one. m_statisticsClicks is a
    // QPointer, so if the area has already destroyed the filter, this deletes nothing.
    delete m_statisticsClicks;
    m_statisticsClicks = new AreaClickFilter(m_detailAreaView, std::move(action));
}

void GuZhiQiHuoRightTopViewController::setMarket(const QString& market)
{
    m_data->setMarket(market);
}

void GuZhiQiHuoRightTopViewController::modelChanged()
{
    m_head.name->setText(m_data->stockNameText());
    m_head.code->setText(m_data->stockCode());
    showTitle();
    // Laid out again after the name, code and title texts change, since their widths follow the
    // text.
    layOutHead(m_head);
    for (const auto& [label, field] : {std::pair{m_weiBiPercent, m_data->weiBiPercent()},
                                       std::pair{m_weiBiDifference, m_data->weiBiDifferValue()},
                                       std::pair{salePrice(), m_data->salePrice()},
                                       std::pair{buyPrice(), m_data->buyPrice()}})
        showText(label, field.text, field.color);
    showText(saleMount(), m_data->saleMount(), QVTools::neutralColor());
    showText(buyMount(), m_data->buyMount(), QVTools::neutralColor());
    for (auto it = m_state.cbegin(); it != m_state.cend(); ++it) {
        // Splits the key back apart: 322 becomes row 3 and column 22. This works because every
        // column identifier is below 100.
        const RightTopPanelModel::TitleField cell = m_data->cell(it.key() / 100, it.key() % 100);
        showText(it.value(), cell.text, cell.color);
    }
}
