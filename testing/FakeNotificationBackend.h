#pragma once

#include "Trade/NotificationBackend.h"

#include <QList>
#include <QString>

#include <mutex>

class QThread;

// A NotificationBackend that records each message and the thread it arrived on, offered or
// not as the test says (offered unless told). The records may be read from any thread.
class FakeNotificationBackend final : public NotificationBackend
{
public:
    struct Delivered
    {
        QString title;
        QString text;
        bool hasActionButton;
        QThread* thread;
    };

    void deliver(const QString& title, const QString& text, bool hasActionButton) override;
    bool isOffered() const override { return m_offered; }
    void setOffered(bool offered) { m_offered = offered; }

    QList<Delivered> delivered() const;

private:
    mutable std::mutex m_mutex;
    QList<Delivered> m_delivered;
    bool m_offered = true;
};
