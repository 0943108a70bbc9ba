#pragma once

#include "Platform/PropertyList.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// A keyed archive: a dictionary of keyed values kept in one property-list file, the
// container of the program's archived settings objects (an object archives itself as a
// nested dictionary under its own key).
//
// Values: texts (QString), integers (any integer type; read back as qint64, or quint64 past
// its range), reals (double), booleans, colours (QColor, kept as the text "r,g,b,a": red,
// green and blue 0-255, alpha 0-1), lists (QVariantList) and nested dictionaries
// (QVariantMap) of these.
// Keys beginning with "$" belong to the container itself and are refused in values.
//
// Contract: encoding refuses any other value, before a file is touched. Decoding gives
// nothing for data that is not a property list, not one of these archives ("foreign"), or
// holds a malformed colour; callers treat that as absent. write() goes through a
// temporary file renamed into place (PropertyList) and does not create the folder.
// Reentrant; no shared state.
class KeyedArchive
{
public:
    KeyedArchive() = default;
    explicit KeyedArchive(QVariantMap values);

    void encode(const QString& key, const QVariant& value);
    // Invalid when the key is absent.
    QVariant decode(const QString& key) const;
    bool contains(const QString& key) const;
    const QVariantMap& values() const { return m_values; }

    std::optional<QByteArray> data() const;
    bool write(const QString& path, PropertyList::Access access = PropertyList::Access::Default) const;

    static std::optional<KeyedArchive> fromData(const QByteArray& data);
    static std::optional<KeyedArchive> read(const QString& path);

private:
    QVariantMap m_values;
};
