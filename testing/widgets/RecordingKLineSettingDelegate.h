#pragma once

#include "GUI_Layer/WindowController/KLineSettingDelegate.h"

#include <QList>
#include <QObject>

#include <ostream>

// Keeps every change the settings window reports, in order.
class RecordingKLineSettingDelegate final : public QObject, public KLineSettingDelegate
{
    Q_OBJECT

public:
    struct Report
    {
        QString key;
        std::uint64_t index;
        QVariant value;
        std::uint64_t settingType;
        bool operator==(const Report&) const = default;
        friend void PrintTo(const Report& report, std::ostream* out)
        {
            *out << "(" << report.key.toStdString() << ", " << report.index << ", "
                 << report.value.toString().toStdString() << ", " << report.settingType << ")";
        }
    };

    void KLineSettingCallBack(const QString& key, std::uint64_t index, const QVariant& value,
                              std::uint64_t indexSettingType) override
    {
        reports.append({key, index, value, indexSettingType});
    }

    QList<Report> reports;
};
