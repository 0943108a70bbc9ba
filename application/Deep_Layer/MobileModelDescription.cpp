/*
 * Builds dictionary text by recursion: maps and lists are walked and each element described again,
 * and any other value falls back to QVariant::toString.
 */
#include "Deep_Layer/MobileModelDescription.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

QString describeMobileValue(const QVariant& value)
{
    // QVariantMap is sorted by key, so keys come out in order; an empty map gives "{}".
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        QStringList entries;
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            entries.append(entry.key() + QStringLiteral(" = ") + describeMobileValue(entry.value()));
        return QLatin1Char('{') + entries.join(QStringLiteral("; ")) + QLatin1Char('}');
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant& item : value.toList())
            items.append(describeMobileValue(item));
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return value.toString();
}
