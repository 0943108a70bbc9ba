#pragma once

#include "GUI_Layer/Drawing/MovingAverageTitleModel.h"

// The title row of the candlestick chart's price pane at one bar: the title ("Title"),
// then one item "MA<period>:<value>" per shown moving average, in the line's colour. The
// input maps "Title" and "MA1" ... "MA8" to texts; a missing one shows "--".
//
// The price settings are read once, at creation, from the given entity (the current one
// of KLineSettingManager when none is given). The model is complete once built. Main
// thread only.
class IndicatorTitleModel : public MovingAverageTitleModel
{
public:
    static constexpr int LineCount = 8;

    explicit IndicatorTitleModel(const QVariantMap& data, std::shared_ptr<const KLineSettingEntity> settings = nullptr);

    const KLineMASettings& kLineSettingsDic() const { return m_settings; }

    // Names and colours of the shown lines; built only when periods and colours agree in
    // count.
    void createTitleAndColors();
    void processText();

    // The entry unchanged, or "--" when it is absent or the no-value mark.
    static QString dealData(const QVariantMap& data, const QString& key);
};
