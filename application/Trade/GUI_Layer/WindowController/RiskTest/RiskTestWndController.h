#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/RiskPageReader.h"
#include "Trade/InteractionDelegate.h"
#include "Trade/RiskAssessmentRequester.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class CustomInfo;
class InteractionHandler;
class TradeAndQuotaMutual;
class TradeLayoutRegistry;
class UserManager;
class UserModel;
class WTButton;

// The broker's risk assessment: the window in which the investor takes it, and the agent that
// checks an account's risk level after its login.
//
// The risk check: the bound account asks for its risk status; the broker's answer goes to the
// interaction handler (which may prompt the investor and send follow-ups through this delegate),
// then the result is asked for and its level name posted as "RiskLevelUpdate".
//
// The window, a sheet on the main window, shows the broker's assessment page: fetched through the
// trade session (0x900 "ajax_html") when the process has no copy yet, decoded, cached as
// "risk_appraisal.html" in the subfolder "tmp" of the broker data folder (the copy of an earlier
// process is deleted when the window first loads) and shown from there. The page drives the
// window through "action=" links (RiskPageReader): page commands go to the trade server and their
// results back to a page function, texts are encoded or decoded for the page, alerts are shown,
// the window closes. Links are taken only from the main frame while it shows the page, never
// from a frame inside it.
//
// The page is loaded as text under a web base address, never as a file: it reads no local file,
// and its new windows go to the browser through the page's link policy (http and https only). Its
// scripts run; the window runs in it only calls of the page's own functions (RiskPageReader).
//
// Requests go out only while the bound account is the active one; replies that come while another
// account is active are ignored. The commands, the reading of their answers and the flow's steps
// are the window's RiskAssessmentRequester's. Replies arrive on a trade-library thread, where they
// are read and the page decoded; everything else runs on the GUI thread.
class RiskTestWndController : public QVBaseTradeWindow, public InteractionDelegate
{
    Q_OBJECT

public:
    static constexpr const char* LayoutName = "RiskTestWndController";
    static constexpr const char* CacheFileName = "risk_appraisal.html";
    static constexpr const char* RiskLevelUpdate = "RiskLevelUpdate";
    static constexpr qint64 RiskTestMenuId = 806;
    // The page's relative links resolve against it; it is no file and no real host.
    static constexpr const char* PageBase = "https://risk-assessment.invalid/";

    // Held by the login window's call; ignored.
    using AddSucceedBlock = std::function<void(const QString& brokerName)>;

    // Null members take the shared ones; no page factory: the web module's.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        const UserManager* users = nullptr;
        AlertPresenter* alerts = nullptr;
        const CustomInfo* customInfo = nullptr;
        InteractionHandler* interaction = nullptr;
        // Whose delegate knows the main window.
        TradeAndQuotaMutual* bridge = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
        TradeWebPage::Factory pages;
    };

    RiskTestWndController();
    explicit RiskTestWndController(const Collaborators& collaborators);
    ~RiskTestWndController() override;

    // Made on first use; never destroyed.
    static RiskTestWndController& shareInstance();
    // Fills TradeWindowHooks' risk slot: the account becomes the window's, then its risk status
    // is asked for. Null: the shared window. A window that goes leaves the slot doing nothing.
    static void registerRiskCheck(RiskTestWndController* window = nullptr);

    void setUser(const std::shared_ptr<UserModel>& account);
    std::shared_ptr<UserModel> user() const;
    void requestRiskStatus();
    // Shows the window as a sheet on the main window, with the page.
    void showRiskTestWindow();
    // Loads the page; the block is not used.
    void shouldReloadDataWithAddSucceedBlock(const AddSucceedBlock& block);
    // The cache file's path; it may not exist.
    QString cacheFilePath() const;

    const QString& riskLevel() const { return m_riskLevel; }
    const QString& javascriptFunc() const { return m_javascriptFunc; }

    QString defaultTitle() const override;
    void sendRequestWithDict(const QVariantMap& request) override;
    void jumpToMenuID(qint64 menuId) override;
    quint64 getAlertWndSize() const override { return m_alertWndSize; }

    int OnTradeRsponceNotify(CTradeResponse* response) override;

    void onCancel();
    void onBtnBack();

    void showWindow() override;
    void windowDidLoad() override;
    void jyWindowShouldReloadThemes() override;
    void upThemes();

    // Outlets; null until the window is built.
    QWidget* webView() const { return m_webView; }
    WTButton* backBtn() const;
    WTButton* closeBtn() const;
    // Null until the page is first loaded, and without a web engine.
    TradeWebPage* webPage() const { return m_pageWidget.isNull() ? nullptr : m_page; }

protected:
    QWidget* loadWindow() override;

private:
    // The id the replies find the window by, once its window is built; none when it cannot be.
    qint64 requestInstanceId();
    void requestData();

    // GUI thread, after the reply's thread read it.
    void handleReply(const QVariantMap& values, const std::optional<QByteArray>& page);
    void commandFinished(const QVariantMap& values);
    void handleRisk(const QVariantMap& values, const RiskAssessmentRequester::Step& step);
    void postRiskLevel(const QVariantMap& values);
    void storePage(const QByteArray& page);
    bool loadCachedPage();
    static bool isRiskPageAddress(const QUrl& url);
    void showWarning(const QString& message);

    TradeWebPage* page();
    bool pageNavigation(const QUrl& url, bool isMainFrame);
    void act(const RiskPageReader::Link& link);
    void sendPageCommand(const RiskPageReader::Link& link);
    void callPageFunction(const std::optional<QJsonValue>& argument);
    void showPageAlert(const QString& message);
    QWidget* applicationMainWindow() const;

    AlertPresenter& alerts() const;
    const CustomInfo& customInfo() const;
    InteractionHandler& interaction() const;

    Collaborators m_with;
    RiskAssessmentRequester m_requester;
    QString m_riskLevel;
    QString m_javascriptFunc;
    quint64 m_alertWndSize = 0;
    QPointer<QWidget> m_webView;
    QPointer<WTButton> m_backBtn;
    QPointer<WTButton> m_closeBtn;
    TradeWebPage* m_page = nullptr;
    // Whether the main frame shows the assessment page, whose links alone are commands.
    bool m_showsRiskPage = false;
    QPointer<QWidget> m_pageWidget;
};
