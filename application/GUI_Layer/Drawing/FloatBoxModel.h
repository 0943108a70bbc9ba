#pragma once

#include "Platform/ChartTextStyle.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QVariantMap>

// What the charts' floating boxes share: the input map, the market, the reference price
// ("昨收"), the labels and their values, alternating in `texts` with one style per text
// in `textStyles`. The subclass fills the values and colours each text.
class FloatBoxModel
{
public:
    virtual ~FloatBoxModel() = default;

    const QStringList& texts() const { return m_texts; }
    const QList<ChartTextStyle>& textStyles() const { return m_textStyles; }
    const QVariantMap& dataDic() const { return m_dataDic; }
    QString market() const { return m_market; }
    QString zuoShou() const { return m_zuoShou; }
    QColor defaultTextColor() const { return m_defaultTextColor; }

    void processTextStyle();

    // A price with the market's decimals.
    QString dealString(const QString& price) const;
    static QString toPercent(const QString& text);

protected:
    FloatBoxModel(const QVariantMap& data, const QColor& defaultTextColor, const QString& market,
                  const QStringList& boxKeys, double fontSize);
    FloatBoxModel(const FloatBoxModel&) = default;
    FloatBoxModel& operator=(const FloatBoxModel&) = default;

    virtual QColor colourOfText(qsizetype index) const = 0;
    // The reference price, "--" when absent.
    void readZuoShou();
    // Each label followed by its value.
    void joinKeysAndValues();

    QVariantMap m_dataDic;
    QString m_market;
    QString m_zuoShou;
    QStringList m_boxKeys;
    QStringList m_boxValues;
    QColor m_defaultTextColor;
    QStringList m_texts;
    QList<ChartTextStyle> m_textStyles;

private:
    double m_fontSize;
};
