#include "GuZhiQiHuoRightTopViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Public/QVTools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Model = GuZhiQiHuoRightTopModel;

namespace {
enum Metrics { HeadHeight = 52, WeiBiHeight = 24, FunctionAreaHeight = 28, Margin = 8, TitleGap = 8 };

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
    panel.m_biaoTouView = panel.buildHead(view);
    panel.m_weiBiView = panel.buildWeiBi(view);
    panel.m_buySaleView = makeCaptionGrid(
        view, {{{u"卖一"_s, SalePriceKey}, {QString(), SaleMountKey}}, {{u"买一"_s, BuyPriceKey}, {QString(), BuyMountKey}}},
        panel.m_book);
    QList<GridRow> stateRows;
    for (int row = 0; row < Model::StateRows; ++row)
        stateRows.append({{panel.m_data->cell(row, Model::FirstLabel).text, row * 100 + Model::FirstValue},
                          {panel.m_data->cell(row, Model::SecondLabel).text, row * 100 + Model::SecondValue}});
    panel.m_detailAreaView = makeCaptionGrid(view, stateRows, panel.m_state);
    panel.m_functionAreaView = panel.buildFunctionArea(view);
    for (QWidget* area : {panel.m_biaoTouView, panel.m_weiBiView, panel.m_buySaleView, panel.m_detailAreaView,
                          panel.m_functionAreaView})
        column->addWidget(area);
    column->addStretch();
    panel.setTitleFields(panel.m_nowPrice, panel.m_zhangDie, panel.m_zhangFu);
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

QVBaseView* GuZhiQiHuoRightTopViewController::buildHead(QWidget* parent)
{
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(HeadHeight);
    m_indexName = textField(area, 13, true);
    m_indexCode = textField(area, 12);
    m_nowPrice = textField(area, 14, true);
    m_zhangDie = textField(area, 12);
    m_zhangFu = textField(area, 12);
    m_indexName->move(Margin, 4);
    m_indexCode->move(Margin, 6);
    m_nowPrice->move(Margin, 26);
    m_zhangDie->move(Margin, 28);
    m_zhangFu->move(Margin, 28);
    return area;
}

QVBaseView* GuZhiQiHuoRightTopViewController::buildWeiBi(QWidget* parent)
{
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(WeiBiHeight);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(Margin, 0, Margin, 0);
    QLabel* ratioLabel = textField(area, 10);
    ratioLabel->setText(u"委比"_s);
    m_weiBiPercent = textField(area, 10);
    QLabel* differenceLabel = textField(area, 10);
    differenceLabel->setText(u"委差"_s);
    m_weiBiDifference = textField(area, 10);
    row->addWidget(ratioLabel);
    row->addWidget(m_weiBiPercent, 1, Qt::AlignRight);
    row->addSpacing(16);
    row->addWidget(differenceLabel);
    row->addWidget(m_weiBiDifference, 1, Qt::AlignRight);
    return area;
}

QVBaseView* GuZhiQiHuoRightTopViewController::buildFunctionArea(QWidget* parent)
{
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(FunctionAreaHeight);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(Margin, 0, Margin, 0);
    row->addWidget(makeSelfStockButton(area));
    row->addStretch();
    return area;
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
    m_indexName->setText(m_data->stockNameText());
    m_indexCode->setText(m_data->stockCode());
    showTitle();
    relayoutObjects();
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

void GuZhiQiHuoRightTopViewController::relayoutObjects()
{
    m_indexName->adjustSize();
    m_indexCode->adjustSize();
    m_indexCode->move(m_indexName->x() + m_indexName->width() + TitleGap, m_indexCode->y());
    // Price, change and change percent follow one another at the same gap.
    QLabel* left = nullptr;
    for (QLabel* field : {m_nowPrice, m_zhangDie, m_zhangFu}) {
        field->adjustSize();
        if (left)
            field->move(left->x() + left->width() + TitleGap, field->y());
        left = field;
    }
}
