#pragma once

#include "GUI_Layer/ViewController/MarketContainerController.h"

#include <QPointer>
#include <QVariantList>

class CustomInfo;

// The market page's container of the index lists: important indices, Shanghai and Shenzhen
// indices and stock-index futures under three plain buttons, with the right chart column in the
// intraday and day K-line arrangement under the instance ids 241 (snapshot 482) and 242.
//
// Unlike the other market containers it has no tab controller: every list made stays in the
// list area and the one on show covers the others, which stay in the window, so a list made
// once keeps its reload timer and pushes while the container is on screen, and all of them stop
// and start with the container. The lists' selections arrive as
// "theSelectRowDidChangedNotification"; records of other containers' lists are ignored by their
// table keys. The customisation flag "HIDEGZQH" (default NO, in every build) hides the futures
// button; the futures list is made at load all the same.
//
// Contract: GUI thread only. The observer lives from the end of loading until the container is
// freed.
class GuZhiContainerController : public MarketContainerController
{
    Q_OBJECT

public:
    // One of the three lists, in bar order.
    struct ListEntry
    {
        QString className;
        qint64 tableID;
        QString tableKey;
    };
    static const QList<ListEntry>& lists();
    static QStringList ownTableKeys();

    // Null services: the shared ones (the centre's list parts for a null factory).
    explicit GuZhiContainerController(QObject* parent = nullptr, NotificationCenter* center = nullptr,
                                      ContainerPartsFactory* parts = nullptr, const CustomInfo* customInfo = nullptr);
    ~GuZhiContainerController() override;

    void viewDidLoad() override;
    // Only a plain button changes the selection.
    void setSelectedItem(QWidget* item) override;

    // Button actions.
    void zhongYaoZhiShuBtnClicked();
    void huShenZhiShuBtnClicked();
    void guZhiQiHuoBtnClicked();

    // Makes the list the one on show; null changes nothing.
    void showSelectedTableVC(HuShenBaseTableViewController* list);
    // The notification's object: a list selection record.
    void theSelectRowDidChangedInGuZhi(const QVariant& object);
    void refreshRightView(const QVariantList& record);

    QVButton* zhongYaoZhiShuBtn();
    QVButton* huShenZhiShuBtn();
    QVButton* guZhiQiHuoBtn();
    // The list of that bar position if it was made; null otherwise.
    HuShenBaseTableViewController* madeList(int position) const;

protected:
    Frame layoutResource() override;
    void leaveScreen() override;

private:
    void styleMenuBar();
    void initViewForTable();
    void initToolBarItems();
    void addNotificationsForSelf();
    void deleteOrderGuZhiVC();
    // The list of the bar position, made and put into the list area on first use.
    HuShenBaseTableViewController* listInArea(int position);
    void buttonPressed(QVButton* button, int position);

    const CustomInfo* m_customInfo;
    QPointer<QVButton> m_zhongYaoZhiShuBtn;
    QPointer<QVButton> m_huShenZhiShuBtn;
    QPointer<QVButton> m_guZhiQiHuoBtn;
};
