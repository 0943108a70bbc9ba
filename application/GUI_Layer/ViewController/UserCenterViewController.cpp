/*
 * Shows a small user panel with a round head image, a centred account name and a logout button.
 * The users manager is taken from the collaborators when one is given, else the shared instance is
 * used. When the view loads, the name is filled only for a registered account. Logout hands the
 * relaunch over to ApplicationRelaunch with the collaborators' starter and exit.
 */
#include "GUI_Layer/ViewController/UserCenterViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVRoundImageView.h"
#include "Public/UserInfoManager.h"
#include "Supporting Files/ApplicationRelaunch.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int HeadSize = 56;

} // namespace

UserCenterViewController::UserCenterViewController(const Collaborators& collaborators, QObject* parent)
    : ViewController(parent)
    , m_with(collaborators)
    , m_users(collaborators.users ? *collaborators.users : UserInfoManager::shareInstance())
{
}

QWidget* UserCenterViewController::loadView()
{
    // Every widget is created with the panel as parent, and the layout is set on the panel, so the
    // panel owns them all.
    auto* panel = new QVBaseView;
    panel->setBackgroundColor(QColor(255, 255, 255));
    panel->resize(200, 150);
    m_userHeadImageView = new QVRoundImageView(panel);
    m_userHeadImageView->setFixedSize(HeadSize, HeadSize);
    m_userNameText = new QLabel(panel);
    m_userNameText->setAlignment(Qt::AlignCenter);
    m_logoutButton = new QVButton(panel);
    m_logoutButton->setFixedSize(120, 28);
    m_logoutButton->setText(QStringLiteral("退出登录"));
    m_logoutButton->setBackgroundColor(QColor(214, 221, 227));
    m_logoutButton->setBackgroundColorMouseEntered(QColor(204, 211, 217));
    m_logoutButton->setTextColorDefault(QColor(30, 50, 65));
    // The button is connected when the view is built, so a click can only reach logoutClick after
    // loadView has run.
    connect(m_logoutButton, &QVButton::clicked, this, &UserCenterViewController::logoutClick);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(m_userHeadImageView, 0, Qt::AlignHCenter);
    column->addWidget(m_userNameText);
    column->addWidget(m_logoutButton, 0, Qt::AlignHCenter);
    return panel;
}

void UserCenterViewController::viewDidLoad()
{
    showUserCenterPanel();
}

void UserCenterViewController::showUserCenterPanel()
{
    const std::optional<UserEntity> user = m_users.getCurrentUserEntityWithUnachiver();
    // With no current user, or one of another account type, the label is left untouched and keeps
    // whatever text it already has.
    if (!user || user->accountType() != QLatin1String(UserEntity::RegisterType))
        return;
    m_userNameText->setText(user->userInfoDict().value(QStringLiteral("account")));
}

void UserCenterViewController::logoutClick()
{
    // An empty string is passed as the third argument.
    ApplicationRelaunch::relaunch(RelaunchDelay, m_with.starter, QString(), m_with.exit);
}
