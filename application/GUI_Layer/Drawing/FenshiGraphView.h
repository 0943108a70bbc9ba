#pragma once

#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/ReceiveDispatchData.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/CurveObject.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageIntradayChart.h"
#include "Platform/ChartTheme.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FenShiViewModel;
class FenshiPlotItem;
class MacDataService;
class PCDBFileDataModel;
class QMenu;
class QMouseEvent;
class SelfStockStore;

// The intraday chart of one stock, today's (kept current by pushed minutes) or a past
// day's: sends the snapshot, curve and push requests, routes the replies to its view
// model, turns the series into curves for its plot item and offers the chart's context
// menu, Tab toggle of the average line and focus report.
//
// A host sets instanceId (100044 when it sets none), stockCode, market and the crosshair
// flags, then calls requestData, order and deleteOrder; for a past day it sets
// currentFenShiType 1 and calls requestHistoryFenShiData. A curve is taken only under
// instanceId, a snapshot only under twice that and a push only of packet type 10101; replies,
// pushes and rows are taken only for the whole stock key (market and code). Codes and markets that could not
// stand in a request send nothing. Destroying the view takes it off the data service;
// it sends nothing then, since a cancel would also end another view's pushes of the code.
// Main thread only.
class FenshiGraphView : public QVBaseView, public ReceiveDispatchData, public PageIntradayChart
{
    Q_OBJECT

public:
    static constexpr std::uint64_t Today = 0;
    static constexpr std::uint64_t PastDay = 1;

    // Null services mean the shared ones.
    explicit FenshiGraphView(QWidget* parent = nullptr, MacDataService* dataService = nullptr,
                             SelfStockStore* selfStock = nullptr);
    ~FenshiGraphView() override;

    QString stockCode() const { return m_stockCode; }
    void setStockCode(const QString& code) override { m_stockCode = code; }
    QString market() const { return m_market; }
    void setMarket(const QString& market) override { m_market = market; }
    bool showCrossLine() const override { return m_showCrossLine; }
    void setShowCrossLine(bool show) override { m_showCrossLine = show; }
    bool showFloatBox() const { return m_showFloatBox; }
    void setShowFloatBox(bool show) override { m_showFloatBox = show; }
    std::uint64_t currentFenShiType() const { return m_currentFenShiType; }
    void setCurrentFenShiType(std::uint64_t type) { m_currentFenShiType = type; }
    bool fenShiHasData() const { return m_fenShiHasData; }
    void setFenShiHasData(bool hasData) { m_fenShiHasData = hasData; }
    bool isIndexGraphHidden() const override { return m_isIndexGraphHidden; }
    void setIsIndexGraphHidden(bool hidden) { m_isIndexGraphHidden = hidden; }
    bool guZhiQiHuoFirstPush() const { return m_guZhiQiHuoFirstPush; }
    // The snapshot's high and low; none before the snapshot (they then count as 0).
    std::optional<double> zuiGao() const { return m_zuiGao; }
    std::optional<double> zuiDi() const { return m_zuiDi; }
    // The shown day's pre-settlement; none after every request.
    std::optional<double> zuoJie() const { return m_zuoJie; }
    FenShiViewModel* viewModel() const { return m_viewModel.get(); }
    FenshiPlotItem* plotItem() const { return m_plotItem.get(); }
    const std::vector<CurveObject>& curvesMArray() const { return m_curvesMArray; }
    // Records of the last index-futures code asked for a past day, under that code.
    const QMap<QString, QList<QuoteRecord>>& zuojieDatasCacheDictionary() const { return m_zuojieDatasCache; }
    void setZuojieDatasCacheDictionary(const QMap<QString, QList<QuoteRecord>>& cache) { m_zuojieDatasCache = cache; }
    QString historyFenshiDateString() const { return m_historyFenshiDateString; }
    // The plot item is rendered without a theme.
    std::optional<ChartTheme> currentTheme() const { return std::nullopt; }

    // Requests.
    QWidget* chartView() override { return this; }
    ReceiveDispatchData* dataRequester() override { return this; }
    void setInstanceId(int instanceId) override { QVBaseView::setInstanceId(instanceId); }
    void requestData() override;
    void sendRequest();
    void requestHistoryFenShiData(const QString& date);
    void order() override;
    void deleteOrder() override;

    // Replies.
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;
    void processCurveData(const PCDBFileDataModel& reply, long packetType);

    // Curves.
    void makeCurves();
    void makeRealTimeLineCurves();
    void makeVolumeCurves();
    void makeLiangBiCurves();
    void makeMACDCurves();
    // Replaces the curve of the same identifier (which moves to the end) or appends it.
    void addCurveObject(const CurveObject& curve);

    // Installs a plot item (null: none), killing the old one's graphs.
    void resetPlotItem(std::unique_ptr<FenshiPlotItem> plotItem);

    // Indicator graph: 0 volume ratio, 1 MACD; other values do nothing.
    void setIndexViewHidden(bool hidden) override;
    void showIndexWithIdentifier(int identifier) override;
    void liangBiDataIsRequired();
    void MACDDataIsRequired();
    bool isCurveHidden(const QString& identifier) const;
    void showCurveWithIdentifier(const QString& identifier);
    void hideCurveWithIdentifier(const QString& identifier);
    void showOrHideAverageCurve();

    // The right-click menu; none for a past day.
    std::unique_ptr<QMenu> contextMenu();

    // Crosshair steps of the host's keys.
    void swipeCrossToLeft() override;
    void swipeCrossToRight() override;
    bool escToCancelCross() override;
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;

    // "HHmm" of an instant in the market's zone (New York for US markets, else Shanghai).
    QString getHHmmDateFromDoubleNumber(double secondsSince1970) const;
    std::optional<double> traversalZuojieDatasCacheForCurrent() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString stockKey() const;
    bool canRequest() const;
    void resetDayState();
    void ensureViewModel();
    void write(const QString& text, long instance);
    void receiveSnapshot(const PCDBFileDataModel& reply);
    bool isFirstPushReRequest(const PCDBFileDataModel& push);
    void redrawWithPreSettlement();
    void setPriceScale();
    void installPlotItem();
    void addMyTrackingArea();
    void mouseDown();
    void pointerDownOnGraphWidget(QWidget* widget, const QMouseEvent& event);
    void rightMouseUp(const QPoint& globalPosition);

    MacDataService* m_dataService;
    SelfStockStore* m_selfStock;
    QString m_stockCode = QStringLiteral("");
    QString m_market = QStringLiteral("");
    std::uint64_t m_currentFenShiType = Today;
    bool m_showCrossLine = false;
    bool m_showFloatBox = false;
    bool m_isIndexGraphHidden = false;
    bool m_fenShiHasData = false;
    bool m_guZhiQiHuoFirstPush = true;
    // Resizes reload the plot only once a curve has been drawn.
    bool m_postsFrameChanges = false;
    std::optional<double> m_zuiGao;
    std::optional<double> m_zuiDi;
    std::optional<double> m_zuoJie;
    std::unique_ptr<FenShiViewModel> m_viewModel;
    std::unique_ptr<FenshiPlotItem> m_plotItem;
    std::vector<CurveObject> m_curvesMArray;
    QMap<QString, QList<QuoteRecord>> m_zuojieDatasCache;
    QString m_historyFenshiDateString;
};
