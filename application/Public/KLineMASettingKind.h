#pragma once

#include "Public/KLineSettingEntity.h"

#include <QString>

// One group of moving averages of the candlestick chart, the eight over the price bars or
// the five over the volume bars: its lines, the bounds of their periods and widths, its
// setting keys, its dictionaries in the settings entity and the key of its reset. The
// settings panes and the settings check both read their group from here.
struct KLineMASettingKind
{
    using Dictionary = KLineSettingEntity::Dictionary;

    int lineCount;
    int periodMax;
    int widthMax;
    // Before "MAparamValues", "MAIndexLine", "MABorderSize" and "MAColorWell".
    QString keyPrefix;
    QString resetKey;
    const Dictionary& (KLineSettingEntity::*settings)() const;
    void (KLineSettingEntity::*setSettings)(Dictionary);
    const Dictionary& (KLineSettingEntity::*defaults)() const;
    void (KLineSettingEntity::*setDefaults)(Dictionary);
    KLineMASettings (*builtInDefaults)();

    QString paramValuesKey() const { return keyPrefix + QStringLiteral("MAparamValues"); }
    QString indexLineKey() const { return keyPrefix + QStringLiteral("MAIndexLine"); }
    QString borderSizeKey() const { return keyPrefix + QStringLiteral("MABorderSize"); }
    QString colorWellKey() const { return keyPrefix + QStringLiteral("MAColorWell"); }

    // Exactly lineCount entries in each list, periods 1 to periodMax, flags 0 or 1, widths
    // 1 to widthMax and valid colours.
    bool fits(const KLineMASettings& settings) const;

    static const KLineMASettingKind& price();
    static const KLineMASettingKind& volume();
};
