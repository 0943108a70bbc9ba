#pragma once

#include "Public/KLineMASettings.h"

#include <QVariantMap>

#include <memory>
#include <optional>

// The moving-average settings of the candlestick chart: the current settings of the price
// and volume lines and the defaults they are reset to. The four dictionaries are shared
// objects: readers and the settings panes change a current dictionary in place.
//
// Copying an entity shares its dictionaries: a change made through a copy shows in the source
// (a copy cannot be used to undo edits). Setting a null dictionary stores an empty one.
// Main thread only.
class KLineSettingEntity
{
public:
    using Dictionary = std::shared_ptr<KLineMASettings>;

    static constexpr int PriceLineCount = 8;
    static constexpr int VolumeLineCount = 5;

    // Built-in defaults and empty current dictionaries.
    KLineSettingEntity();

    // The archived form: the four dictionaries under "KLine_OHLCMA_SETTING_KEY",
    // "KLine_OHLCMA_DEFAULT_SETTING_KEY", "KLine_VOLMA_SETTING_KEY" and
    // "KLine_VOLMA_DEFAULT_SETTING_KEY".
    QVariantMap encode() const;
    // The archived dictionaries as they are, without built-in defaults; nothing when a key
    // is missing or a dictionary is malformed. Lengths and ranges are not checked here
    // (KLineSettingManager does).
    static std::optional<KLineSettingEntity> decode(const QVariant& archived);

    static KLineMASettings builtInPriceDefaults();
    static KLineMASettings builtInVolumeDefaults();

    const Dictionary& kLineOHLCMASettingMDic() const { return m_ohlcSetting; }
    void setKLineOHLCMASettingMDic(Dictionary dictionary);
    const Dictionary& kLineOHLCMADefaultSettingDic() const { return m_ohlcDefault; }
    void setKLineOHLCMADefaultSettingDic(Dictionary dictionary);
    const Dictionary& kLineVOLMASettingMDic() const { return m_volSetting; }
    void setKLineVOLMASettingMDic(Dictionary dictionary);
    const Dictionary& kLineVOLMADefaultSettingDic() const { return m_volDefault; }
    void setKLineVOLMADefaultSettingDic(Dictionary dictionary);

private:
    KLineSettingEntity(Dictionary ohlcSetting, Dictionary ohlcDefault, Dictionary volSetting, Dictionary volDefault);

    Dictionary m_ohlcSetting;
    Dictionary m_ohlcDefault;
    Dictionary m_volSetting;
    Dictionary m_volDefault;
};
