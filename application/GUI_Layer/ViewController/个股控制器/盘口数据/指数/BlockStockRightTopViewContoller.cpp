/*
 * Lays out the sector panel: the shared index-family view with the state area wrapped in a detail
 * view, which gets a bottom border once loaded, and passes its delegate through to the model.
 */
#include "BlockStockRightTopViewContoller.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const bool Registered = [] {
    RightTopViewController::registerLayout(u"BlockStockRightTopViewContoller"_s,
                                           &BlockStockRightTopViewContoller::layout);
    return true;
}();
}

BlockStockRightTopViewContoller::BlockStockRightTopViewContoller(const RightTopPanelModel::Services& dataServices,
                                                                 const Services& services, QObject* parent)
    : IndexFamilyTopViewController(std::make_unique<BlockStockRightTopModel>(dataServices),
                                   ForumRule::HiddenWhenCustomized, services, parent)
{
    Q_UNUSED(Registered);
}

BlockStockRightTopModel& BlockStockRightTopViewContoller::panelModel() const
{
    // Relies on the constructor, which hands the base a BlockStockRightTopModel.
    return static_cast<BlockStockRightTopModel&>(model());
}

QWidget* BlockStockRightTopViewContoller::layout(RightTopViewController& controller)
{
    // The registration binds this function to this class's name, which the cast relies on.
    auto& panel = static_cast<BlockStockRightTopViewContoller&>(controller);
    return panel.buildView([&panel](QWidget* parent, QWidget* stateArea) {
        panel.m_detailAreaView = new QVBaseView(parent);
        auto* box = new QVBoxLayout(panel.m_detailAreaView);
        // One pixel left free under the state area.
        box->setContentsMargins(0, 0, 0, 1);
        box->addWidget(stateArea);
        return panel.m_detailAreaView;
    });
}

void BlockStockRightTopViewContoller::viewDidLoad()
{
    IndexFamilyTopViewController::viewDidLoad();
    // Needs m_detailAreaView, which only the layout function creates.
    drawBottomBorder(m_detailAreaView, PanKouColors::AreaBorder);
}
