#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"
#include "MeiGuRightTopModel.h"

class QLabel;
class QVBaseView;

// The quote panel at the top of the US stock page's right column: title, button bar, the best
// ask and bid and fourteen statistics, drawn from its MeiGuRightTopModel. It has no forum
// button, and both themes give it the same look.
class MeiGuRightTopViewController : public RightTopViewController
{
    Q_OBJECT

public:
    using Field = MeiGuRightTopModel::Field;

    static constexpr int Width = 260;
    static constexpr int NameMaxWidth = 160;
    static constexpr int PriceMaxWidth = 98;
    static constexpr int ChangeMaxWidth = 67;

    explicit MeiGuRightTopViewController(const RightTopPanelModel::Services& dataServices = {},
                                         const Services& services = {}, QObject* parent = nullptr);
    ~MeiGuRightTopViewController() override;

    MeiGuRightTopModel& panelModel() const;
    // The record back to its start; the fields keep their texts until the next reply.
    void resetPankouItem();
    // The panel's reset before a new stock is resetPankouItem.
    void clearCacheDataAndReset() override { resetPankouItem(); }
    void postFKTitleNotification();

    QVBaseView* biaoTouView() const { return m_biaoTouView; }
    QVBaseView* functionAreaView() const { return m_functionAreaView; }
    QVBaseView* buyAndSoleView() const { return m_buyAndSoleView; }
    QVBaseView* detailsView() const { return m_detailsView; }
    QLabel* stockNameTF() const { return m_head.name; }
    QLabel* stockCodeTF() const { return m_head.code; }
    QLabel* nowPriceTF() const { return m_head.price; }
    QLabel* zhangDieTF() const { return m_head.change; }
    QLabel* zhangFuTF() const { return m_head.changePercent; }
    QLabel* fieldTF(Field field) const { return m_fields.value(int(field)); }

    // Name, code, price, change and change percent side by side, each as wide as its text
    // within its limit, at once.
    void relayoutViews();

    static QWidget* layout(RightTopViewController& panel);

protected:
    void viewDidLoad() override;
    void modelChanged() override;
    void applyFixedLook() override;

private:
    void setPankouViewProperties();
    void reloadBiaoTouData();
    void reloadPanKouData();

    MeiGuRightTopModel* m_data;
    QVBaseView* m_biaoTouView = nullptr;
    QVBaseView* m_functionAreaView = nullptr;
    QVBaseView* m_buyAndSoleView = nullptr;
    QVBaseView* m_detailsView = nullptr;
    HeadFields m_head;
    QHash<int, QLabel*> m_fields;
};
