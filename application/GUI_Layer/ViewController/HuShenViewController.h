#pragma once

#include "GUI_Layer/ViewController/ContainerMenuPage.h"

class BanKuaiReDianContainerController;
class ContainerPartsFactory;
class CustomInfo;
class Endpoints;
class GangGuContainerController;
class GuZhiContainerController;
class HuShenAStockContainerController;
class MeiGuContainerController;
class UrlOpener;

// The market page: five containers under a menu of five buttons, at tabs 0 A shares and funds,
// 1 hot sectors, 2 indices, 3 Hong Kong stocks and 4 US stocks, built once at load; the page
// opens on the indices. The menu style and selection walk the buttons in the order indices,
// A shares, sectors, Hong Kong, US.
//
// In a customised build the flag "HIDEMG" (default YES) hides the US button; the US container
// stays in its tab, where the main window's jump still shows it.
//
// Contract: GUI thread only.
class HuShenViewController : public ContainerMenuPage
{
    Q_OBJECT

public:
    enum Tab : quint64 { HuShenTab = 0, BanKuaiReDianTab = 1, GuZhiTab = 2, GangGuTab = 3, MeiGuTab = 4 };

    // What the containers are given; null members: the shared ones.
    struct Services
    {
        ContainerPartsFactory* parts = nullptr;
        const CustomInfo* customInfo = nullptr;
        // The Hong Kong container's feedback link.
        const Endpoints* endpoints = nullptr;
        UrlOpener* urls = nullptr;
    };

    explicit HuShenViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);
    HuShenViewController(QObject* parent, NotificationCenter* center, const Services& services);
    ~HuShenViewController() override;

    void viewDidLoad() override;

    // Button actions.
    void huShenBtnClicked();
    void banKuaiReDianBtnClicked();
    void guZhiBtnClicked();
    void gangGuStockBtnClicked();
    void meiGuStockBtnClicked();

    QVTabbarController* huShenTabbarController() { return containerTabs(); }
    QVButton* huShenBtn();
    QVButton* banKuaiReDianBtn();
    QVButton* guZhiBtn();
    QVButton* gangGuStockBtn();
    QVButton* meiGuStockBtn();
    const QList<QVButton*>& toolBarItems() const { return menuItems(); }

    HuShenAStockContainerController* huShenAStockContainerController() const
    {
        return m_huShenAStockContainerController;
    }
    BanKuaiReDianContainerController* banKuaiReDianContainerController() const
    {
        return m_banKuaiReDianContainerController;
    }
    GuZhiContainerController* guZhiContainerController() const { return m_guZhiContainerController; }
    GangGuContainerController* gangGuContainerController() const { return m_gangGuContainerController; }
    MeiGuContainerController* meiGuContainerController() const { return m_meiGuContainerController; }

protected:
    void addMenuButtons(QVBaseView* bar) override;

private:
    void initViewController();
    void initToolBarItems();
    void showContainer(Tab tab, QVButton* button);
    const CustomInfo& customInfo() const;

    Services m_services;
    QPointer<QVButton> m_huShenBtn;
    QPointer<QVButton> m_banKuaiReDianBtn;
    QPointer<QVButton> m_guZhiBtn;
    QPointer<QVButton> m_gangGuStockBtn;
    QPointer<QVButton> m_meiGuStockBtn;
    HuShenAStockContainerController* m_huShenAStockContainerController = nullptr;
    BanKuaiReDianContainerController* m_banKuaiReDianContainerController = nullptr;
    GuZhiContainerController* m_guZhiContainerController = nullptr;
    GangGuContainerController* m_gangGuContainerController = nullptr;
    MeiGuContainerController* m_meiGuContainerController = nullptr;
};
