#include "MeiGuRightTopViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Field = MeiGuRightTopModel::Field;

namespace {
enum Metrics { TitleHeight = 52, FunctionAreaHeight = 28, Margin = 8 };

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

// Sized to its text, then cut to the limit when wider.
void fitText(QLabel* label, int maxWidth = 0)
{
    label->adjustSize();
    if (maxWidth > 0 && label->width() > maxWidth)
        label->resize(maxWidth, label->height());
}

void placeAfter(QLabel* label, const QLabel* left)
{
    label->move(left->x() + left->width() + MeiGuRightTopViewController::TitleGap, label->y());
}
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
    panel.m_biaoTouView = panel.buildTitle(view);
    panel.m_functionAreaView = panel.buildFunctionArea(view);
    panel.m_buyAndSoleView = makeCaptionGrid(view, BookRows, panel.m_fields);
    panel.m_detailsView = makeCaptionGrid(view, DetailRows, panel.m_fields);
    for (QWidget* area : {panel.m_biaoTouView, panel.m_functionAreaView, panel.m_buyAndSoleView, panel.m_detailsView})
        column->addWidget(area);
    column->addStretch();
    panel.setTitleFields(panel.m_nowPrice, panel.m_zhangDie, panel.m_zhangFu);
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

QVBaseView* MeiGuRightTopViewController::buildTitle(QWidget* parent)
{
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(TitleHeight);
    m_stockName = textField(area, 13, true);
    m_stockCode = textField(area, 12);
    m_nowPrice = textField(area, 14, true);
    m_zhangDie = textField(area, 12);
    m_zhangFu = textField(area, 12);
    m_stockName->move(Margin, 4);
    m_stockCode->move(Margin, 6);
    m_nowPrice->move(Margin, 26);
    m_zhangDie->move(Margin, 28);
    m_zhangFu->move(Margin, 28);
    return area;
}

QVBaseView* MeiGuRightTopViewController::buildFunctionArea(QWidget* parent)
{
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(FunctionAreaHeight);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(Margin, 0, Margin, 0);
    row->addWidget(makeSelfStockButton(area));
    row->addStretch();
    return area;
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
    m_stockName->setText(item.stockName);
    m_stockCode->setText(item.stockCode);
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
    fitText(m_stockName, NameMaxWidth);
    fitText(m_stockCode);
    placeAfter(m_stockCode, m_stockName);
    fitText(m_nowPrice, PriceMaxWidth);
    fitText(m_zhangDie, ChangeMaxWidth);
    placeAfter(m_zhangDie, m_nowPrice);
    fitText(m_zhangFu);
    placeAfter(m_zhangFu, m_zhangDie);
}
