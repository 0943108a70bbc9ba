/*
 * Builds the US stock panel as a stack of four areas: the head from makeHead, the button bar, a
 * two-row book grid and a seven-row detail grid. makeCaptionGrid records each value label in
 * m_fields, keyed by int(Field). On a model change, the head texts and title are rewritten first,
 * then each field whose cell returns a value, and then the head is laid out.
 */
#include "MeiGuRightTopViewController.h"

#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using Field = MeiGuRightTopModel::Field;

namespace {
// Between the name and the code, and between the price, the change and the percent.
constexpr int HeadGap = 8;

// Registers layout under the class name during static initialization.
const bool Registered = [] {
    RightTopViewController::registerLayout(u"MeiGuRightTopViewController"_s, &MeiGuRightTopViewController::layout);
    return true;
}();

using Row = RightTopViewController::GridRow;

// The size column has an empty caption. The int(Field) keys tie each label to the model's cell of
// the same field.
const QList<Row> BookRows = {
    {{u"卖一"_s, int(Field::SolePrice)}, {u""_s, int(Field::SoleNum)}},
    {{u"买一"_s, int(Field::BuyPrice)}, {u""_s, int(Field::BuyNum)}},
};

// Fourteen fields, each listed once and none shared with BookRows, so m_fields ends up with 18
// labels.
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

// The downcast matches the MeiGuRightTopModel made in this initializer list.
MeiGuRightTopViewController::MeiGuRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                         const Services& services, QObject* parent)
    : RightTopViewController(std::make_unique<MeiGuRightTopModel>(dataServices), ForumRule::None, services, parent),
      m_data(static_cast<MeiGuRightTopModel*>(&model()))
{
    Q_UNUSED(Registered);
}

QWidget* MeiGuRightTopViewController::layout(RightTopViewController& controller)
{
    // The cast is unchecked, so this is only valid for a controller of this class.
    auto& panel = static_cast<MeiGuRightTopViewController&>(controller);
    panel.m_head = panel.makeHead(nullptr, HeadGap);
    panel.m_head.name->setMaximumWidth(NameMaxWidth);
    panel.m_head.price->setMaximumWidth(PriceMaxWidth);
    panel.m_head.change->setMaximumWidth(ChangeMaxWidth);
    // Price and change keep their widths within the limits; the percent gives way when short.
    for (QLabel* field : {panel.m_head.price, panel.m_head.change})
        field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    panel.m_head.changePercent->setMinimumWidth(1);
    panel.m_biaoTouView = panel.m_head.view;
    panel.m_functionAreaView = panel.makeButtonBar(nullptr, false);
    panel.m_buyAndSoleView = makeCaptionGrid(nullptr, BookRows, panel.m_fields);
    panel.m_detailsView = makeCaptionGrid(nullptr, DetailRows, panel.m_fields);
    letRowsGiveWay(panel.m_detailsView);
    return stackedView(Width, {panel.m_biaoTouView, panel.m_functionAreaView, panel.m_buyAndSoleView,
                               panel.m_detailsView});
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
    applyFixedLook();
}

void MeiGuRightTopViewController::applyFixedLook()
{
    // Does nothing until the view is loaded. After that the head and both grids get the panel
    // fill, and the function area keeps the look styleAreas gave it.
    if (!isViewLoaded())
        return;
    for (QVBaseView* area : {m_biaoTouView, m_buyAndSoleView, m_detailsView})
        area->setBackgroundColor(PanKouColors::PanelFill);
}

void MeiGuRightTopViewController::modelChanged()
{
    // The texts are set before relayoutViews, so the head is laid out against the new texts.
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
    // A cell returning nothing leaves its label unchanged, for example the previous close while it
    // is "--".
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (const auto cell = m_data->cell(Field(it.key())))
            showText(it.value(), cell->text, cell->color);
    }
}

void MeiGuRightTopViewController::relayoutViews()
{
    layOutHead(m_head);
}
