#pragma once

#include <QPointer>

#include <functional>

// The callbacks every page container installs on its chart state bars. They hold the container
// weakly: a click that comes after the container has gone does nothing.

// What an indicator click does to a chart that answers setIndexViewHidden, isIndexGraphHidden
// and showIndexWithIdentifier: the selected segment clicked again closes the indicator panel;
// another segment opens a closed panel and shows that indicator.
template <typename Chart>
void switchChartIndicator(Chart& chart, int clicked, int previous)
{
    if (clicked == previous) {
        chart.setIndexViewHidden(true);
        return;
    }
    if (chart.isIndexGraphHidden())
        chart.setIndexViewHidden(false);
    chart.showIndexWithIdentifier(clicked);
}

// The indicator callback of a state bar, acting on the chart that chartOf(container) gives at the
// moment of the click (a member function or any callable; a null chart is skipped).
template <typename Container, typename ChartOf>
std::function<void(int clicked, int previous)> indexControlBlockForChart(Container* container, ChartOf chartOf)
{
    return [container = QPointer<Container>(container), chartOf](int clicked, int previous) {
        if (!container)
            return;
        auto&& chart = std::invoke(chartOf, *container);
        if (chart)
            switchChartIndicator(*chart, clicked, previous);
    };
}

// The ex-rights callback of the candlestick bar: segment 0 switches the ex-rights state, segment 1
// opens the ex-rights menu, other segments do nothing. Each operation is a member function or any
// callable taking the container.
template <typename Container, typename SwitchState, typename OpenMenu>
std::function<void(int segment)> exRightControlBlockForContainer(Container* container, SwitchState switchState,
                                                                 OpenMenu openMenu)
{
    return [container = QPointer<Container>(container), switchState, openMenu](int segment) {
        if (!container)
            return;
        if (segment == 0)
            std::invoke(switchState, *container);
        else if (segment == 1)
            std::invoke(openMenu, *container);
    };
}
