#pragma once

#include <QString>

#include <mutex>
#include <optional>

// The client version, machine address and product name that the quote login reports.
// Both values are cached: the version once it is known, the machine address after the first
// look, even when none was found. Safe from any thread.
class ProjectAndDeviceInfoManager
{
public:
    static ProjectAndDeviceInfoManager& shareInstance();

    // "mac_" + the application version; empty when the build has none.
    QString getProjectVersion();
    // The first usable interface's hardware address as "%02x:…"; empty when there is none.
    QString getMacAddress();
    static QString getProductName();

    QString getMacAddressFromAppleOfficialFunction() const;
    // The device registry property it reads does not exist here: always empty.
    QString getMacAddressFromGoogleFunction() const;

    QString projectVersion() const;
    void setProjectVersion(const QString& projectVersion);
    std::optional<QString> macAddress() const;
    void setMacAddress(const QString& macAddress);

    // The version set by the build.
    static QString applicationVersion();

private:
    mutable std::mutex m_mutex;
    QString m_projectVersion;
    std::optional<QString> m_macAddress;
};
