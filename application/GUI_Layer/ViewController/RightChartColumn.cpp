/*
 * Builds and drives a page's right chart column: a title area, an upper intraday chart, and a
 * lower chart that is either a second intraday chart or a day K-line. setViewForRightView creates
 * the column controller and its title view; setRightTopView and setRightBottomView then create the
 * charts through the parts factory and place them in the controller's areas. requestAllFenShiView
 * and refreshRightView point the charts at a selected record and send its title record to the
 * title block. showAndHideRightView slides the column in and out by the pane's width. Charts that
 * never got an area are freed by the destructor.
 */
#include "GUI_Layer/ViewController/RightChartColumn.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/ContainerPartsFactory.h"
#include "GUI_Layer/ViewController/RightCustomViewForFKController.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"
#include "Platform/MainQueue.h"
#include "Public/QVTools.h"

namespace {

// A selection record holds at least the code, market, table key and title list, at indices 0 to 3.
constexpr int RecordEntries = 4;
// A whole title record has six entries, the last being the stock's market.
constexpr int TitleEntries = 6;

// A list's title record ends before its first missing value (the US China-concept and
// well-known lists stop after the price until a push brings the change), and the header shows
// whole records only. Completed with the no-value mark and the stock's market, the header
// names every stock the charts show.
QVariantList wholeTitleRecord(const QVariantList& title, const QVariant& market)
{
    // Titles with fewer than two entries, already whole ones, and ones not led by a string pass
    // unchanged. For example, ["X", 12.3] is padded with two NoValue marks to five entries, then
    // gets the market as the sixth.
    if (title.size() < 2 || title.size() >= TitleEntries || title.at(0).typeId() != QMetaType::QString)
        return title;
    QVariantList whole = title;
    while (whole.size() < TitleEntries - 1)
        whole.append(QuoteDataTypeIds::NoValue);
    whole.append(market);
    return whole;
}

// Five dashes: the header's look before any row is selected.
QVariantList placeholderTitleRecord()
{
    return QVariantList(5, QStringLiteral("-"));
}

using Reference = RightChartColumn::Reference;

// The index charted beside a stock of this market; the code lists are built once, on the first
// call.
std::optional<Reference> marketReference(const QString& market)
{
    static const QStringList shanghai{QStringLiteral("USHA"), QStringLiteral("USHI"), QStringLiteral("URFI"),
                                      QStringLiteral("USHT"), QStringLiteral("USHJ"), QStringLiteral("USHD")};
    static const QStringList shenzhen{QStringLiteral("USZA"), QStringLiteral("USZI"), QStringLiteral("USZJ"),
                                      QStringLiteral("USZD")};
    if (shanghai.contains(market))
        return Reference{QStringLiteral("1A0001"), QStringLiteral("USHI"), QStringLiteral("上证指数 1A0001")};
    if (shenzhen.contains(market))
        return Reference{QStringLiteral("399001"), QStringLiteral("USZI"), QStringLiteral("深证成指 399001")};
    if (QVTools::isMeiGuMarket(market))
        return Reference{QStringLiteral("DJI"), QStringLiteral("UFII"), QStringLiteral("道琼斯工业平均指数 DJI")};
    if (QVTools::isHongKongMarket(market))
        return Reference{QStringLiteral("HSI"), QStringLiteral("UHKI"), QStringLiteral("恒生指数 HSI")};
    return std::nullopt;
}

// The index an index-futures contract follows, by the first two characters of its code.
std::optional<Reference> contractReference(const QString& code)
{
    // Only the prefix is tested, so "IF2406" and "IF2409" both map to the same index.
    if (code.startsWith(QStringLiteral("IF")))
        return Reference{QStringLiteral("399300"), QStringLiteral("USZI"), QStringLiteral("沪深300 399300")};
    if (code.startsWith(QStringLiteral("IH")))
        return Reference{QStringLiteral("1B0016"), QStringLiteral("USHI"), QStringLiteral("上证50 1B0016")};
    if (code.startsWith(QStringLiteral("IC")))
        return Reference{QStringLiteral("1B0905"), QStringLiteral("USHI"), QStringLiteral("中证500 1B0905")};
    return std::nullopt;
}

} // namespace

// Skips charts not yet created, visiting upper intraday, lower intraday, then K-line.
template <typename Action>
void RightChartColumn::forEachChart(Action action) const
{
    if (m_fenShiView)
        action(*m_fenShiView);
    if (m_lowerFenShiView)
        action(*m_lowerFenShiView);
    if (m_kLineView)
        action(*m_kLineView);
}

