#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuBaseTableViewController.h"

#include <QList>

class CapitalPieChartView;
class QScrollArea;
class QVBaseView;
class QVButton;

// The lower part of the sector page's right column: the sector's member stocks or its
// capital-flow pie, behind a switch bar of two buttons (members first). The members are the
// sector-constituents list of its base; the pie is requested and subscribed on every switch to
// it and cancelled on every switch and sector request. While the pie shows, a new sector
// requests only the pie; the members keep their old sector until they are chosen and a sector
// request comes again. A click elsewhere (another view's "FocusDidChangedBetweenViews") clears
// the selection.
//
// Contract: GUI thread only.
class BlockStockRightBottomViewController : public BanKuaiGeGuBaseTableViewController
{
    Q_OBJECT

public:
    // The pie's height, and the least height of its container.
    static constexpr int PieHeight = 350;
    static constexpr int CapitalHeight = 360;
    static constexpr int SwitchBarHeight = 26;

    using BanKuaiGeGuBaseTableViewController::BanKuaiGeGuBaseTableViewController;

    static QWidget* layout(QVBaseTableViewController& controller);

    void viewDidLoad() override;
    void initObjects() override;

    void requestForBanKuaiGeGuBottomViewWithLinkCode(const QString& linkCode, const QString& stockName);
    void showTopTenTable();
    void showCapitalPic();
    void setSelectedItem(QVButton* button);
    void showTopTenTableView();
    void showCapitalPieChart();
    // The pie's container at least CapitalHeight high, scrolled when the area is lower than
    // the pie; the pie placed on the first layout only.
    void updateCapitalPieView();
    void deleteOrderPieView();
    void requestForCapitalPie();
    void actionForFoucsDidChange(const QVariant& object);

    QVBaseView* contentView() const { return m_contentView; }
    QWidget* topTenScrollView() const;
    QScrollArea* capitalScrollView() const { return m_capitalScrollView; }
    QVBaseView* viewForCapital() const { return m_viewForCapital; }
    CapitalPieChartView* capitalPieView() const { return m_capitalPieView; }
    QVBaseView* detailAndCapitalSwitchView() const { return m_switchView; }
    QVButton* topTenTableBtn() const { return m_topTenButton; }
    QVButton* capitalBtn() const { return m_capitalButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSwitchViewState();
    // Shows one of the content view's two children, filling it.
    void showInContent(QWidget* shown, QWidget* hidden);

    QVBaseView* m_contentView = nullptr;
    QScrollArea* m_capitalScrollView = nullptr;
    QVBaseView* m_viewForCapital = nullptr;
    CapitalPieChartView* m_capitalPieView = nullptr;
    QVBaseView* m_switchView = nullptr;
    QVButton* m_topTenButton = nullptr;
    QVButton* m_capitalButton = nullptr;
    QList<QVButton*> m_btnsMArr;
    bool m_pieLaidOut = false;
};
