#include "RecordingPageContainer.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageInputEvent.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/Notification.h"

#include <QKeyEvent>

RecordingPageContainer::RecordingPageContainer(QObject* parent, NotificationCenter* center)
    : QVPageBaseViewController(parent, center)
    , m_profileButton(std::make_unique<QVButton>())
{
}

RecordingPageContainer::~RecordingPageContainer() = default;

void RecordingPageContainer::updatePageControllerView()
{
    record(QStringLiteral("updatePageControllerView %1 %2").arg(stockCode(), market()));
}

bool RecordingPageContainer::keyDownInMainWindow(QKeyEvent* event)
{
    const std::optional<quint16> code = KeyCodeTable::keyCode(Qt::Key(event->key()));
    record(QStringLiteral("keyDownInMainWindow ") + (code ? QString::number(*code) : QStringLiteral("-")));
    return keyDownInMainWindowAnswer;
}

bool RecordingPageContainer::ESCKeyDown()
{
    record(QStringLiteral("ESCKeyDown"));
    return escKeyDownAnswer;
}

QVButton* RecordingPageContainer::companyProfileButton() const
{
    return m_profileButton.get();
}

void RecordingPageContainer::geguClick(QObject* sender)
{
    record(sender && sender == m_profileButton.get() ? QStringLiteral("geguClick profile button")
                                               : QStringLiteral("geguClick other sender"));
}

void RecordingPageContainer::passScrollingToGeGuWithEvent(const PageInputEvent& event)
{
    record(QStringLiteral("passScrollingToGeGuWithEvent %1").arg(event.scrollingDeltaX));
}

void RecordingPageContainer::passMagnifyToGeGuWithEvent(const PageInputEvent& event)
{
    record(QStringLiteral("passMagnifyToGeGuWithEvent %1").arg(event.magnification));
}

void RecordingPageContainer::updateFenShiKLineTitle(const Notification& notification)
{
    record(QStringLiteral("updateFenShiKLineTitle ") + notification.object.toString());
}
