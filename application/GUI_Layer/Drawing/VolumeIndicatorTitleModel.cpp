#include "GUI_Layer/Drawing/VolumeIndicatorTitleModel.h"

#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "GUI_Layer/Drawing/IndicatorTitleItems.h"
#include "Public/LeadingNumbers.h"
#include "Public/KLineSettingEntity.h"
#include "Public/QVTools.h"

#include <utility>

namespace {

const QString NamePrefix = QStringLiteral("MAVOL");
const QString VolumeName = QStringLiteral("总量");
const QString Separator = QStringLiteral("：");

} // namespace

VolumeIndicatorTitleModel::VolumeIndicatorTitleModel(const QVariantMap& data,
                                                     std::shared_ptr<const KLineSettingEntity> settings)
    : MovingAverageTitleModel(data, *settingsOrCurrent(std::move(settings))->kLineVOLMASettingMDic())
{
    createTitleAndColors();
    processText();
    processTextStyle();
}

void VolumeIndicatorTitleModel::createTitleAndColors()
{
    if (!periodsMatchColours())
        return;
    // Without a bar colour the volume item is dark, so the line colours keep their items.
    const QColor barColour = qvariant_cast<QColor>(m_dataDic.value(QStringLiteral("Color")));
    m_indicatorTitleKeys = {VolumeName};
    m_indicatorTitleColors = {barColour.isValid() ? barColour : QVTools::neutralColor()};
    appendShownLines(NamePrefix);
}

void VolumeIndicatorTitleModel::processText()
{
    m_indicatorTitleValues = {dealData(m_dataDic, QStringLiteral("Volume"))};
    for (int line = 1; line <= LineCount; ++line)
        m_indicatorTitleValues.append(dealData(m_dataDic, QStringLiteral("VOLMA") + QString::number(line)));
    m_texts = {ChartNumberText::entry(m_dataDic, QStringLiteral("Title")),
               IndicatorTitleItems::nameAt(m_indicatorTitleKeys, 0, VolumeName) + Separator
                   + m_indicatorTitleValues.at(0)};
    appendShownLineTexts(NamePrefix, LineCount, 1, 1, Separator);
}

QString VolumeIndicatorTitleModel::dealData(const QVariantMap& data, const QString& key)
{
    const QString text = ChartNumberText::entry(data, key);
    if (ChartNumberText::isNoValue(text))
        return text;
    return QString::asprintf("%.0f", leadingNumber(text));
}