// The market rules win over the code prefixes when both would match.
std::optional<RightChartColumn::Reference> RightChartColumn::referenceIndex(const QString& market, const QString& code)
{
    // No market rule names the index-futures market, so the prefixes reach its contracts.
    if (const std::optional<Reference> byMarket = marketReference(market))
        return byMarket;
    return contractReference(code);
}

RightChartColumn::RightChartColumn(const Setup& setup, ContainerPartsFactory& parts, QObject* parent)
    : QObject(parent)
    , m_setup(setup)
    , m_parts(parts)
{
}

// Charts never placed in an area have no parent to free them.
RightChartColumn::~RightChartColumn()
{
    forEachChart([](auto& chart) {
        if (!chart.parent())
            delete &chart;
    });
}

FenshiGraphView* RightChartColumn::fenShiView() const
{
    return m_fenShiView;
}

FenshiGraphView* RightChartColumn::lowerFenShiView() const
{
    return m_lowerFenShiView;
}

KlineGraphView* RightChartColumn::kLineView() const
{
    return m_kLineView;
}

// The slide distance is the right pane's width at this call, so the frame must be laid out before
// this.
void RightChartColumn::initObjects(QVBaseView* viewForTable, QVBaseView* rightView)
{
    m_viewForTable = viewForTable;
    m_rightView = rightView;
    m_deltaX = FrameConversion::frame(rightView).width();
    if (!rightView)
        return;
    // The left border separates the column from the table beside it.
    rightView->setLeftBorder(true);
    rightView->setBorderWidth(2.0);
    rightView->setBorderColor(QColor(204, 211, 217));
}

void RightChartColumn::setViewForRightView()
{
    // Created once; later calls reuse the controller and only re-place its view.
    if (!m_columnController)
        m_columnController = new RightCustomViewForFKController(this);
    if (m_rightView) {
        QWidget* column = m_columnController->view();
        fillArea(column, m_rightView);
    }
    // The header shows dashes until the first record arrives.
    callTitleBlock(placeholderTitleRecord());
    QVBaseView* titleArea = m_columnController->indexTitleView();
    // SectorAndMember pages get the stock header; every other arrangement gets the index caption.
    if (m_setup.arrangement == Arrangement::SectorAndMember)
        addStockTitleView(titleArea);
    else
        addIndexTitleView(titleArea);
}

void RightChartColumn::addIndexTitleView(QVBaseView* area)
{
    if (!m_indexTitleView)
        m_indexTitleView = new IndexTitleView(this);
    m_indexTitleView->updateIndexTitleView(QStringLiteral("--"));
    // The IntradayAndKLine arrangement hides the newest-value and average-line fields.
    if (m_setup.arrangement == Arrangement::IntradayAndKLine) {
        m_indexTitleView->newestIdentifierTF()->setHidden(true);
        m_indexTitleView->averageLineTypeTF()->setHidden(true);
    }
    fillArea(m_indexTitleView->view(), area);
}

// The header draws top and bottom borders in the column, in place of its own left one.
void RightChartColumn::addStockTitleView(QVBaseView* area)
{
    if (!m_stockTitleView)
        m_stockTitleView = new FKTitleViewController(this);
    QVBaseView* header = m_stockTitleView->fkTitleView();
    header->setLeftBorder(false);
    header->setTopBorder(true);
    header->setBottomBorder(true);
    header->setBorderWidth(1.0);
    header->setBorderColor(QColor(212, 221, 226));
    fillArea(m_stockTitleView->view(), area);
    m_stockTitleView->reloadTitleView(placeholderTitleRecord());
}

// Later calls keep the chart and only reapply the instance id and placement. Without a controller
// the area is null, so the chart stays unparented and the destructor frees it.
void RightChartColumn::setRightTopView()
{
    if (!m_fenShiView)
        m_fenShiView = m_parts.createFenshiGraphView();
    m_fenShiView->setInstanceId(qint32(m_setup.upperInstanceId));
    fillArea(m_fenShiView, m_columnController ? m_columnController->rightTopViewForF() : nullptr);
}

