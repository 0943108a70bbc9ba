#pragma once

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVRoundImageView.h"
#include "Platform/ViewController.h"

#include <QLabel>
#include <QPointer>

#include <functional>

class ProcessStarter;
class UserInfoManager;

// The user-centre panel the main window shows in a popover under its user button: the
// registered account's round head image and name, and a logout button that starts the
// application again after 0.5 s (back to the login window). A tourist's panel stays as built.
// GUI thread only.
class UserCenterViewController : public ViewController
{
    Q_OBJECT

public:
    static constexpr double RelaunchDelay = 0.5;

    // Null members take the shared ones; an empty exit ends through QCoreApplication::exit.
    struct Collaborators
    {
        UserInfoManager* users = nullptr;
        ProcessStarter* starter = nullptr;
        std::function<void(int)> exit;
    };

    explicit UserCenterViewController(const Collaborators& collaborators, QObject* parent = nullptr);

    void viewDidLoad() override;
    void showUserCenterPanel();
    void logoutClick();

    QLabel* userNameText() const { return m_userNameText; }
    QVRoundImageView* userHeadImageView() const { return m_userHeadImageView; }
    QVButton* logoutButton() const { return m_logoutButton; }

protected:
    QWidget* loadView() override;

private:
    Collaborators m_with;
    UserInfoManager& m_users;
    QPointer<QLabel> m_userNameText;
    QPointer<QVRoundImageView> m_userHeadImageView;
    QPointer<QVButton> m_logoutButton;
};
