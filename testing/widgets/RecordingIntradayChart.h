#pragma once

#include "RecordingPageChart.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageIntradayChart.h"

// The intraday chart double: "fenshi requestData 600000 USHA".
class RecordingIntradayChart : public RecordingPageChart<PageIntradayChart>
{
public:
    explicit RecordingIntradayChart(QStringList* log)
        : RecordingPageChart(QStringLiteral("fenshi"), log)
    {
    }

    void requestData() override { note(QStringLiteral("requestData ") + stock()); }
    void setInstanceId(int id) override { instanceId = id; }

    int instanceId = 0;
};
