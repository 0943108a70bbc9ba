/*
 * Builds the notice window's content: the message text over a right-aligned button on a panel
 * coloured from the current trade skin. The window keeps the title and exposes its label and
 * button.
 */
#include "Trade/GUI_Layer/WindowController/Notification/NotificationNoticeWindow.h"

#include "Trade/GUI_Layer/Base/JYThemesManage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NotificationNoticeWindow::NotificationNoticeWindow(const QString& title, const QString& text)
    : m_title(title)
    , m_text(new QLabel(text))
    , m_ok(new QPushButton(QStringLiteral("确定")))
{
    // It stays above the other windows so the user does not miss it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Showing it leaves keyboard focus in the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Once closed the window deletes itself, which turns the backend's QPointer to it null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    // Sets both the system window title and the title drawn in the trade window's own bar.
    setTitle(title);
    setFixedSize(Width, Height);

    // The trade skin in force; the white one before any was chosen.
    const JYThemesManage& shared = JYThemesManage::shareInstance();
    const JYThemesPalette skin = shared.jyThemes() == JYThemesManage::BlackSkin ? JYThemesPalette::black()
                                                                                 : JYThemesPalette::white();
    setTitleBarColor(skin.window_Titlebar_BgColor);
    setTitleColor(skin.window_Titlebar_TextColor);

    auto* content = new QWidget;
    // The background must auto-fill, or the palette's Window colour would not be painted.
    content->setAutoFillBackground(true);
    QPalette colours = content->palette();
    colours.setColor(QPalette::Window, skin.window_contentView_BgColor);
    colours.setColor(QPalette::WindowText, skin.laber_TextColor);
    content->setPalette(colours);

    m_text->setWordWrap(true);
    // Plain text, so markup in a message shows as it stands instead of being interpreted.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // NoFocus keeps the button from taking the keyboard when the window appears.
    m_ok->setFocusPolicy(Qt::NoFocus);
    // Closing through the button also deletes the window, as the close button of its bar does.
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 10, 14, 10);
    column->addWidget(m_text, 1);
    column->addLayout(buttons);
    setContentView(content);
}
