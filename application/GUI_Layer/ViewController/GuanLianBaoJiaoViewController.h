#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVTableServices.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageRelatedQuotes.h"

#include <QPointer>

#include <memory>

class BanKuaiGeGuTableController;
class QLabel;
class QVBaseView;
class SuoShuBanKuaiTableController;

// The related-quotes pane of the single-stock page: the sectors of the shown stock, and beside
// them the constituents of the chosen sector under the title "<sector>板块个股". The page
// container hands it the stock key; the pane follows the sector changes of its own sector table
// only, so two panes never drive each other.
//
// Contract: GUI thread only. The tables live as long as the pane; their quote services come
// from the services given (the shared ones where none).
class GuanLianBaoJiaoViewController : public PageRelatedQuotes
{
    Q_OBJECT

public:
    explicit GuanLianBaoJiaoViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~GuanLianBaoJiaoViewController() override;

    void viewDidLoad() override;
    void initAllView();
    void addNotificationForSelf();

    // The stock key: market code then stock code. Loads the view first.
    void requestForSuoShuBanKuaiWithLinkCode(const QString& stockKey) override;
    // A sector change: {"linkCode", "name"}; anything else gives the empty sector, which the
    // constituents table ignores.
    void requestForBanKuaiGeGuWithLinkCode(const QVariant& sector);
    // The sector table first, then the constituents table; nothing before the view loads.
    void order();
    void deleteOrder() override;

    QVBaseView* geGuContentView() const { return m_geGuContentView; }
    QVBaseView* suoShuBanKuaiView() const { return m_suoShuBanKuaiView; }
    QVBaseView* banKuaiGeGuView() const { return m_banKuaiGeGuView; }
    QLabel* banKuaiGeGuTableTitleTF() const { return m_banKuaiGeGuTableTitleTF; }
    SuoShuBanKuaiTableController* suoShuBanKuaiVC() const { return m_suoShuBanKuaiVC.get(); }
    BanKuaiGeGuTableController* banKuaiGeGuVC() const { return m_banKuaiGeGuVC.get(); }

protected:
    // The layout: the frame panel holding the sector-table host on the left and, on the right,
    // the title over the constituents host.
    QWidget* loadView() override;

private:
    QVTableServices m_services;
    std::unique_ptr<SuoShuBanKuaiTableController> m_suoShuBanKuaiVC;
    std::unique_ptr<BanKuaiGeGuTableController> m_banKuaiGeGuVC;
    // The layout's outlets; the view owns them.
    QPointer<QVBaseView> m_geGuContentView;
    QPointer<QVBaseView> m_suoShuBanKuaiView;
    QPointer<QVBaseView> m_banKuaiGeGuView;
    QPointer<QLabel> m_banKuaiGeGuTableTitleTF;
};
