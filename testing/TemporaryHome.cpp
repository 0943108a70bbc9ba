#include "TemporaryHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const char* const Variables[] = {"HOME", "QOVAN_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"};

QString stamp(const QFileInfo& file)
{
    return QString::number(file.size()) + u' ' + QString::number(file.lastModified().toMSecsSinceEpoch());
}

// Every file and folder under the folder, the folder included.
void addTree(const QString& folder, QHash<QString, QString>& listing)
{
    const QFileInfo top(folder);
    if (!top.exists())
        return;
    listing.insert(folder, stamp(top));
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        listing.insert(entries.filePath(), stamp(entries.fileInfo()));
    }
}

// The entries of the folder whose names start with one of the prefixes (case-insensitive), with
// everything under them; an entry named exactly "except" is left out.
void addNamed(const QString& folder, const QStringList& prefixes, QHash<QString, QString>& listing,
              const QString& except = QString())
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == except)
            continue;
        for (const QString& prefix : prefixes) {
            if (entry.fileName().startsWith(prefix, Qt::CaseInsensitive)) {
                addTree(entry.filePath(), listing);
                break;
            }
        }
    }
}

} // namespace

TemporaryHome::TemporaryHome()
    : m_realHome(QDir::homePath())
{
    for (const char* name : Variables)
        m_previous.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    const QDir root(path());
    root.mkpath(QStringLiteral(".config"));
    root.mkpath(QStringLiteral(".cache"));
    root.mkpath(QStringLiteral(".local/share"));
    qputenv("HOME", path().toLocal8Bit());
    qputenv("QOVAN_HOME", path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral(".config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral(".cache")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral(".local/share")).toLocal8Bit());
    snapshot();
}

TemporaryHome::~TemporaryHome()
{
    for (auto variable = m_previous.cbegin(); variable != m_previous.cend(); ++variable) {
        if (variable.value().isNull())
            qunsetenv(variable.key().constData());
        else
            qputenv(variable.key().constData(), variable.value());
    }
}

TemporaryHome::Listing TemporaryHome::watched() const
{
    Listing listing;
    const QDir home(m_realHome);
    // Files named after the documents and caches folders sit beside them.
    addNamed(m_realHome, {QStringLiteral("Documents"), QStringLiteral(".cache")}, listing, QStringLiteral(".cache"));
    addNamed(home.filePath(QStringLiteral(".cache")), {QStringLiteral("qovan"), QStringLiteral("staticText"),
                                                       QStringLiteral("availAbleIP")}, listing);
    addNamed(home.filePath(QStringLiteral(".config")), {QStringLiteral("qovan")}, listing);
    addNamed(home.filePath(QStringLiteral(".local/share")), {QStringLiteral("qovan")}, listing);
    return listing;
}

void TemporaryHome::snapshot()
{
    m_snapshot = watched();
}

QStringList TemporaryHome::changesSinceSnapshot() const
{
    const Listing now = watched();
    QStringList changes;
    for (auto entry = now.cbegin(); entry != now.cend(); ++entry) {
        const auto before = m_snapshot.constFind(entry.key());
        if (before == m_snapshot.cend())
            changes.append(QStringLiteral("added ") + entry.key());
        else if (before.value() != entry.value())
            changes.append(QStringLiteral("changed ") + entry.key());
    }
    for (auto entry = m_snapshot.cbegin(); entry != m_snapshot.cend(); ++entry) {
        if (!now.contains(entry.key()))
            changes.append(QStringLiteral("removed ") + entry.key());
    }
    changes.sort();
    return changes;
}
