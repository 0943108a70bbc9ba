#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"
#include "SingleStockRightTopModel.h"

class QLabel;
class QTableView;
class QVBaseView;
class SingleStockRightTopTableModel;

// The quote panel at the top of the A-share page's right column: head, order imbalance, five
// ask and five bid levels, the statistics table and the button bar, drawn from its
// SingleStockRightTopModel. Its look is fixed: both themes give the same colours.
class SingleStockRightTopViewController : public RightTopViewController
{
    Q_OBJECT

public:
    static constexpr int Width = 260;
    static constexpr int LevelRowHeight = 18;
    static constexpr int StateRowHeight = 17;

    explicit SingleStockRightTopViewController(const RightTopPanelModel::Services& dataServices = {},
                                               const Services& services = {}, QObject* parent = nullptr);
    ~SingleStockRightTopViewController() override;

    SingleStockRightTopModel& panelModel() const;
    // Empties the kept values and arrays; the head keeps its texts until the next snapshot.
    void clearCacheDataAndReset() override;

    QVBaseView* biaoTouView() const { return m_biaoTouView; }
    QLabel* stockNameTF() const { return m_stockName; }
    QLabel* stockCodeTF() const { return m_stockCode; }
    QLabel* nowPriceTF() const { return m_nowPrice; }
    QLabel* zhangDieTF() const { return m_zhangDie; }
    QLabel* zhangFuTF() const { return m_zhangFu; }
    QVBaseView* weiBiView() const { return m_weiBiView; }
    QLabel* weiBiLbl() const { return m_weiBiLabel; }
    QLabel* weiBiPercent() const { return m_weiBiPercent; }
    QLabel* weiBiDifferValue() const { return m_weiBiDifference; }
    QTableView* saleFiveItemsTable() const { return m_askTable; }
    QTableView* buyFiveItemsTable() const { return m_bidTable; }
    // A click on it emits clicked; the container connects its expand-or-collapse action.
    QTableView* stateTable() const { return m_stateTable; }
    QWidget* statisticsTable() const override;
    void setStatisticsClickAction(std::function<void()> action) override;
    QVBaseView* functionAreaView() const { return m_functionAreaView; }
    QList<QVBaseView*> areaViews() const;

    static QWidget* layout(RightTopViewController& panel);

protected:
    // For a member with the same look over a model of its own.
    SingleStockRightTopViewController(std::unique_ptr<SingleStockRightTopModel> model, ForumRule forumRule,
                                      const Services& services, QObject* parent);

    void viewDidLoad() override;
    void modelChanged() override;
    void applyFixedLook() override;

private:
    QWidget* buildHead(QWidget* parent);
    QVBaseView* buildTableArea(QWidget* parent, QTableView*& table, SingleStockRightTopTableModel*& model,
                               SingleStockRightTopModel::Table kind, QList<int> columns, int rowHeight, int padding);
    QWidget* buildButtonBar(QWidget* parent);
    void setViewState();
    void showHead();

    SingleStockRightTopModel* m_data;
    QVBaseView* m_biaoTouView = nullptr;
    QLabel* m_stockName = nullptr;
    QLabel* m_stockCode = nullptr;
    QLabel* m_nowPrice = nullptr;
    QLabel* m_zhangDie = nullptr;
    QLabel* m_zhangFu = nullptr;
    QVBaseView* m_weiBiView = nullptr;
    QLabel* m_weiBiLabel = nullptr;
    QLabel* m_weiBiPercent = nullptr;
    QLabel* m_weiBiDifference = nullptr;
    QVBaseView* m_saleView = nullptr;
    QVBaseView* m_buyView = nullptr;
    QVBaseView* m_detailAreaView = nullptr;
    QVBaseView* m_functionAreaView = nullptr;
    QTableView* m_askTable = nullptr;
    QTableView* m_bidTable = nullptr;
    QTableView* m_stateTable = nullptr;
    SingleStockRightTopTableModel* m_askModel = nullptr;
    SingleStockRightTopTableModel* m_bidModel = nullptr;
    SingleStockRightTopTableModel* m_stateModel = nullptr;
};
