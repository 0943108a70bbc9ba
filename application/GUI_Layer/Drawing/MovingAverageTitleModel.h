#pragma once

#include "Platform/ChartTextStyle.h"
#include "Public/KLineMASettings.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class KLineSettingEntity;

// What the title rows of the candlestick chart's moving averages (price and volume pane)
// share: the input map, the settings of their lines, the names, values and colours of the
// shown lines, and the texts with one style each. The subclass builds them at creation.
class MovingAverageTitleModel
{
public:
    const QStringList& texts() const { return m_texts; }
    const QList<ChartTextStyle>& textStyles() const { return m_textStyles; }
    const QVariantMap& dataDic() const { return m_dataDic; }
    const QStringList& indicatorTitleKeys() const { return m_indicatorTitleKeys; }
    const QStringList& indicatorTitleValues() const { return m_indicatorTitleValues; }
    const QList<QColor>& indicatorTitleColors() const { return m_indicatorTitleColors; }

    void processTextStyle();

    // "%.2f".
    static QString dealString(double number);
    // The colour at 15 % of its opacity.
    static QColor ligterColor(const QColor& colour);
    static QString toPercent(const QString& text);
    static QString withUnit(const QString& text);

protected:
    MovingAverageTitleModel(const QVariantMap& data, const KLineMASettings& settings);

    // The given settings, or the current ones of KLineSettingManager.
    static std::shared_ptr<const KLineSettingEntity> settingsOrCurrent(
        std::shared_ptr<const KLineSettingEntity> settings);
    // Names and colours are built only when periods and colours agree in count.
    bool periodsMatchColours() const;
    // Name and colour of every shown line, the name `prefix` and its period.
    void appendShownLines(const QString& prefix);
    // "<name><separator><value>" of every shown line among the first `lineCount`: names
    // from item `firstItem` on, values from `firstValue` on.
    void appendShownLineTexts(const QString& prefix, qsizetype lineCount, qsizetype firstItem, qsizetype firstValue,
                              const QString& separator);

    QVariantMap m_dataDic;
    KLineMASettings m_settings;
    QStringList m_indicatorTitleKeys;
    QStringList m_indicatorTitleValues;
    QList<QColor> m_indicatorTitleColors;
    QStringList m_texts;
    QList<ChartTextStyle> m_textStyles;
};
