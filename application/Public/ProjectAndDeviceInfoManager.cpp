/*
 * Holds one shared manager whose two cached values sit behind a single mutex. getProjectVersion
 * and getMacAddress fill the cache on first use, while the plain accessors read or replace it
 * without looking anything up.
 */
#include "Public/ProjectAndDeviceInfoManager.h"

#include "Platform/NetworkInterfaces.h"

ProjectAndDeviceInfoManager& ProjectAndDeviceInfoManager::shareInstance()
{
    // Allocated once on the first call and never deleted.
    static auto* manager = new ProjectAndDeviceInfoManager;
    return *manager;
}

QString ProjectAndDeviceInfoManager::getProjectVersion()
{
    std::lock_guard lock(m_mutex);
    // An empty cache is retried on every call, so a build without a version keeps returning empty.
    if (m_projectVersion.isEmpty() && !applicationVersion().isEmpty())
        m_projectVersion = QStringLiteral("mac_") + applicationVersion();
    return m_projectVersion;
}

QString ProjectAndDeviceInfoManager::getMacAddress()
{
    std::lock_guard lock(m_mutex);
    // Only an address that was never looked up triggers the lookup; an empty result is cached too.
    if (!m_macAddress)
        m_macAddress = getMacAddressFromAppleOfficialFunction();
    return *m_macAddress;
}

QString ProjectAndDeviceInfoManager::getProductName()
{
    return QStringLiteral("LumeoMac版");
}

QString ProjectAndDeviceInfoManager::getMacAddressFromAppleOfficialFunction() const
{
    const auto address = NetworkInterfaces::firstHardwareAddress();
    // toHex(':') gives lower-case hex pairs joined by colons.
    return address ? QString::fromLatin1(address->toHex(':')) : QString("");
}

QString ProjectAndDeviceInfoManager::getMacAddressFromGoogleFunction() const
{
    return QString("");
}

QString ProjectAndDeviceInfoManager::projectVersion() const
{
    std::lock_guard lock(m_mutex);
    return m_projectVersion;
}

void ProjectAndDeviceInfoManager::setProjectVersion(const QString& projectVersion)
{
    std::lock_guard lock(m_mutex);
    m_projectVersion = projectVersion;
}

std::optional<QString> ProjectAndDeviceInfoManager::macAddress() const
{
    std::lock_guard lock(m_mutex);
    return m_macAddress;
}

void ProjectAndDeviceInfoManager::setMacAddress(const QString& macAddress)
{
    std::lock_guard lock(m_mutex);
    m_macAddress = macAddress;
}

QString ProjectAndDeviceInfoManager::applicationVersion()
{
    return QStringLiteral(QOVAN_APP_VERSION);
}
