/*
 * Drives the risk-assessment window. A static initializer registers the layout and the trade hook,
 * which sets the account and asks m_requester for the risk status. Replies arrive off the GUI
 * thread in OnTradeRsponceNotify and are read there. handleReply then runs on the GUI thread: it
 * caches an arriving page, shows it from the file's text, posts risk levels and runs interactions.
 * The page talks back by navigating to "action=" addresses, which pageNavigation cancels and act
 * carries out. m_javascriptFunc holds the page function such a link names until a result calls it.
 */
#include "Trade/GUI_Layer/WindowController/RiskTest/RiskTestWndController.h"

#include "Platform/AlertPresenter.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Public/CustomInfo.h"
#include "Trade/CResponceHandle.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/InteractionHandler.h"
#include "Trade/QVInstanceIDMan.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"
#include "Platform/InjectedOrShared.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLayout>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize ContentSize{760, 560};
constexpr QSize ButtonSize{88, 28};
constexpr int Margin = 10;

const QString WebViewName = u"webView"_s;
const QString BackButtonName = u"btnBack"_s;
const QString CloseButtonName = u"btnClose"_s;

const QString NoticeTitle = u"提示"_s;

WTButton* button(const QString& name, const QString& title, QWidget* parent)
{
    auto* made = new WTButton(parent);
    made->setObjectName(name);
    made->setText(title);
    made->setFixedSize(ButtonSize);
    return made;
}

// The web view's place over a row with the back and close buttons.
QWidget* buildLayout()
{
    auto* content = new QVBaseTradeView;
    content->resize(ContentSize);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, Margin);
    auto* place = new QWidget(content);
    place->setObjectName(WebViewName);
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(BackButtonName, u"返回"_s, content));
    buttons->addSpacing(Margin * 2);
    buttons->addWidget(button(CloseButtonName, u"关闭"_s, content));
    buttons->addSpacing(Margin * 2);
    layout->addLayout(buttons);
    return content;
}

// Runs while static objects are initialized, before any window exists: the layout is built later
// by name through the registry, and the hook is registered without a window argument.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(QString::fromLatin1(RiskTestWndController::LayoutName),
                                                         buildLayout);
    RiskTestWndController::registerRiskCheck();
    return true;
}();

} // namespace

RiskTestWndController::RiskTestWndController()
    : RiskTestWndController(Collaborators{})
{
}

