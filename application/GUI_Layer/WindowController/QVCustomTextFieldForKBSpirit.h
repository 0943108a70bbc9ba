#pragma once

#include <QLineEdit>

class NotificationCenter;

// The keyboard spirit's input. Return, keypad Enter and the down arrow are not
// edits here: they are announced when the key is released, as
// "TextFieldCommandNotification" with the key event (a QKeyEvent*, valid while the
// post runs), for the spirit to act on. The up and down arrows never move the caret.
// Other key releases are swallowed. GUI thread only.
class QVCustomTextFieldForKBSpirit : public QLineEdit
{
    Q_OBJECT

public:
    // A null centre means the shared one.
    explicit QVCustomTextFieldForKBSpirit(QWidget* parent = nullptr, NotificationCenter* center = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    NotificationCenter& m_center;
};
