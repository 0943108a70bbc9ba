#pragma once

#include "GUI_Layer/ViewController/ThumbnailRowCell.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVSelfListController.h"
#include "Public/ReceiveQuotaData.h"

#include <QHash>

#include <memory>

class QueryQuotaDataModule;

// The small list of the single-stock page. Every row shows the stock's name, code, latest
// price and one value column: the field the source list is sorted by, or the change % when
// it is sorted by code, name, price or change % or not at all. Values the server does not deliver are computed here (change,
// change %, amplitude, inner volume, total market value and the basis of index futures
// against its reference index, whose prices the list queries and subscribes while shown).
//
// Contract: GUI thread only.
class ThumbnailTableViewController : public QVSelfListController, public ReceiveQuotaData
{
    Q_OBJECT

public:
    static const QStringList AdditionalStockCodes;

    explicit ThumbnailTableViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~ThumbnailTableViewController() override;

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;
    void refreshAllModules() override;
    // Nothing is requested before the first list context.
    void requestForMyTable() override;
    quint64 requestType() const override { return m_requestType; }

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
    QString updateNotificationName() const override;
    QString selectionNotificationName() const override;

private:
    void queryReferenceIndexes();

    quint64 m_requestType = 0;
    std::unique_ptr<QueryQuotaDataModule> m_queryQuotaDataModule;
    QHash<QString, QuoteRecord> m_indexesForQiXianCha;
};
