/*
 * Wires up the SH/SZ index panel. A static initializer registers layout under the class name. The
 * constructor pairs a new IndexStockRightTopModel with the HiddenByHideTvk forum rule. layout
 * builds the family view with the state area inside a scroll area.
 */
#include "IndexStockRightTopViewController.h"

#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {
const bool Registered = [] {
    RightTopViewController::registerLayout(u"IndexStockRightTopViewController"_s,
                                           &IndexStockRightTopViewController::layout);
    return true;
}();
}

IndexStockRightTopViewController::IndexStockRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                                   const Services& services, QObject* parent)
    : IndexFamilyTopViewController(std::make_unique<IndexStockRightTopModel>(dataServices),
                                   ForumRule::HiddenByHideTvk, services, parent)
{
    // Keeps the registration flag referenced, so it is not reported as unused.
    Q_UNUSED(Registered);
}

IndexStockRightTopModel& IndexStockRightTopViewController::panelModel() const
{
    return static_cast<IndexStockRightTopModel&>(model());
}

QWidget* IndexStockRightTopViewController::layout(RightTopViewController& controller)
{
    auto& panel = static_cast<IndexStockRightTopViewController&>(controller);
    return panel.buildView([&panel](QWidget* parent, QWidget* stateArea) {
        panel.m_stateScrollView = new QScrollArea(parent);
        panel.m_stateScrollView->setFrameShape(QFrame::NoFrame);
        panel.m_stateScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        panel.m_stateScrollView->setWidgetResizable(true);
        panel.m_stateScrollView->setWidget(stateArea);
        QSizePolicy policy = panel.m_stateScrollView->sizePolicy();
        // Stretch 1 makes the scroll area take the panel's spare height in buildView; rows beyond
        // that height scroll vertically, never horizontally.
        policy.setVerticalStretch(1);
        panel.m_stateScrollView->setSizePolicy(policy);
        return panel.m_stateScrollView;
    });
}
