/*
 * Installs the bundle's configuration templates into the trade base folder and reads or writes INI
 * values through a trade module. shareInstance builds the single instance and runs initSysConfig
 * once, before any caller sees it. Each collaborator falls back to its shared counterpart when its
 * Collaborators field is null, so tests can inject their own. Templates are read from a folder
 * held in a function-local static, which setTemplateFolder swaps. Value calls convert sections,
 * keys and values with tools::NSString2CString and convert results back with CString2NSstring.
 */
#include "Trade/configmanager.h"

#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"
#include "Public/CustomInfo.h"
#include "Trade/JYPlistManage.h"
#include "Trade/tools.h"
#include "Trade/trademodulemanager.h"

#include "clientinterface/module_interface.h"
#include "trade_client/CTradeSessionData.h"
#include "Platform/InjectedOrShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace {

const QString CommunalFolder = QStringLiteral("config/trade/communal");
const QString StringFolder = QStringLiteral("bin/trade/resource/string");
const QString VersionSection = QStringLiteral("JYConfigVersion");
// WriteConfigToFile's level word for every open configuration.
constexpr unsigned int EveryLevel = 0;

// The folder lives in a function-local static, so it is initialised on first use whatever order
// other files' statics are set up in; templateFolder and setTemplateFolder share it.
QString& templateFolderHeld()
{
    static QString folder = QStringLiteral(":/trade");
    return folder;
}

QString templatePath(const QString& name)
{
    // With the default folder and "server.ini" this gives ":/trade/server.ini", a Qt resource
    // path.
    return templateFolderHeld() + u'/' + name;
}

// The template's bytes written under a temporary name in the target's folder and renamed over
// the target: the old file stays whole when the template cannot be read or written. Writing the
// bytes rather than copying the file also leaves the copy writable.
bool install(const QString& name, const QString& folder)
{
    QFile source(templatePath(name));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // readAll reports no failure by itself, so the device's error is checked; a failed read
    // returns false before the target is opened, leaving it untouched.
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    QSaveFile target(QDir(folder).filePath(name));
    // QSaveFile replaces the target only at commit; a short write stops the chain before commit,
    // and the uncommitted temporary is discarded when target goes out of scope.
    return target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit();
}

void installWhenMissing(const QString& name, const QString& folder)
{
    // Only existence is checked: an existing copy, edited or not, stays even when the template
    // changes.
    if (!QFileInfo::exists(QDir(folder).filePath(name)))
        install(name, folder);
}

QByteArray cText(const QString& text)
{
    // The bytes live only as long as the returned temporary; callers take constData within the
    // same full expression, so the pointer stays valid until that call returns.
    return tools::NSString2CString(text);
}

} // namespace

configmanager& configmanager::shareInstance()
{
    // A function-local static is initialised once even under concurrent first calls, so
    // initSysConfig runs exactly once.
    static auto* instance = [] {
        auto* made = new configmanager;
        made->initSysConfig();
        return made;
    }();
    return *instance;
}

configmanager::configmanager()
    : configmanager(Collaborators{})
{
}

configmanager::configmanager(const Collaborators& collaborators)
    : m_collaborators(collaborators)
{
}

QString configmanager::tradeBaseFolder(const QString& qsName)
{
    QString folder = AppPaths::documentsPath() + u'/';
    if (!qsName.isEmpty())
        folder += qsName + u'/';
    return folder;
}

QString configmanager::templateFolder()
{
    return templateFolderHeld();
}

QString configmanager::setTemplateFolder(const QString& folder)
{
    // std::exchange answers the old value: setting a test folder while ":/trade" is held returns
    // ":/trade".
    return std::exchange(templateFolderHeld(), folder);
}

void configmanager::initSysConfig() const
{
    const QDir base(baseFolder());
    const QString communal = base.filePath(CommunalFolder);
    const QString strings = base.filePath(StringFolder);
    // mkpath also creates missing parents and succeeds when the folder exists; its result is not
    // checked, so a failure shows only as installs that fail.
    QDir().mkpath(communal);
    QDir().mkpath(strings);
    installWhenMissing(QStringLiteral("qovan.ini"), communal);
    installServerList(communal);
    installWhenMissing(QStringLiteral("commu.ini"), communal);
    // string.ini is written at every start, replacing whatever copy is there.
    install(QStringLiteral("string.ini"), strings);
}

