#pragma once

#include "GUI_Layer/Drawing/FloatBoxModel.h"

// What the candlestick chart's floating box says about one bar: labels and values
// alternating in `texts`, one style per text in `textStyles`. The input maps the label
// texts ("时间", "开盘", "收盘", "最高", "最低", "成交量", "成交额", "换手率", "昨收") to
// value texts; a missing value shows "--". Index, Hong Kong, overseas-index, futures and
// fund markets leave out the turnover line.
//
// Missing values and a missing or zero reference price are drawn in the default colour:
// they never read as a price of 0. The model is complete once built. Main thread only.
class KLineFloatBoxModel : public FloatBoxModel
{
public:
    static constexpr double FontSize = 11.3;

    KLineFloatBoxModel(const QVariantMap& data, const QColor& defaultTextColor, const QString& market);

    const QStringList& kLineBoxKeys() const { return m_boxKeys; }
    const QStringList& kLineBoxValues() const { return m_boxValues; }

    void processText();

    // "--" when the entry is absent, "--" or the no-value mark; else "%f" of its number.
    static QString dealData(const QVariantMap& data, const QString& key);
    // Bands 万, 亿 and 万亿; negatives and anything below ten thousand as "%.0f"; a text
    // that is no number unchanged.
    static QString withUnit(const QString& text);

private:
    QColor colourOfText(qsizetype index) const override;
};
