#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeBanKuaiDidChangedDelegate.h"

#include <QPointer>

class ContainerPartsFactory;
class HangYeGeGuTableController;
class QVBaseView;
class QuanBuHangYeTableContoller;

// One tab of the sector container: the sectors of one sector block above the member stocks of
// the sector chosen among them. The view is the sector list's delegate and turns each chosen
// sector into the member list's calls; key events go to the member list while it has a selected
// row, else to the sector list. Subclasses name the sector block and the table id.
//
// Contract: GUI thread only. The two lists are made through the parts factory when the view
// loads and live as long as this controller.
class BanKuaiReDianViewController : public QVBaseViewController, public HangYeBanKuaiDidChangedDelegate
{
    Q_OBJECT

public:
    static constexpr int ViewWidth = 620;
    static constexpr int ViewHeight = 570;
    static constexpr int SectorAreaHeight = 260;

    explicit BanKuaiReDianViewController(ContainerPartsFactory& parts, QObject* parent = nullptr,
                                         NotificationCenter* center = nullptr);
    ~BanKuaiReDianViewController() override;

    void viewDidLoad() override;
    // The sector list's, then the member list's.
    void refreshAllModules() override;
    void keyDownFromSuper(QKeyEvent* event) override;
    // A sector without "linkCode" or "name" sends empty texts, which the member list ignores.
    void requestForHangYeGeGuWithLinkCode(const QVariantMap& sector, bool isDPFX) override;

    // Reaching an area loads the view.
    QVBaseView* quanBuHangYeView();
    QVBaseView* hangYeGeGuView();
    QuanBuHangYeTableContoller* quanBuHangYeTableVC() const { return m_quanBuHangYeTableVC; }
    HangYeGeGuTableController* hangYeGeGuTableVC() const { return m_hangYeGeGuTableVC; }

protected:
    QWidget* loadView() override;
    // The subclass's step after loading: the sector list's block and table id.
    void setSectorBlock(qint64 blockID, qint64 tableID);

private:
    void initAllView();

    ContainerPartsFactory& m_parts;
    QPointer<QVBaseView> m_quanBuHangYeView;
    QPointer<QVBaseView> m_hangYeGeGuView;
    QuanBuHangYeTableContoller* m_quanBuHangYeTableVC = nullptr;
    HangYeGeGuTableController* m_hangYeGeGuTableVC = nullptr;
};
