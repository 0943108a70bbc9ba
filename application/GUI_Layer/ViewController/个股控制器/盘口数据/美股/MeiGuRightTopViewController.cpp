#include "MeiGuRightTopViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Field = MeiGuRightTopModel::Field;

namespace {
const bool Registered = [] {
    RightTopViewController::registerLayout(u"MeiGuRightTopViewController"_s, &MeiGuRightTopViewController::layout);
    return true;
}();

using Row = RightTopViewController::GridRow;

const QList<Row> BookRows = {
    {{u"卖一"_s, int(Field::SolePrice)}, {u""_s, int(Field::SoleNum)}},
    {{u"买一"_s, int(Field::BuyPrice)}, {u""_s, int(Field::BuyNum)}},
};

const QList<Row> DetailRows = {
    {{u"今开"_s, int(Field::KaiPan)}, {u"昨收"_s, int(Field::ZuoShou)}},
    {{u"最高"_s, int(Field::ZuiGao)}, {u"最低"_s, int(Field::ZuiDi)}},
    {{u"振幅"_s, int(Field::ZhenFu)}, {u"净利润"_s, int(Field::JingLiRun)}},
    {{u"52周高"_s, int(Field::ZhouZuiGao)}, {u"52周低"_s, int(Field::ZhouZuiDi)}},
    {{u"成交量"_s, int(Field::ZongLiang)}, {u"总市值"_s, int(Field::ZongShiZhi)}},
    {{u"换手率"_s, int(Field::HuanShouLv)}, {u"市盈(动)"_s, int(Field::ShiYingDong)}},
    {{u"市净率"_s, int(Field::ShiJingLv)}, {u"成交额"_s, int(Field::ChengJiaoE)}},
};
}

MeiGuRightTopViewController::MeiGuRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                         const Services& services, QObject* parent)
    : RightTopViewController(std::make_unique<MeiGuRightTopModel>(dataServices), ForumRule::None, services, parent),
      m_data(static_cast<MeiGuRightTopModel*>(&model()))
{
    Q_UNUSED(Registered);
}

QWidget* MeiGuRightTopViewController::layout(RightTopViewController& controller)
{
    auto& panel = static_cast<MeiGuRightTopViewController&>(controller);
    auto* view = new QWidget;
    QVBoxLayout* column = makeColumn(view, Width);
    panel.m_biaoTouView = panel.makeHead(view, panel.m_head);
    panel.m_functionAreaView = panel.makeFunctionArea(view);
    panel.m_buyAndSoleView = makeCaptionGrid(view, BookRows, panel.m_fields);
    panel.m_detailsView = makeCaptionGrid(view, DetailRows, panel.m_fields);
    for (QWidget* area : {panel.m_biaoTouView, panel.m_functionAreaView, panel.m_buyAndSoleView, panel.m_detailsView})
        column->addWidget(area);
    column->addStretch();
    return view;
}

MeiGuRightTopViewController::~MeiGuRightTopViewController() = default;

MeiGuRightTopModel& MeiGuRightTopViewController::panelModel() const
{
    return *m_data;
}

void MeiGuRightTopViewController::resetPankouItem()
{
    m_data->resetPankouItem();
}

void MeiGuRightTopViewController::postFKTitleNotification()
{
    m_data->postTitleNotification();
}

void MeiGuRightTopViewController::viewDidLoad()
{
    RightTopViewController::viewDidLoad();
    setPankouViewProperties();
}

void MeiGuRightTopViewController::setPankouViewProperties()
{
    styleAreas(m_biaoTouView, m_functionAreaView, {m_buyAndSoleView, m_detailsView});
    applyAreaFill();
}

void MeiGuRightTopViewController::resetThemeToWhite()
{
    applyAreaFill();
}

void MeiGuRightTopViewController::resetThemeToBlack()
{
    applyAreaFill();
}

void MeiGuRightTopViewController::applyAreaFill()
{
    if (!isViewLoaded())
        return;
    for (QVBaseView* area : {m_biaoTouView, m_buyAndSoleView, m_detailsView})
        area->setBackgroundColor(areaFill());
}

void MeiGuRightTopViewController::modelChanged()
{
    reloadBiaoTouData();
    reloadPanKouData();
    relayoutViews();
}

void MeiGuRightTopViewController::reloadBiaoTouData()
{
    const PankouDataItem& item = m_data->pankouDataItem();
    m_head.name->setText(item.stockName);
    m_head.code->setText(item.stockCode);
    showTitle();
}

void MeiGuRightTopViewController::reloadPanKouData()
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (const auto cell = m_data->cell(Field(it.key())))
            showField(it.value(), cell->text, cell->color);
    }
}

void MeiGuRightTopViewController::relayoutViews()
{
    layoutHead(m_head, NameMaxWidth, PriceMaxWidth, ChangeMaxWidth);
}
