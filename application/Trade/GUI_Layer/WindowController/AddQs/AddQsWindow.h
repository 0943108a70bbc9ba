#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsLink.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsModel.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"
#include "Trade/JYHTTPRequestManageDelegate.h"

#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class AlertPresenter;
class Endpoints;
class HttpClient;
class JYHTTPRequestManage;
class JYPlistManage;
class QPropertyAnimation;
class TimerFactory;
class TradeAndQuotaMutual;
class TradeLayoutRegistry;
class configmanager;
class servercfgManager;

// The window in which the user adds a broker branch: a web view on the add-broker page of the
// trade web service ("/ao/mac.html?userid=…&version=…&theme=white|black", for the quote user),
// which drives the window through "action=" links (AddQsLink): close it, add a branch, resize and
// centre it, show an alert. Links are taken only from the main frame while it shows a document of
// the page's service: a frame inside the page, or a site the view was led to, speaks not for it.
// Adding a branch asks the broker service for the user's broker list (up to four times, 0.1 s
// apart, while the branch is missing), writes the branch and then its trade servers through the
// broker list (which refuses what would corrupt the configuration), and calls the opener's block
// with the broker's display name. A refused branch ends the add; a
// refused server is skipped.
//
// The openers show the window as a sheet on their own window and then call
// shouldReloadDataWithAddSucceedBlock; showing it plainly loads the page with no block. Without a
// quote user id no page loads. Without a web engine the view stays empty. Failed requests change
// nothing. GUI thread only.
class AddQsWindow : public QVBaseTradeWindow, public JYHTTPRequestManageDelegate
{
    Q_OBJECT

public:
    static constexpr const char* LayoutName = "AddQsWindow";

    using AddSucceedBlock = std::function<void(const QString& brokerName)>;

    // Null or empty members take the shared ones; no page factory: the web module's; no screen
    // size: the primary screen's.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        servercfgManager* brokers = nullptr;
        const configmanager* config = nullptr;
        const JYPlistManage* plist = nullptr;
        HttpClient* http = nullptr;
        const Endpoints* endpoints = nullptr;
        TimerFactory* timers = nullptr;
        AlertPresenter* alerts = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
        TradeWebPage::Factory pages;
        std::function<QSize()> screenSize;
    };

    AddQsWindow();
    explicit AddQsWindow(const Collaborators& collaborators);
    ~AddQsWindow() override;

    // Made on first use; never destroyed.
    static AddQsWindow& shareInstance();

    // Holds the block (none allowed) and loads the page; nothing before the window is built.
    void shouldReloadDataWithAddSucceedBlock(AddSucceedBlock block);
    // Shown plainly (not as a sheet), the page loads with no block.
    void showWindow() override;
    void windowDidLoad() override;
    void jyWindowShouldReloadThemes() override;
    void upThemes();

    void xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic) override;

    // The web view's place; null until the window is built.
    QWidget* webBrokerList() const { return m_webBrokerList; }
    // Null until the window is built, and without a web engine.
    TradeWebPage* webPage() const { return m_pageWidget.isNull() ? nullptr : m_page; }
    const AddQsModel& model() const { return m_model; }
    const QString& userId() const { return m_userId; }
    const AddSucceedBlock& aAddSucceedBlock() const { return m_aAddSucceedBlock; }

protected:
    QWidget* loadWindow() override;

private:
    void makePage();
    QString pageAddress() const;
    // The page's navigations: an action link of the page acts, and none navigates.
    bool pageNavigation(const QUrl& url, bool isMainFrame);
    void act(const AddQsLink& link);
    void resizeAnimated(const QRect& frame);
    void showPageAlert(const QString& message, AddQsLink::AfterAction afterAction);
    void addBranch(const QString& qsid, const QString& yybrid);
    void sendBrokerListRequest(const QString& qsid, const QString& yybrid, int requestCount);
    void brokerListArrived(const QVariant& source, const QVariantMap& sendDic);
    void serverListArrived(const QVariant& source, const QVariantMap& sendDic);

    TradeAndQuotaMutual& bridge() const;
    servercfgManager& brokers() const;
    const configmanager& config() const;
    const Endpoints& endpoints() const;
    TimerFactory& timers() const;
    QSize screenSize() const;

    Collaborators m_with;
    std::unique_ptr<JYHTTPRequestManage> m_httpRequest;
    AddQsModel m_model;
    QString m_userId;
    AddSucceedBlock m_aAddSucceedBlock;
    QPointer<QWidget> m_webBrokerList;
    TradeWebPage* m_page = nullptr;
    QPointer<QWidget> m_pageWidget;
    // Whether the main frame shows a document of the page's service, the only sender of links.
    bool m_showsOwnPage = false;
    QPointer<QPropertyAnimation> m_frameAnimation;
};