// The base folder without its trailing separator.
QString configmanager::baseFolder() const
{
    const CustomInfo& customInfo = m_collaborators.customInfo ? *m_collaborators.customInfo
                                                              : CustomInfo::sharedInstance();
    QString folder = tradeBaseFolder(customInfo.getQSName());
    // tradeBaseFolder always ends with '/', so chop(1) drops exactly that: "<documents>/QS/"
    // becomes "<documents>/QS".
    folder.chop(1);
    return folder;
}

// The broker list of the system level follows the bundle's: replaced when the bundle carries
// another version than the one recorded, which is recorded once the file is in place.
void configmanager::installServerList(const QString& communal) const
{
    const JYPlistManage& plist = injectedOrShared(m_collaborators.plist, &JYPlistManage::shareInstance);
    UserDefaults& defaults = m_collaborators.defaults ? *m_collaborators.defaults
                                                      : UserDefaults::standardUserDefaults();
    const QString key = QString::fromLatin1(ServerConfigVersionKey);
    const QString bundled = plist.getConfigValueForSectionName(VersionSection, key, QString());
    const QVariant recorded = defaults.objectForKey(key);
    const QString name = QStringLiteral("server.ini");
    // An unset recorded version (an invalid QVariant) never counts as current, so the first run
    // always installs.
    const bool current = recorded.isValid() && recorded.toString() == bundled;
    // A current version whose file has gone is still reinstalled.
    if (current && QFileInfo::exists(QDir(communal).filePath(name)))
        return;
    if (!install(name, communal))
        return;
    // Recorded only after a successful install, so a failed one is tried again at the next start.
    defaults.setObject(bundled, key);
    defaults.synchronize();
}

// Without a module (the engine refused it) every value is the caller's default.
quint32 configmanager::GetConfigValue(const QString& section, const QString& key, quint32 defaultInteger) const
{
    void* const handle = module();
    if (handle == nullptr)
        return defaultInteger;
    return module_interface::GetConfigValue(handle, cText(section).constData(), cText(key).constData(),
                                            defaultInteger);
}

QString configmanager::GetConfigValue(const QString& section, const QString& key,
                                      const QString& defaultString) const
{
    void* const handle = module();
    if (handle == nullptr)
        return defaultString;
    const pendrel::CString value = module_interface::GetConfigValue(
        handle, cText(section).constData(), cText(key).constData(), cText(defaultString).constData());
    return tools::CString2NSstring(value.c_str());
}

int configmanager::SetConfigValue(const QString& section, const QString& key, quint32 value) const
{
    return module_interface::SetConfigValue(module(), cText(section).constData(), cText(key).constData(), value,
                                            WriteAtOnce);
}

int configmanager::SetConfigValue(const QString& section, const QString& key, const QString& value) const
{
    return module_interface::SetConfigValue(module(), cText(section).constData(), cText(key).constData(),
                                            cText(value).constData(), WriteAtOnce);
}

QString configmanager::defaultCommPassword() const
{
    // The fallback is the session data's built-in constant, read as Latin-1.
    return GetConfigValue(QStringLiteral("system"), QStringLiteral("WT_DEFAULT_COMMPWD"),
                          QString::fromLatin1(CTradeSessionData::DEFAULT_COMM_PASSWORD));
}

QString configmanager::loadString(const QString& key) const
{
    return tools::CString2NSstring(module_interface::LoadString(module(), cText(key).constData()).c_str());
}

void configmanager::saveConfig2File() const
{
    module_interface::WriteConfigToFile(module(), EveryLevel);
}

void* configmanager::module() const
{
    // The injected module wins; otherwise trademodulemanager is asked anew on every call.
    return m_collaborators.module ? m_collaborators.module : trademodulemanager::shareInstance().getPublicModule();
}
