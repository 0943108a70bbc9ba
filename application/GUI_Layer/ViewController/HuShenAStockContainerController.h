#pragma once

#include "GUI_Layer/ViewController/MarketContainerController.h"

#include <QPointer>
#include <QVariantList>

#include <functional>

class CustomInfo;
class QAction;
class QVTwoButton;

// The market page's container of the Shanghai and Shenzhen A-share lists and the fund lists:
// thirteen lists behind two split buttons with drop-down menus (A shares, funds) and two plain
// buttons (SME board, ChiNext), with the right chart column in the intraday and day K-line
// arrangement under the instance ids 211 (snapshot 422) and 212. Every list hands its selected
// row to the column through one block; "SwitchHuSheAGuSubTableNotification" (a table id as
// text) shows a list from anywhere in the application.
//
// Contract: GUI thread only. The observer lives from the end of loading until the container is
// freed.
class HuShenAStockContainerController : public MarketContainerController
{
    Q_OBJECT

public:
    using RefreshRightViewBlock = std::function<void(const QVariantList& record)>;

    // One of the thirteen lists.
    struct ListEntry
    {
        quint64 tab;
        QString className;
        QString label;
        qint64 tableID;
        QString tableKey;
    };
    // In tab order.
    static const QList<ListEntry>& lists();
    static QStringList ownTableKeys();
    static const QStringList& stockMenuLabels();
    // "HIDESTRUCTRUEDFUND" (default YES) in a customised build drops the last two.
    static const QStringList& fundMenuLabels();

    // Null services: the shared ones (the centre's list parts for a null factory).
    explicit HuShenAStockContainerController(QObject* parent = nullptr, NotificationCenter* center = nullptr,
                                             ContainerPartsFactory* parts = nullptr,
                                             const CustomInfo* customInfo = nullptr);
    ~HuShenAStockContainerController() override;

    void viewDidLoad() override;
    void setSelectedItem(QWidget* item) override;

    // Jump operations, the actions of the menu entries.
    void jumpToHuShenAGu();
    void jumpToHuShiAGu();
    void jumpToShenShiAGu();
    void jumpToFengXianJingShiGu();
    void jumpToHuShenClosedEndFund();
    void jumpToShangHaiClosedEndFund();
    void jumpToShenZhenClosedEndFund();
    void jumpToETF();
    void jumpToLOF();
    void jumpToStructuredFund();
    void jumpToT0Fund();

    // Button actions.
    void stockTwoBtnClicked();
    void fundTwoBtnClicked();
    void zhongXiaoBanBtnClicked();
    void chuangYeBanBtnClicked();

    // A label of the thirteen lists: shows it and selects its button; other texts do nothing.
    void changeTableWithTableName(const QString& label);
    // The notification's object: a text whose integer value is a table id.
    void switchHuShenAGuSubTable(const QVariant& object);
    void refreshRightView(const QVariantList& record);

    // The menus' actions, in menu order.
    QList<QAction*> getHuShenStockMenus();
    QList<QAction*> getHuShenFundMenus();

    QVTwoButton* stockTwoBtn();
    QVButton* zhongXiaoBanBtn();
    QVButton* chuangYeBanBtn();
    QVTwoButton* fundTwoBtn();
    QVTabbarController* huShenTabbarController();
    // The list of a tab, made on first use.
    HuShenBaseTableViewController* listAt(quint64 tab);
    const RefreshRightViewBlock& refreshRightViewBlock() const { return m_refreshRightViewBlock; }

protected:
    Frame layoutResource() override;
    void leaveScreen() override;
    void listCreated(HuShenBaseTableViewController* list) override;

private:
    void initViewForTable();
    void initToolBarItems();
    void setErJiMenuState();
    void styleSplitButton(QVTwoButton* button, const QString& title, const QList<QAction*>& menu);
    void addNotificationsForSelf();
    void deleteOrderHuShenVC();
    // The jump operation of a list: its split button selected, its tab shown, its label on the
    // button.
    void jumpToList(quint64 tab);
    void showTab(quint64 tab);
    QWidget* buttonOf(const ListEntry& entry);
    QVTwoButton* splitButtonOf(const ListEntry& entry);
    QList<QAction*> menuOf(const QStringList& labels);
    void textPartClicked(QVTwoButton* button, const QString& defaultTitle, const QStringList& menuLabels);

    const CustomInfo* m_customInfo;
    QPointer<QVTwoButton> m_stockTwoBtn;
    QPointer<QVButton> m_zhongXiaoBanBtn;
    QPointer<QVButton> m_chuangYeBanBtn;
    QPointer<QVTwoButton> m_fundTwoBtn;
    QVTabbarController* m_huShenTabbarController = nullptr;
    RefreshRightViewBlock m_refreshRightViewBlock;
};
