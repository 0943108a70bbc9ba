/*
 * Builds a fixed-size agreement window with an HTML text view and agree and disagree buttons, then
 * loads the text and styles the buttons once the window exists. Agree, disagree, Escape and the
 * title bar's close all end in one answer guarded by m_answered, so the delegate, when set, hears
 * at most one result. The controller installs itself as the window's event filter to catch Escape
 * and Close. loadWindow must run before windowDidLoad, which dereferences the buttons and the text
 * view.
 */
#include "GUI_Layer/WindowController/ServiceAgreementWndController.h"

#include "GUI_Layer/AppKit/QVButton.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QWidget>

namespace {

constexpr double ButtonCornerRadius = 4;

} // namespace

ServiceAgreementWndController::ServiceAgreementWndController(const QString& agreementPath, QObject* parent)
    : WindowController(parent)
    , m_agreementPath(agreementPath)
{
}

bool ServiceAgreementWndController::hasAgreement(const QString& path)
{
    // An empty path is rejected up front; QFileInfo then requires an existing regular file, so a
    // directory path gives false.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QWidget* ServiceAgreementWndController::loadWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("服务协议"));
    window->setFixedSize(560, 460);
    m_textView = new QTextBrowser(window);
    m_textView->setGeometry(20, 20, 520, 360);
    // Clicking a link in the agreement leaves the text in place instead of letting the browser
    // navigate to it.
    m_textView->setOpenLinks(false);
    m_agreeBtn = new QVButton(window);
    m_agreeBtn->setText(QStringLiteral("同意"));
    m_agreeBtn->setGeometry(300, 400, 120, 36);
    m_disagreeBtn = new QVButton(window);
    m_disagreeBtn->setText(QStringLiteral("不同意"));
    m_disagreeBtn->setGeometry(140, 400, 120, 36);
    connect(m_agreeBtn, &QAbstractButton::clicked, this, &ServiceAgreementWndController::onAgreed);
    connect(m_disagreeBtn, &QAbstractButton::clicked, this, &ServiceAgreementWndController::onDisagreed);
    window->installEventFilter(this);
    return window;
}

void ServiceAgreementWndController::windowDidLoad()
{
    QFile file(m_agreementPath);
    // A file that fails to open leaves the view empty; otherwise its bytes are decoded as UTF-8
    // and rendered as HTML.
    if (file.open(QIODevice::ReadOnly))
        m_textView->setHtml(QString::fromUtf8(file.readAll()));
    styleRedButton(*m_agreeBtn, ButtonCornerRadius);
    styleRedButton(*m_disagreeBtn, ButtonCornerRadius);
}

void ServiceAgreementWndController::styleRedButton(QVButton& button, double cornerRadius)
{
    button.setShouldTracking(true);
    button.setCanBeSelected(true);
    button.setTextColorDefault(Qt::white);
    button.setBackgroundColor(QColor(233, 51, 51));
    button.setBackgroundColorMouseEntered(QColor(247, 33, 33));
    button.setBackgroundColorMouseDown(QColor(202, 28, 28));
    button.setBackgroundColorSelected(QColor(233, 51, 51));
    // The selected colour matches the normal one, so marking the button selected keeps the base
    // red.
    button.setIsSelected(true);
    button.setCornerRadius(cornerRadius);
}

void ServiceAgreementWndController::onAgreed()
{
    closeWindowWithResult(true);
}

void ServiceAgreementWndController::onDisagreed()
{
    closeWindowWithResult(false);
}

void ServiceAgreementWndController::onEscKeyDown()
{
    closeWindowWithResult(false);
}

void ServiceAgreementWndController::closeWindowWithResult(bool agreed)
{
    // Stops a second answer, such as a double click or Escape after agreeing; the Close event that
    // close() raises below is also ignored by the filter for this reason.
    if (m_answered)
        return;
    m_answered = true;
    if (m_delegate)
        m_delegate->onSAWndClose(agreed);
    close();
}

bool ServiceAgreementWndController::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object go straight to the base class.
    if (watched != window())
        return WindowController::eventFilter(watched, event);
    // Key presses of the text view reach the window too.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        onEscKeyDown();
        // Returning true consumes Escape so the window does not handle it further.
        return true;
    }
    // The title bar's close button is a refusal too.
    if (event->type() == QEvent::Close && !m_answered) {
        // Set before notifying, so the Close caused by this same close cannot report a second
        // time.
        m_answered = true;
        if (m_delegate)
            m_delegate->onSAWndClose(false);
    }
    return WindowController::eventFilter(watched, event);
}
