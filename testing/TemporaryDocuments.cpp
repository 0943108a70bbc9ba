/*
 * Creates a Documents folder inside a temporary directory and points AppPaths at it. Destruction
 * resets every AppPaths override.
 */
#include "TemporaryDocuments.h"

#include "Platform/AppPaths.h"

#include <QDir>

TemporaryDocuments::TemporaryDocuments()
{
    // The folder is created first, because the temporary directory starts empty.
    QDir().mkpath(path());
    AppPaths::setDocumentsPath(path());
}

TemporaryDocuments::~TemporaryDocuments()
{
    AppPaths::resetOverrides();
}

QString TemporaryDocuments::path() const
{
    return m_root.filePath(QStringLiteral("Documents"));
}

QString TemporaryDocuments::filePath(const QString& name) const
{
    return QDir(path()).filePath(name);
}