RiskTestWndController::RiskTestWndController(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_with(collaborators)
    , m_requester(*this, [this] { return requestInstanceId(); }, collaborators.users)
{
    // A null page factory falls back to TradeWebPage's module factory, so m_with.pages is set from
    // here on.
    if (!m_with.pages)
        m_with.pages = TradeWebPage::moduleFactory();
}

RiskTestWndController::~RiskTestWndController()
{
    // No reply may read the members below once they start to go.
    stopReplies();
}

RiskTestWndController& RiskTestWndController::shareInstance()
{
    // Made on first use and never deleted, so it lasts for the whole process.
    static auto* window = new RiskTestWndController;
    return *window;
}

void RiskTestWndController::registerRiskCheck(RiskTestWndController* window)
{
    TradeWindowHooks::setRiskCheck(
        [shared = window == nullptr, target = QPointer<RiskTestWndController>(window)](
            const std::shared_ptr<UserModel>& account) {
            // With no window given, each call reaches the shared one, made on the first call; a
            // given window is held weakly, so once it is deleted the hook does nothing.
            RiskTestWndController* risk = shared ? &shareInstance() : target.data();
            if (!risk)
                return;
            risk->setUser(account);
            risk->requestRiskStatus();
        });
}

void RiskTestWndController::setUser(const std::shared_ptr<UserModel>& account)
{
    m_requester.setUser(account);
}

std::shared_ptr<UserModel> RiskTestWndController::user() const
{
    return m_requester.user();
}

void RiskTestWndController::requestRiskStatus()
{
    m_requester.requestRiskStatus();
}

// The replies find the window by the id it holds once its window is built.
qint64 RiskTestWndController::requestInstanceId()
{
    // Before the window is built there is no id to find it by, and NoInstanceID is handed out
    // instead.
    return window() ? getInstanceID() : QVInstanceIDMan::NoInstanceID;
}

void RiskTestWndController::showRiskTestWindow()
{
    if (window())
        beginSheet(applicationMainWindow());
}

void RiskTestWndController::showWindow()
{
    QVBaseTradeWindow::showWindow();
    shouldReloadDataWithAddSucceedBlock(nullptr);
}

void RiskTestWndController::shouldReloadDataWithAddSucceedBlock(const AddSucceedBlock&)
{
    requestData();
}

// A copy that cannot be read is fetched again.
void RiskTestWndController::requestData()
{
    // loadCachedPage reports success once the file opens, even when no web page exists to show it,
    // so only an unreadable or oversized copy leads to a new request.
    if (QFileInfo(cacheFilePath()).isFile() && loadCachedPage())
        return;
    m_requester.requestPage();
}

QString RiskTestWndController::cacheFilePath() const
{
    return customInfo().getSaveDataPathWithSubDir(u"tmp"_s) + QString::fromLatin1(CacheFileName);
}

QWidget* RiskTestWndController::loadWindow()
{
    QWidget* content = tools::loadFormNibName(QString::fromLatin1(LayoutName), m_with.layouts);
    // The holding window is made even without content; the back and close buttons are found by the
    // object names buildLayout gave them, and stay unconnected when missing.
    JYBaseWindow* window = windowHolding(content);
    if (!content)
        return window;
    m_webView = content->findChild<QWidget*>(WebViewName);
    m_backBtn = content->findChild<WTButton*>(BackButtonName);
    m_closeBtn = content->findChild<WTButton*>(CloseButtonName);
    if (m_backBtn)
        connect(m_backBtn, &WTButton::clicked, this, &RiskTestWndController::onBtnBack);
    if (m_closeBtn)
        connect(m_closeBtn, &WTButton::clicked, this, &RiskTestWndController::onCancel);
    return window;
}

void RiskTestWndController::windowDidLoad()
{
    QVBaseTradeWindow::windowDidLoad();
    upThemes();
    // An earlier process's copy may be another broker version's page.
    QFile::remove(cacheFilePath());
}

WTButton* RiskTestWndController::backBtn() const
{
    return m_backBtn;
}

WTButton* RiskTestWndController::closeBtn() const
{
    return m_closeBtn;
}

// On the reply's thread: read here, acted on in the GUI thread.
int RiskTestWndController::OnTradeRsponceNotify(CTradeResponse* response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (!reply)
        return 0;
    // readReply runs on this thread; only a refusal or values go on, and the lambdas capture their
    // data by value. Every reply returns 0.
    const RiskAssessmentRequester::Reply read = m_requester.readReply(*reply);
    using Kind = RiskAssessmentRequester::Reply::Kind;
    if (read.kind == Kind::Refused) {
        handOverToMainQueue(response, [this, message = read.message](const auto&) { showWarning(message); });
    } else if (read.kind == Kind::Values) {
        handOverToMainQueue(response,
                            [this, values = read.values, page = read.page](const auto&) { handleReply(values, page); });
    }
    return 0;
}

void RiskTestWndController::handleReply(const QVariantMap& values, const std::optional<QByteArray>& page)
{
    const RiskAssessmentRequester::Step step = RiskAssessmentRequester::stepOf(values);
    using Kind = RiskAssessmentRequester::Step::Kind;
    // PageArrived without a decoded page keeps the current one; a risk step that asks for the
    // result sends that request after handleRisk, so the new alert size is already stored.
    switch (step.kind) {
    case Kind::PageCommandFinished:
        commandFinished(values);
        if (step.postsLevel)
            postRiskLevel(values);
        break;
    case Kind::PageArrived:
        if (page)
            storePage(*page);
        break;
    case Kind::Risk:
        handleRisk(values, step);
        if (step.asksResult)
            m_requester.requestRiskResult();
        break;
    case Kind::Nothing:
        break;
    }
}

void RiskTestWndController::commandFinished(const QVariantMap& values)
{
    // A succeeded command calls the stored page function with every reply value as one JSON
    // object; a failure shows the reason and closes the window once confirmed, if the window still
    // exists.
    if (RiskAssessmentRequester::pageCommandSucceeded(values)) {
        callPageFunction(QJsonValue(QJsonObject::fromVariantMap(values)));
        return;
    }
    alerts().runModal({NoticeTitle, RiskAssessmentRequester::pageCommandFailure(values), {u"确认"_s},
                       AlertRequest::Style::Informational},
                      [self = QPointer<RiskTestWndController>(this)](int) {
                          if (self)
                              self->onCancel();
                      });
}

void RiskTestWndController::handleRisk(const QVariantMap& values, const RiskAssessmentRequester::Step& step)
{
    m_alertWndSize = step.alertWndSize;
    if (step.interact)
        interaction().handleInteractionDict(values, this, nullptr);
    if (step.postsLevel)
        postRiskLevel(values);
}

void RiskTestWndController::postRiskLevel(const QVariantMap& values)
{
    const std::optional<QString> level = RiskAssessmentRequester::levelOf(values);
    // Without a level nothing is posted and m_riskLevel keeps its previous value.
    if (!level)
        return;
    m_riskLevel = *level;
    center().post(QString::fromLatin1(RiskLevelUpdate), m_riskLevel);
}

void RiskTestWndController::storePage(const QByteArray& page)
{
    QSaveFile file(cacheFilePath());
    // QSaveFile replaces the cache only on commit, so a failed open or short write leaves any
    // earlier file and loads nothing; on success the page is shown from the file just written.
    if (file.open(QIODevice::WriteOnly) && file.write(page) == page.size() && file.commit())
        loadCachedPage();
}

// The page's text, never its file: a page loaded from a file could read the user's files.
bool RiskTestWndController::loadCachedPage()
{
    QFile file(cacheFilePath());
    // The size is checked before opening and the read is capped at the same limit. The HTML goes
    // to the page as text with PageBase as its base, so relative addresses resolve under PageBase,
    // which isRiskPageAddress recognises.
    if (file.size() > RiskPageReader::MaxPageBytes || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(RiskPageReader::MaxPageBytes);
    if (TradeWebPage* shown = page()) {
        // The only place m_showsRiskPage turns true; pageNavigation clears it when the main frame
        // leaves for another site.
        m_showsRiskPage = true;
        shown->loadHtml(tools::CString2NSstring(bytes.constData()), QUrl(QString::fromLatin1(PageBase)));
    }
    return true;
}

// The page's own addresses, and the inline content the engine loads it as.
bool RiskTestWndController::isRiskPageAddress(const QUrl& url)
{
    if (url.scheme() == u"data"_s || url.scheme() == u"about"_s)
        return true;
    const QUrl base(QString::fromLatin1(PageBase));
    return url.scheme() == base.scheme() && url.host() == base.host();
}

void RiskTestWndController::showWarning(const QString& message)
{
    tools::showAlertToWindow(window(), u"警告"_s, message, JYThemesManage::shareInstance().alert_Image_CautionPic(),
                             false, nullptr, &alerts());
}

TradeWebPage* RiskTestWndController::page()
{
    // Made once, the first time the web view's place exists; a factory that gives no widget makes
    // this return null and is tried again on the next call. Script runs, local files stay
    // unreadable, and navigation and page alerts come back to this window.
    if (!m_pageWidget && m_webView) {
        m_page = m_with.pages(m_webView);
        m_pageWidget = m_page ? m_page->webWidget() : nullptr;
        if (!m_pageWidget)
            return nullptr;
        if (QLayout* layout = m_webView->layout())
            layout->addWidget(m_pageWidget);
        m_page->setJavaScriptEnabled(true);
        m_page->setLocalFileAccess(false);
        m_page->setNavigationHandler(
            [this](const QUrl& url, bool isMainFrame) { return pageNavigation(url, isMainFrame); });
        m_page->setPageAlertHandler([this](const QString& message) { showPageAlert(message); });
    }
    return webPage();
}

// An "action=" link is the page talking to the window: it never navigates, and is acted on once
// the engine's call has returned. Only the main frame showing the assessment page speaks for it:
// a frame the page embeds, or a site the view has left the page for, reaches the trade session
// no more.
bool RiskTestWndController::pageNavigation(const QUrl& url, bool isMainFrame)
{
    const RiskPageReader::Link link = RiskPageReader::readLink(url.toString(QUrl::FullyEncoded));
    // Read from the fully encoded form so the reader undoes the escapes itself. Returning false
    // cancels the navigation. A Proceed in the main frame to an address outside the page marks the
    // page as left; its links are then ignored until a page is loaded from the cache again.
    if (link.kind == RiskPageReader::LinkKind::Proceed) {
        if (isMainFrame && !isRiskPageAddress(url))
            m_showsRiskPage = false;
        return true;
    }
    if (!isMainFrame || !m_showsRiskPage)
        return false;
    MainQueue::post([self = QPointer<RiskTestWndController>(this), link] {
        if (self)
            self->act(link);
    });
    return false;
}

void RiskTestWndController::act(const RiskPageReader::Link& link)
{
    using Kind = RiskPageReader::LinkKind;
    switch (link.kind) {
    case Kind::Close:
        onCancel();
        break;
    case Kind::Decode: {
        m_javascriptFunc = link.function;
        // A text that decodes to nothing calls the function with no argument at all.
        const QString decoded = RiskPageReader::decodedText(link.text);
        callPageFunction(tools::isNilOrEmpty(decoded) ? std::nullopt
                                                      : std::optional(RiskPageReader::textArgument(decoded)));
        break;
    }
    case Kind::Encode:
        m_javascriptFunc = link.function;
        callPageFunction(QJsonValue(tools::getBase64EncodeString(link.text)));
        break;
    case Kind::AskAlert:
        tools::showAlertToWindow(window(), u"提示信息"_s, link.text,
                                 JYThemesManage::shareInstance().alert_Image_NormalPic(), false, u"确定"_s, QString(),
                                 nullptr, &alerts());
        break;
    case Kind::Command:
        sendPageCommand(link);
        break;
    case Kind::Empty:
    case Kind::Proceed:
    case Kind::Nothing:
        break;
    }
}

// The function is stored once the request is out, before its reply can be handled here.
void RiskTestWndController::sendPageCommand(const RiskPageReader::Link& link)
{
    m_requester.sendPageCommand(link.command, link.fieldKey, link.fieldValue);
    m_javascriptFunc = link.function;
}

void RiskTestWndController::callPageFunction(const std::optional<QJsonValue>& argument)
{
    // The stored name is cleared after every attempt, run or not, so each result reaches a page
    // function at most once; an uncallable name or a missing page runs nothing.
    if (tools::isNilOrEmpty(m_javascriptFunc))
        return;
    const std::optional<QString> script = RiskPageReader::scriptCall(m_javascriptFunc, argument);
    if (TradeWebPage* shown = webPage(); shown && script)
        shown->runScript(*script, nullptr);
    m_javascriptFunc = QString();
}

void RiskTestWndController::showPageAlert(const QString& message)
{
    alerts().runModal({u"风险测评提示信息"_s, message, {u"确认"_s}, AlertRequest::Style::Informational}, [](int) {});
}

QString RiskTestWndController::defaultTitle() const
{
    return u"风险测评提示"_s;
}

void RiskTestWndController::sendRequestWithDict(const QVariantMap& request)
{
    m_requester.sendFields(request);
}

void RiskTestWndController::jumpToMenuID(qint64 menuId)
{
    // Ids below 1 are ignored, the risk-test id shows this window, and any other id gets a notice
    // naming it.
    if (menuId < 1)
        return;
    if (menuId == RiskTestMenuId) {
        showRiskTestWindow();
        return;
    }
    tools::showAlertToWindow(applicationMainWindow(), NoticeTitle, u"\t暂不支持功能［%1］\r\n"_s.arg(menuId),
                             JYThemesManage::shareInstance().alert_Image_NormalPic(), false, nullptr, &alerts());
}

void RiskTestWndController::onCancel()
{
    close();
}

void RiskTestWndController::onBtnBack()
{
    // The page's own history: back when it has somewhere to go, nothing otherwise.
    if (TradeWebPage* shown = webPage())
        shown->runScript(u"history.back()"_s, nullptr);
}

void RiskTestWndController::jyWindowShouldReloadThemes()
{
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void RiskTestWndController::upThemes()
{
    upWindowThemes();
}

QWidget* RiskTestWndController::applicationMainWindow() const
{
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance).visibleMainWindow();
}

AlertPresenter& RiskTestWndController::alerts() const
{
    return injectedOrShared(m_with.alerts, &AlertPresenter::sharedInstance);
}

const CustomInfo& RiskTestWndController::customInfo() const
{
    return injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
}

InteractionHandler& RiskTestWndController::interaction() const
{
    return injectedOrShared(m_with.interaction, &InteractionHandler::shareInstance);
}
