#pragma once

#include "GUI_Layer/Drawing/CurveObject.h"

#include <vector>

class KLineViewModel;

// The candlestick chart's curve list made from a view model's series the way the chart
// view makes it: candles and price averages in graph 0, volume and its averages in graph 1,
// the indicators in graph 2 (the candles again beside the BOLL bands). A series the model
// never computed gives no curve; the averages are shown ("lineExist" 1), the indicator
// lines carry no shown flag.
std::vector<CurveObject> kLineCurvesOf(const KLineViewModel& model);
