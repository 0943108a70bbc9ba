#pragma once

#include "GUI_Layer/ViewController/ContainerMenuPage.h"

class ContainerPartsFactory;
class RecentlyStockContainerController;
class SelfStockContainerController;

// The self-stock page: two containers under a menu of two buttons, at tab 0 the user's self
// stocks and at tab 1 the recently viewed stocks; it opens on the self stocks. The recently
// viewed button first resets the title header to "--"; the self-stock button and the main
// window's jumps leave it as it is. The menu style draws no left border.
//
// Contract: GUI thread only.
class ZiXuanGuViewController : public ContainerMenuPage
{
    Q_OBJECT

public:
    enum Tab : quint64 { SelfStockTab = 0, RecentlyTab = 1 };

    // A null factory: each container's own over the shared services and the centre.
    explicit ZiXuanGuViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr,
                                    ContainerPartsFactory* parts = nullptr);
    ~ZiXuanGuViewController() override;

    void viewDidLoad() override;
    // Passed on to the title header.
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;

    // Button actions.
    void quanBuZiXuanBtnClicked();
    void zuiJinLinLanBtnClicked();

    QVTabbarController* ziXuanTabbarController() { return containerTabs(); }
    QVButton* ziXuanStock();
    QVButton* recentlyStock();
    SelfStockContainerController* selfStockContainerController() const { return m_selfStockContainerController; }
    RecentlyStockContainerController* recentlyStockContainerController() const
    {
        return m_recentlyStockContainerController;
    }

protected:
    void addMenuButtons(QVBaseView* bar) override;

private:
    void initViewController();
    void initSelfObjects();
    void setErJiMenuState();

    ContainerPartsFactory* m_parts;
    QPointer<QVButton> m_ziXuanStock;
    QPointer<QVButton> m_recentlyStock;
    SelfStockContainerController* m_selfStockContainerController = nullptr;
    RecentlyStockContainerController* m_recentlyStockContainerController = nullptr;
};
