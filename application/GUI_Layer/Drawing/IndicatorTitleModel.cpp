#include "GUI_Layer/Drawing/IndicatorTitleModel.h"

#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "Public/KLineSettingEntity.h"

#include <utility>

namespace {

const QString NamePrefix = QStringLiteral("MA");

} // namespace

IndicatorTitleModel::IndicatorTitleModel(const QVariantMap& data, std::shared_ptr<const KLineSettingEntity> settings)
    : MovingAverageTitleModel(data, *settingsOrCurrent(std::move(settings))->kLineOHLCMASettingMDic())
{
    createTitleAndColors();
    processText();
    processTextStyle();
}

void IndicatorTitleModel::createTitleAndColors()
{
    if (!periodsMatchColours())
        return;
    m_indicatorTitleKeys.clear();
    m_indicatorTitleColors.clear();
    appendShownLines(NamePrefix);
}

void IndicatorTitleModel::processText()
{
    m_indicatorTitleValues.clear();
    for (int line = 1; line <= LineCount; ++line)
        m_indicatorTitleValues.append(dealData(m_dataDic, NamePrefix + QString::number(line)));
    m_texts = {dealData(m_dataDic, QStringLiteral("Title"))};
    appendShownLineTexts(NamePrefix, LineCount, 0, 0, QStringLiteral(":"));
}

QString IndicatorTitleModel::dealData(const QVariantMap& data, const QString& key)
{
    return ChartNumberText::entry(data, key);
}
