#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVSelfListController.h"

// The table of the stocks the user opened recently, most recent first, or sorted locally by a
// clicked column for the rest of its life. It computes change and change % itself at each
// reply and has no reordering.
//
// Contract: GUI thread only.
class RecentlyTableViewController : public QVSelfListController
{
    Q_OBJECT

public:
    static constexpr qint64 RecentlyTableId = 12;

    explicit RecentlyTableViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~RecentlyTableViewController() override;

    void initObjects() override;
    void refreshAllModules() override;
    QList<QuoteRecord> calculateItemsWithRequestData(const QList<QuoteRecord>& records) const override;
    void tableViewSortDescriptorsDidChange(QVBaseTableView* table) override;

    const QList<QVariantMap>& zuiJInLiuLanStockArray() const { return codeEntries(); }
    void setZuiJInLiuLanStockArray(const QList<QVariantMap>& entries) { setCodeEntries(entries); }

protected:
    QList<QVariantMap> storeEntries() const override;
    QList<int> fieldList() const override;
    bool acceptsFullSortKey(qint64 sortID) const override;
    QString updateNotificationName() const override;
    QString selectionNotificationName() const override;
    std::optional<RowIndexes> selectionOffThePage() const override { return firstRowUnlessRemembered(); }
};
