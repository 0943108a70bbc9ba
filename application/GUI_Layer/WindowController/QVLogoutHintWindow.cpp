/*
 * Builds the frameless exit-hint window: a fixed-size widget with a self-drawn title strip on top
 * and the refuse and accept buttons at its bottom right. windowDidLoad paints the window and then
 * the strip, whose centred title label is added once and kept centred by an event filter on the
 * strip's resizes. Either button closes the window; accept first opens the survey address built
 * from the endpoints' vote host.
 */
#include "GUI_Layer/WindowController/QVLogoutHintWindow.h"

#include "Platform/Endpoints.h"
#include "Platform/FrameConversion.h"
#include "Platform/UrlOpener.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Fill of the whole window, set on its palette in windowDidLoad.
QColor QVLogoutHintWindow::windowColor()
{
    return QColor(16, 19, 24);
}

QColor QVLogoutHintWindow::titleBarColor()
{
    // The title strip's fill, at 0.8 alpha.
    return QColor::fromRgbF(0.12f, 0.13f, 0.15f, 0.8f);
}

// Both collaborators are bound once as references, so they must outlive this controller.
QVLogoutHintWindow::QVLogoutHintWindow(UrlOpener* urls, const Endpoints* endpoints, QObject* parent)
    : QVCustomWindowController(parent)
    , m_urls(urls ? *urls : UrlOpener::sharedInstance())
    , m_endpoints(endpoints ? *endpoints : Endpoints::sharedInstance())
{
}

// The window draws its own title strip, so that it can be dark.
QWidget* QVLogoutHintWindow::loadWindow()
{
    // No parent and no system frame: the window has no system title bar, so the strip added below
    // takes its place.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setFixedSize(WindowSize);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleBar = new QWidget(window);
    m_titleBar->setFixedHeight(TitleBarHeight);
    layout->addWidget(m_titleBar);
    // The stretch takes the spare height and pushes the button row to the bottom.
    layout->addStretch(1);

    m_acceptButton = new QPushButton(QStringLiteral("参与调查"), window);
    m_refuseButton = new QPushButton(QStringLiteral("直接退出"), window);
    connect(m_acceptButton, &QPushButton::clicked, this, &QVLogoutHintWindow::acceptBtnClicked);
    connect(m_refuseButton, &QPushButton::clicked, this, &QVLogoutHintWindow::refuseBtnClicked);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 16);
    // The leading stretch keeps both buttons at the right, refuse before accept.
    buttons->addStretch(1);
    buttons->addWidget(m_refuseButton);
    buttons->addWidget(m_acceptButton);
    layout->addLayout(buttons);
    return window;
}

void QVLogoutHintWindow::windowDidLoad()
{
    QWidget* shown = window();
    QPalette palette = shown->palette();
    palette.setColor(QPalette::Window, windowColor());
    shown->setPalette(palette);
    shown->setAutoFillBackground(true);
    setToolBarThemeToBlack();
}

void QVLogoutHintWindow::setToolBarThemeToBlack()
{
    // Runs once and only after loadWindow: a label already present means the strip is done, and
    // calling again would add a second label.
    if (!m_titleBar || m_titleLabel)
        return;
    QPalette palette = m_titleBar->palette();
    palette.setColor(QPalette::Window, titleBarColor());
    m_titleBar->setPalette(palette);
    m_titleBar->setAutoFillBackground(true);

    m_titleLabel = new QLabel(QStringLiteral("退出提示"), m_titleBar);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setPointSize(14);
    m_titleLabel->setFont(font);
    QPalette labelPalette = m_titleLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    m_titleLabel->setPalette(labelPalette);
    // From here on every resize of the strip recentres the label through eventFilter.
    m_titleBar->installEventFilter(this);
    placeTitleLabel();
}

// A quarter of the strip's width, 20 high, centred in it, whatever the strip's size.
void QVLogoutHintWindow::placeTitleLabel()
{
    const qreal width = m_titleBar->width();
    const qreal height = m_titleBar->height();
    // For the 360-wide, 28-high strip: x = (360 - 90) / 2 = 135, y = (28 - 20) / 2 = 4, width 90.
    FrameConversion::place(m_titleLabel, QRectF((width - width / 4) / 2, (height - 20) / 2, width / 4, 20));
}

bool QVLogoutHintWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes before setToolBarThemeToBlack find no label to place.
    if (watched == m_titleBar && event->type() == QEvent::Resize && m_titleLabel)
        placeTitleLabel();
    return QVCustomWindowController::eventFilter(watched, event);
}

void QVLogoutHintWindow::refuseBtnClicked()
{
    close();
}

void QVLogoutHintWindow::acceptBtnClicked()
{
    // The survey path is appended to the endpoints' vote host as it stands.
    m_urls.open(m_endpoints.voteHost() + QLatin1String(SurveyPath));
    close();
}
