#pragma once

#include "RecordingPageChart.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageKLineChart.h"

// The candlestick chart double: "kline requestData 600000 USHA 5"; the title data is kept.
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

    QVariantList titleDataArray;
};
