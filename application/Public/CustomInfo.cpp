/*
 * Reads the bundled customisation property list once into a shared instance. It prefers a saved
 * copy in the data folder when both carry the same VERSION text, and otherwise overwrites that
 * copy with the bundle. Typed getters turn its scalar values into booleans and integers with
 * defaults. The HQSERVER text becomes a list of servers that the caller steps through in a ring.
 * The resource path must be set before the first sharedInstance() call, which reads it only once.
 */
#include "Public/CustomInfo.h"

#include "Platform/AppPaths.h"
#include "Platform/PropertyList.h"
#include "Public/LeadingNumbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <mutex>

namespace {

const QString QSCustomizedKey = QStringLiteral("QSCUSTOMIZED");
const QString QSNameKey = QStringLiteral("QSNAME");
const QString VersionKey = QStringLiteral("VERSION");
const QString HqServerKey = QStringLiteral("HQSERVER");

struct ResourcePath
{
    std::mutex mutex;
    QString path;
};

ResourcePath& resourcePathHeld()
{
    // Allocated and never deleted, so it stays usable during exit.
    static auto* held = new ResourcePath;
    return *held;
}

std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile file(path);
    // A file larger than the property-list size cap is refused unread, just like a missing one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > PropertyList::MaximumFileSize)
        return std::nullopt;
    return file.readAll();
}

// Only texts compare: a missing or non-text "VERSION" never matches.
bool sameVersion(const QVariantMap& saved, const QVariantMap& bundled)
{
    const QVariant mine = saved.value(VersionKey);
    const QVariant theirs = bundled.value(VersionKey);
    return mine.typeId() == QMetaType::QString && theirs.typeId() == QMetaType::QString
        && mine.toString() == theirs.toString();
}

// A crash part way leaves the old copy whole, never half a file.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

bool isScalar(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

} // namespace

QString CustomInfo::resourcePath()
{
    auto& held = resourcePathHeld();
    std::lock_guard lock(held.mutex);
    return held.path.isEmpty() ? QString::fromLatin1(BundledResource) : held.path;
}

void CustomInfo::setResourcePath(const QString& path)
{
    auto& held = resourcePathHeld();
    std::lock_guard lock(held.mutex);
    held.path = path;
}

CustomInfo& CustomInfo::sharedInstance()
{
    // The path is read only here, so setResourcePath() after the first call no longer changes the
    // instance.
    static auto* instance = new CustomInfo(resourcePath());
    return *instance;
}

CustomInfo::CustomInfo(const QString& resourcePath)
{
    load(resourcePath);
    m_hqServer = loadServer(HqServerKey);
    m_currHqServerIndex = 0;
    // An empty server list gives -1.
    m_lastIndex = int(m_hqServer.size()) - 1;
}

// A bundle file that is not a readable dictionary counts as no customisation.
void CustomInfo::load(const QString& resourcePath)
{
    const auto bytes = fileBytes(resourcePath);
    const QVariant bundled = bytes ? PropertyList::fromXml(*bytes) : QVariant();
    if (bundled.typeId() != QMetaType::QVariantMap)
        return;
    m_configInfo = bundled.toMap();
    // The save folder's name comes from QSNAME, so m_configInfo must already hold the bundle when
    // this line runs.
    const QString savedPath = QDir(getSaveDataPathWithSubDir(QString())).filePath(QString::fromLatin1(SavedCopyName));
    const auto saved = PropertyList::readDictionary(savedPath);
    // A saved copy with the same VERSION wins and keeps its contents; in every other case the copy
    // is overwritten with the bundle's bytes.
    if (saved && sameVersion(*saved, *m_configInfo))
        m_configInfo = saved;
    else
        writeWhole(savedPath, *bytes);
}

bool CustomInfo::isQSCustomizedVersion() const
{
    return getBooleanValueOfKey(QSCustomizedKey, false);
}

