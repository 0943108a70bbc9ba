#pragma once

#include "GUI_Layer/Drawing/FloatBoxModel.h"

// What the intraday chart's floating box says about one minute: labels and values
// alternating in `texts`, one style per text in `textStyles`. The input maps "时间",
// "最新", "均价", "成交量", "金额" and "昨收" to value texts; a missing value shows "--".
// Indices call the average line "领先" (lead), sector indices show none, overseas indices
// have no amount line.
//
// A missing or zero reference price makes change and change % "--"; missing values and
// prices without a reference are drawn in the default colour. The model is complete once
// built. Main thread only.
class FenShiFloatBoxModel : public FloatBoxModel
{
public:
    static constexpr double FontSize = 11.0;

    FenShiFloatBoxModel(const QVariantMap& data, const QColor& defaultTextColor, const QString& market);

    const QStringList& fenShiBoxKeys() const { return m_boxKeys; }
    const QStringList& fenShiBoxValues() const { return m_boxValues; }

    void processText();

    // Bands 万, 亿 and 万亿 of the magnitude, the sign in front.
    static QString withUnit(const QString& text);

private:
    QColor colourOfText(qsizetype index) const override;
};
