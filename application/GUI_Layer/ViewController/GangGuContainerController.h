#pragma once

#include "GUI_Layer/ViewController/MarketContainerController.h"

#include <QPointer>
#include <QVariantList>

#include <functional>

class CustomInfo;
class Endpoints;
class QLabel;
class QUrl;
class UrlOpener;

// The market page's Hong Kong container: all, main-board and growth-board Hong Kong lists in a
// tab controller under three plain buttons, a tips bar over the list that tells the user the
// data are delayed (in a build that is not customised, with a link to the feedback page), and
// the right chart column in the intraday and day K-line arrangement under the instance ids
// 242001 (snapshot 484002) and 242002. Every list hands its selected row to the column through
// one block; records of other keys than "GangGuStock" are ignored. The toggle of the column
// widens the menu bar and the tips bar along with the list.
//
// The tips bar keeps its yellow although the theme paints the container's own views white.
// Only the feedback address built from the endpoints is ever opened, through the URL opener.
//
// Contract: GUI thread only.
class GangGuContainerController : public MarketContainerController
{
    Q_OBJECT

public:
    using SelectionBlock = std::function<void(const QVariantList& record)>;

    static const QStringList& listClasses();
    static const QString& tableKey();
    // The text with its four characters that start five before its end made a blue, underlined
    // link to the URL, as rich text; a text of fewer than five characters gets no link.
    static QString hyperlinkFromString(const QString& text, const QUrl& url);

    // Null services: the shared ones (the centre's list parts for a null factory).
    explicit GangGuContainerController(QObject* parent = nullptr, NotificationCenter* center = nullptr,
                                       ContainerPartsFactory* parts = nullptr, const CustomInfo* customInfo = nullptr,
                                       const Endpoints* endpoints = nullptr, UrlOpener* urls = nullptr);
    ~GangGuContainerController() override;

    void viewDidLoad() override;

    // Button actions: the pressed button is selected and its list shown.
    void quanBuGangGuBtnClicked(QWidget* sender);
    void gangGuZhuBanBtnClicked(QWidget* sender);
    void gangGuChuangYeBtnClicked(QWidget* sender);

    void refreshRightView(const QVariantList& record);

    QVButton* quanBuGangGuBtn();
    QVButton* gangGuZhuBanBtn();
    QVButton* gangGuChuangYeBtn();
    QVBaseView* tipsView();
    QLabel* tipsTextField();
    QVTabbarController* gangGuTabbarController() const { return m_gangGuTabbarController; }
    // The feedback page the tips link opens.
    QUrl feedbackAddress() const;

protected:
    Frame layoutResource() override;
    void leaveScreen() override;
    void listCreated(HuShenBaseTableViewController* list) override;

private:
    void styleBars();
    void initViewForTips();
    void initToolBarItems();
    void initTabBarViewController();
    void openTipsLink(const QString& link);
    void buttonPressed(QWidget* sender, quint64 tab);
    void deleteOrder();

    const CustomInfo* m_customInfo;
    const Endpoints* m_endpoints;
    UrlOpener* m_urls;
    QPointer<QVButton> m_quanBuGangGuBtn;
    QPointer<QVButton> m_gangGuZhuBanBtn;
    QPointer<QVButton> m_gangGuChuangYeBtn;
    QPointer<QVBaseView> m_tipsView;
    QPointer<QLabel> m_tipsTextField;
    QVTabbarController* m_gangGuTabbarController = nullptr;
    SelectionBlock m_selectionBlock;
};
