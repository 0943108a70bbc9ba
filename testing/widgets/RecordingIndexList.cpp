#include "RecordingIndexList.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include <QHash>

namespace {

const QHash<QString, QString>& tableKeysOfIndexLists()
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("ZhongYaoZhiShuTableViewController"), QStringLiteral("ZhongYaoZhiShuStock")},
        {QStringLiteral("HuShenZhiShuTableViewController"), QStringLiteral("HuShenZhiShuStock")},
        {QStringLiteral("GuZhiQiHuoTableViewController"), QStringLiteral("GuZhiQiHuoStock")},
    };
    return keys;
}

} // namespace

bool RecordingIndexList::standsForAnIndexList(const QString& className)
{
    return tableKeysOfIndexLists().contains(className);
}

RecordingIndexList::RecordingIndexList(const QString& standsFor, const QVTableServices& services, QObject* parent)
    : RecordingMarketList(standsFor, services, parent)
{
    setRefreshRightViewBlock([this](const QVariantList& record) {
        notificationCenter()->post(AppNotification::theSelectRowDidChangedNotification, record);
    });
}

QString RecordingIndexList::tableKey() const
{
    return tableKeysOfIndexLists().value(standsFor());
}

QVariantList RecordingIndexList::ownRecord(const QString& code, const QString& market,
                                           const QVariantList& titleRecord) const
{
    return {code, market, tableKey(), titleRecord};
}
