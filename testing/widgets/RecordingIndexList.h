#pragma once

#include "RecordingMarketList.h"

// An index-list double: like the three index lists, it hands its selected row on as
// "theSelectRowDidChangedNotification" on its services' centre instead of a container's block.
// select() posts any record (so a test chooses its table key); ownRecord() builds one with the
// table key of the class it stands for.
class RecordingIndexList : public RecordingMarketList
{
    Q_OBJECT

public:
    // The classes it stands for.
    static bool standsForAnIndexList(const QString& className);

    RecordingIndexList(const QString& standsFor, const QVTableServices& services, QObject* parent = nullptr);

    QString tableKey() const;
    // [code, market, table key, title record].
    QVariantList ownRecord(const QString& code, const QString& market, const QVariantList& titleRecord) const;
};
