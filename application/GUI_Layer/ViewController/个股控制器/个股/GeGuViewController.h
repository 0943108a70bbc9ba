#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuPageParts.h"

#include <QByteArrayView>
#include <QList>
#include <QPointer>
#include <QVariantMap>

class DingPanZhuShouViewController;
class QVBaseTableViewController;
class QVBaseView;
class QVButton;
class QVTabbarController;
class ThumbnailTableViewController;
class WebWindow;
struct Notification;
struct PageInputEvent;

// The single-stock page. On the left, the small list (the list the user came from) or the
// monitoring assistant; in the middle, one page container chosen by the market family of the
// stock shown, made the first time it is needed and kept. The page hands the container its
// stock and passes on the keys, menu shortcuts, gestures, notifications and themes that reach
// it, but only those the container takes (its capability interfaces). The wheel steps through
// the left list, at most one row per half second.
//
// Contract: GUI thread only.
class GeGuViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    static constexpr int LeftPaneWidth = 260;
    static constexpr int SwitchButtonHeight = 26;
    static constexpr double WheelInterval = 0.5;
    static constexpr double WheelThreshold = 3.0;
    static constexpr const char* FallbackContainer = "AGuPageContainerController";

    explicit GeGuViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);
    ~GeGuViewController() override;

    static QString defaultMarketPageRelationPath();
    // Before the view loads.
    void setParts(const GeGuPageParts& parts) { m_parts = parts; }

    // The shortcuts go only to the containers of these exact class names.
    static bool takesExRightsShortcuts(QByteArrayView className);
    static bool takesCompanyProfileShortcut(QByteArrayView className);

    // Shows the stock in the page's parameters in its container.
    void updatePageControllerView();
    void refreshAllModules() override;

    // True when the container took the key.
    bool keyDownInMainWindow(QKeyEvent* event);
    bool ESCKeyDown();
    void quickKeyFromSuper(const QString& code);
    void switchFenShiKLine();
    void switchKLineCycle();
    void upArrowKeyDown();
    void downArrowKeyDown();
    void leftArrowKeyDown();
    void rightArrowKeyDown();
    void shortcutKeyToQianFuQuan();
    void shortcutKeyToHouFuQuan();
    void showGeGuZiLiao();
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;

    void scrollWheel(const PageInputEvent& event);
    void magnifyWithEvent(const PageInputEvent& event);

    void thumbnailBtnClick();
    void dingpanBtnClick();
    // The row-switch callbacks of the small list and of the assistant: show the stock and clear
    // the other list's selection.
    void thumbnailRowSwitched(const QVariantMap& params);
    void dingPanRowSwitched(const QVariantMap& params);
    // Collapses the left pane, or gives its width back.
    void leftViewStateChange();

    // Created on first use (the view's load creates it too).
    ThumbnailTableViewController* thumbnailTableViewController();
    DingPanZhuShouViewController* dingPanZhuShouVC() const { return m_dingPanZhuShouVC; }
    QVTabbarController* geGuStockTypeTabbarController() const { return m_geGuStockTypeTabbarController; }
    ViewController* currentPageContainerController() const { return m_currentPageContainerController; }
    const QVariantMap& marketPageRelationDic() const { return m_marketPageRelationDic; }
    WebWindow* newsViewWC() const { return m_newsViewWC; }
    QVBaseView* leftView();
    QVBaseView* contentView();
    QVButton* thumbnailBtn();
    QVButton* dingpanBtn();
    double leftDeltaX() const { return m_leftDeltaX; }
    double currentTime() const { return m_currentTime; }

    void viewDidLoad() override;
    void viewDidDisappear() override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template<typename Capability>
    Capability* currentAs() const;
    template<typename Capability, typename Call>
    void forEachContainer(Call call) const;

    void postCloseHistory();
    QString containerClassFor(const QString& market) const;
    ViewController* showContainer(const QString& className);
    ViewController* createContainer(const QString& className);
    void adoptOpenURLBlock(ViewController* container);
    void openURL(const QString& url);
    void handParams(ViewController* container);
    void shortcut(bool (*takes)(QByteArrayView), void (*call)(ViewController*));

    void readMarketPageRelation();
    void styleViews();
    void observeNotifications();
    void applyTheme(void (QVBaseViewController::*hook)());
    void layoutPanes();
    void layoutLeftPane();

    void stepLeftList(int step);
    void selectSwitchButton(QVButton* pressed);
    void showList(ViewController* list);
    static void leaveSelection(QVBaseTableViewController* list);
    void thumbnailButtonSelected();

    GeGuPageParts m_parts;
    QPointer<QVTabbarController> m_geGuStockTypeTabbarController;
    QPointer<ViewController> m_currentPageContainerController;
    QVariantMap m_marketPageRelationDic;
    QPointer<QVBaseView> m_leftView;
    QPointer<QVBaseView> m_contentView;
    QPointer<QVButton> m_thumbnailBtn;
    QPointer<QVButton> m_dingpanBtn;
    QList<QVButton*> m_btnsMArr;
    ThumbnailTableViewController* m_thumbnailTableViewController = nullptr;
    DingPanZhuShouViewController* m_dingPanZhuShouVC = nullptr;
    WebWindow* m_newsViewWC = nullptr;
    double m_currentTime = 0;
    double m_leftDeltaX = 0;
    double m_leftPaneWidth = LeftPaneWidth;
};
