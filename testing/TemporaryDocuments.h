#pragma once

#include <QString>
#include <QTemporaryDir>

// A documents folder of the test's own: AppPaths' documents folder points at a fresh
// "Documents" folder inside a temporary directory until this object goes, which then
// removes every override of AppPaths and the directory. Files named after the documents
// folder (AppPaths::documentsPathFollowedBy) land beside it, inside the same directory.
class TemporaryDocuments
{
public:
    TemporaryDocuments();
    ~TemporaryDocuments();
    TemporaryDocuments(const TemporaryDocuments&) = delete;
    TemporaryDocuments& operator=(const TemporaryDocuments&) = delete;

    // The documents folder, without a trailing separator.
    QString path() const;
    QString filePath(const QString& name) const;

private:
    QTemporaryDir m_root;
};
