#pragma once

#include <QVariantMap>

// Told by the all-sectors list of each sector that becomes selected. The map holds "linkCode"
// (the sector's stock key) and "name", ending at the first missing one; isDPFX is true for the
// market-trend sectors. The list holds its delegate weakly, as a QObject that also takes this
// interface; any other object may be the delegate and is told nothing.
class HangYeBanKuaiDidChangedDelegate
{
public:
    virtual ~HangYeBanKuaiDidChangedDelegate() = default;

    virtual void requestForHangYeGeGuWithLinkCode(const QVariantMap& sector, bool isDPFX) = 0;
};
