#include "GUI_Layer/Drawing/FloatBoxModel.h"

#include "GUI_Layer/Drawing/ChartNumberText.h"

FloatBoxModel::FloatBoxModel(const QVariantMap& data, const QColor& defaultTextColor, const QString& market,
                             const QStringList& boxKeys, double fontSize)
    : m_dataDic(data)
    , m_market(market)
    , m_boxKeys(boxKeys)
    , m_defaultTextColor(defaultTextColor)
    , m_fontSize(fontSize)
{
}

void FloatBoxModel::readZuoShou()
{
    m_zuoShou = m_dataDic.value(QStringLiteral("昨收"), ChartNumberText::noValue()).toString();
}

void FloatBoxModel::joinKeysAndValues()
{
    m_texts.clear();
    for (qsizetype i = 0; i < m_boxKeys.size(); ++i)
        m_texts << m_boxKeys.at(i) << m_boxValues.at(i);
}

void FloatBoxModel::processTextStyle()
{
    m_textStyles.clear();
    for (qsizetype i = 0; i < m_texts.size(); ++i)
        m_textStyles.append(ChartTextStyle{QString(), m_fontSize, colourOfText(i)});
}

QString FloatBoxModel::dealString(const QString& price) const
{
    return ChartNumberText::price(price, m_market);
}

QString FloatBoxModel::toPercent(const QString& text)
{
    return ChartNumberText::toPercent(text);
}
