#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/ChartStateBarBlocks.h"
#include "GUI_Layer/ViewController/个股控制器/个股/FenShiCurveStateViewController.h"
#include "Platform/SegmentedControl.h"
#include "RecordingChartContainer.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

// Both charts answer the three indicator operations without a shared base.
template void switchChartIndicator<FenshiGraphView>(FenshiGraphView&, int, int);
template void switchChartIndicator<KlineGraphView>(KlineGraphView&, int, int);

TEST(ChartStateBarBlocks, IndicatorCallbackClosesReopensAndSelectsOnTheContainersChart)
{
    const struct
    {
        bool hiddenBefore;
        int clicked;
        int previous;
        QStringList calls;
    } cases[] = {
        {false, 2, 2, {QStringLiteral("setIndexViewHidden 1")}},
        {true, 3, -1, {QStringLiteral("setIndexViewHidden 0"), QStringLiteral("showIndexWithIdentifier 3")}},
        {false, 0, 3, {QStringLiteral("showIndexWithIdentifier 0")}},
    };
    for (const auto& c : cases) {
        RecordingChartContainer container;
        container.chart.indexHidden = c.hiddenBefore;
        const auto block = indexControlBlockForChart(&container, &RecordingChartContainer::indexChart);
        block(c.clicked, c.previous);
        EXPECT_EQ(container.chart.calls, c.calls) << c.clicked << " after " << c.previous;
    }
}

TEST(ChartStateBarBlocks, CallbacksDoNothingOnceTheContainerHasGone)
{
    auto* container = new RecordingChartContainer;
    RecordingIndexChart chart;
    const auto indexBlock = indexControlBlockForChart(container, [&](RecordingChartContainer&) { return &chart; });
    QStringList containerCalls;
    const auto exRightBlock = exRightControlBlockForContainer(
        container, [&](RecordingChartContainer&) { containerCalls.append(QStringLiteral("switch")); },
        [&](RecordingChartContainer&) { containerCalls.append(QStringLiteral("menu")); });
    delete container;

    indexBlock(1, -1);
    exRightBlock(0);
    exRightBlock(1);
    EXPECT_TRUE(chart.calls.isEmpty());
    EXPECT_TRUE(containerCalls.isEmpty());
}

TEST(ChartStateBarBlocks, IndicatorCallbackSkipsAMissingChart)
{
    RecordingChartContainer container;
    const auto block = indexControlBlockForChart(&container, [](RecordingChartContainer&) -> RecordingIndexChart* {
        return nullptr;
    });
    block(1, -1);
    EXPECT_TRUE(container.chart.calls.isEmpty());
}

TEST(ChartStateBarBlocks, ExRightsCallbackSwitchesOnTheTitleAndOpensTheMenuOnTheArrow)
{
    RecordingChartContainer container;
    const auto block = exRightControlBlockForContainer(&container, &RecordingChartContainer::switchEX_RightState,
                                                       &RecordingChartContainer::EX_RightSubMenuClick);
    for (int segment : {0, 1, 2, -1})
        block(segment);
    EXPECT_EQ(container.calls, QStringList({QStringLiteral("switchEX_RightState"), QStringLiteral("EX_RightSubMenuClick")}));
}

TEST(ChartStateBarBlocks, AnInstalledIndicatorCallbackFollowsTheBarsSelection)
{
    RecordingChartContainer container;
    FenShiCurveStateViewController bar;
    bar.setIndexControlBlock(indexControlBlockForChart(&container, &RecordingChartContainer::indexChart));
    for (int segment : {1, 1, 0})
        bar.indexSegment()->buttonForSegment(segment)->click();
    EXPECT_EQ(container.chart.calls,
              QStringList({QStringLiteral("showIndexWithIdentifier 1"), QStringLiteral("setIndexViewHidden 1"),
                           QStringLiteral("setIndexViewHidden 0"), QStringLiteral("showIndexWithIdentifier 0")}));
}
