/*
 * Lays out the apps page by hand. loadView places the list area and the content area side by side,
 * and a filter on the root refits only their heights and the content's right edge. viewDidLoad
 * fills the list area with the app-centre list, whose callback sends text addresses to
 * switchAppViewController, which makes the web container on first use. The left-view notification
 * slides both areas by m_leftDeltaX, whose sign flips on each toggle.
 */
#include "GUI_Layer/ViewController/YingYongViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/AppCenterTableviewController.h"
#include "GUI_Layer/ViewController/AppWebViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WebUrl.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(appsPageLog, "qovan.web.apps")

namespace {

// The controller's view fills the area.
void fill(QWidget* area, QWidget* view)
{
    // A zero-margin layout makes the view cover the area exactly and follow its resizes.
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

} // namespace

YingYongViewController::YingYongViewController(const WebPageServices& services, QObject* parent)
    : QVBaseViewController(parent, services.center)
    , m_services(services)
{
}

QWidget* YingYongViewController::loadView()
{
    auto* root = new QVBaseView;
    // This 1000×600 size only seeds the frames below; the resize filter refits the heights once
    // the page gets its real size.
    root->resize(1000, 600);
    m_leftView = new QVBaseView(root);
    m_leftView->setGeometry(0, 0, LeftWidth, root->height());
    m_contentView = new QVBaseView(root);
    m_contentView->setGeometry(LeftWidth, 0, root->width() - LeftWidth, root->height());
    // The areas move by hand (their frames are the page's state): only the heights and the
    // container's right edge follow the page.
    root->installEventFilter(this);
    return root;
}

bool YingYongViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the root (the left area's parent) refit, and the event is never consumed.
    if (event->type() == QEvent::Resize && m_leftView && watched == m_leftView->parentWidget())
        fitAreasToHeight();
    return QVBaseViewController::eventFilter(watched, event);
}

void YingYongViewController::fitAreasToHeight()
{
    const QSize size = m_leftView->parentWidget()->size();
    m_leftView->resize(m_leftView->width(), size.height());
    // The content keeps its own x and reaches the root's right edge: a root 1200 wide with the
    // list shown gives content x 220 and width 980.
    m_contentView->resize(size.width() - m_contentView->x(), size.height());
}

void YingYongViewController::viewDidLoad()
{
    initAllView();
    notificationCenter().addObserver(this, QString::fromLatin1(AppWebViewController::LeftViewStateChange),
                                     [this](const Notification&) { showAndHideLeftView(); });
    // Read after initAllView, so the first toggle slides by the list's width as set in loadView.
    m_leftDeltaX = m_leftView->width();
}

void YingYongViewController::initAllView()
{
    if (!m_appCenterTableviewController) {
        m_appCenterTableviewController = new AppCenterTableviewController(
            m_services.appCenter.isEmpty() ? AppCenterTableviewController::bundledResource() : m_services.appCenter, this);
        m_appCenterTableviewController->setSwitchWebVcBlock(switchWebVcBlock());
    }
    fill(m_leftView, m_appCenterTableviewController->view());
    m_contentView->setLeftBorder(true);
    m_contentView->setBorderWidth(2);
    m_contentView->setBorderColor(PanKouColors::ColumnSeparator);
}

AppCenterTableviewController* YingYongViewController::appCenterTableviewController()
{
    view();
    return m_appCenterTableviewController;
}

std::function<void(const QVariant&)> YingYongViewController::switchWebVcBlock()
{
    if (!m_switchWebVcBlock) {
        // The callback lives on inside the list controller; the QPointer turns any call made after
        // this controller is gone into a no-op.
        const QPointer<YingYongViewController> self(this);
        m_switchWebVcBlock = [self](const QVariant& address) {
            // Values that are not text, such as a null QVariant, are dropped.
            if (self && address.typeId() == QMetaType::QString)
                self->switchAppViewController(address.toString());
        };
    }
    return m_switchWebVcBlock;
}

AppWebViewController* YingYongViewController::webVC()
{
    if (!m_webVC) {
        m_webVC = new AppWebViewController(m_services, this);
        fill(m_contentView, m_webVC->view());
    }
    return m_webVC;
}

void YingYongViewController::switchAppViewController(const QString& address)
{
    if (address.isEmpty())
        return;
    // Checked before webVC(), so a refused address neither creates the container nor replaces what
    // it shows.
    if (!WebUrl::isWeb(QUrl(address.trimmed(), QUrl::StrictMode))) {
        qCWarning(appsPageLog).noquote() << "application not opened, not a web address:" << WebUrl::forLog(QUrl(address));
        return;
    }
    AppWebViewController* container = webVC();
    container->setUrl(address);
    container->loadWebViewWithURL(address);
}

void YingYongViewController::showAndHideLeftView()
{
    view();
    // With the list shown, d is 220: the list moves to x −220 and the content to x 0, gaining 220
    // of width; the sign then flips, so the next call moves both back.
    const int d = int(m_leftDeltaX);
    m_leftView->move(m_leftView->x() - d, m_leftView->y());
    m_contentView->setGeometry(m_contentView->x() - d, m_contentView->y(), m_contentView->width() + d,
                               m_contentView->height());
    m_leftDeltaX = -m_leftDeltaX;
    webVC()->leftViewHiddenChange();
}
