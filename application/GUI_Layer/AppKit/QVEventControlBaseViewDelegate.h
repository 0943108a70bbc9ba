#pragma once

#include <QString>

class QWheelEvent;

// Told when a QVEventControlBaseView swallows an event. A delegate object takes this
// interface when it wants to hear it; any other object may be the delegate too.
class QVEventControlBaseViewDelegate
{
public:
    virtual ~QVEventControlBaseViewDelegate() = default;

    virtual void eventDidInterdicted(QWheelEvent* event, const QString& description) = 0;
};
