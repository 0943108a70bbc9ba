/*
 * Drives the moving-average settings dialog. loadWindow builds the dialog, a content view and an
 * Escape strip, and windowDidLoad starts listening for the dialog's close. setIndexSettingType
 * picks a pane through paneOfType, routes its reports through reportChange to the weakly held
 * delegate, and fits the window around the pane in resetContentViewWithView. runModal blocks in
 * the ModalRunner until ESCBtnClicked or the close notification stops it.
 */
#include "GUI_Layer/WindowController/QVKLineSettingWindowController.h"

#include "GUI_Layer/ViewController/KLineMASettingViewController.h"
#include "GUI_Layer/ViewController/KLineVOLMASettingViewController.h"
#include "GUI_Layer/WindowController/KLineSettingDelegate.h"
#include "Platform/FrameConversion.h"
#include "Platform/ModalRunner.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WindowCloseNotifier.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {

constexpr QSize InitialSize(400, 300);
constexpr int EscapeButtonWidth = 64;

const QString PriceTitle = QStringLiteral("K线均线用法与设置");
const QString VolumeTitle = QStringLiteral("VOL成交量用法与设置");

QScreen* screenOf(const QWidget* window)
{
    // Before the window is shown it may have no screen; the primary screen stands in, and can
    // itself be null.
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// Window frames count from the bottom of the whole desktop, y up.
qreal desktopHeight(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    // Example: a virtual desktop spanning y 0..1079 gives 1080. With no screen at all, the
    // window's own bottom edge is used.
    return screen ? screen->virtualGeometry().bottom() + 1 : window->geometry().bottom() + 1;
}

} // namespace

QVKLineSettingWindowController::QVKLineSettingWindowController(QObject* parent)
    : QVKLineSettingWindowController(Collaborators{}, parent)
{
}

QVKLineSettingWindowController::QVKLineSettingWindowController(const Collaborators& collaborators, QObject* parent)
    : QVCustomWindowController(parent)
    , m_modalRunner(collaborators.modalRunner ? *collaborators.modalRunner : ModalRunner::sharedInstance())
    , m_settings(collaborators.settings)
    , m_center(collaborators.center ? *collaborators.center : NotificationCenter::sharedInstance())
{
}

QVKLineSettingWindowController::~QVKLineSettingWindowController()
{
    // The shared centre would otherwise keep calling windowWillClose on a destroyed controller.
    m_center.removeObserver(this);
}

QWidget* QVKLineSettingWindowController::loadWindow()
{
    auto* window = new QDialog;
    m_contentView = new QWidget(window);
    m_escButton = new QPushButton(QStringLiteral("关闭"), window);
    // Not auto-default, so the button never becomes the dialog's default and Return is not routed
    // to it.
    m_escButton->setAutoDefault(false);
    m_escButton->setFlat(true);
    connect(m_escButton, &QPushButton::clicked, this, &QVKLineSettingWindowController::ESCBtnClicked);
    // The key acts at once (a button's own shortcut clicks it later).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(escape, &QShortcut::activated, this, &QVKLineSettingWindowController::ESCBtnClicked);
    // Centres the initial 400x300 frame: an available area at 0,0 sized 1920x1040 has centre (959,
    // 519), giving top-left (759, 369).
    if (const QScreen* screen = screenOf(window))
        window->setGeometry(QRect(screen->availableGeometry().center() - QPoint(InitialSize.width() / 2,
                                                                              InitialSize.height() / 2),
                                  InitialSize));
    WindowCloseNotifier::watch(window, &m_center);
    return window;
}

void QVKLineSettingWindowController::windowDidLoad()
{
    QVCustomWindowController::windowDidLoad();
    // Registered here, after loadWindow has set up the watch that posts this notification.
    m_center.addObserver(this, QString(WindowCloseNotifier::WillCloseNotification),
                         [this](const Notification& notification) { windowWillClose(notification); });
}

QDialog* QVKLineSettingWindowController::dialog()
{
    return qobject_cast<QDialog*>(window());
}

KLineSettingDelegate* QVKLineSettingWindowController::kLineSettingDelegate() const
{
    // m_delegateObject turns null when the delegate object is destroyed, so a dangling m_delegate
    // is never handed out.
    return m_delegateObject ? m_delegate : nullptr;
}

