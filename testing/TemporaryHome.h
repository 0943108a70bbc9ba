#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A home of the test binary's own: HOME, QOVAN_HOME and the XDG folders point into a temporary
// directory while this object lives, so that nothing a test writes can reach the user's files.
// It also watches the places under the real home that the program writes to (Documents and the
// files named after it, the caches, the program's data, its settings, the registry folder):
// changesSinceSnapshot() names what changed there since the last snapshot(). Make it first in
// main(), before any Qt application object.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return m_root.path(); }
    const QString& realHome() const { return m_realHome; }

    void snapshot();
    // Paths under the real home added, removed or rewritten since the snapshot.
    QStringList changesSinceSnapshot() const;

private:
    using Listing = QHash<QString, QString>;  // path -> size and modification time
    Listing watched() const;

    QTemporaryDir m_root;
    QString m_realHome;
    QHash<QByteArray, QByteArray> m_previous;
    Listing m_snapshot;
};
