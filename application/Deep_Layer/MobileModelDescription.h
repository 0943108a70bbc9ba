#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Dictionary text of a model for logs and debugging: "{key = value; ...}", lists as
// "(a, b)", maps nested, keys in order.
QString describeMobileValue(const QVariant& value);

// A map keyed by field id, with the ids as text keys.
template <typename Key>
QVariantMap keyedByFieldId(const QHash<Key, QVariant>& values)
{
    QVariantMap map;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        map.insert(QString::number(entry.key()), entry.value());
    return map;
}
