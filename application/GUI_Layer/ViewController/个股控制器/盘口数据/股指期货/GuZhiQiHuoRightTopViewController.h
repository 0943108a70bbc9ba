#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"
#include "GuZhiQiHuoRightTopModel.h"

#include <QPointer>

class QLabel;
class QVBaseView;

// The quote panel at the top of the index-futures page's right column: head, imbalance of the
// first levels, first ask and bid, eleven statistics rows and the self-stock button, drawn from
// its GuZhiQiHuoRightTopModel. No forum button; its colours are fixed, so the theme hooks
// change nothing. The statistics area shows a pointing hand: a click on it is the container's.
class GuZhiQiHuoRightTopViewController : public RightTopViewController
{
    Q_OBJECT

public:
    explicit GuZhiQiHuoRightTopViewController(const RightTopPanelModel::Services& dataServices = {},
                                              const Services& services = {}, QObject* parent = nullptr);
    ~GuZhiQiHuoRightTopViewController() override;

    GuZhiQiHuoRightTopModel& panelModel() const;
    // Forgets the previous contract; the fields keep their texts until the next reply.
    void initObjects();
    // The family's reset before a new stock is initObjects.
    void clearCacheDataAndReset() override { initObjects(); }
    void setMarket(const QString& market);

    QLabel* indexName() const { return m_head.name; }
    QLabel* indexCode() const { return m_head.code; }
    QLabel* nowPriceTF() const { return m_head.price; }
    QLabel* zhangDieTF() const { return m_head.change; }
    QLabel* zhangFuTF() const { return m_head.changePercent; }
    QLabel* weiBiPercent() const { return m_weiBiPercent; }
    QLabel* weiBiDifferValue() const { return m_weiBiDifference; }
    QLabel* salePrice() const { return m_book.value(SalePriceKey); }
    QLabel* saleMount() const { return m_book.value(SaleMountKey); }
    QLabel* buyPrice() const { return m_book.value(BuyPriceKey); }
    QLabel* buyMount() const { return m_book.value(BuyMountKey); }
    QVBaseView* stateTable() const { return m_detailAreaView; }
    QVBaseView* functionAreaView() const { return m_functionAreaView; }
    QWidget* statisticsTable() const override;
    // A left click on the statistics area, its labels included, runs the action.
    void setStatisticsClickAction(std::function<void()> action) override;
    // The shown statistics cell under a column identifier of the model.
    QLabel* stateCell(int row, int column) const { return m_state.value(row * 100 + column); }

    static constexpr int Width = 260;
    static constexpr int StateRowHeight = 19;
    static QWidget* layout(RightTopViewController& panel);

protected:
    void viewDidLoad() override;
    void modelChanged() override;

private:
    enum BookKey { SalePriceKey, SaleMountKey, BuyPriceKey, BuyMountKey };


    GuZhiQiHuoRightTopModel* m_data;
    QVBaseView *m_biaoTouView = nullptr, *m_weiBiView = nullptr, *m_buySaleView = nullptr;
    QVBaseView *m_detailAreaView = nullptr, *m_functionAreaView = nullptr;
    HeadFields m_head;
    QLabel *m_weiBiPercent = nullptr, *m_weiBiDifference = nullptr;
    QHash<int, QLabel*> m_book;
    QHash<int, QLabel*> m_state;
    QPointer<QObject> m_statisticsClicks;
};
