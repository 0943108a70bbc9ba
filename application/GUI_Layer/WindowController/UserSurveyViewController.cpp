/*
 * Drives the survey notice. loadView builds the shared notice layout and wires its two buttons,
 * and viewDidLoad fills the text from the entity's first text. The survey button opens the
 * entity's second text through the URL opener. The notices manager and the opener are references
 * fixed at construction, taken from the collaborators or from the shared instances. Only an open
 * that succeeds closes the window and persists the repeat count; the later button merely closes.
 */
#include "GUI_Layer/WindowController/UserSurveyViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/WindowController/NoticeViewLayout.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"
#include "Public/UserNotificationsManager.h"

#include <QPushButton>
#include <QTextEdit>

// Delegates with empty collaborators, so both dependencies resolve to the shared instances.
UserSurveyViewController::UserSurveyViewController(const UserNotifyEntity& entity)
    : UserSurveyViewController(entity, Collaborators())
{
}

UserSurveyViewController::UserSurveyViewController(const UserNotifyEntity& entity, const Collaborators& with,
                                                   QObject* parent)
    : ViewController(parent)
    , m_entity(entity)
    , m_notices(with.notices ? *with.notices : UserNotificationsManager::shareInstance())
    , m_urls(with.urls ? *with.urls : UrlOpener::sharedInstance())
{
}

QWidget* UserSurveyViewController::loadView()
{
    // The first button is wired to laterClick and the second to doSurveyClick, so the label order
    // here must match the connect calls below.
    NoticeViewLayout layout(QStringLiteral("以后再说"), QStringLiteral("参与调查"));
    m_contentView = layout.contentView();
    m_textView = layout.textView();
    m_laterButton = layout.firstButton();
    m_surveyButton = layout.secondButton();
    connect(m_laterButton, &QPushButton::clicked, this, &UserSurveyViewController::laterClick);
    connect(m_surveyButton, &QPushButton::clicked, this, &UserSurveyViewController::doSurveyClick);
    return layout.view();
}

void UserSurveyViewController::viewDidLoad()
{
    // A missing list, an empty list or an empty first string leaves the text view as the layout
    // built it; the view is made read-only in every case.
    const std::optional<QStringList>& texts = m_entity.textArray();
    if (texts && !texts->isEmpty() && !texts->first().isEmpty() && m_textView)
        m_textView->setPlainText(texts->first());
    NoticeViewLayout::makeReadOnly(m_textView);
}

void UserSurveyViewController::laterClick()
{
    closeWindow();
}

// An address the opener refuses (not http or https) leaves the survey as it was.
void UserSurveyViewController::doSurveyClick()
{
    const std::optional<QStringList>& texts = m_entity.textArray();
    // With fewer than two texts there is no address and nothing happens; the open is tried before
    // closing, so a refused address keeps the window up.
    if (!texts || texts->size() < 2 || !m_urls.open(texts->at(1)))
        return;
    closeWindow();
    m_notices.setUserSurveyRepeatCount(UserNotificationsManager::MaximumPops);
    m_notices.writeInfoToUserDefault();
}

// Writes to the manager's defaults under DidSurveyTimeKey: the entity's mtime when it has one,
// otherwise the key is removed; synchronize flushes either change.
void UserSurveyViewController::writeInfoToUserDefault()
{
    UserDefaults& defaults = m_notices.defaults();
    const QString key = QLatin1String(UserNotificationsManager::DidSurveyTimeKey);
    if (m_entity.mtime())
        defaults.setObject(*m_entity.mtime(), key);
    else
        defaults.removeObjectForKey(key);
    defaults.synchronize();
}
