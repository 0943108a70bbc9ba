#include "Platform/NetworkInformationReachabilityMonitor.h"

#include "Platform/NotificationCenter.h"

#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QTimer>

#include <chrono>

Q_LOGGING_CATEGORY(reachabilityLog, "qovan.platform.reachability")

namespace {
constexpr std::chrono::milliseconds BackendDelay{1000};
}

NetworkInformationReachabilityMonitor::NetworkInformationReachabilityMonitor(const QString& host,
                                                                             NotificationCenter* center)
    : m_host(host)
    , m_center(center ? center : &NotificationCenter::sharedInstance())
{
}

bool NetworkInformationReachabilityMonitor::startNotifier()
{
    if (m_started)
        return true;
    m_started = true;
    // Finding a backend loads them all, with their libraries (and may start a session bus): that
    // waits a moment, so the first window shows and paints first. A change in that moment is
    // not missed in effect: the first connection is being made then anyway.
    QTimer::singleShot(BackendDelay, &m_context, [this] { loadBackend(); });
    return true;
}

// Without a backend nothing says the network is down: the connections find out themselves,
// where a false "not reachable" would keep them from trying.
ReachabilityMonitor::Status NetworkInformationReachabilityMonitor::currentReachabilityStatus() const
{
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!information)
        return ReachableViaLocalNetwork;
    return statusOf(information->reachability(), information->transportMedium());
}

// Only a disconnected machine has no route; an unknown state is treated like no backend, and a
// local or site network may still route to the host.
ReachabilityMonitor::Status NetworkInformationReachabilityMonitor::statusOf(
    QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium)
{
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return NotReachable;
    return medium == QNetworkInformation::TransportMedium::Cellular ? ReachableViaWideAreaNetwork
                                                                     : ReachableViaLocalNetwork;
}

void NetworkInformationReachabilityMonitor::loadBackend()
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(reachabilityLog).noquote() << "no reachability backend; changes for" << m_host << "go unseen";
        return;
    }
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, &m_context,
                     [this] { reachabilityChanged(); });
}

void NetworkInformationReachabilityMonitor::reachabilityChanged()
{
    qCInfo(reachabilityLog).noquote() << "reachability changed for" << m_host;
    m_center->post(QString(ChangedNotification));
}
