#pragma once

#include "Platform/ReachabilityMonitor.h"

#include <QNetworkInformation>
#include <QObject>
#include <QString>

class NotificationCenter;

// Reachability from the system's network information backend. The backend judges the
// machine's route as a whole, which is what decides whether the host can be reached; the host
// names the watch in the log. Without a backend that reports reachability it never posts, and
// the network counts as reachable through a local network. Create and use on the GUI thread.
class NetworkInformationReachabilityMonitor final : public ReachabilityMonitor
{
public:
    // A null centre is the shared one.
    explicit NetworkInformationReachabilityMonitor(const QString& host, NotificationCenter* center = nullptr);

    bool startNotifier() override;
    Status currentReachabilityStatus() const override;
    const QString& host() const { return m_host; }

    // What the backend's change signal runs: the change is posted.
    void reachabilityChanged();

    // The status of what the backend reports.
    static Status statusOf(QNetworkInformation::Reachability reachability,
                           QNetworkInformation::TransportMedium medium);

private:
    void loadBackend();

    QString m_host;
    NotificationCenter* m_center;
    QObject m_context;
    bool m_started = false;
};
