#include "PaddedTestGraph.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotAreaFrame.h"

std::unique_ptr<ChartGraph> paddedTestGraph()
{
    auto graph = std::make_unique<ChartGraph>(QSizeF(300, 200));
    graph->setFill(Qt::white);
    graph->setPaddings(QMarginsF(10, 20, 30, 40));
    graph->plotAreaFrame().setPaddings(QMarginsF(5, 5, 5, 5));
    graph->setAxes({});
    return graph;
}
