#pragma once

#include "GUI_Layer/ViewController/MarketContainerController.h"

#include <QPointer>
#include <QVariantList>

#include <functional>

// The market page's US container: all, China-concept and well-known US lists in a tab
// controller under three plain buttons, and the right chart column in the intraday and day
// K-line arrangement under the instance ids 241001 (snapshot 482002) and 241002. Every list
// hands its selected row to the column through one block; records of other keys than
// "MeiGuStock" are ignored, and code, market, key and name are taken only when they are texts
// (the empty text otherwise, for which the charts send nothing). The toggle of the column
// widens the menu bar along with the list.
//
// Contract: GUI thread only.
class MeiGuContainerController : public MarketContainerController
{
    Q_OBJECT

public:
    using SelectionBlock = std::function<void(const QVariantList& record)>;

    static const QStringList& listClasses();
    static const QString& tableKey();

    // Null services: the shared ones (the centre's list parts for a null factory).
    explicit MeiGuContainerController(QObject* parent = nullptr, NotificationCenter* center = nullptr,
                                      ContainerPartsFactory* parts = nullptr);
    ~MeiGuContainerController() override;

    void viewDidLoad() override;
    // Anything but a plain button changes nothing.
    void setSelectedItem(QWidget* item) override;
    // The views' theme, then the charts'.
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;
    void resetFKThemeToWhite();
    void resetFKThemeToBlack();

    // Button actions: the sender is selected and the button's list shown.
    void allMeiGuBtnClicked(QWidget* sender);
    void zhongGaiGuBtnClicked(QWidget* sender);
    void wellKnownBtnClicked(QWidget* sender);

    void refreshRightCustomView(const QVariantList& record);

    QVButton* allMeiGuBtn();
    QVButton* zhongGaiGuBtn();
    QVButton* wellKnownBtn();
    QVTabbarController* meiGuTabbarController() const { return m_meiGuTabbarController; }

protected:
    Frame layoutResource() override;
    void leaveScreen() override;
    void listCreated(HuShenBaseTableViewController* list) override;

private:
    void initObjectsAndToolBar();
    void initTabBarViewController();
    void buttonPressed(QWidget* sender, quint64 tab);
    void deleteOrder();

    QPointer<QVButton> m_allMeiGuBtn;
    QPointer<QVButton> m_zhongGaiGuBtn;
    QPointer<QVButton> m_wellKnownBtn;
    QVTabbarController* m_meiGuTabbarController = nullptr;
    SelectionBlock m_selectionBlock;
};
