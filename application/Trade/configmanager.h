#pragma once

#include <QString>

class CustomInfo;
class JYPlistManage;
class UserDefaults;

// The application's access to the trade side's INI configuration.
//
// initSysConfig puts the bundle's templates (templateFolder()) into the trade base folder before
// the trade library opens them: qovan.ini and commu.ini when missing, server.ini when missing or
// when the bundle's "JYServerConfig" version differs from the one recorded in the user defaults,
// string.ini at every start. A replaced file is written to a temporary name beside it and renamed
// over it, so a template that cannot be read leaves the old file in place; a server.ini version
// is recorded only once its file is in place. Nothing is reported.
//
// The value operations go through the public trade module with GB18030 texts: reads try the
// user, broker and system levels in turn; writes land at the first open level that takes them
// and reach its file at once. Main thread for installation; the value operations keep no
// state of their own.
class configmanager
{
public:
    struct Collaborators
    {
        const CustomInfo* customInfo = nullptr;  // the shared customisation when null
        const JYPlistManage* plist = nullptr;    // the shared bundle list when null
        UserDefaults* defaults = nullptr;        // the user's defaults when null
        void* module = nullptr;                  // the public trade module when null
    };

    static constexpr const char* ServerConfigVersionKey = "JYServerConfig";
    // SetConfigValue's flag: write the file at once.
    static constexpr unsigned int WriteAtOnce = 1;

    // Created, and the templates installed, on first use; never destroyed.
    static configmanager& shareInstance();

    // Over the shared collaborators.
    configmanager();
    explicit configmanager(const Collaborators& collaborators);

    // The folder the trade library works in: "<documents>/<short name>/", or "<documents>/"
    // without a short name.
    static QString tradeBaseFolder(const QString& qsName);

    // Where the templates are looked for (":/trade" at start); tests point it at folders of their
    // own. Answers the folder it replaces. Set before installing, on the main thread.
    static QString templateFolder();
    static QString setTemplateFolder(const QString& folder);

    void initSysConfig() const;

    // The value, or the default when no level holds the key.
    quint32 GetConfigValue(const QString& section, const QString& key, quint32 defaultInteger) const;
    QString GetConfigValue(const QString& section, const QString& key, const QString& defaultString) const;
    // 0, or a negative result (-2) when no open level took the value.
    int SetConfigValue(const QString& section, const QString& key, quint32 value) const;
    int SetConfigValue(const QString& section, const QString& key, const QString& value) const;
    // [system] "WT_DEFAULT_COMMPWD": the communication password broker logins use when none is
    // typed; the trade library's default when no level sets it.
    QString defaultCommPassword() const;
    // The text of the key in section "string" of string.ini; "" when absent.
    QString loadString(const QString& key) const;
    // Writes every configuration the public module holds open to its file.
    void saveConfig2File() const;

private:
    QString baseFolder() const;
    void installServerList(const QString& communal) const;
    void* module() const;

    Collaborators m_collaborators;
};
