#pragma once

#include "GUI_Layer/ViewController/ThumbnailRowCell.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVSelfListController.h"
#include "Public/ReceiveQuotaData.h"

#include <QHash>

#include <functional>

#include <memory>

class QueryQuotaDataModule;

// The small list of the single-stock page: a compact copy of the list the user came from,
// taken over from the list context of "DeliverQuotationTableDataNotification" (a server block
// page, a linked block, the self stocks or the recently viewed stocks), so that the page can
// step through it. Choosing a row tells the page its stock.
//
// Every row shows the stock's name, code, latest price and one value column: the field the
// source list is sorted by, or the change % when it is sorted by code, name, price or
// change % or not at all. Values the server does not deliver are computed here (change,
// change %, amplitude, inner volume, total market value and the basis of index futures
// against its reference index, whose prices the list queries and subscribes while shown).
//
// Only the current list (the one holding the page's stock, not the assistant) re-selects rows
// after replies and pushes.
//
// Contract: GUI thread only.
class ThumbnailTableViewController : public QVSelfListController, public ReceiveQuotaData
{
    Q_OBJECT

public:
    static const QStringList AdditionalStockCodes;
    static constexpr qint64 IndexFuturesBlock = 56158;
    using RowSwitchCallBack = std::function<void(const QVariantMap& codeEntry)>;
    using ButtonSelectCallBack = std::function<void()>;

    explicit ThumbnailTableViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~ThumbnailTableViewController() override;

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;
    void refreshAllModules() override;
    // The window of the list's kind; nothing before the first list context.
    void requestForMyTable() override;
    quint64 requestType() const override { return m_requestType; }
    void addListKey(QVariantMap& params) const override;
    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    void reloadMyTableData();

    // Takes over the list context (any other object changes title, label and flags only).
    void dealWithQuotationTableData(const QVariant& object);
    static QString getTableTitle(qint64 tableID);
    // 335, the members of a sector, is titled by the sector's name.
    QString tableTitleFor(qint64 tableID) const;
    // The row to scroll to after a switch, from the rows that fit (n), the first visible row
    // (L), the source window (B, E) and the chosen row (I).
    static qint64 scrollPosition(qint64 n, qint64 L, qint64 B, qint64 E, qint64 I);
    qint64 getScorllPosition() const;
    // One row up (-1) or down (+1) within the table's rows.
    virtual void geGuPageSwitchWithDelta(int delta);

    void setRowSwitchCallBack(const RowSwitchCallBack& callBack);
    void setButtonSelectCallBack(const ButtonSelectCallBack& callBack) { m_buttonSelectCallBack = callBack; }
    bool isCurrentListOfSuperController() const { return m_isCurrentList; }
    void setIsCurrentListOfSuperController(bool value) { m_isCurrentList = value; }
    const QString& tableTitle() const { return m_tableTitle; }
    QString sortItemText() const;
    const QString& linkCode() const { return m_linkCode; }
    const std::optional<QString>& blockName() const { return m_blockName; }
    quint64 quotaBegin() const { return m_quotaBegin; }
    quint64 quotaCount() const { return m_quotaCount; }
    quint64 quotaIndex() const { return m_quotaIndex; }
    bool isTableSwitched() const { return m_isTableSwitched; }

    void initObjects() override;
    void selfListUpdated() override;
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;
    void myTableIsDoubleClicked(QVListTable* sender) override;
    qint64 numberOfRowsInTableView() const override;
    QVListCell tableViewCell(qint64 row, int column) const override;
    QList<quint32> mergeDataTypes() const override;
    void computePushedFields(QuoteRecord& row) const override;
    bool reselectsAfterPush() const override { return m_isCurrentList; }

    // The value column's id for a sort id: the change % for 55, 5, 10, 199112 and 0.
    static qint64 getSortID(qint64 sortID);
    // The column title of an id; none for an id without one.
    static std::optional<QString> getSortItemName(qint64 id);
    static bool dataItemNeedsCalculate(qint64 id);
    // The computed value of the computed ids, the record's own number for any other.
    std::optional<double> getSortItemDataWithSortID(qint64 id, const QuoteRecord& record) const;
    // The ids a computation of `id` needs, added to the list when absent.
    static QList<int>& handleSpectialDataItem(qint64 id, QList<int>& dataItems);
    // Stores the computed value of a computed id in every record (none removes it).
    void preprocessOriginalData(QList<QuoteRecord>& records, qint64 id) const;

    static std::optional<double> getZhenFuOfData(const QuoteRecord& record);
    static std::optional<double> getNeiPanOfData(const QuoteRecord& record);
    std::optional<double> getQiXianChaOfData(const QuoteRecord& record) const;
    // Price times total shares; none unless both are known.
    static std::optional<double> getZongShiZhiOfData(const QuoteRecord& record);
    static bool codeHeaderIsEqualTo(const QString& prefix, const QString& code, int bits);
    static bool isGuZhiQiHuoData(const QString& market);
    std::optional<double> getXianJiaOfIndexForQiXianCha(const QString& indexCode) const;

    // The text of a value of `id` with the market's decimals and volume unit.
    static QString formatSortItem(const QuoteValue* value, qint64 id, int pricePrecision, double volumnUnit);
    static QString withUnitFloat(const QString& text);
    static QColor getSortItemColor(qint64 id, const QuoteValue* value, std::optional<double> reference);

    void receiveQuotaData(const QHash<QString, QuoteRecord>& records) override;
    bool handlesRealTimeQuotaData() const override { return true; }
    void receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records) override;
    void updateIndexesForQiXianChaWith(const QHash<QString, QuoteRecord>& pushed, const QString& indexCode);
    const QHash<QString, QuoteRecord>& indexesForQiXianCha() const { return m_indexesForQiXianCha; }
    QueryQuotaDataModule* queryQuotaDataModule() const { return m_queryQuotaDataModule.get(); }

    // Fills the row's cell; a computed value is stored back into the record. An empty cell
    // for a row outside the loaded records.
    ThumbnailRowCell rowCell(qint64 row);

protected:
    QList<QVariantMap> storeEntries() const override;
    QList<int> fieldList() const override;
    bool acceptsFullSortKey(qint64 sortID) const override { Q_UNUSED(sortID); return true; }
    QString updateNotificationName() const override;
    QString selectionNotificationName() const override;
    void adjustPageWindow(QVRowRange& range) const override;

private:
    bool isSelfKind() const;
    bool isFinancialSort() const;
    void queryReferenceIndexes();
    void addObserverForListContexts();
    void requestForBlock();
    void dealWithBlockData(const QList<QuoteRecord>& records, const QuoteRecord& extension);
    void requestFinancialFollowUp(const QVariantList& entries, int dataItem, bool reload);
    void readListContext(const QVariantMap& context);
    void selectRow(qint64 row, bool scroll);
    qint64 rowsThatFit() const;

    quint64 m_requestType = 0;
    QString m_linkCode;
    std::optional<QString> m_blockName;
    QString m_tableTitle;
    quint64 m_quotaBegin = 0;
    quint64 m_quotaCount = 0;
    quint64 m_quotaIndex = 0;
    bool m_isTableSwitched = false;
    bool m_isCurrentList = false;
    RowSwitchCallBack m_rowSwitchCallBack;
    ButtonSelectCallBack m_buttonSelectCallBack;
    std::unique_ptr<QueryQuotaDataModule> m_queryQuotaDataModule;
    QHash<QString, QuoteRecord> m_indexesForQiXianCha;
};
