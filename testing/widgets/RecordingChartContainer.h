#pragma once

#include "RecordingIndexChart.h"

#include <QObject>
#include <QStringList>

// A page container as its chart state bars' callbacks see it: one chart with an indicator panel
// and the two ex-rights operations, recorded in `calls` by name.
class RecordingChartContainer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    RecordingIndexChart* indexChart() { return &chart; }
    void switchEX_RightState() { calls.append(QStringLiteral("switchEX_RightState")); }
    void EX_RightSubMenuClick() { calls.append(QStringLiteral("EX_RightSubMenuClick")); }

    RecordingIndexChart chart;
    QStringList calls;
};
