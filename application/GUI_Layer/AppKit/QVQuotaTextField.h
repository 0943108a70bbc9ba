#pragma once

#include <QLineEdit>

class NotificationCenter;

// The plain input of the application's text boxes. Besides the usual control-text
// posts it announces gaining and losing the keyboard focus at once, as did begin
// and did end editing, so that its box can colour its border before any key is
// typed. Focus moving to another window or a popup does not count.
class QVQuotaTextField : public QLineEdit
{
    Q_OBJECT

public:
    // A null centre means the shared one.
    explicit QVQuotaTextField(QWidget* parent = nullptr, NotificationCenter* center = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
