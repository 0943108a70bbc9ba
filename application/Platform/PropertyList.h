#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// XML property lists: the file format of the program's small settings and caches.
//
// Types: dict <-> QVariantMap (a QVariantHash is written as a dict too), array <->
// QVariantList (QStringList is written as an array), string <-> QString, integer <->
// qint64 (quint64 above its range), real <-> double, true/false <-> bool, data <->
// QByteArray.
//
// Contract: a reader gives an invalid QVariant (or an empty optional) for a missing,
// unreadable, truncated or malformed file, or one holding any other element: the
// caller treats it as absent. A writer refuses a value holding any other type, or
// text that XML cannot carry, before touching the file. write() goes through a
// temporary file renamed into place, so the old file stays whole on any failure;
// it does not create the folder. An owner-only write gives the file mode 0600 before any
// byte is written, whatever the old file's mode. All functions are reentrant.
class PropertyList
{
public:
    enum class Access { Default, OwnerOnly };

    static QVariant fromXml(const QByteArray& xml);
    static std::optional<QByteArray> toXml(const QVariant& value);

    static QVariant read(const QString& path);
    static std::optional<QVariantMap> readDictionary(const QString& path);
    static std::optional<QVariantList> readArray(const QString& path);

    static bool write(const QVariant& value, const QString& path, Access access = Access::Default);

    // Larger files are not read.
    static constexpr qint64 MaximumFileSize = 64 * 1024 * 1024;
};
