#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"
#include "GangGuZhiShuRightTopModel.h"

#include <array>

class QLabel;
class QVBaseView;

// The top panel of the Hong Kong and overseas index page: a header with the index name and code,
// the title area, a function area with the self-stock button and the state area (open, previous
// close, high, low, volume), drawn from its GangGuZhiShuRightTopModel. It has no book, no forum
// button and no web link; both themes give the same colours.
class GangGuZhiShuRightTopViewController : public RightTopViewController
{
    Q_OBJECT

public:
    static constexpr int Width = 260;
    static constexpr int CodeGap = 8;

    explicit GangGuZhiShuRightTopViewController(const RightTopPanelModel::Services& dataServices = {},
                                                const Services& services = {}, QObject* parent = nullptr);
    ~GangGuZhiShuRightTopViewController() override;

    GangGuZhiShuRightTopModel& panelModel() const { return *m_data; }
    // The container's reset before each request: the kept values empty, the shown texts stay.
    void initObjects();
    // The family's reset before a new stock is initObjects.
    void clearCacheDataAndReset() override { initObjects(); }

    QVBaseView* biaoTouView() const { return m_biaoTouView; }
    QLabel* indexName() const { return m_indexName; }
    QLabel* indexCode() const { return m_indexCode; }
    QLabel* nowPriceTF() const { return m_nowPrice; }
    QLabel* zhangDieTF() const { return m_zhangDie; }
    QLabel* zhangFuTF() const { return m_zhangFu; }
    QVBaseView* functionAreaView() const { return m_functionAreaView; }
    QVBaseView* detailAreaView() const { return m_detailAreaView; }
    QLabel* stateField(GangGuZhiShuRightTopModel::State state) const { return m_stateFields[state]; }

    static QWidget* layout(RightTopViewController& panel);

protected:
    void viewDidLoad() override;
    void modelChanged() override;

private:
    QVBaseView* buildHeader(QWidget* parent);
    QWidget* buildTitleArea(QWidget* parent);
    QVBaseView* buildFunctionArea();
    QVBaseView* buildDetailArea(QWidget* parent);
    void setViewState();
    void showHeader();
    void relayoutObjects();
    void reloadDataForStateArea();

    GangGuZhiShuRightTopModel* m_data;
    QVBaseView* m_biaoTouView = nullptr;
    QLabel* m_indexName = nullptr;
    QLabel* m_indexCode = nullptr;
    QLabel* m_nowPrice = nullptr;
    QLabel* m_zhangDie = nullptr;
    QLabel* m_zhangFu = nullptr;
    QVBaseView* m_functionAreaView = nullptr;
    QVBaseView* m_detailAreaView = nullptr;
    std::array<QLabel*, GangGuZhiShuRightTopModel::StateCount> m_stateFields{};
};
