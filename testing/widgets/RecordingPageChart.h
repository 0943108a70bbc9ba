#pragma once

#include "RecordingRequester.h"

#include <QStringList>
#include <QWidget>

#include <utility>

// A chart double of a page container (Interface: PageIntradayChart or PageKLineChart): its own
// view, a requester the container takes off the data service, and "<name> <call>" lines in a
// log shared with the other doubles for what it is told to do. The stock and flags are kept;
// the indicator panel starts open. ESC answers whether crossShown was set, and clears it.
template <typename Interface>
class RecordingPageChart : public QWidget, public Interface
{
public:
    RecordingPageChart(const QString& name, QStringList* log)
        : requester(name)
        , m_name(name)
        , m_log(log)
    {
    }

    QWidget* chartView() override { return this; }
    ReceiveDispatchData* dataRequester() override { return &requester; }
    void setStockCode(const QString& code) override { stockCode = code; }
    void setMarket(const QString& market) override { this->market = market; }
    void order() override { note(QStringLiteral("order")); }
    void deleteOrder() override { note(QStringLiteral("deleteOrder")); }
    void setShowCrossLine(bool show) override { crossLineEnabled = show; }
    bool showCrossLine() const override { return crossLineEnabled; }
    void setShowFloatBox(bool show) override { showFloatBox = show; }
    void setIndexViewHidden(bool hidden) override
    {
        indexHidden = hidden;
        note(QStringLiteral("setIndexViewHidden %1").arg(hidden));
    }
    bool isIndexGraphHidden() const override { return indexHidden; }
    void showIndexWithIdentifier(int identifier) override
    {
        note(QStringLiteral("showIndexWithIdentifier %1").arg(identifier));
    }
    void swipeCrossToLeft() override { note(QStringLiteral("swipeCrossToLeft")); }
    void swipeCrossToRight() override { note(QStringLiteral("swipeCrossToRight")); }
    bool escToCancelCross() override
    {
        note(QStringLiteral("escToCancelCross"));
        return std::exchange(crossShown, false);
    }
    void resetThemeToWhite() override { note(QStringLiteral("resetThemeToWhite")); }
    void resetThemeToBlack() override { note(QStringLiteral("resetThemeToBlack")); }

    RecordingRequester requester;
    QString stockCode;
    QString market;
    bool crossLineEnabled = false;
    // A crosshair on the chart, which ESC removes.
    bool crossShown = false;
    bool showFloatBox = false;
    bool indexHidden = false;

protected:
    void note(const QString& call) { m_log->append(m_name + QLatin1Char(' ') + call); }
    QString stock() const { return stockCode + QLatin1Char(' ') + market; }

private:
    QString m_name;
    QStringList* m_log;
};
