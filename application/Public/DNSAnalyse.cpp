#include "Public/DNSAnalyse.h"

#include "Deep_Layer/MacDataService.h"
#include "Platform/AppPaths.h"
#include "Platform/Endpoints.h"
#include "Platform/HostResolver.h"
#include "Platform/MainQueue.h"
#include "Platform/NetworkRouteCheck.h"
#include "Platform/PropertyList.h"
#include "Public/CustomInfo.h"
#include "Public/ServerInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

DNSAnalyse::DNSAnalyse()
    : DNSAnalyse(Collaborators())
{
}

DNSAnalyse::DNSAnalyse(const Collaborators& collaborators)
    : m_dataService(collaborators.dataService ? collaborators.dataService : &MacDataService::sharedInstance())
    , m_resolver(collaborators.resolver ? collaborators.resolver : &HostResolver::sharedInstance())
    , m_routeCheck(collaborators.routeCheck ? collaborators.routeCheck : &NetworkRouteCheck::sharedInstance())
    , m_endpoints(collaborators.endpoints ? collaborators.endpoints : &Endpoints::sharedInstance())
    , m_customInfo(collaborators.customInfo ? collaborators.customInfo : &CustomInfo::sharedInstance())
{
}

DNSAnalyse& DNSAnalyse::sharedInstance()
{
    static auto* resolver = new DNSAnalyse;
    return *resolver;
}

void DNSAnalyse::getIP(const QString& host, quint16)
{
    if (!_connectedToNetwork()) {
        readAvailableIPFromFile();
        return;
    }
    setIpArray(m_resolver->resolve(host).value_or(QStringList()));
    readwriteAvailableIP();
}

quint32 DNSAnalyse::prepareIPs()
{
    QStringList addresses;
    QList<quint16> ports;
    for (const ServerInfo& server : m_customInfo->getServers()) {
        for (const QString& address : _getIP(server.addr()).value_or(QStringList())) {
            if (addresses.contains(address))
                continue;
            addresses.append(address);
            ports.append(server.port());
        }
    }
    std::lock_guard lock(m_mutex);
    if (!addresses.isEmpty()) {
        m_ipArray = addresses;
        m_portArray = ports;
    }
    return quint32(m_ipArray.size());
}

void DNSAnalyse::connectToSever(quint16 port, double timeoutSeconds, SocketConnectNotify* delegate,
                                const QByteArray& authInfo)
{
    QString address;
    {
        std::lock_guard lock(m_mutex);
        if (m_ipArray.isEmpty())
            return;
        // Past the end the walk restarts at the first address and stays there once, so the
        // first address is tried twice before the walk moves on.
        qsizetype index = 0;
        if (m_ipIndex < quint64(m_ipArray.size()))
            index = qsizetype(m_ipIndex++);
        else
            m_ipIndex = 0;
        address = m_ipArray.at(index);
        if (port == 0 && m_portArray && index < m_portArray->size())
            port = m_portArray->at(index);
    }
    MacDataService* service = m_dataService;
    auto connect = [=] { service->connect(address, port, timeoutSeconds, delegate, authInfo); };
    if (MainQueue::onGuiThread())
        connect();
    else
        MainQueue::post(connect);
}

bool DNSAnalyse::_isIP(const QString& text)
{
    if (text.isEmpty() || text.split(QLatin1Char('.')).size() != 4 || text.toUtf8().size() < 7)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

std::optional<QStringList> DNSAnalyse::_getIP(const QString& host)
{
    if (_isIP(host))
        return QStringList{host};
    if (!_connectedToNetwork())
        return std::nullopt;
    return m_resolver->resolve(host);
}

bool DNSAnalyse::_connectedToNetwork()
{
    return m_routeCheck->hasRoute();
}

void DNSAnalyse::readwriteAvailableIP()
{
    const QStringList addresses = ipArray();
    if (!addresses.isEmpty()) {
        writeCache(addresses);
        return;
    }
    readAvailableIPFromFile();
    writeDefaultIPToFile();
}

void DNSAnalyse::readAvailableIPFromFile()
{
    setIpArray(cachedOrDefaultAddresses());
}

void DNSAnalyse::writeAvailableIPToFile()
{
    writeCache(ipArray());
}

void DNSAnalyse::writeDefaultIPToFile()
{
    if (QFileInfo::exists(getIpFilePath()))
        return;
    const QStringList defaults = defaultAddresses();
    setIpArray(defaults);
    writeCache(defaults);
}

QString DNSAnalyse::getIpFilePath()
{
    return AppPaths::documentsPath() + QLatin1Char('/') + QLatin1String(CacheFileName);
}

quint64 DNSAnalyse::ipIndex() const
{
    std::lock_guard lock(m_mutex);
    return m_ipIndex;
}

void DNSAnalyse::setIpIndex(quint64 ipIndex)
{
    std::lock_guard lock(m_mutex);
    m_ipIndex = ipIndex;
}

QStringList DNSAnalyse::ipArray() const
{
    std::lock_guard lock(m_mutex);
    return m_ipArray;
}

void DNSAnalyse::setIpArray(const QStringList& ipArray)
{
    std::lock_guard lock(m_mutex);
    m_ipArray = ipArray;
}

std::optional<QList<quint16>> DNSAnalyse::portArray() const
{
    std::lock_guard lock(m_mutex);
    return m_portArray;
}

void DNSAnalyse::setPortArray(const std::optional<QList<quint16>>& portArray)
{
    std::lock_guard lock(m_mutex);
    m_portArray = portArray;
}

QStringList DNSAnalyse::cachedOrDefaultAddresses() const
{
    if (!QFileInfo::exists(getIpFilePath()))
        return defaultAddresses();
    QStringList addresses;
    for (const QVariant& entry : PropertyList::readArray(getIpFilePath()).value_or(QVariantList())) {
        if (entry.typeId() == QMetaType::QString && _isIP(entry.toString()))
            addresses.append(entry.toString());
    }
    if (addresses.isEmpty()) {
        qWarning("address cache: %s holds no address; using the default addresses", CacheFileName);
        return defaultAddresses();
    }
    return addresses;
}

QStringList DNSAnalyse::defaultAddresses() const
{
    return m_endpoints->quoteAddresses();
}

bool DNSAnalyse::writeCache(const QStringList& addresses)
{
    const QString path = getIpFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (PropertyList::write(QVariant(addresses), path))
        return true;
    qWarning("address cache: cannot write %s", CacheFileName);
    return false;
}
