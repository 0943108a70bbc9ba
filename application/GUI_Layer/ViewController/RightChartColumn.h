#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>

class ContainerPartsFactory;
class FKTitleViewController;
class FenshiGraphView;
class IndexTitleView;
class KlineGraphView;
class QVBaseView;
class QWidget;
class RightCustomViewForFKController;

// The right chart column of a list container, written once and configured by each container:
// it follows the row selected in the container's list with two charts and a title strip, can be
// collapsed so that the list takes the whole width, and cancels its charts' pushes when the
// container leaves the screen. The container keeps the list area and the column area (its
// layout's outlets) and hands them over in initObjects.
//
// Three arrangements: the selected stock's intraday chart above a reference index's intraday
// chart (the reference and the strip's caption come from the container's rule), or the
// selected stock's intraday chart above its day candlestick chart (the strip shows " 日线 " and
// the name; only records of the container's own lists are taken), or the sector container's
// stock title header (FKTitleViewController) over two intraday charts that the container points
// itself, the chosen sector's above and a member stock's below.
//
// List selection record: [code, market, table key, title record]; title record: [name, code,
// latest, change %, change, market], ending early at a missing value.
//
// Contract: GUI thread only. The charts are made through the container's factory; collapsing
// sets the frames at once and takes the next toggle only after a queued completion has run.
class RightChartColumn : public QObject
{
    Q_OBJECT

public:
    enum class Arrangement { StockAndReference, IntradayAndKLine, SectorAndMember };

    struct Reference
    {
        QString code;
        QString market;
        QString caption;
    };
    // The reference index of a selected stock; none keeps the one shown.
    using ReferenceRule = std::function<std::optional<Reference>(const QString& market, const QString& code)>;
    using TitleBlock = std::function<void(const QVariantList& titleRecord)>;

    struct Setup
    {
        Arrangement arrangement = Arrangement::IntradayAndKLine;
        long upperInstanceId = 0;
        long lowerInstanceId = 0;
        // IntradayAndKLine: the table keys of the container's own lists.
        QStringList ownTableKeys;
        // StockAndReference: the reference rule.
        ReferenceRule referenceRule;
        // IntradayAndKLine: the code, market, key and name are taken only when they are texts,
        // the empty text otherwise (so that charts of a wrong entry send nothing).
        bool textEntriesOnly = false;
    };

    static constexpr std::uint64_t DayCycle = 5;

    // The reference index of the self-stock containers: by market (Shanghai, Shenzhen, US, Hong
    // Kong); only a market no rule names (the index futures among them) goes by the contract's
    // prefix (IF, IH, IC), so that a US ticker beginning "IC" keeps the Dow Jones index. None:
    // keep the reference shown.
    static std::optional<Reference> referenceIndex(const QString& market, const QString& code);

    RightChartColumn(const Setup& setup, ContainerPartsFactory& parts, QObject* parent = nullptr);
    ~RightChartColumn() override;

    // Building, in this order (the container's loading).
    // deltaX := the column area's width (0 without one); the column area gets its left border.
    void initObjects(QVBaseView* viewForTable, QVBaseView* rightView);
    void setViewForRightView();
    void setRightTopView();
    void setRightBottomView();

    const TitleBlock& reloadFSTitleBlock() const { return m_reloadFSTitleBlock; }
    // An empty block keeps the one held.
    void setReloadFSTitleBlock(const TitleBlock& block);

    // Following a selected row, in the container's arrangement.
    void requestAllFenShiView(const QVariantList& record);
    void refreshRightView(const QVariantList& record);
    // An intraday chart of the column moved to a stock: its pushes for the stock it held are
    // cancelled, then it asks for the new one.
    static void pointFenShiView(FenshiGraphView& chart, const QString& code, const QString& market);
    // Hands a title record to the page's title header, when a block is set.
    void callTitleBlock(const QVariantList& titleRecord) const;
    // Asks both charts again for the codes they hold; a chart without a code sends nothing.
    void refreshFenShiKLineView();

    void showAndHideRightView();
    bool shouldChangeRightViewState() const { return m_shouldChangeRightViewState; }
    void setShouldChangeRightViewState(bool pending) { m_shouldChangeRightViewState = pending; }
    // The container's appearing: a pending toggle runs now.
    void viewWillAppear();
    // Views widened along with the list (a menu bar, a tips area).
    void setAlsoWidenedViews(const QList<QWidget*>& views);

    // Leaving: every chart that holds a code cancels its pushes and leaves the data service,
    // whether its data has arrived or not.
    void deleteOrderForRightView();

    // Themes: the container's direct subviews turn white in both themes; the charts and the
    // stock title header take the theme.
    static void resetViewsTheme(QWidget* containerView);
    void resetSubViewsThemeToWhite();
    void resetSubViewsThemeToBlack();

    RightCustomViewForFKController* rightCustomViewForFKVC() const { return m_columnController; }
    // The title strip, or in the sector arrangement the stock title header; the other is null.
    IndexTitleView* indexTitleView() const { return m_indexTitleView; }
    FKTitleViewController* stockTitleView() const { return m_stockTitleView; }
    FenshiGraphView* fenShiView() const;
    // The lower chart of the arrangement; the other is null.
    FenshiGraphView* lowerFenShiView() const;
    KlineGraphView* kLineView() const;
    double deltaX() const { return m_deltaX; }
    bool isDuringAnimation() const { return m_isDuringAnimation; }
    const Setup& setup() const { return m_setup; }

private:
    void ensureCharts();
    KlineGraphView* newKLineView();
    void fillArea(QWidget* view, QVBaseView* area);
    void addIndexTitleView(QVBaseView* area);
    void addStockTitleView(QVBaseView* area);
    // Whether the lower chart is an intraday chart rather than a candlestick chart.
    bool lowerIsIntraday() const { return m_setup.arrangement != Arrangement::IntradayAndKLine; }
    void showCaption(const QString& caption);
    // The entry as text, under the setup's rule.
    QString entryText(const QVariantList& list, qsizetype index) const;
    // Runs the action on each chart that exists (defined where it is used).
    template <typename Action>
    void forEachChart(Action action) const;

    Setup m_setup;
    ContainerPartsFactory& m_parts;
    QPointer<QVBaseView> m_viewForTable;
    QPointer<QVBaseView> m_rightView;
    QList<QPointer<QWidget>> m_alsoWidened;
    RightCustomViewForFKController* m_columnController = nullptr;
    IndexTitleView* m_indexTitleView = nullptr;
    FKTitleViewController* m_stockTitleView = nullptr;
    QPointer<FenshiGraphView> m_fenShiView;
    QPointer<FenshiGraphView> m_lowerFenShiView;
    QPointer<KlineGraphView> m_kLineView;
    TitleBlock m_reloadFSTitleBlock;
    double m_deltaX = 0;
    bool m_isDuringAnimation = false;
    bool m_shouldChangeRightViewState = false;
};
