#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include <array>
#include <memory>

class QVTableRequestModule;

// The US lists: the A-share list behaviour (selection record to the host, change rule on
// pushes) with a page type chosen by table id (352 asks the
// server-sorted block, type 5; the others type 1), and after each page the financial items
// (net profit 1566, net assets per share 1005, earnings per share 1002) asked in parallel
// through three modules of their own, the total shares (402) through the list's own module.
// The page is shown, reselected and subscribed once, at the third financial result; the total
// shares only serve the market value of later pushes. Pushes also bring the amplitude and
// the change; cells have three-decimal prices and fixed colours for the first bid and ask
// volumes and the 52-week high and low.
//
// A follow-up record lacking its item leaves the row as it was; the amplitude that cannot be
// computed on a push keeps its old value, a change shows no value.
//
// Contract: GUI thread only. Replies hold the list weakly; the financial modules live and die
// with the list and take its data service and push pool.
class MeiGuBaseTableViewController : public HuShenBaseTableViewController
{
    Q_OBJECT

public:
    using SeletedRowDidChangedBlock = RefreshRightViewBlock;
    // Out of line: the financial modules are complete only there.
    explicit MeiGuBaseTableViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~MeiGuBaseTableViewController() override;

    static constexpr int FinancialItemCount = 3;
    static QList<int> allStocksDataTypes();
    static QList<int> selectedStocksDataTypes();
    static QList<int> financialDataItems();
    static QVQuoteListLayout::Columns columns();
    // 352 → 5, any other table id → 1.
    static quint64 getTableRequestTypeWithTableID(qint64 tableID);

    void initObjects() override;
    quint64 requestType() const override;
    bool canRequest() const override { return true; }
    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    void requestForFinancialDataItems();
    std::optional<RowIndexes> selectionOffThePage() const override { return firstRowUnlessRemembered(); }
    QList<quint32> mergeDataTypes() const override;
    QuoteRecord updateData(const QuoteRecord& row, const QuoteRecord& pushed) const override;
    void computePushedFields(QuoteRecord& row) const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;
    ListContext listContext(qint64 pagePosition) const override;

    // Amplitude (526792) = (high − low) / previous close × 100, when the three are present
    // and none is 0; false, and the row unchanged, otherwise.
    static bool applyAmplitudeRule(QuoteRecord& row);

    // The host's selection callable; an empty one keeps the one set before.
    const SeletedRowDidChangedBlock& seletedRowDidChangedBlock() const { return refreshRightViewBlock(); }
    void setSeletedRowDidChangedBlock(const SeletedRowDidChangedBlock& block) { setRefreshRightViewBlock(block); }

    qint64 requestCount() const { return m_requestCount; }
    void setRequestCount(qint64 count) { m_requestCount = count; }
    QVTableRequestModule* tableRequestModule1() const { return m_financialModules[0].get(); }
    QVTableRequestModule* tableRequestModule2() const { return m_financialModules[1].get(); }
    QVTableRequestModule* tableRequestModule3() const { return m_financialModules[2].get(); }
    void setTableRequestModule1(std::unique_ptr<QVTableRequestModule> module);
    void setTableRequestModule2(std::unique_ptr<QVTableRequestModule> module);
    void setTableRequestModule3(std::unique_ptr<QVTableRequestModule> module);

private:
    QVariantMap codesDataParams(int dataType) const;
    void dealWithFinancialData(int dataItemID, const QList<QuoteRecord>& records);

    qint64 m_requestCount = 0;
    std::array<std::unique_ptr<QVTableRequestModule>, FinancialItemCount> m_financialModules;
    QuoteRecord m_pageExtension;
};
