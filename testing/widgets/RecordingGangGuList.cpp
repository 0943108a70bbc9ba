#include "RecordingGangGuList.h"

#include <QStringList>

bool RecordingGangGuList::standsForAHongKongList(const QString& className)
{
    static const QStringList classes{QStringLiteral("AllGangGuTableViewController"),
                                     QStringLiteral("GangGuZhuBanTableViewController"),
                                     QStringLiteral("GangGuChuangYeTableViewController")};
    return classes.contains(className);
}