QString CustomInfo::getQSName() const
{
    const QVariant name = getValueOfKey(QSNameKey);
    return name.typeId() == QMetaType::QString ? name.toString() : QString();
}

bool CustomInfo::isQS(const QString& name) const
{
    return !name.isEmpty() && name == getQSName();
}

bool CustomInfo::getBooleanValueOfKey(const QString& key, bool defaultValue) const
{
    // An empty key, a missing key, or a list or map value all give the default.
    const QVariant value = key.isEmpty() ? QVariant() : getValueOfKey(key);
    if (!isScalar(value))
        return defaultValue;
    if (value.typeId() == QMetaType::QString)
        return textReadsTrue(value.toString());
    // Numbers and bools count as true when they are nonzero: 0.0 gives false and 2 gives true.
    return value.toDouble() != 0.0;
}

qint64 CustomInfo::getIntegerValueOfKey(const QString& key, qint64 defaultValue) const
{
    const QVariant value = key.isEmpty() ? QVariant() : getValueOfKey(key);
    if (!isScalar(value))
        return defaultValue;
    if (value.typeId() == QMetaType::QString)
        return leadingInteger(value.toString());
    if (value.typeId() != QMetaType::Double)
        return value.toLongLong();
    // The whole part; a real past the integer range stops at its limit.
    const double real = value.toDouble();
    if (std::isnan(real))
        return defaultValue;
    // Reals are cut toward zero: 3.9 gives 3, -3.9 gives -3, and 1e19 gives the largest qint64.
    return real >= 0x1p63 ? std::numeric_limits<qint64>::max()
         : real <= -0x1p63 ? std::numeric_limits<qint64>::min()
                           : qint64(real);
}

QVariant CustomInfo::getValueOfKey(const QString& key) const
{
    return m_configInfo ? m_configInfo->value(key) : QVariant();
}

QList<ServerInfo> CustomInfo::loadServer(const QString& key) const
{
    const QVariant value = getValueOfKey(key);
    const QString list = value.typeId() == QMetaType::QString ? value.toString() : QString();
    QList<ServerInfo> servers;
    // A text shorter than two characters holds no server; a longer one is split on '|', and only
    // the entries that ServerInfo judges legal are kept.
    if (list.size() < 2)
        return servers;
    for (const QString& entry : list.split(u'|')) {
        const ServerInfo server(entry);
        if (server.isLegal())
            servers.append(server);
    }
    return servers;
}

QString CustomInfo::getSaveDataPathWithSubDir(const QString& subDir, bool create) const
{
    QString path = AppPaths::documentsPath();
    if (!path.endsWith(u'/'))
        path += u'/';
    path += getQSName();
    if (!subDir.isEmpty()) {
        // One separator between the parts, also when there is no broker name.
        if (path.endsWith(u'/') && subDir.startsWith(u'/'))
            path.chop(1);
        else if (!path.endsWith(u'/') && !subDir.startsWith(u'/'))
            path += u'/';
        // Example: documents "/d", name "Q" and subDir "s" give "/d/Q/s/"; with no name, "/d/" and
        // "/s" give "/d/s/". Without a subDir, no slash is added after the name.
        path += subDir;
        if (!path.endsWith(u'/'))
            path += u'/';
    }
    if (QFileInfo(path).isDir())
        return path;
    // A missing folder is made only when asked for; otherwise the answer is empty.
    if (!create)
        return QString();
    QDir().mkpath(path);
    return path;
}

void CustomInfo::moveToNextServer()
{
    if (m_hqServer.isEmpty())
        return;
    // Wraps round: with three servers, index 2 moves to 0.
    m_currHqServerIndex = m_currHqServerIndex + 1 >= m_hqServer.size() ? 0 : m_currHqServerIndex + 1;
}

std::optional<ServerInfo> CustomInfo::getCurrServer() const
{
    // No server when the list is empty.
    if (m_currHqServerIndex < 0 || m_currHqServerIndex >= m_hqServer.size())
        return std::nullopt;
    return m_hqServer[m_currHqServerIndex];
}
