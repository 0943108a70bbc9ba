#pragma once

#include <QHash>
#include <QString>
#include <QTemporaryDir>

// A home of the test binary's own: HOME, QOVAN_HOME and the XDG folders point into a temporary
// directory while this object lives, so that nothing a test writes can reach the user's files.
// It also names the places under the real home that the program writes to (Documents and the
// files named after it, the caches, the program's data, its settings, the registry folder), for
// RealHomeWatch. Make it first in main(), before any Qt application object.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return m_root.path(); }
    const QString& realHome() const { return m_realHome; }

    // Whether the absolute path is one of the program's places under the real home, or within one.
    bool isProgramPlace(const QString& path) const;

private:
    QTemporaryDir m_root;
    QString m_realHome;
    QHash<QByteArray, QByteArray> m_previous;
};
