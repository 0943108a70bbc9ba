#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/CurveObject.h"
#include "Platform/ChartTheme.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CapitalPieChart;
class CapitalPieViewModel;
class MacDataService;
class PCDBFileDataModel;

// The capital-flow chart of one stock or sector: asks the quote server for today's
// amounts by order size, subscribes to their pushes, and hands the figures of its view
// model to its drawing item as a pie curve and a bar curve.
//
// A host sets stockCode and market, then calls requestData and order, and deleteOrder
// when the chart is left. The snapshot always goes under one fixed instance; pushes arrive
// under the push request's id. Replies and pushes are taken only for the whole stock key
// (market and code); codes and markets that could not stand in a request send nothing.
// The drawing item, the theme and an empty view model come when the view is first shown;
// the item is rendered again, with the figures it shows, whenever the view's size changes.
// Destroying the view takes it off the data service and sends nothing. Main thread only.
class CapitalPieChartView : public QVBaseView, public ReceiveDispatchData
{
    Q_OBJECT

public:
    // A null service means the shared one.
    explicit CapitalPieChartView(QWidget* parent = nullptr, MacDataService* dataService = nullptr);
    ~CapitalPieChartView() override;

    QString stockCode() const { return m_stockCode; }
    void setStockCode(const QString& code) { m_stockCode = code; }
    QString market() const { return m_market; }
    void setMarket(const QString& market) { m_market = market; }
    CapitalPieViewModel* viewModel() const { return m_viewModel.get(); }
    CapitalPieChart* plotItem() const { return m_plotItem.get(); }
    // The item renders with its own look.
    std::optional<ChartTheme> currentTheme() const { return std::nullopt; }

    void requestData();
    void order();
    void deleteOrder();

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;
    void processCurveData(const PCDBFileDataModel& reply, long packetType);
    void makeCurves();
    // Installs a drawing item (null: none), killing the old one's graphs.
    void resetPlotItem(std::unique_ptr<CapitalPieChart> plotItem);

    void resetThemeToWhite();
    void resetThemeToBlack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The item lays its areas out at render time: a new size renders it again.
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool canRequest() const;
    bool isOwnStock(const PCDBFileDataModel& reply) const;
    void write(const QString& text, long instance);
    void redraw();
    void installPlotItem();
    void applyCurrentTheme();
    void addMyTrackingArea();

    MacDataService* m_dataService;
    QString m_stockCode = QStringLiteral("");
    QString m_market = QStringLiteral("");
    std::unique_ptr<CapitalPieViewModel> m_viewModel;
    std::unique_ptr<CapitalPieChart> m_plotItem;
};