void QVKLineSettingWindowController::setKLineSettingDelegate(KLineSettingDelegate* delegate)
{
    // dynamic_cast reaches the QObject part of the delegate's full object; a delegate that is not
    // a QObject yields null and is dropped.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegate = m_delegateObject ? delegate : nullptr;
}

// ---- Panes -----------------------------------------------------------------------------

void QVKLineSettingWindowController::setIndexSettingType(std::uint64_t type)
{
    setMySettingType(type);
    setViewController();
}

KLineMASettingPane& QVKLineSettingWindowController::paneOfType(std::uint64_t type)
{
    if (type == 0) {
        if (!m_KLineMASettingVC)
            m_KLineMASettingVC = std::make_unique<KLineMASettingViewController>(m_settings);
        return *m_KLineMASettingVC;
    }
    if (!m_KLineVOLMASettingVC)
        m_KLineVOLMASettingVC = std::make_unique<KLineVOLMASettingViewController>(m_settings);
    return *m_KLineVOLMASettingVC;
}

void QVKLineSettingWindowController::setViewController()
{
    // Types above 1 leave the window and its panes unchanged.
    if (m_mySettingType > 1)
        return;
    window()->setWindowTitle(m_mySettingType == 0 ? PriceTitle : VolumeTitle);
    KLineMASettingPane& pane = paneOfType(m_mySettingType);
    // The pane may report after the window has gone: it holds the window weakly.
    const QPointer<QVKLineSettingWindowController> weakSelf(this);
    // Each showing installs a new block. The block captures only the weak pointer, and the type is
    // read when reportChange runs.
    pane.setCallBlock([weakSelf](const QString& key, std::uint64_t index, const QVariant& value) {
        if (weakSelf)
            weakSelf->reportChange(key, index, value);
    });
    resetContentViewWithView(pane.view());
    pane.setObjectsValuesWithKLineSetting();
}

void QVKLineSettingWindowController::reportChange(const QString& key, std::uint64_t index, const QVariant& value)
{
    if (KLineSettingDelegate* delegate = kLineSettingDelegate())
        delegate->KLineSettingCallBack(key, index, value, m_mySettingType);
}

void QVKLineSettingWindowController::resetContentViewWithView(QWidget* view)
{
    QWidget* window = this->window();
    if (!view || !window)
        return;
    const QSize paneSize = view->size();
    const qreal height = desktopHeight(window);
    // FrameConversion works in y-up desktop coordinates, so resizing the frame keeps its
    // lower-left corner: a 300x200 pane gives a 300x222 window whose bottom edge stays put.
    QRectF frame = FrameConversion::fromQt(QRectF(window->geometry()), height);
    frame.setSize(QSizeF(paneSize.width(), paneSize.height() + EscapeStripHeight));
    const QRect geometry = FrameConversion::toQt(frame, height).toRect();
    window->setFixedSize(geometry.size());
    window->setGeometry(geometry);
    FrameConversion::place(m_contentView, QRectF(0, EscapeStripHeight, paneSize.width(), paneSize.height()));
    // The button sits 6 points from the right edge and 1 point inside the strip: for a 300-wide
    // pane, x 230, y 1, 64x20.
    FrameConversion::place(m_escButton,
                           QRectF(paneSize.width() - EscapeButtonWidth - 6, 1, EscapeButtonWidth, EscapeStripHeight - 2));
    window->update();

    const QList<QWidget*> shown = m_contentView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Earlier panes are hidden and unparented, not deleted, so they can be shown again when their
    // type is picked.
    for (QWidget* old : shown) {
        if (old == view)
            continue;
        old->hide();
        old->setParent(nullptr);
    }
    view->setParent(m_contentView);
    view->setGeometry(m_contentView->rect());
    view->show();
}

// ---- The modal run ---------------------------------------------------------------------

void QVKLineSettingWindowController::runModal()
{
    if (QDialog* window = dialog())
        m_modalRunner.runModal(*window);
}

void QVKLineSettingWindowController::windowWillClose(const Notification& notification)
{
    QDialog* window = dialog();
    // The centre is shared, so close notices of other windows are ignored.
    if (window && WindowCloseNotifier::window(notification) == window)
        m_modalRunner.stopModal(*window);
}

void QVKLineSettingWindowController::ESCBtnClicked()
{
    QDialog* window = dialog();
    if (!window)
        return;
    window->close();
    m_modalRunner.stopModal(*window);
}
