#pragma once

#include "Deep_Layer/PCDBFileDataModel.h"
#include "quote/RecordTableBuilder.h"

#include <QByteArray>

// The index top panel's change table of a stock (net profit 661, 660), as it comes back under the
// panel's instance, the shared cancel id.
inline PCDBFileDataModel indexTopPanelTable(const QByteArray& key)
{
    RecordTableBuilder table;
    table.field(5, RecordTableBuilder::Text, 16)
        .field(661, RecordTableBuilder::Double, 8)
        .field(660, RecordTableBuilder::Double, 8);
    table.record({key, RecordTableBuilder::real(812.0), RecordTableBuilder::real(406.0)});
    table.extension(5, RecordTableBuilder::Text, key);
    return PCDBFileDataModel(table.build());
}
