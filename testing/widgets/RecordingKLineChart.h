#pragma once

#include "RecordingPageChart.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageKLineChart.h"

// The candlestick chart double: "kline requestData 600000 USHA 5", "kline requestExRight 600000 USHA 5
// [fuquan=Q]"; the title data and the ex-rights fragment are kept.
class RecordingKLineChart : public RecordingPageChart<PageKLineChart>
{
public:
    explicit RecordingKLineChart(QStringList* log)
        : RecordingPageChart(QStringLiteral("kline"), log)
    {
    }

    void requestData(std::uint64_t cycle) override
    {
        note(QStringLiteral("requestData %1 %2").arg(stock()).arg(cycle));
    }
    void setTitleDataArray(const QVariantList& titles) override { titleDataArray = titles; }
    void requestExRight(std::uint64_t cycle) override
    {
        note(QStringLiteral("requestExRight %1 %2 [%3]").arg(stock()).arg(cycle).arg(exRightState));
    }
    QString exRightStateStr() const override { return exRightState; }
    void setExRightStateStr(const QString& state) override { exRightState = state; }
    void zoomInKLine() override { note(QStringLiteral("zoomInKLine")); }
    void zoomOutKLine() override { note(QStringLiteral("zoomOutKLine")); }
    void moveKLineWithSteps(std::int32_t steps) override { note(QStringLiteral("moveKLineWithSteps %1").arg(steps)); }
    bool keyDownInGeGuController(const QKeyEvent*) override
    {
        note(QStringLiteral("keyDownInGeGuController"));
        return takesKeys;
    }

    QVariantList titleDataArray;
    QString exRightState;
    // What keyDownInGeGuController answers.
    bool takesKeys = true;
};
