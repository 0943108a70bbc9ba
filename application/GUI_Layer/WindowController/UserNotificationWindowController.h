#pragma once

#include "GUI_Layer/AppKit/QVCustomWindowController.h"

#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

class CustomInfo;
class Endpoints;
class HttpClient;
class UrlOpener;
class UserNotificationsManager;
class UserNotifyEntity;
class ViewController;

// The window of one notice: it shows the version-update view (identifier 0), the survey
// view (1) or the new-feature picture show (2) for the entity it is handed, titled after
// the kind. The owner keeps one controller per identifier and reuses it; each show
// replaces the view with a new one. GUI thread only.
class UserNotificationWindowController : public QVCustomWindowController
{
    Q_OBJECT

public:
    // Null members take the shared ones; the views use what they need.
    struct Collaborators
    {
        UserNotificationsManager* notices = nullptr;
        UrlOpener* urls = nullptr;
        const Endpoints* endpoints = nullptr;
        const CustomInfo* customInfo = nullptr;
        HttpClient* http = nullptr;
    };

    static constexpr QSize WindowSize{480, 320};

    // The window title of a kind; empty for an unknown identifier.
    static QString titleOf(unsigned identifier);

    UserNotificationWindowController();
    explicit UserNotificationWindowController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~UserNotificationWindowController() override;

    // Puts the identifier's view, made for the entity, into the window; an unknown
    // identifier leaves the window empty.
    void showWindowViewWithData(const UserNotifyEntity& entity, unsigned identifier);

    QWidget* contentView() const { return m_contentView; }
    ViewController* contentViewController() const { return m_contentViewController.get(); }

protected:
    QWidget* loadWindow() override;

private:
    std::unique_ptr<ViewController> makeViewController(const UserNotifyEntity& entity, unsigned identifier) const;

    Collaborators m_with;
    QPointer<QWidget> m_contentView;
    std::unique_ptr<ViewController> m_contentViewController;
};
