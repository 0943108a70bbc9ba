#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/ZhongYaoZhiShuTableViewController.h"
#include "Public/ReceiveQuotaData.h"

#include <memory>

class QueryQuotaDataModule;

// The list of the stock-index futures (block 56158), a twin of the major-index list with:
// - the basis (133778): the latest price less that of the underlying index chosen by the
//   code's prefix ("T" none, "IH" 1B0016, "IC" 1B0905, else 399300). While on screen the list
//   queries and subscribes the three indices through its own query module; the index quotes
//   are the list's own copy, emptied when a query starts, so every basis shows "--" from an
//   appearance until the answer;
// - change and change percentage against the previous settlement (66), amplitude (1247689)
//   against the previous close, inner volume (15) = volume − active-buy volume;
// - default order change percentage descending; a click on a column the list computes sorts
//   the loaded page locally without a request, and every reply is re-sorted locally;
// - unit-formatted volumes, prices judged against the previous settlement, all cells
//   right-aligned.
//
// Contract: GUI thread only.
class GuZhiQiHuoTableViewController : public ZhongYaoZhiShuTableViewController, public ReceiveQuotaData
{
    Q_OBJECT

public:
    static constexpr quint32 BasisId = 133778;

    explicit GuZhiQiHuoTableViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~GuZhiQiHuoTableViewController() override;

    static QVQuoteListLayout::Columns columns();
    // The underlying index of a futures code; empty for none.
    static QString underlyingIndexOf(const QString& code);
    // Whether the first `bits` characters of the code equal the prefix.
    static bool codeHeaderIsEqualTo(const QString& prefix, const QString& code, int bits);

    void initObjects() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;
    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    QList<quint32> mergeDataTypes() const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;
    Qt::Alignment columnAlignment(int columnIdentifier) const override;

    void receiveQuotaData(const QHash<QString, QuoteRecord>& records) override;
    bool handlesRealTimeQuotaData() const override { return true; }
    void receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records) override;
    void updateIndexesForQiXianChaWith(const QHash<QString, QuoteRecord>& pushed, const QString& indexCode);
    std::optional<double> getXianJiaOfIndexForQiXianCha(const QString& indexCode) const;

    std::optional<double> getQiXianChaOfData(const QuoteRecord& row) const;
    std::optional<double> getZhenFuOfData(const QuoteRecord& row) const;
    // Volume less active-buy volume, each cut to whole numbers, in 64 bits.
    std::optional<double> getNeiPanOfData(const QuoteRecord& row) const;

    const QHash<QString, QuoteRecord>& indexesForQiXianCha() const { return m_indexesForQiXianCha; }
    const QStringList& additionalStockCodes() const { return m_additionalStockCodes; }
    QueryQuotaDataModule* queryQuotaDataModule() const { return m_queryQuotaDataModule.get(); }

protected:
    Leaf indexLeaf() const override;
    DefaultSort defaultSort() const override { return {ChangePercentId, false}; }
    quint32 changeReference() const override { return 66; }
    QList<quint32> derivedFields() const override;
    std::optional<double> derivedField(const QuoteRecord& row, quint32 id) const override;
    // A column the list computes sorts the loaded page; any other asks the server.
    void reorder() override;

private:
    QHash<QString, QuoteRecord> m_indexesForQiXianCha;
    std::unique_ptr<QueryQuotaDataModule> m_queryQuotaDataModule;
    QStringList m_additionalStockCodes;
};
