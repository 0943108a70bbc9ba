/*
 * The fund page's top-right panel: the A-share panel over a FundRightTopModel with a forum button
 * that is never hidden, registered under its class name.
 */
#include "FundRightTopViewController.h"

#include "FundRightTopModel.h"

using namespace Qt::StringLiterals;

namespace {
// Runs at static initialisation, binding the fund name to the A-share layout function.
const bool Registered = [] {
    RightTopViewController::registerLayout(u"FundRightTopViewController"_s, &SingleStockRightTopViewController::layout);
    return true;
}();
}

FundRightTopViewController::FundRightTopViewController(const RightTopPanelModel::Services& dataServices,
                                                       const Services& services, QObject* parent)
    : SingleStockRightTopViewController(std::make_unique<FundRightTopModel>(dataServices), ForumRule::NeverHidden,
                                        services, parent)
{
    Q_UNUSED(Registered);
}
