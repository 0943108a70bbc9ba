#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/ViewController.h"
#include "Public/UserNotifyEntity.h"

#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

class UrlOpener;
class UserNotificationsManager;

// The survey notice: its first text, and the buttons "later" and "take the survey". Taking
// the survey opens the second text as an address (http and https only), closes the window
// and marks the survey as seen, so that it does not pop again. GUI thread only.
class UserSurveyViewController : public ViewController
{
    Q_OBJECT

public:
    // Null members take the shared ones.
    struct Collaborators
    {
        UserNotificationsManager* notices = nullptr;
        UrlOpener* urls = nullptr;
    };

    explicit UserSurveyViewController(const UserNotifyEntity& entity);
    UserSurveyViewController(const UserNotifyEntity& entity, const Collaborators& collaborators,
                             QObject* parent = nullptr);

    void viewDidLoad() override;

    void laterClick();
    void doSurveyClick();
    // Stores the entity's time stamp as the survey done.
    void writeInfoToUserDefault();

    const UserNotifyEntity& entity() const { return m_entity; }
    QVBaseView* contentView() const { return m_contentView; }
    QTextEdit* textView() const { return m_textView; }
    QPushButton* laterButton() const { return m_laterButton; }
    QPushButton* surveyButton() const { return m_surveyButton; }

protected:
    QWidget* loadView() override;

private:
    UserNotifyEntity m_entity;
    UserNotificationsManager& m_notices;
    UrlOpener& m_urls;
    QPointer<QVBaseView> m_contentView;
    QPointer<QTextEdit> m_textView;
    QPointer<QPushButton> m_laterButton;
    QPointer<QPushButton> m_surveyButton;
};
