#pragma once

#include "LiveContainerParts.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVTableServices.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"

#include <memory>

// A family container's parts over a live quote session, for the tests that go through the real
// charts and panels to the fake quote server.
namespace live_family {

// The session's data service and the real charts; each chart made is kept where asked.
template <typename Parts>
void chartsOnServer(Parts& parts, LiveContainerParts& live, FenshiGraphView** fenshi = nullptr,
                    KlineGraphView** kline = nullptr)
{
    parts.services.dataService = &live.session.service;
    parts.children.makeIntradayChart = [&live, fenshi] {
        FenshiGraphView* chart = live.parts.createFenshiGraphView();
        if (fenshi)
            *fenshi = chart;
        return chart;
    };
    parts.children.makeKLineChart = [&live, kline] {
        KlineGraphView* chart = live.parts.createKlineGraphView();
        if (kline)
            *kline = chart;
        return chart;
    };
}

// The maker of a top panel of the class on the session, the panel made kept in `made`.
template <typename Panel>
auto topPanelOnServer(LiveContainerParts& live, Panel*& made)
{
    return [&live, &made] {
        auto panel = std::make_unique<Panel>(
            RightTopPanelModel::Services{&live.session.service, &live.session.pool, &live.session.center},
            RightTopViewController::Services{.selfStock = &live.selfStock});
        made = panel.get();
        return panel;
    };
}

// What a quote list of the right column needs of the session.
inline QVTableServices listServices(LiveContainerParts& live)
{
    return {.dataService = &live.session.service,
            .pool = &live.session.pool,
            .timers = &live.session.link.timers,
            .notifications = &live.session.center,
            .selfStocks = &live.selfStock};
}

} // namespace live_family
