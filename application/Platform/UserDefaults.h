#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The user's preferences, kept under the callers' keys unchanged.
//
// Contract: backed by QSettings with fixed organisation and application names, so
// the file does not depend on how the program was started. Values written are seen
// at once by every reader of the same instance; synchronize() writes them to disk
// and picks up changes made by others. Not for concurrent use from several threads.
// Code takes a UserDefaults* that defaults to standardUserDefaults(); tests build one
// over a temporary ini file.
class UserDefaults
{
public:
    static constexpr const char* OrganizationName = "Qovan";
    static constexpr const char* ApplicationName = "QovanStock";

    // The user's own settings file.
    UserDefaults();
    // An ini file at the given path (tests).
    explicit UserDefaults(const QString& iniPath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Invalid when the key is absent.
    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    // 0 when absent or not a number.
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // false when absent.
    bool boolForKey(const QString& key) const;
    bool contains(const QString& key) const;

    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);

    // Writes pending changes; false when the file could not be written or read.
    bool synchronize();

    // The process-wide instance over the user's settings file; never destroyed.
    static UserDefaults& standardUserDefaults();

private:
    std::unique_ptr<QSettings> m_settings;
};
