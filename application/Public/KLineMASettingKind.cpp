/*
 * Describes the price and volume moving-average groups as two fixed records and checks a settings
 * group against one of them. fits() first rejects a group by list length, so the range checks that
 * follow, and every reader that indexes by line, see lists of exactly lineCount entries. price()
 * and volume() build their record once, on first call, and return the same object afterwards. Its
 * member pointers let callers read and replace either group's dictionaries in a KLineSettingEntity
 * without naming the group.
 */
#include "Public/KLineMASettingKind.h"

#include <algorithm>

namespace {

// True for an empty list; fits() calls it only after the lengths have matched lineCount.
bool within(const QList<int>& values, int low, int high)
{
    return std::all_of(values.begin(), values.end(), [=](int value) { return value >= low && value <= high; });
}

} // namespace

bool KLineMASettingKind::fits(const KLineMASettings& s) const
{
    const qsizetype lines = lineCount;
    if (s.paramValues.size() != lines || s.indexLine.size() != lines || s.borderSize.size() != lines
        || s.colorWell.size() != lines)
        return false;
    // Example for the volume kind: periods 5, 10, 1, 1, 1, flags 1, 1, 0, 0, 0, widths all 1 and
    // five valid colours fit, while a width of 9 or a flag of 2 does not.
    return within(s.paramValues, 1, periodMax) && within(s.indexLine, 0, 1) && within(s.borderSize, 1, widthMax)
           && std::all_of(s.colorWell.begin(), s.colorWell.end(), [](const QColor& colour) { return colour.isValid(); });
}

const KLineMASettingKind& KLineMASettingKind::price()
{
    // The empty prefix makes the price keys the bare "MAparamValues" and so on, while the volume
    // kind below puts "VOL" before them.
    static const KLineMASettingKind kind{KLineSettingEntity::PriceLineCount,
                                         365,
                                         9,
                                         QString(),
                                         QStringLiteral("ResetKLineOHLCMASettingToDefaultKey"),
                                         &KLineSettingEntity::kLineOHLCMASettingMDic,
                                         &KLineSettingEntity::setKLineOHLCMASettingMDic,
                                         &KLineSettingEntity::kLineOHLCMADefaultSettingDic,
                                         &KLineSettingEntity::setKLineOHLCMADefaultSettingDic,
                                         &KLineSettingEntity::builtInPriceDefaults};
    return kind;
}

const KLineMASettingKind& KLineMASettingKind::volume()
{
    static const KLineMASettingKind kind{KLineSettingEntity::VolumeLineCount,
                                         200,
                                         8,
                                         QStringLiteral("VOL"),
                                         QStringLiteral("ResetKLineVOLMASettingToDefaultKey"),
                                         &KLineSettingEntity::kLineVOLMASettingMDic,
                                         &KLineSettingEntity::setKLineVOLMASettingMDic,
                                         &KLineSettingEntity::kLineVOLMADefaultSettingDic,
                                         &KLineSettingEntity::setKLineVOLMADefaultSettingDic,
                                         &KLineSettingEntity::builtInVolumeDefaults};
    return kind;
}
