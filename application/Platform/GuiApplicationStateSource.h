#pragma once

#include "Platform/ApplicationStateSource.h"

#include <QObject>

class NotificationCenter;

// The state of the running GUI application, read from the application-state events the
// window system sends to the application object. Create and use on the GUI thread.
class GuiApplicationStateSource final : public QObject, public ApplicationStateSource
{
    Q_OBJECT

public:
    // A null centre is the shared one.
    explicit GuiApplicationStateSource(NotificationCenter* center = nullptr);

    bool isActive() const override { return m_active; }
    // False without an application object.
    bool startNotifier() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NotificationCenter* m_center;
    bool m_active;
    bool m_started = false;
};