void RightChartColumn::setRightBottomView()
{
    QVBaseView* area = m_columnController ? m_columnController->rightBottomViewForK() : nullptr;
    // Builds only the lower chart kind that lowerIsIntraday selects; the other stays null.
    if (lowerIsIntraday()) {
        if (!m_lowerFenShiView)
            m_lowerFenShiView = m_parts.createFenshiGraphView();
        m_lowerFenShiView->setInstanceId(qint32(m_setup.lowerInstanceId));
        fillArea(m_lowerFenShiView, area);
        return;
    }
    if (!m_kLineView)
        m_kLineView = newKLineView();
    m_kLineView->setInstanceId(qint32(m_setup.lowerInstanceId));
    // The column's K-line has its settings button and index title disabled.
    m_kLineView->setDisableKLineSettingBtn(true);
    m_kLineView->setDisableKLineIndexTitle(true);
    fillArea(m_kLineView, area);
}

// A null area leaves the view unplaced rather than failing.
void RightChartColumn::fillArea(QWidget* view, QVBaseView* area)
{
    if (area)
        AutoresizingMask::fill(view, area);
}

// An empty block is ignored, so a block once set cannot be cleared here.
void RightChartColumn::setReloadFSTitleBlock(const TitleBlock& block)
{
    if (block)
        m_reloadFSTitleBlock = block;
}

void RightChartColumn::callTitleBlock(const QVariantList& titleRecord) const
{
    if (m_reloadFSTitleBlock)
        m_reloadFSTitleBlock(titleRecord);
}

void RightChartColumn::showCaption(const QString& caption)
{
    if (m_indexTitleView)
        m_indexTitleView->updateIndexTitleView(caption);
}

// Creates the charts the record handlers dereference, without placing them, using the same
// lower-chart choice as setRightBottomView.
void RightChartColumn::ensureCharts()
{
    if (!m_fenShiView)
        m_fenShiView = m_parts.createFenshiGraphView();
    if (lowerIsIntraday()) {
        if (!m_lowerFenShiView)
            m_lowerFenShiView = m_parts.createFenshiGraphView();
    } else if (!m_kLineView) {
        m_kLineView = newKLineView();
    }
}

// The chart comes with a stock of its own; the column's charts hold none until a row is
// selected, so that they send nothing before.
KlineGraphView* RightChartColumn::newKLineView()
{
    KlineGraphView* chart = m_parts.createKlineGraphView();
    chart->setStockCode(QString());
    chart->setMarket(QString());
    return chart;
}

// The upper chart follows the record's stock, and the lower intraday chart follows the reference
// index. Without a reference, the lower chart keeps its earlier stock, though its order is still
// deleted. Every chart's data is then requested again.
void RightChartColumn::requestAllFenShiView(const QVariantList& record)
{
    if (record.size() < RecordEntries)
        return;
    const QString code = record.at(0).toString();
    const QString market = record.at(1).toString();
    // The record's market is appended to complete the title record, so the header names the
    // stock's market.
    callTitleBlock(wholeTitleRecord(record.at(3).toList(), record.at(1)));
    ensureCharts();
    m_fenShiView->deleteOrder();
    m_fenShiView->setStockCode(code);
    m_fenShiView->setMarket(market);
    m_lowerFenShiView->deleteOrder();
    if (const std::optional<Reference> reference =
            m_setup.referenceRule ? m_setup.referenceRule(market, code) : std::nullopt) {
        m_lowerFenShiView->setStockCode(reference->code);
        m_lowerFenShiView->setMarket(reference->market);
        showCaption(reference->caption);
    }
    refreshFenShiKLineView();
}

void RightChartColumn::refreshRightView(const QVariantList& record)
{
    // Records with a non-list title, an empty title, or a key outside ownTableKeys are ignored, so
    // the column reacts only to the tables it is set up for.
    if (record.size() < RecordEntries || record.at(3).typeId() != QMetaType::QVariantList)
        return;
    const QVariantList titleRecord = record.at(3).toList();
    if (titleRecord.isEmpty() || !m_setup.ownTableKeys.contains(entryText(record, 2)))
        return;
    const QString code = entryText(record, 0);
    const QString market = entryText(record, 1);
    callTitleBlock(wholeTitleRecord(titleRecord, record.at(1)));
    ensureCharts();
    // Only the upper intraday chart and the K-line follow the stock here; the caption shows the
    // day-line label with the title's first entry.
    pointFenShiView(*m_fenShiView, code, market);
    m_kLineView->deleteOrder();
    m_kLineView->setStockCode(code);
    m_kLineView->setMarket(market);
    // The day-cycle data is requested before order is called on the new stock.
    m_kLineView->requestData(DayCycle);
    m_kLineView->order();
    showCaption(QStringLiteral(" 日线 %1").arg(entryText(titleRecord, 0)));
}

