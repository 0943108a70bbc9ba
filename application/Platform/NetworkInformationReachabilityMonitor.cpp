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
