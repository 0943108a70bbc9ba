/*
 * Shows one user notification in a fixed-size window whose content comes from a view controller
 * chosen by the notification identifier. showWindowViewWithData loads the window, builds the
 * matching controller from the Collaborators bundle given at construction, adds its view to the
 * content area and titles the window. titleOf and makeViewController handle the same three
 * identifiers; any other gives an empty title and no content.
 */
#include "GUI_Layer/WindowController/UserNotificationWindowController.h"

#include "GUI_Layer/WindowController/UserSurveyViewController.h"
#include "GUI_Layer/WindowController/VersionNewFeaturesViewController.h"
#include "GUI_Layer/WindowController/VersionUpdateViewController.h"
#include "Public/UserNotificationsManager.h"

#include <QVBoxLayout>
#include <QWidget>

QString UserNotificationWindowController::titleOf(unsigned identifier)
{
    switch (identifier) {
    case UserNotificationsManager::VersionNotice:
        return QStringLiteral("更新通知");
    case UserNotificationsManager::SurveyNotice:
        return QStringLiteral("用户调查");
    case UserNotificationsManager::FeatureNotice:
        return QStringLiteral("新特性");
    default:
        return QString();
    }
}

UserNotificationWindowController::UserNotificationWindowController()
    : UserNotificationWindowController(Collaborators())
{
}

UserNotificationWindowController::UserNotificationWindowController(const Collaborators& collaborators,
                                                                   QObject* parent)
    : QVCustomWindowController(parent)
    , m_with(collaborators)
{
}

// The view goes before the window, which would otherwise delete it as its child.
UserNotificationWindowController::~UserNotificationWindowController()
{
    m_contentViewController.reset();
}

QWidget* UserNotificationWindowController::loadWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setFixedSize(WindowSize);
    auto* layout = new QVBoxLayout(window);
    // Zero margins let the content view fill the window edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    m_contentView = new QWidget(window);
    auto* contentLayout = new QVBoxLayout(m_contentView);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentView);
    return window;
}

void UserNotificationWindowController::showWindowViewWithData(const UserNotifyEntity& entity, unsigned identifier)
{
    // Calling window() first ensures loadWindow has created m_contentView before a view is added
    // to its layout.
    QWidget* shown = window();
    m_contentViewController = makeViewController(entity, identifier);
    // An unknown identifier yields null, so the content area stays empty while the window still
    // gets its empty title.
    if (m_contentViewController && m_contentView)
        m_contentView->layout()->addWidget(m_contentViewController->view());
    if (shown)
        shown->setWindowTitle(titleOf(identifier));
}

std::unique_ptr<ViewController> UserNotificationWindowController::makeViewController(const UserNotifyEntity& entity,
                                                                                     unsigned identifier) const
{
    switch (identifier) {
    case UserNotificationsManager::VersionNotice:
        return std::make_unique<VersionUpdateViewController>(
            entity, VersionUpdateViewController::Collaborators{m_with.urls, m_with.endpoints, m_with.customInfo});
    case UserNotificationsManager::SurveyNotice:
        return std::make_unique<UserSurveyViewController>(
            entity, UserSurveyViewController::Collaborators{m_with.notices, m_with.urls});
    case UserNotificationsManager::FeatureNotice:
        return std::make_unique<VersionNewFeaturesViewController>(entity, m_with.http);
    default:
        return nullptr;
    }
}
