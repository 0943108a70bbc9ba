#include "GuZhiQiHuoRightTopViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Public/QVTools.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Model = GuZhiQiHuoRightTopModel;

namespace {
const bool Registered = [] {
    RightTopViewController::registerLayout(u"GuZhiQiHuoRightTopViewController"_s,
                                           &GuZhiQiHuoRightTopViewController::layout);
    return true;
}();
}

GuZhiQiHuoRightTopViewController::GuZhiQiHuoRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                                   const Services& services, QObject* parent)
    : RightTopViewController(std::make_unique<GuZhiQiHuoRightTopModel>(dataServices), ForumRule::None, services,
                             parent),
      m_data(static_cast<GuZhiQiHuoRightTopModel*>(&model()))
{
    Q_UNUSED(Registered);
}

QWidget* GuZhiQiHuoRightTopViewController::layout(RightTopViewController& controller)
{
    auto& panel = static_cast<GuZhiQiHuoRightTopViewController&>(controller);
    auto* view = new QWidget;
    QVBoxLayout* column = makeColumn(view, Width);
    panel.m_biaoTouView = panel.makeHead(view, panel.m_head);
    QLabel* caption = nullptr;
    panel.m_weiBiView = makeImbalanceArea(view, caption, panel.m_weiBiPercent, panel.m_weiBiDifference);
    panel.m_buySaleView = makeCaptionGrid(
        view, {{{u"卖一"_s, SalePriceKey}, {QString(), SaleMountKey}}, {{u"买一"_s, BuyPriceKey}, {QString(), BuyMountKey}}},
        panel.m_book);
    QList<GridRow> stateRows;
    for (int row = 0; row < Model::StateRows; ++row)
        stateRows.append({{panel.m_data->cell(row, Model::FirstLabel).text, row * 100 + Model::FirstValue},
                          {panel.m_data->cell(row, Model::SecondLabel).text, row * 100 + Model::SecondValue}});
    panel.m_detailAreaView = makeCaptionGrid(view, stateRows, panel.m_state);
    panel.m_functionAreaView = panel.makeFunctionArea(view);
    for (QWidget* area : {panel.m_biaoTouView, panel.m_weiBiView, panel.m_buySaleView, panel.m_detailAreaView,
                          panel.m_functionAreaView})
        column->addWidget(area);
    column->addStretch();
    return view;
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
    m_biaoTouView->setBackgroundColor(areaFill());
    m_detailAreaView->setCursor(Qt::PointingHandCursor);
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
    layoutHead(m_head, 0, 0, 0);
    for (const auto& [label, field] : {std::pair{m_weiBiPercent, m_data->weiBiPercent()},
                                       std::pair{m_weiBiDifference, m_data->weiBiDifferValue()},
                                       std::pair{salePrice(), m_data->salePrice()},
                                       std::pair{buyPrice(), m_data->buyPrice()}})
        showField(label, field.text, field.color);
    showField(saleMount(), m_data->saleMount(), QVTools::neutralColor());
    showField(buyMount(), m_data->buyMount(), QVTools::neutralColor());
    for (auto it = m_state.cbegin(); it != m_state.cend(); ++it) {
        const RightTopPanelModel::TitleField cell = m_data->cell(it.key() / 100, it.key() % 100);
        showField(it.value(), cell.text, cell.color);
    }
}
