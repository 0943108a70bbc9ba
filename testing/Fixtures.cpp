/*
 * Builds paths to the shared fixture files and writes customisation property lists that are loaded
 * back as CustomInfo.
 */
#include "Fixtures.h"

#include "Platform/PropertyList.h"
#include "Public/CustomInfo.h"

#include <QDir>

QString fixturePath(const QString& name)
{
    // The directory macro is a string literal, joined with "/" at compile time.
    return QStringLiteral(QOVAN_FIXTURES_DIR "/") + name;
}

std::unique_ptr<CustomInfo> writtenCustomisation(const QString& folder, bool broker, const QVariantMap& flags)
{
    QVariantMap values = flags;
    // QSCUSTOMIZED and VERSION always override any value given in the flags; QSNAME is only filled
    // in when it is missing.
    values.insert(QStringLiteral("QSCUSTOMIZED"), broker);
    if (!values.contains(QStringLiteral("QSNAME")))
        values.insert(QStringLiteral("QSNAME"), QStringLiteral("TESTQS"));
    values.insert(QStringLiteral("VERSION"), QStringLiteral("1.0"));
    const QString path = QDir(folder).filePath(QStringLiteral("dingzhi.plist"));
    // Null when the list cannot be written, so no CustomInfo loads a missing file.
    if (!PropertyList::write(values, path))
        return nullptr;
    return std::make_unique<CustomInfo>(path);
}

// documents is declared before info, so the folder exists before the file is written into it, and
// it outlives info.
WrittenCustomisation::WrittenCustomisation(bool broker, const QVariantMap& flags)
    : info(writtenCustomisation(documents.path(), broker, flags))
{
}

WrittenCustomisation::~WrittenCustomisation() = default;
