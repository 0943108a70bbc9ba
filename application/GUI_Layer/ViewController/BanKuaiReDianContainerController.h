#pragma once

#include "GUI_Layer/ViewController/MarketContainerController.h"

#include <QPointer>
#include <QVariantList>

class BanKuaiReDianViewController;
class CustomInfo;
class FKTitleViewController;
class FenshiGraphView;

// The market page's sector container: four sector views (all, concept, industry and market
// direction sectors, each a sector list over the chosen sector's member stocks) behind four menu
// buttons, with the right column in the sector arrangement: a stock title header naming the
// chosen member stock, the chosen sector's intraday chart (221, snapshot 442) and the member
// stock's (222, snapshot 444). The charts follow the lists through
// "theSelectRowDidChangedNotification" (sector and member records) and
// "BanKuaiSwitchInQBHYTableNotification" (the first member of a newly chosen sector).
//
// In a customised build "HIDEOTHERBLOCKFROMHOTBLOCK" (default YES) leaves only the all-sectors
// button; the four views are built in any case.
//
// Contract: GUI thread only. The observers live from the end of loading until the container is
// freed, so the charts follow the sector lists also while another container is on show.
class BanKuaiReDianContainerController : public MarketContainerController
{
    Q_OBJECT

public:
    // Null services: the shared ones (the centre's list parts for a null factory).
    explicit BanKuaiReDianContainerController(QObject* parent = nullptr, NotificationCenter* center = nullptr,
                                              ContainerPartsFactory* parts = nullptr,
                                              const CustomInfo* customInfo = nullptr);
    ~BanKuaiReDianContainerController() override;

    void viewDidLoad() override;
    // The sector view on show, then both charts.
    void refreshAllModules() override;
    // To the sector view on show, which picks one of its lists.
    void keyDownFromSuper(QKeyEvent* event) override;

    // Button actions: tabs 0 to 3.
    void quanBuBanKuaiBtnClicked();
    void gaiNianBanKuaiBtnClicked();
    void hangYeBanKuaiBtnClicked();
    void daPanFengXiangBtnClicked();

    // A notification's object: only an array is taken.
    void theSelectRowDidChangedInHuShen(const QVariant& object);
    // A sector record moves the upper chart and names the sector in the page's title header; a
    // member record moves the lower chart and the stock title header; other keys do nothing.
    void refreshFenShiView(const QVariantList& record);
    // The first member of a newly chosen sector: the lower chart switches only to another stock.
    void reloadHYGGFenShiView(const QVariantList& record);

    QVButton* quanBuBanKuaiBtn();
    QVButton* gaiNianBanKuaiBtn();
    QVButton* hangYeBanKuaiBtn();
    QVButton* daPanFengXiangBtn();
    QVTabbarController* banKuaiTabbarController() const { return m_banKuaiTabbarController; }
    // The view of a tab; null before loading or beyond the tabs.
    BanKuaiReDianViewController* sectorViewAt(quint64 tab) const;
    FKTitleViewController* indexTitleViewBKRDVC();
    FenshiGraphView* qbhyFenShiView();
    FenshiGraphView* hyggFenShiView();

protected:
    Frame layoutResource() override;

private:
    void initToolBarItems();
    void initTabBarViewController();
    void addNotificationsForSelf();
    void showTab(quint64 tab);
    BanKuaiReDianViewController* selectedSectorView() const;
    void showMember(const QVariantList& record);

    const CustomInfo* m_customInfo;
    QList<QPointer<QVButton>> m_buttons;
    QList<BanKuaiReDianViewController*> m_sectorViews;
    QVTabbarController* m_banKuaiTabbarController = nullptr;
};
