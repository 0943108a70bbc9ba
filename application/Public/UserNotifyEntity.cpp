/*
 * Fills a notice entity from one notice object of a reply, reading the fields of each entry of
 * "data"/"ad".
 */
#include "Public/UserNotifyEntity.h"

#include <QJsonArray>
#include <QJsonObject>

void UserNotifyEntity::analyseDataDic(const QJsonObject& notice)
{
    if (!notice.contains(QLatin1String("data")))
        return;
    // A "data" that is not an object reads as an empty one, so no entries are read but the lists
    // are still set empty.
    const QJsonObject data = notice.value(QLatin1String("data")).toObject();
    const QJsonArray entries = data.value(QLatin1String("ad")).toArray();
    QStringList texts;
    QStringList images;
    for (const QJsonValue& value : entries) {
        // Entries that are not objects read as empty objects and add nothing.
        const QJsonObject entry = value.toObject();
        const QJsonValue name = entry.value(QLatin1String("name"));
        if (name.isString())
            m_name = name.toString();
        const QJsonValue mtime = entry.value(QLatin1String("mtime"));
        if (mtime.isString())
            m_mtime = mtime.toString();
        const QJsonValue text = entry.value(QLatin1String("text"));
        if (text.isString())
            texts.append(text.toString());
        const QJsonValue image = entry.value(QLatin1String("image"));
        if (image.isString())
            images.append(image.toString());
    }
    // The lists replace the old ones even when empty, so a filled entity has present lists while
    // one without "data" keeps its old ones.
    m_textArray = texts;
    m_imageArray = images;
}
