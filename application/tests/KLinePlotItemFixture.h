#pragma once

#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "Platform/ChartGraph.h"
#include "Public/EnvironmentVariablesManager.h"
#include "Public/KLineSettingManager.h"

#include "KLineCurves.h"
#include "TemporaryDocuments.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/RecordTableBuilder.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

namespace kline_fixture {

using Bar = RecordTableBuilder::Bar;

inline qint32 dateNumber(const QDate& date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// A bar time of the minute cycles, packed as the quote records carry it.
inline qint32 packedMinute(const QDateTime& time)
{
    const QDate date = time.date();
    return qint32((time.time().minute()) | (time.time().hour() << 6) | (date.day() << 11) | (date.month() << 16)
                  | ((date.year() - 1900) << 20));
}

// Bars through the real view model with its default settings.
struct Bars
{
    // Day bars from `first`, one every `step` days; closes rise by 0.01.
    std::vector<CurveObject> days(int count, const QDate& first = QDate(2021, 3, 1), int step = 1)
    {
        QList<Bar> bars;
        for (int i = 0; i < count; ++i) {
            const double close = 10 + 0.01 * i;
            bars.append({dateNumber(first.addDays(i * step)), close, close + 0.5, close - 0.5, close, 1000, 1e4, 1});
        }
        return curvesOf(bars);
    }

    // Five-minute bars of `days` trading days from 9:35 to 15:00 (48 a day), from 1 June 2021.
    std::vector<CurveObject> fiveMinutes(int days)
    {
        QList<Bar> bars;
        for (int d = 0; d < days; ++d) {
            const QDateTime open(QDate(2021, 6, 1).addDays(d), QTime(9, 30));
            for (int m = 1; m <= 48; ++m) {
                const QDateTime time = m <= 24 ? open.addSecs(m * 300) : open.addSecs(m * 300 + 90 * 60);
                const double close = 10 + 0.01 * (d * 48 + m);
                bars.append({packedMinute(time), close, close + 0.05, close - 0.05, close, 1000, 1e4, 1});
            }
        }
        return curvesOf(bars);
    }

    std::vector<CurveObject> curvesOf(const QList<Bar>& bars, bool indicators = true)
    {
        KLineViewModel model(&settings, &environment);
        model.setMACDDataIsRequired(indicators);
        model.setKDJDataIsRequired(indicators);
        model.setRSIDDataIsRequired(indicators);
        model.setBOLLDataIsRequired(indicators);
        model.setCCIDataIsRequired(indicators);
        model.initDataModel(PCDBFileDataModel(RecordTableBuilder::bars(bars).build()));
        return kLineCurvesOf(model);
    }

    TemporaryDocuments documents;
    KLineSettingManager settings{KLineSettingManager::defaultFileName()};
    EnvironmentVariablesManager environment;
};

// An item rendered into a view of the size given, as the chart view renders it.
template <typename Item = KLinePlotItem>
struct Chart
{
    explicit Chart(int width = 800, int height = 600, bool disableTitles = false, bool disableButtons = false,
                   EnvironmentVariablesManager* environment = nullptr, NotificationCenter* notifications = nullptr)
        : item(environment, notifications)
    {
        view.resize(width, height);
        view.show();
        item.setDisableAllIndexTitle(disableTitles);
        item.setDisableAllSettingBtn(disableButtons);
        item.setYstepCount(7);
        item.setQuotaSapLineCount(4);
        item.renderInView(&view, std::nullopt, true);
    }

    // The curves of `count` bars, bound as the view hands them over, then reloaded.
    void load(const std::vector<CurveObject>& curves, std::int64_t count)
    {
        item.setCurvesMArray(curves);
        item.setXxias_length(double(count - 1));
        item.setIndexSapLineCount(3);
        item.setKLinePlotItemStateWithBarWidth(5, 2, 80);
        item.reloadData();
    }

    ChartGraph* graph(const char* identifier) const { return item.graphWithIdentifier(identifier); }

    QWidget view;
    Item item;
};

} // namespace kline_fixture
