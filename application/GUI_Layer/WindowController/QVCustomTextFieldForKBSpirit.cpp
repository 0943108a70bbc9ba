/*
 * Filters the key events of the spirit's line edit: command keys are swallowed on press and posted
 * on release through the notification centre chosen at construction.
 */
#include "GUI_Layer/WindowController/QVCustomTextFieldForKBSpirit.h"

#include "Platform/KeyCodeTable.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include <QKeyEvent>

namespace {

constexpr quint16 ReturnKey = 36;
constexpr quint16 EnterKey = 76;
constexpr quint16 DownArrowKey = 125;
constexpr quint16 UpArrowKey = 126;

std::optional<quint16> keyCodeOf(const QKeyEvent* event)
{
    return KeyCodeTable::keyCode(Qt::Key(event->key()));
}

bool isCommandKey(std::optional<quint16> code)
{
    // The keys posted on release; UpArrowKey is only swallowed on press, so it neither moves the
    // caret nor posts.
    return code == ReturnKey || code == EnterKey || code == DownArrowKey;
}

} // namespace

QVCustomTextFieldForKBSpirit::QVCustomTextFieldForKBSpirit(QWidget* parent, NotificationCenter* center)
    : QLineEdit(parent)
    , m_center(center ? *center : NotificationCenter::sharedInstance())
{
}

void QVCustomTextFieldForKBSpirit::keyPressEvent(QKeyEvent* event)
{
    // Their press does nothing: the release speaks for them.
    const std::optional<quint16> code = keyCodeOf(event);
    if (isCommandKey(code) || code == UpArrowKey) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void QVCustomTextFieldForKBSpirit::keyReleaseEvent(QKeyEvent* event)
{
    // Accepted even when nothing is posted, so no release reaches the parent.
    event->accept();
    if (isCommandKey(keyCodeOf(event)))
        m_center.post(AppNotification::TextFieldCommandNotification, QVariant::fromValue(event));
}
