#pragma once

#include "GUI_Layer/ViewController/ThumbnailRowCell.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListController.h"


#include <functional>

class DingPanAssistantAlternateDelegate;
class DingPanAssistantScrollView;
class QVBaseView;
class QVHighlightImageButton;

// One ranking list of the monitoring assistant: the Shanghai and Shenzhen A-share block (14)
// ranked by the last of its data types, as a server-sorted page of name, latest price and the
// ranking value. Pushes update the page in place and re-sort it. Choosing a row (click, arrow
// key or the page's stepping) hands the stock to the row-switch block and tells the delegate,
// which clears the other lists. While its zoom button is off the table shows 6 rows of 26 pt;
// while it is on, the whole block.
//
// Only the list that holds the assistant's selection (isCurrentListOfSuperController)
// re-selects its stock after replies and pushes; the others leave their highlight alone.
//
// Contract: GUI thread only; the delegate outlives the list.
class DingPanAssistantTableViewController : public QVQuoteListController
{
    Q_OBJECT

public:
    using RowSwitchCallBack = std::function<void(const QVariantMap& stock)>;

    static constexpr qint64 HuShenAShareBlock = 14;
    static constexpr int CollapsedRows = 6;
    static constexpr int RowHeight = 26;
    static constexpr int HeadHeight = 22;

    explicit DingPanAssistantTableViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~DingPanAssistantTableViewController() override;

    void viewDidLoad() override;
    void initObjects() override;
    void resetObjectsToOriginalState() override;
    void requestForMyTable() override;
    // Title, block and ranking field from the configuration.
    void setRequestListDataTypes();

    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    bool canRequest() const override { return !dataTypes().isEmpty(); }
    void adjustPageWindow(QVRowRange& range) const override;
    bool acceptsSortKey(qint64 sortID) const override { return dataTypes().contains(int(sortID)); }
    std::optional<RowIndexes> selectionOffThePage() const override { return firstRowUnlessRemembered(); }
    bool reselectsAfterPush() const override { return m_isCurrentListOfSuperController; }
    void computePushedFields(QuoteRecord& row) const override;
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;

    qint64 numberOfRowsInTableView() const override;
    // The row drawn at a table row: name, price and ranking value; empty off the page.
    ThumbnailRowCell rowCell(qint64 row) const;

    // Steps the selection by delta rows (the single-stock page's wheel), within the rows the
    // table shows.
    void geGuPageSwitchWithDelta(qint64 delta);
    // Pushes the head strip down by `offset` (the sticky head), never below the list's bottom.
    void setHeadViewOffset(double offset);
    double headViewOffset() const { return m_headViewOffset; }

    const QString& headText() const { return m_headText; }
    void setHeadText(const QString& text) { m_headText = text; }
    // An empty block keeps the previous one.
    void setRowSwitchCallBack(const RowSwitchCallBack& block);
    void setDelegate(DingPanAssistantAlternateDelegate* delegate) { m_delegate = delegate; }
    bool isCurrentListOfSuperController() const { return m_isCurrentListOfSuperController; }
    void setIsCurrentListOfSuperController(bool value) { m_isCurrentListOfSuperController = value; }
    qint64 zoomButtonTag() const { return m_zoomButtonTag; }
    void setZoomButtonTag(qint64 tag) { m_zoomButtonTag = tag; }

    QVHighlightImageButton* zoomButton() const { return m_zoomButton; }
    QVBaseView* headView() const { return m_headView; }
    DingPanAssistantScrollView* myTableScrollView() const { return m_scrollView; }
    void setParts(QVBaseView* head, QVHighlightImageButton* zoomButton, DingPanAssistantScrollView* scrollView);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString rankingText(const QuoteRecord& row) const;
    QColor rankingColor(const QuoteRecord& row, const QString& text) const;
    void selectAnnounced(qint64 row, bool scroll);
    void layoutParts();

    QString m_headText;
    RowSwitchCallBack m_rowSwitchCallBack;
    DingPanAssistantAlternateDelegate* m_delegate = nullptr;
    bool m_isCurrentListOfSuperController = false;
    qint64 m_zoomButtonTag = -1;
    double m_headViewOffset = 0;
    QVBaseView* m_headView = nullptr;
    QVHighlightImageButton* m_zoomButton = nullptr;
    DingPanAssistantScrollView* m_scrollView = nullptr;
};
