#include "ShownAxisLabel.h"

#include "GUI_Layer/Drawing/QVPlotAxisLabel.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartTextLayer.h"

std::vector<ShownAxisLabel> ShownAxisLabel::of(const ChartAxis& axis)
{
    std::vector<ShownAxisLabel> shown;
    for (const std::shared_ptr<ChartAxisLabel>& label : axis.axisLabels()) {
        const auto layer = std::dynamic_pointer_cast<ChartTextLayer>(label->contentLayer());
        const auto* own = dynamic_cast<const QVPlotAxisLabel*>(label.get());
        shown.push_back({label->tickLocation(), layer ? layer->text() : QString(),
                         layer ? layer->textStyle().color : QColor(), own ? own->offset_x() : 0,
                         own ? own->offset_y() : 0, label->offset(), !own});
    }
    return shown;
}
