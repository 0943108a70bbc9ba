#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

class CustomInfo;
class Endpoints;
class HostResolver;
class MacDataService;
class NetworkRouteCheck;
class SocketConnectNotify;

// Turns the quote host (or a broker build's server list) into IPv4 addresses in trial order,
// keeps the last good resolution in the address cache file, and connects the data service to
// one address after another.
//
// Contract: getIP and prepareIPs block on name resolution: call them on a worker. The
// fields are guarded by one mutex, so next-address calls may come from the GUI thread
// meanwhile. connectToSever always reaches MacDataService::connect on the GUI thread (posted
// there when called elsewhere). The cache file is written through a temporary file and a
// rename; a cache that cannot be read, or holds no address, gives the default addresses.
// The collaborators must outlive the resolver.
class DNSAnalyse
{
public:
    struct Collaborators
    {
        MacDataService* dataService = nullptr;
        HostResolver* resolver = nullptr;
        NetworkRouteCheck* routeCheck = nullptr;
        const Endpoints* endpoints = nullptr;
        const CustomInfo* customInfo = nullptr;
    };

    static constexpr const char* CacheFileName = "availAbleIP.plist";

    // Null collaborators are the shared ones.
    DNSAnalyse();
    explicit DNSAnalyse(const Collaborators& collaborators);
    DNSAnalyse(const DNSAnalyse&) = delete;
    DNSAnalyse& operator=(const DNSAnalyse&) = delete;

    static DNSAnalyse& sharedInstance();

    // The quote host of a build that is not broker-customised (the port is not kept).
    void getIP(const QString& host, quint16 port);
    // The broker's server list; the result is the number of addresses.
    quint32 prepareIPs();
    // port 0: the port of portArray at the address's index.
    void connectToSever(quint16 port, double timeoutSeconds, SocketConnectNotify* delegate, const QByteArray& authInfo);

    static bool _isIP(const QString& text);
    std::optional<QStringList> _getIP(const QString& host);
    bool _connectedToNetwork();

    void readwriteAvailableIP();
    void readAvailableIPFromFile();
    void writeAvailableIPToFile();
    void writeDefaultIPToFile();
    static QString getIpFilePath();

    quint64 ipIndex() const;
    void setIpIndex(quint64 ipIndex);
    QStringList ipArray() const;
    void setIpArray(const QStringList& ipArray);
    std::optional<QList<quint16>> portArray() const;
    void setPortArray(const std::optional<QList<quint16>>& portArray);

private:
    // The cache's addresses, or the defaults when it is missing, unreadable or holds none.
    QStringList cachedOrDefaultAddresses() const;
    QStringList defaultAddresses() const;
    static bool writeCache(const QStringList& addresses);

    MacDataService* const m_dataService;
    HostResolver* const m_resolver;
    NetworkRouteCheck* const m_routeCheck;
    const Endpoints* const m_endpoints;
    const CustomInfo* const m_customInfo;

    mutable std::mutex m_mutex;
    quint64 m_ipIndex = 0;
    QStringList m_ipArray;
    std::optional<QList<quint16>> m_portArray;
};
