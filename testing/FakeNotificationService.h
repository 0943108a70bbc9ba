#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service as a test plays it: it takes the name
// org.freedesktop.Notifications on the bus it is given and records every Notify call, or turns
// each down with an error when told to. Answers on the event loop of the thread that made it.
class FakeNotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString application;
        QString summary;
        QString body;
        int expireTimeout;
    };

    // Connects to the bus at the address; isRunning() tells whether it holds the name.
    explicit FakeNotificationService(const QString& busAddress);
    ~FakeNotificationService() override;

    bool isRunning() const { return m_running; }
    void setTurningDown(bool turningDown) { m_turningDown = turningDown; }
    QList<Call> calls() const { return m_calls; }

public slots:
    uint Notify(const QString& application, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);

private:
    // Only the name is kept: the connection must have no other holder when it is closed.
    QString m_connectionName;
    QList<Call> m_calls;
    bool m_running = false;
    bool m_turningDown = false;
};
