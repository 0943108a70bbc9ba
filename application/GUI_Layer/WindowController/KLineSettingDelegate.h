#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

// The receiver of the moving-average settings window's changes (the candlestick chart
// view): each change a pane reports, with the kind of setting shown (0 the price
// averages, 1 the volume averages). Keys, indexes and values are the panes' reports
// (KLineMASettingPane). The window watches its delegate, so a delegate is a QObject too.
class KLineSettingDelegate
{
public:
    virtual ~KLineSettingDelegate() = default;

    virtual void KLineSettingCallBack(const QString& key, std::uint64_t index, const QVariant& value,
                                      std::uint64_t indexSettingType) = 0;
};
