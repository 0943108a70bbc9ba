/*
 * Builds, archives and restores the chart's four moving-average groups: current and default
 * settings for the price lines and for the volume lines. Every constructor and setter passes its
 * group through orEmpty(), so none of the four pointers is ever null and readers may dereference
 * them directly. encode() writes each group with archived() under its own key, putting "VOL"
 * before the volume keys. decode() needs all four keys to hold maps and restores each group into a
 * fresh shared object.
 */
#include "Public/KLineSettingEntity.h"

namespace {

const QString OhlcSettingKey = QStringLiteral("KLine_OHLCMA_SETTING_KEY");
const QString OhlcDefaultKey = QStringLiteral("KLine_OHLCMA_DEFAULT_SETTING_KEY");
const QString VolSettingKey = QStringLiteral("KLine_VOLMA_SETTING_KEY");
const QString VolDefaultKey = QStringLiteral("KLine_VOLMA_DEFAULT_SETTING_KEY");
const QString VolumePrefix = QStringLiteral("VOL");

// Line colours in order; the volume lines use the first five.
const QColor LineColors[] = {
    QColor(255, 179, 0), QColor(0, 150, 255), QColor(255, 0, 186), QColor(0, 206, 230),
    QColor(252, 95, 0),  QColor(68, 169, 80), QColor(233, 51, 51), QColor(30, 50, 65),
};

// Shown lines carry their periods; the hidden ones after them carry the period 1.
KLineMASettings defaults(const QList<int>& shownPeriods, int lineCount)
{
    // lineCount must not exceed the eight entries of LineColors, and the price group uses all
    // eight. Example, the price defaults: periods 5, 10, 20, 30, 60, 1, 1, 1, flags 1, 1, 1, 1, 1,
    // 0, 0, 0 and widths all 1.
    KLineMASettings settings;
    for (int line = 0; line < lineCount; ++line) {
        const bool shown = line < shownPeriods.size();
        settings.paramValues.append(shown ? shownPeriods[line] : 1);
        settings.indexLine.append(shown ? 1 : 0);
        settings.borderSize.append(1);
        settings.colorWell.append(LineColors[line]);
    }
    return settings;
}

KLineSettingEntity::Dictionary orEmpty(KLineSettingEntity::Dictionary dictionary)
{
    // A null group becomes a new empty one; a non-null pointer is kept as given and stays shared
    // with the caller.
    return dictionary ? std::move(dictionary) : std::make_shared<KLineMASettings>();
}

std::optional<KLineMASettings> decoded(const QVariantMap& archived, const QString& key, const QString& prefix)
{
    const QVariant value = archived.value(key);
    // A missing key gives an invalid QVariant and fails here, as does a value of any other type.
    // An empty map decodes to the empty group.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return KLineMASettings::unarchived(value.toMap(), prefix);
}

} // namespace

// The current groups start null and so become empty through orEmpty(); KLineSettingManager
// replaces them with copies of the defaults when it checks the entity.
KLineSettingEntity::KLineSettingEntity()
    : KLineSettingEntity(nullptr, std::make_shared<KLineMASettings>(builtInPriceDefaults()), nullptr,
                         std::make_shared<KLineMASettings>(builtInVolumeDefaults()))
{
}

KLineSettingEntity::KLineSettingEntity(Dictionary ohlcSetting, Dictionary ohlcDefault, Dictionary volSetting,
                                       Dictionary volDefault)
    : m_ohlcSetting(orEmpty(std::move(ohlcSetting)))
    , m_ohlcDefault(orEmpty(std::move(ohlcDefault)))
    , m_volSetting(orEmpty(std::move(volSetting)))
    , m_volDefault(orEmpty(std::move(volDefault)))
{
}

KLineMASettings KLineSettingEntity::builtInPriceDefaults()
{
    // Five shown periods spread over eight price lines. The volume defaults below show 5 and 10
    // over five lines, giving periods 5, 10, 1, 1, 1.
    return defaults({5, 10, 20, 30, 60}, PriceLineCount);
}

KLineMASettings KLineSettingEntity::builtInVolumeDefaults()
{
    return defaults({5, 10}, VolumeLineCount);
}

QVariantMap KLineSettingEntity::encode() const
{
    return {
        {OhlcSettingKey, m_ohlcSetting->archived(QString())},
        {OhlcDefaultKey, m_ohlcDefault->archived(QString())},
        {VolSettingKey, m_volSetting->archived(VolumePrefix)},
        {VolDefaultKey, m_volDefault->archived(VolumePrefix)},
    };
}

std::optional<KLineSettingEntity> KLineSettingEntity::decode(const QVariant& archived)
{
    if (archived.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = archived.toMap();
    const auto ohlcSetting = decoded(map, OhlcSettingKey, QString());
    const auto ohlcDefault = decoded(map, OhlcDefaultKey, QString());
    const auto volSetting = decoded(map, VolSettingKey, VolumePrefix);
    const auto volDefault = decoded(map, VolDefaultKey, VolumePrefix);
    if (!ohlcSetting || !ohlcDefault || !volSetting || !volDefault)
        return std::nullopt;
    // Each decoded group gets a new shared object, so at first the entity shares its dictionaries
    // with nothing else.
    return KLineSettingEntity(std::make_shared<KLineMASettings>(*ohlcSetting),
                              std::make_shared<KLineMASettings>(*ohlcDefault),
                              std::make_shared<KLineMASettings>(*volSetting),
                              std::make_shared<KLineMASettings>(*volDefault));
}

void KLineSettingEntity::setKLineOHLCMASettingMDic(Dictionary dictionary)
{
    m_ohlcSetting = orEmpty(std::move(dictionary));
}

void KLineSettingEntity::setKLineOHLCMADefaultSettingDic(Dictionary dictionary)
{
    m_ohlcDefault = orEmpty(std::move(dictionary));
}

void KLineSettingEntity::setKLineVOLMASettingMDic(Dictionary dictionary)
{
    m_volSetting = orEmpty(std::move(dictionary));
}

void KLineSettingEntity::setKLineVOLMADefaultSettingDic(Dictionary dictionary)
{
    m_volDefault = orEmpty(std::move(dictionary));
}