// With textEntriesOnly set, a non-string entry reads as empty instead of being converted. For
// example, the number 600000 gives "" rather than "600000".
QString RightChartColumn::entryText(const QVariantList& list, qsizetype index) const
{
    const QVariant& entry = list.at(index);
    if (m_setup.textEntriesOnly && entry.typeId() != QMetaType::QString)
        return QString();
    return entry.toString();
}

void RightChartColumn::pointFenShiView(FenshiGraphView& chart, const QString& code, const QString& market)
{
    // The old order is cancelled before the code changes, so it is dropped under the old stock.
    chart.deleteOrder();
    chart.setStockCode(code);
    chart.setMarket(market);
    chart.requestData();
}

void RightChartColumn::refreshFenShiKLineView()
{
    if (m_fenShiView)
        m_fenShiView->requestData();
    if (m_lowerFenShiView)
        m_lowerFenShiView->requestData();
    if (m_kLineView)
        m_kLineView->requestData(DayCycle);
}

void RightChartColumn::setAlsoWidenedViews(const QList<QWidget*>& views)
{
    // Kept as guarded pointers, so views destroyed later are skipped by the null check in
    // showAndHideRightView.
    m_alsoWidened.clear();
    for (QWidget* view : views)
        m_alsoWidened.append(view);
}

// The platform's zero-length animation group: the frames change at once, and the group's
// completion, queued behind it, ends the animation.
void RightChartColumn::showAndHideRightView()
{
    // A call made before the queued completion has run is dropped, so the frames cannot shift
    // twice.
    if (m_isDuringAnimation)
        return;
    const auto widen = [this](QWidget* view) {
        if (!view)
            return;
        QRectF frame = FrameConversion::frame(view);
        // With a 300-wide pane, the first call widens the table by 300 and moves the pane 300 to
        // the right. The sign then flips, so the next call shrinks the table and moves the pane
        // back by 300.
        frame.setWidth(frame.width() + m_deltaX);
        FrameConversion::place(view, frame);
    };
    widen(m_viewForTable);
    for (const QPointer<QWidget>& view : std::as_const(m_alsoWidened))
        widen(view);
    if (m_rightView)
        FrameConversion::place(m_rightView, FrameConversion::frame(m_rightView).translated(m_deltaX, 0));
    m_isDuringAnimation = true;
    // The guard lets the queued completion run harmlessly if the column is destroyed first.
    MainQueue::post([self = QPointer(this)] {
        if (self)
            self->m_isDuringAnimation = false;
    });
    m_deltaX = -m_deltaX;
}

void RightChartColumn::viewWillAppear()
{
    // The pending flag is consumed, so the slide runs once per request.
    if (!m_shouldChangeRightViewState)
        return;
    m_shouldChangeRightViewState = false;
    showAndHideRightView();
}

// A chart whose curve is still on its way would subscribe when it arrived: it is cancelled
// and taken off the service as soon as it holds a code, not only once it has data.
void RightChartColumn::deleteOrderForRightView()
{
    MacDataService& service = m_parts.dataService();
    forEachChart([&service](auto& chart) {
        // Charts without a code are skipped, since they have sent nothing.
        if (chart.stockCode().isEmpty())
            return;
        chart.deleteOrder();
        service.removeObjectFromMapTable(&chart);
    });
}

void RightChartColumn::resetViewsTheme(QWidget* containerView)
{
    if (!containerView)
        return;
    // Only direct QVBaseView children turn white; views nested deeper keep their colour.
    for (QVBaseView* view : containerView->findChildren<QVBaseView*>(Qt::FindDirectChildrenOnly)) {
        view->setBackgroundColor(QColor(255, 255, 255));
        view->update();
    }
}

void RightChartColumn::resetSubViewsThemeToWhite()
{
    // The index title view is not rethemed; only the charts and the stock header are.
    forEachChart([](auto& chart) { chart.resetThemeToWhite(); });
    if (m_stockTitleView)
        m_stockTitleView->resetThemeToWhite();
}

void RightChartColumn::resetSubViewsThemeToBlack()
{
    forEachChart([](auto& chart) { chart.resetThemeToBlack(); });
    if (m_stockTitleView)
        m_stockTitleView->resetThemeToBlack();
}
