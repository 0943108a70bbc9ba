/*
 * Builds the title row for a moving-average group from a value map and a group's settings.
 * appendShownLines fills the names and colours of the shown lines. appendShownLineTexts then joins
 * each shown line's name to its value, reusing those names by position and building a name when
 * one is absent. processTextStyle pairs the resulting texts with the collected colours. The
 * remaining members are number and colour helpers for the title text.
 */
#include "GUI_Layer/Drawing/MovingAverageTitleModel.h"

#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "GUI_Layer/Drawing/IndicatorTitleItems.h"
#include "Public/KLineSettingManager.h"

#include <algorithm>

MovingAverageTitleModel::MovingAverageTitleModel(const QVariantMap& data, const KLineMASettings& settings)
    : m_dataDic(data)
    , m_settings(settings)
{
}

std::shared_ptr<const KLineSettingEntity> MovingAverageTitleModel::settingsOrCurrent(
    std::shared_ptr<const KLineSettingEntity> settings)
{
    // A null argument falls back to the manager's current entity.
    return settings ? settings : KLineSettingManager::shareInstance().getKLineSettingEntity();
}

bool MovingAverageTitleModel::periodsMatchColours() const
{
    // False when the period and colour lists differ in length.
    return m_settings.paramValues.size() == m_settings.colorWell.size();
}

void MovingAverageTitleModel::appendShownLines(const QString& prefix)
{
    for (qsizetype line = 0; line < m_settings.indexLine.size(); ++line) {
        if (!IndicatorTitleItems::isShown(m_settings.indexLine, line))
            continue;
        // Names and colours are appended only for shown lines, so the two lists stay paired index
        // by index.
        m_indicatorTitleKeys.append(IndicatorTitleItems::lineName(prefix, m_settings.paramValues, line));
        m_indicatorTitleColors.append(IndicatorTitleItems::colourAt(m_settings.colorWell, line));
    }
}

void MovingAverageTitleModel::appendShownLineTexts(const QString& prefix, qsizetype lineCount, qsizetype firstItem,
                                                   qsizetype firstValue, const QString& separator)
{
    qsizetype item = firstItem;
    for (qsizetype line = 0; line < std::min(m_settings.indexLine.size(), lineCount); ++line) {
        if (!IndicatorTitleItems::isShown(m_settings.indexLine, line))
            continue;
        const QString name = IndicatorTitleItems::nameAt(
            m_indicatorTitleKeys, item++, IndicatorTitleItems::lineName(prefix, m_settings.paramValues, line));
        m_texts.append(name + separator + m_indicatorTitleValues.at(firstValue + line));
    }
}

void MovingAverageTitleModel::processTextStyle()
{
    m_textStyles = IndicatorTitleItems::styles(m_texts.size(), m_indicatorTitleColors);
}

QString MovingAverageTitleModel::dealString(double number)
{
    // Always two decimals; for example 3.14159 gives "3.14".
    return QString::asprintf("%.2f", number);
}

QColor MovingAverageTitleModel::ligterColor(const QColor& colour)
{
    QColor lighter = QColor::fromRgbF(std::min(colour.redF(), 1.0f), std::min(colour.greenF(), 1.0f),
                                      std::min(colour.blueF(), 1.0f));
    // Channels are kept at most 1 and alpha drops by 0.85 but not below 0; for example alpha 1.0
    // becomes 0.15.
    lighter.setAlphaF(std::max(colour.alphaF() - 0.85f, 0.0f));
    return lighter;
}

QString MovingAverageTitleModel::toPercent(const QString& text)
{
    return ChartNumberText::toPercent(text);
}

QString MovingAverageTitleModel::withUnit(const QString& text)
{
    return ChartNumberText::signedWithUnit(text);
}
