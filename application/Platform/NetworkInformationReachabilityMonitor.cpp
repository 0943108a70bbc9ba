#include "Platform/NetworkInformationReachabilityMonitor.h"

#include "Platform/NotificationCenter.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

Q_LOGGING_CATEGORY(reachabilityLog, "qovan.platform.reachability")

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
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(reachabilityLog).noquote() << "no reachability backend; changes for" << m_host << "go unseen";
        return false;
    }
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, &m_context,
                     [this] { reachabilityChanged(); });
    m_started = true;
    return true;
}

void NetworkInformationReachabilityMonitor::reachabilityChanged()
{
    qCInfo(reachabilityLog).noquote() << "reachability changed for" << m_host;
    m_center->post(QString(ChangedNotification));
}
