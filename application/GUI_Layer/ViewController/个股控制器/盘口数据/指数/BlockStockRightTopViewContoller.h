#pragma once

#include "BlockStockRightTopModel.h"
#include "IndexFamilyTopViewController.h"

class QVBaseView;

// The top panel of the sector page: head, ten statistics, the self-stock button and the forum
// button (hidden in every customised build). Its delegate, the sector page, is told of each
// sector snapshot; set it before the view loads.
class BlockStockRightTopViewContoller : public IndexFamilyTopViewController
{
    Q_OBJECT

public:
    explicit BlockStockRightTopViewContoller(const RightTopPanelModel::Services& dataServices = {},
                                             const Services& services = {}, QObject* parent = nullptr);

    BlockStockRightTopModel& panelModel() const;
    QObject* delegate() const { return panelModel().delegate(); }
    // Weakly held; a QObject that takes BlockTopViewDidGetDataDelegate.
    void setDelegate(QObject* delegate) { panelModel().setDelegate(delegate); }
    QVBaseView* detailAreaView() const { return m_detailAreaView; }

    static QWidget* layout(RightTopViewController& panel);

protected:
    void viewDidLoad() override;

private:
    QVBaseView* m_detailAreaView = nullptr;
};
