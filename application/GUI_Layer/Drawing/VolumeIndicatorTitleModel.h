#pragma once

#include "GUI_Layer/Drawing/MovingAverageTitleModel.h"

// The title row of the candlestick chart's volume pane at one bar: the title, the item
// "总量：<volume>" in the bar's colour ("Color"), then one item "MAVOL<period>：<value>" per
// shown volume average in its line's colour. Values are whole numbers without unit; a
// missing one shows "--", a missing bar colour is the dark text colour.
//
// The volume settings are read once, at creation, from the given entity (the current one
// of KLineSettingManager when none is given). The model is complete once built. Main
// thread only.
class VolumeIndicatorTitleModel : public MovingAverageTitleModel
{
public:
    static constexpr int LineCount = 5;

    explicit VolumeIndicatorTitleModel(const QVariantMap& data,
                                       std::shared_ptr<const KLineSettingEntity> settings = nullptr);

    const KLineMASettings& kLineVOLMASettingsDic() const { return m_settings; }

    // Names and colours of the volume item and the shown lines; built only when periods
    // and colours agree in count.
    void createTitleAndColors();
    void processText();

    // "%.0f" of the entry's number; "--" when it is absent or the no-value mark.
    static QString dealData(const QVariantMap& data, const QString& key);
};
