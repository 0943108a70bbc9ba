#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTickList.h"

#include <QList>

#include <memory>

class CapitalPieChartView;
class MacDataService;
class QScrollArea;
class QTableView;
class QVBaseView;
class QVButton;
class QWidget;
class TickListModel;
class TickListTableModel;
struct TickListMember;

// The base of the tick lists at the bottom of the single-stock page's right column: the table
// of the newest trades that fit, over the list's TickListModel, and for the A-share and fund
// lists the switch bar between the ticks and the capital-flow pie. The members differ only by
// their row of the member table.
//
// Contract: GUI thread only. The container requests, subscribes and cancels through the list;
// destroying it takes it and its pie off the data service and sends nothing. Only the rows
// that fit in the table's height are shown (17 a row; 22 below the futures list's column
// titles); a resize of the list's view redraws.
class TickListViewController : public PageTickList
{
    Q_OBJECT

public:
    ~TickListViewController() override;

    TickListModel& model() const { return *m_model; }
    // What the container takes off the data service (removeObjectFromMapTable).
    TickListModel* requester() const { return m_model.get(); }
    ReceiveDispatchData* dataRequester() const override;

    void requestForDealDetailData(const QString& code, const QString& market) override;
    void order() override;
    // Cancels the tick pushes, and the pie's when the list has one.
    void deleteOrder() override;
    void setStockCode(const QString& code) override;
    void setMarket(const QString& market) override;
    // The A-share and fund lists' reset: no rows, no previous close, nothing accepted.
    void clearCacheDataAndReset() override;
    void initObjects();
    int getDealDetailTableRowsNumber() const;
    void scrollDealDetailsToLastRow() override;

    QTableView* dealDetailsTable() const { return m_table; }
    QVBaseView* contentView() const { return m_contentView; }
    QWidget* dealDetailsScrollView() const { return m_dealDetailsScrollView; }
    // The capital-flow switch; null for the HK and US lists.
    QVBaseView* detailAndCapitalSwitchView() const { return m_switchView; }
    QVBaseView* moreTipView() const { return m_moreTipView; }
    QVButton* detailBtn() const { return m_detailBtn; }
    QVButton* capitalBtn() const override { return m_capitalBtn; }
    QScrollArea* capitalScrollView() const { return m_capitalScrollView; }
    QVBaseView* viewForCapital() const { return m_viewForCapital; }
    CapitalPieChartView* capitalPieView() const { return m_capitalPieView; }

    void capitalBtnClicked() override;
    void detailBtnClicked();
    // The pie area's scroller, document and (once per class) the pie's place.
    void updateZiJinView();

    void resetThemeToWhite() override {}
    void resetThemeToBlack() override {}

protected:
    TickListViewController(const TickListMember& member, MacDataService* dataService, QObject* parent);

    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSwitchBar(QWidget* parent);
    QVButton* switchButton(QWidget* parent, const QString& title);
    QWidget* buildTickArea(QWidget* parent);
    void setSelectionStyle();
    QWidget* buildCapitalArea(QWidget* parent);
    void setSwitchViewState();
    void setTableEdges();
    void setSelectedItem(QVButton* button);
    // Selects the button, shows its side and cancels the pushes; false without the switch bar.
    bool switchTo(QVButton* button);
    void showDealDetaisView();
    void showCapitalPieChart();
    void viewFrameDidChanged();
    void updateDealDetailsView();
    // Shares the table's width out among its columns by what each ordinarily shows.
    void fitColumns();
    int tableAreaHeight() const;

    const TickListMember& m_member;
    MacDataService* m_dataService;
    std::unique_ptr<TickListModel> m_model;
    TickListTableModel* m_tableModel = nullptr;
    QVBaseView* m_contentView = nullptr;
    QVBaseView* m_switchView = nullptr;
    QVBaseView* m_moreTipView = nullptr;
    QVButton* m_detailBtn = nullptr;
    QVButton* m_capitalBtn = nullptr;
    QList<QVButton*> m_btnsMArr;
    QWidget* m_dealDetailsScrollView = nullptr;
    QTableView* m_table = nullptr;
    QScrollArea* m_capitalScrollView = nullptr;
    QVBaseView* m_viewForCapital = nullptr;
    CapitalPieChartView* m_capitalPieView = nullptr;
};
