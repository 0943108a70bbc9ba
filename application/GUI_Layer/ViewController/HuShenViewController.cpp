/*
 * Builds the market page: addMenuButtons makes five menu buttons, initViewController creates five
 * containers and hands them to the container tab bar, and each button's handler selects a tab and
 * marks its button. The optional Services are passed on to the containers that accept them, and
 * the shared CustomInfo is used when none is injected. Loading ends on the indices container.
 */
#include "GUI_Layer/ViewController/HuShenViewController.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/ViewController/BanKuaiReDianContainerController.h"
#include "GUI_Layer/ViewController/GangGuContainerController.h"
#include "GUI_Layer/ViewController/GuZhiContainerController.h"
#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"
#include "GUI_Layer/ViewController/MeiGuContainerController.h"
#include "Platform/InjectedOrShared.h"
#include "Public/CustomInfo.h"

using namespace Qt::StringLiterals;

// Delegates with default Services, all members null, so every container falls back to the shared
// services.
HuShenViewController::HuShenViewController(QObject* parent, NotificationCenter* center)
    : HuShenViewController(parent, center, Services{})
{
}

HuShenViewController::HuShenViewController(QObject* parent, NotificationCenter* center, const Services& services)
    : ContainerMenuPage(parent, center)
    , m_services(services)
{
}

HuShenViewController::~HuShenViewController() = default;

// The buttons' tags, the containers' ids, are their tabs.
void HuShenViewController::addMenuButtons(QVBaseView* bar)
{
    m_huShenBtn = makeMenuButton(bar, u"沪深"_s, 0);
    m_banKuaiReDianBtn = makeMenuButton(bar, u"板块热点"_s, 1);
    m_guZhiBtn = makeMenuButton(bar, u"股指"_s, 2);
    m_gangGuStockBtn = makeMenuButton(bar, u"港股"_s, 3);
    m_meiGuStockBtn = makeMenuButton(bar, u"美股"_s, 4);
    connect(m_huShenBtn, &QVButton::clicked, this, &HuShenViewController::huShenBtnClicked);
    connect(m_banKuaiReDianBtn, &QVButton::clicked, this, &HuShenViewController::banKuaiReDianBtnClicked);
    connect(m_guZhiBtn, &QVButton::clicked, this, &HuShenViewController::guZhiBtnClicked);
    connect(m_gangGuStockBtn, &QVButton::clicked, this, &HuShenViewController::gangGuStockBtnClicked);
    connect(m_meiGuStockBtn, &QVButton::clicked, this, &HuShenViewController::meiGuStockBtnClicked);
}

void HuShenViewController::viewDidLoad()
{
    // The containers exist before the toolbar and menu are styled, and guZhiBtnClicked runs last
    // so the page first shows tab 2 with its button selected.
    ContainerMenuPage::viewDidLoad();
    initViewController();
    initSelfObjects();
    initToolBarItems();
    setErJiMenuState(m_banKuaiReDianBtn);
    applyCurrentTheme();
    guZhiBtnClicked();
}

const CustomInfo& HuShenViewController::customInfo() const
{
    return injectedOrShared(m_services.customInfo, &CustomInfo::sharedInstance);
}

void HuShenViewController::initViewController()
{
    NotificationCenter* center = &notificationCenter();
    const Services& s = m_services;
    // Creates a container only while its field is still null, so a second call keeps the existing
    // ones; each gets its tab value as controller id, for example 0 for the A-share container.
    const auto make = [](auto*& field, qint64 id, auto create) {
        if (field)
            return;
        field = create();
        field->setupControllerID(id);
    };
    make(m_guZhiContainerController, GuZhiTab,
         [&] { return new GuZhiContainerController(nullptr, center, s.parts, s.customInfo); });
    make(m_huShenAStockContainerController, HuShenTab,
         [&] { return new HuShenAStockContainerController(nullptr, center, s.parts, s.customInfo); });
    make(m_banKuaiReDianContainerController, BanKuaiReDianTab,
         [&] { return new BanKuaiReDianContainerController(nullptr, center, s.parts, s.customInfo); });
    make(m_gangGuContainerController, GangGuTab, [&] {
        return new GangGuContainerController(nullptr, center, s.parts, s.customInfo, s.endpoints, s.urls);
    });
    // The US container receives only the centre and the parts factory, with no CustomInfo,
    // endpoints or URL opener.
    make(m_meiGuContainerController, MeiGuTab, [&] { return new MeiGuContainerController(nullptr, center, s.parts); });
    // This list is in Tab order, 0 to 4, so a tab value is also the index showContainer selects;
    // the creation order above does not affect it.
    setContainers({m_huShenAStockContainerController, m_banKuaiReDianContainerController, m_guZhiContainerController,
                   m_gangGuContainerController, m_meiGuContainerController});
    // Unlike the other flags: only a customised build reads it, and its default hides.
    const CustomInfo& custom = customInfo();
    if (custom.isQSCustomizedVersion() && custom.getBooleanValueOfKey(u"HIDEMG"_s, true))
        m_meiGuStockBtn->setHidden(true);
}

void HuShenViewController::initToolBarItems()
{
    setMenuItems({m_guZhiBtn, m_huShenBtn, m_banKuaiReDianBtn, m_gangGuStockBtn, m_meiGuStockBtn});
}

QVButton* HuShenViewController::huShenBtn()
{
    // view() comes first because these fields are set only in addMenuButtons.
    view();
    return m_huShenBtn;
}

QVButton* HuShenViewController::banKuaiReDianBtn()
{
    view();
    return m_banKuaiReDianBtn;
}

QVButton* HuShenViewController::guZhiBtn()
{
    view();
    return m_guZhiBtn;
}

QVButton* HuShenViewController::gangGuStockBtn()
{
    view();
    return m_gangGuStockBtn;
}

QVButton* HuShenViewController::meiGuStockBtn()
{
    view();
    return m_meiGuStockBtn;
}

void HuShenViewController::showContainer(Tab tab, QVButton* button)
{
    // Example: guZhiBtnClicked selects index 2 and then marks m_guZhiBtn selected.
    containerTabs()->setSelectedIndex(tab);
    setSelectedItem(button);
}

void HuShenViewController::huShenBtnClicked()
{
    showContainer(HuShenTab, m_huShenBtn);
}

void HuShenViewController::banKuaiReDianBtnClicked()
{
    showContainer(BanKuaiReDianTab, m_banKuaiReDianBtn);
}

void HuShenViewController::guZhiBtnClicked()
{
    showContainer(GuZhiTab, m_guZhiBtn);
}

void HuShenViewController::gangGuStockBtnClicked()
{
    showContainer(GangGuTab, m_gangGuStockBtn);
}

void HuShenViewController::meiGuStockBtnClicked()
{
    showContainer(MeiGuTab, m_meiGuStockBtn);
}
